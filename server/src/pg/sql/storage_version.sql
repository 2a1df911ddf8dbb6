-- How the plant's tables keep their values, as the server that made them wrote them; a
-- session of a server that keeps them otherwise is refused at log-in.
CREATE FUNCTION korax.storage_version() RETURNS integer LANGUAGE sql IMMUTABLE AS $f$
  SELECT {{version}}
$f$
