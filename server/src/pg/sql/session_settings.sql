-- The session's NLS parameters and current company, kept in the connection's korax.* settings.
CREATE PROCEDURE korax.set_nls_parameters() LANGUAGE sql AS $f$
  SELECT set_config('korax.nls_date_format', 'DD/MM/YYYY', false),
         set_config('korax.nls_numeric_characters', ',.', false)
$f$;
CREATE PROCEDURE korax.pkg_korax__set_empresa(p_codigo NUMERIC) LANGUAGE sql AS $f$
  SELECT set_config('korax.empresa', coalesce(trunc(p_codigo)::bigint::text, ''), false)
$f$;
CREATE FUNCTION korax.pkg_korax__get_empresa() RETURNS BIGINT LANGUAGE sql STABLE AS $f$
  SELECT nullif(current_setting('korax.empresa', true), '')::bigint
$f$
