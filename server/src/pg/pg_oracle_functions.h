#pragma once

namespace korax::server::pg {

class Connection;

// The schema korax_ora: what the module's Oracle SQL needs of PostgreSQL beyond its own
// functions, with Oracle's behaviour. Text meets numbers and dates through them, in the
// session's NLS date format and decimal character (korax.nls_* settings, which
// korax.set_nls_parameters sets); '' is NULL; errors are Oracle's texts. Every user may
// run them: they read nothing but their arguments and the session's settings.
//   text(x)                 a number or date as Oracle writes it (TO_CHAR(x), x || ...)
//   num(x)                  text read as a number, whole or ORA-01722
//   to_date(t, model), to_date_nls(t), date_value(x), to_char(x [, model]), to_char_date
//   trunc, round, trunc_date, round_date, mod, substr, instr, lpad, rpad, replace, chr,
//   concat, add_months, last_day, days_between(a, b), user_name()
void createOracleFunctions(Connection &conn);

} // namespace korax::server::pg
