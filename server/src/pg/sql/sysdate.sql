-- The server clock: the statement's time moved by the server's clock_offset_days setting.
CREATE FUNCTION korax.sysdate() RETURNS timestamp LANGUAGE sql STABLE SECURITY DEFINER
SET search_path = pg_catalog, pg_temp AS $f$
  SELECT statement_timestamp()::timestamp
         + coalesce((SELECT valor::double precision FROM korax_srv.configuracao
                      WHERE nome = 'clock_offset_days'), 0) * interval '1 day'
$f$
