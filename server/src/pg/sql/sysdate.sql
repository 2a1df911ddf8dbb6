-- The server clock: the statement's time moved by the server's clock_offset_days setting, to the
-- whole second as Oracle's SYSDATE has no fraction (the clock's second, not rounded up to the next).
CREATE FUNCTION korax.sysdate() RETURNS timestamp LANGUAGE sql STABLE SECURITY DEFINER
SET search_path = pg_catalog, pg_temp AS $f$
  SELECT date_trunc('second', statement_timestamp()::timestamp
         + coalesce((SELECT valor::double precision FROM korax_srv.configuracao
                      WHERE nome = 'clock_offset_days'), 0) * interval '1 day')
$f$
