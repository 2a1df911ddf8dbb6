Select /*PRG #8266*/ DATA "Data",ID_INVENTARIO "Código Inventário", CODIGO_ALMOXARIFADO "Código Almoxarifado"   from Korax_Pcp.Inventario I  order by DATA desc
