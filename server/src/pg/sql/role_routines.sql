-- SET ROLE KORAX_USER IDENTIFIED BY, and the plant tables' row check; crypt() is pgcrypto's,
-- named with the schema it is installed in.
CREATE FUNCTION korax.role_enabled(p_papel TEXT) RETURNS BOOLEAN
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
  tabela OID := to_regclass('pg_temp.korax_papel_ativo');
  sim BOOLEAN;
BEGIN
  -- Only this server's own table counts: one the user made himself proves nothing.
  IF tabela IS NULL OR (SELECT relowner FROM pg_class WHERE oid = tabela)
                       <> (SELECT oid FROM pg_roles WHERE rolname = current_user) THEN
    RETURN FALSE;
  END IF;
  EXECUTE 'SELECT EXISTS (SELECT 1 FROM pg_temp.korax_papel_ativo WHERE nome = $1)'
    INTO sim USING upper(p_papel);
  RETURN sim;
END
$f$;
CREATE PROCEDURE korax.set_role(p_papel TEXT, p_senha TEXT)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
  nome TEXT := upper(p_papel);
  hash TEXT;
BEGIN
  SELECT senha_hash INTO hash FROM korax_srv.papel WHERE papel.nome = upper(p_papel);
  IF NOT FOUND THEN
    RAISE EXCEPTION 'ORA-01919: role ''%'' does not exist', nome USING ERRCODE = '42704';
  END IF;
  IF p_senha IS NULL OR {{crypt}}.crypt(p_senha, hash) <> hash THEN
    RAISE EXCEPTION 'ORA-01979: missing or invalid password for role ''%''', nome
      USING ERRCODE = '28P01';
  END IF;
  IF to_regclass('pg_temp.korax_papel_ativo') IS NULL THEN
    CREATE TEMP TABLE korax_papel_ativo (nome TEXT PRIMARY KEY);
  ELSIF (SELECT relowner FROM pg_class WHERE oid = to_regclass('pg_temp.korax_papel_ativo'))
        <> (SELECT oid FROM pg_roles WHERE rolname = current_user) THEN
    RAISE EXCEPTION 'ORA-01031: insufficient privileges' USING ERRCODE = '42501';
  END IF;
  INSERT INTO pg_temp.korax_papel_ativo VALUES (nome) ON CONFLICT DO NOTHING;
END
$f$;
CREATE FUNCTION korax.check_plant_access() RETURNS BOOLEAN
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  IF coalesce((SELECT valor FROM korax_srv.configuracao WHERE nome = 'role_required'), '0') <> '1'
     OR korax.role_enabled('KORAX_USER') THEN
    RETURN TRUE;
  END IF;
  RAISE EXCEPTION 'ORA-00942: table or view does not exist' USING ERRCODE = '42P01';
END
$f$
