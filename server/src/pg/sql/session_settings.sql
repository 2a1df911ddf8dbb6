-- The session's NLS parameters and current company, kept in the connection's korax.* settings.
CREATE PROCEDURE korax.set_nls_parameters() LANGUAGE sql AS $f$
  SELECT set_config('korax.nls_date_format', 'DD/MM/YYYY', false),
         set_config('korax.nls_numeric_characters', ',.', false),
         set_config('korax.nls_sort', 'WEST_EUROPEAN', false),
         set_config('korax.nls_comp', 'BINARY', false)
$f$;
-- NLS_SORT of the session: BINARY (code point order) or WEST_EUROPEAN.
CREATE PROCEDURE korax.set_nls_sort(p_sort TEXT) LANGUAGE plpgsql AS $f$
BEGIN
  IF upper(coalesce(p_sort, '')) NOT IN ('BINARY', 'WEST_EUROPEAN') THEN
    RAISE EXCEPTION 'ORA-12705: Cannot access NLS data files or invalid environment specified'
      USING ERRCODE = 'P0001';
  END IF;
  PERFORM set_config('korax.nls_sort', upper(p_sort), false);
END
$f$;
CREATE PROCEDURE korax.pkg_korax__set_empresa(p_codigo NUMERIC) LANGUAGE sql AS $f$
  SELECT set_config('korax.empresa', coalesce(trunc(p_codigo)::bigint::text, ''), false)
$f$;
CREATE FUNCTION korax.pkg_korax__get_empresa() RETURNS BIGINT LANGUAGE sql STABLE AS $f$
  SELECT nullif(current_setting('korax.empresa', true), '')::bigint
$f$
