// Registration of the SQL functions on one connection.
#include "collation.h"
#include "function_support.h"

namespace korax::server::sqlite {

namespace {

void destroyState(void *p)
{
    delete static_cast<std::shared_ptr<fn::State> *>(p);
}

} // namespace

bool registerFunctions(sqlite3 *db, FunctionContext *context)
{
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    auto st = std::make_shared<fn::State>();
    st->context = context;
    using Fn = fn::Function;
    struct Entry
    {
        const char *name;
        int argc;
        Fn fn;
        bool deterministic;
    };
    // Deterministic within one statement: SQLite may then compute calls on constants
    // once per execution (the NLS format and the clock do not change mid-statement).
    static const Entry entries[] = {
        {"ora_user", 0, fn::user, true},
        {"ora_sysdate", 0, fn::sysdate, true},
        {"ora_concat", -1, fn::concat, true},
        {"ora_upper", 1, fn::upper, true},
        {"ora_lower", 1, fn::lower, true},
        {"ora_length", 1, fn::length, true},
        {"ora_substr", 2, fn::substr, true},
        {"ora_substr", 3, fn::substr, true},
        {"ora_lpad", 2, fn::lpad, true},
        {"ora_lpad", 3, fn::lpad, true},
        {"ora_rpad", 2, fn::rpad, true},
        {"ora_rpad", 3, fn::rpad, true},
        {"ora_replace", 3, fn::replace, true},
        {"like", 2, fn::like, true},
        {"like", 3, fn::like, true},
        {"ora_trunc", 1, fn::trunc, true},
        {"ora_trunc", 2, fn::trunc, true},
        {"ora_round", 1, fn::round, true},
        {"ora_round", 2, fn::round, true},
        {"ora_mod", 2, fn::mod, true},
        {"ora_sqrt", 1, fn::sqrt, true},
        {"ora_ln", 1, fn::ln, true},
        {"ora_log", 2, fn::log, true},
        {"ora_power", 2, fn::power, true},
        {"ora_chr", 1, fn::chr, true},
        {"ora_to_number", 1, fn::toNumber, true},
        {"ora_to_number", 2, fn::toNumberModel, true},
        {"ora_to_number", 3, fn::toNumberModel, true},
        {"ora_numeric_characters", 1, fn::numericCharacters, true},
        {"ora_number", 1, fn::number, true},
        {"ora_stored_number", 3, fn::storedNumber, true},
        {"ora_stored_text", 3, fn::storedText, true},
        {"ora_single_row", 2, fn::singleRow, true},
        {"ora_divide", 2, fn::divide, true},
        {"ora_add", 2, fn::add, true},
        {"ora_sum_of", -1, fn::sumOfTerms, true},
        {"ora_days_between", 2, fn::daysBetween, true},
        {"ora_sub", 2, fn::subtract, true},
        {"ora_mul", 2, fn::multiply, true},
        {"ora_cmp", 2, fn::numberCompare, true},
        {"ora_dec", 1, fn::exactLiteral, true},
        {"ora_neg", 1, fn::negate, true},
        {"ora_abs", 1, fn::absolute, true},
        {"ora_sign", 1, fn::sign, true},
        {"ora_ceil", 1, fn::ceiling, true},
        {"ora_floor", 1, fn::floorOf, true},
        {"ora_exp", 1, fn::exponential, true},
        {"ora_real", 1, fn::nearestDouble, true},
        {"ora_greatest", -1, fn::greatest, true},
        {"ora_least", -1, fn::least, true},
        {"ora_instr", 2, fn::instr, true},
        {"ora_instr", 3, fn::instr, true},
        {"ora_instr", 4, fn::instr, true},
        {"ora_to_char", 1, fn::toChar, true},
        {"ora_to_char", 2, fn::toChar, true},
        {"ora_to_char", 3, fn::toChar, true},
        {"ora_trunc_date", 1, fn::truncDate, true},
        {"ora_trunc_date", 2, fn::truncDate, true},
        {"ora_round_date", 1, fn::roundDate, true},
        {"ora_round_date", 2, fn::roundDate, true},
        {"ora_date_text", 1, fn::dateText, true},
        {"ora_to_char_date", 2, fn::toCharDate, true},
        {"ora_to_char_date", 3, fn::toCharDate, true},
        {"ora_to_date_nls", 1, fn::toDateNls, true},
        {"ora_to_date", 2, fn::toDate, true},
        {"ora_add_months", 2, fn::addMonths, true},
        {"ora_last_day", 1, fn::lastDay, true},
        {"ora_date_value", 1, fn::dateValue, true},
        {"ora_date_add", 2, fn::dateAdd, true},
        {"ora_date_sub", 2, fn::dateSubtract, true},
        {"ora_initcap", 1, fn::initcap, true},
        {"ora_ascii", 1, fn::ascii, true},
        {"ora_translate", 3, fn::translate, true},
        {"ora_trim", 3, fn::trim, true},
        {"ora_fit_text", 2, fn::fitText, true},
        {"ora_months_between", 2, fn::monthsBetween, true},
        {"ora_next_day", 2, fn::nextDay, true},
    };
    bool ok = true;
    for (const Entry &e : entries) {
        const int flags = SQLITE_UTF8 | (e.deterministic ? SQLITE_DETERMINISTIC : 0);
        auto *holder = new std::shared_ptr<fn::State>(st);
        if (sqlite3_create_function_v2(db, e.name, e.argc, flags, holder, e.fn, nullptr, nullptr, destroyState)
            != SQLITE_OK)
            ok = false;
    }
    ok = fn::registerTotals(db, new std::shared_ptr<fn::State>(st), destroyState) && ok;
    ok = fn::registerAverage(db, new std::shared_ptr<fn::State>(st), destroyState) && ok;
    return registerSortCollation(db, context) && ok;
}

} // namespace korax::server::sqlite
