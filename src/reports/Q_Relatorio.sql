SELECT USER USUARIO,
Z.ID_INVENTARIO,
I.DATA,
I.DATA_INICIO_CONTAGEM,
I.DATA_FIM_CONTAGEM,
DECODE(I.SITUACAO, 0, 'Pendente', 1, 'Iniciado', 2, 'Finalizado') DESCRICAO_SITUACAO,
I.CODIGO_ALMOXARIFADO || ' - ' || A.NOME ALMOXARIFADO,
Z.ID_INVENTARIO_PRODUTO,
Z.CODIGO_PRODUTO,
Z.DESCRICAO,
SUM(Z.QUANTIDADE_ANTERIOR) SALDO_ANTERIOR_KG,
SUM(Z.QUANTIDADE2_ANTERIOR) SALDO_ANTERIOR_UN,
SUM(Z.QUANTIDADE_CONTAGEM) CONTAGEM_KG,
SUM(Z.QUANTIDADE2_CONTAGEM) CONTAGEM_UN,
SUM(Z.QUANTIDADE_CONTAGEM)  - SUM(Z.QUANTIDADE_ANTERIOR) DIVERGENCIA_KG,
SUM(Z.QUANTIDADE2_CONTAGEM) - SUM(Z.QUANTIDADE2_ANTERIOR) DIVERGENCIA_UN,
DECODE(I.DATA_BASE_ESTOQUE,NULL,DECODE(I.DATA_FIM_CONTAGEM,NULL,SYSDATE,I.DATA_FIM_CONTAGEM), DECODE(I.DATA_BASE_ESTOQUE,NULL,I.DATA_FIM_CONTAGEM - 1,trunc(i.data_base_estoque)+ 0.99998)) DATA_SALDO_ANTERIOR,
I.DATA_BASE_ESTOQUE
FROM (SELECT T.ID_INVENTARIO,
T.ID_INVENTARIO_PRODUTO,
T.CODIGO_PRODUTO,
T.DESCRICAO,
SUM(T.QUANTIDADE) QUANTIDADE_ANTERIOR,
SUM(T.QUANTIDADE2) QUANTIDADE2_ANTERIOR,
0 QUANTIDADE_CONTAGEM,
0 QUANTIDADE2_CONTAGEM
FROM (select ppl.id_inventario
,ppl.id_inventario_produto
,ppl.codigo_produto
,ppl.descricao_produto descricao
,ppl.peso_estoque quantidade
,ppl.quantidade_estoque quantidade2
from table(korax_pcp.pkg_inventario.PPL_SALDO_ANTERIOR(:id_inventario,0)) ppl
) T
GROUP BY T.ID_INVENTARIO,
T.ID_INVENTARIO_PRODUTO,
T.CODIGO_PRODUTO,
T.DESCRICAO
UNION ALL
select ip.id_inventario
,ip.id_inventario_produto
,p.codigo_produto
,p.descricao
,0 QUANTIDADE_ANTERIOR
,0 QUANTIDADE2_ANTERIOR
,sum(l.peso) QUANTIDADE_CONTAGEM
,count(*) QUANTIDADE2_CONTAGEM
from korax_pcp.lote_entrada l
,korax_pcp.inventario_contagem ic
,korax_pcp.inventario_produto ip
,korax_pcp.inventario i
,korax_ven.produto p
where l.id_lote_entrada = ic.id_lote_entrada
and ic.id_inventario_produto = ip.id_inventario_produto
and i.id_inventario = ip.id_inventario
and p.sequencial_produto = l.sequencial_produto
and ip.id_inventario = :id_inventario
and (((ic.leitura = 'M')and (l.data_etiqueta <= nvl(trunc(i.data_base_estoque)+ 0.99998,(trunc(i.data_fim_contagem) + 0.99999)-1) )) or ((ic.leitura = 'A') and (l.data_movimentacao_saida > i.data_base_estoque)))
group by ip.id_inventario
,ip.id_inventario_produto
,p.codigo_produto
,p.descricao    ) Z,
KORAX_PCP.INVENTARIO I,
KORAX_MAT.ALMOXARIFADO A
WHERE Z.ID_INVENTARIO = I.ID_INVENTARIO
AND I.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO
GROUP BY Z.ID_INVENTARIO,
Z.ID_INVENTARIO_PRODUTO,
Z.CODIGO_PRODUTO,
Z.DESCRICAO,
I.DATA,
I.DATA_INICIO_CONTAGEM,
I.DATA_FIM_CONTAGEM,
I.SITUACAO,
I.CODIGO_ALMOXARIFADO,
A.NOME,
I.DATA_BASE_ESTOQUE
ORDER BY Z.DESCRICAO
