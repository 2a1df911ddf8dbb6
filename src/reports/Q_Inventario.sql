select /*PRG #8266*/
i.*,
(a.codigo_almoxarifado ||' - '||a.nome) almoxarifado,
decode(i.situacao,0,'Pendente',1,'Iniciado',2,'Finalizado') descricao_situacao
from korax_pcp.inventario i,
korax_mat.almoxarifado a
where i.codigo_almoxarifado = a.codigo_almoxarifado
and i.id_inventario       = :id_inventario
