-- PPL_SALDO_ANTERIOR: an inventory's products with their stock at the stock base date.
-- In stock at T: entered on or before T and not yet left at T.
CREATE FUNCTION korax_pcp.pkg_inventario__ppl_saldo_anterior(p_inventario NUMERIC, p_opcao NUMERIC)
RETURNS TABLE (id_inventario BIGINT, id_inventario_produto BIGINT, codigo_produto BIGINT,
               descricao_produto VARCHAR(120), peso_estoque NUMERIC,
               quantidade_estoque BIGINT)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
  opcao BIGINT := coalesce(trunc(p_opcao)::bigint, 0);
  almoxarifado BIGINT;
  base TIMESTAMP;
  fim TIMESTAMP;
  estoque TIMESTAMP;
BEGIN
  -- Owner's rights: the caller's role first.
  PERFORM korax.check_plant_access();
  IF opcao NOT IN (0, 1) THEN
    RAISE EXCEPTION 'ORA-20001: PPL_SALDO_ANTERIOR: opção % inválida (0 = todos os produtos, 1 = somente com saldo)', opcao;
  END IF;
  IF p_inventario IS NULL THEN
    RETURN;
  END IF;
  SELECT i.codigo_almoxarifado, i.data_base_estoque, i.data_fim_contagem
    INTO almoxarifado, base, fim
    FROM korax_pcp.inventario i WHERE i.id_inventario = trunc(p_inventario)::bigint;
  IF NOT FOUND THEN
    RETURN;
  END IF;
  -- The stock base date; else the end of the day before the count ended; else now.
  estoque := coalesce(base, date_trunc('day', fim) + (0.99999 - 1) * interval '1 day', korax.sysdate());
  -- Each product's boxes are summed once, before the join: the boxes in stock are counted in a
  -- hash by product instead of sorted with the inventory's rows.
  RETURN QUERY
    SELECT ip.id_inventario, ip.id_inventario_produto, p.codigo_produto, p.descricao,
           coalesce(s.peso, 0),
           coalesce(s.caixas, 0)
      FROM korax_pcp.inventario_produto ip
      LEFT JOIN korax_ven.produto p ON p.sequencial_produto = ip.sequencial_produto
      LEFT JOIN (SELECT l.sequencial_produto, sum(l.peso) AS peso, count(*) AS caixas
                   FROM korax_pcp.lote_entrada l
                  WHERE l.codigo_almoxarifado = almoxarifado
                    AND l.data_movimentacao_entrada <= estoque
                    AND (l.data_movimentacao_saida IS NULL OR l.data_movimentacao_saida > estoque)
                  GROUP BY l.sequencial_produto) s ON s.sequencial_produto = ip.sequencial_produto
     WHERE ip.id_inventario = trunc(p_inventario)::bigint
       AND (opcao = 0 OR s.caixas > 0)
     ORDER BY ip.id_inventario_produto;
END
$f$
