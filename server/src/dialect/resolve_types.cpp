#include "resolve_types.h"

#include "ora_errors.h"
#include "resolve_rules.h"

namespace korax::server::dialect {

using namespace ast;

Type chainType(const Expr &e, std::optional<Error> &bindFailure)
{
    Type t = e.args[0]->type;
    for (size_t i = 0; i < e.ops.size(); ++i) {
        const std::string_view op = e.ops[i];
        const Expr &r = *e.args[i + 1];
        if (op == "||") {
            t = Type::Text;
            continue;
        }
        // A date moves by days and two dates differ by days; nothing else takes a date.
        if (op == "+" && t == Type::Date && r.type == Type::Date)
            throw oraErrorAt(r.offset, Ora::DatePlusDate);
        if (op == "-" && t == Type::Number && r.type == Type::Date)
            inconsistent(r, "NUMBER", "DATE");
        // a bind that holds no DATE is a number here, as it is when it stands before +
        if (op == "-" && i == 0 && t == Type::Unknown && isBind(*e.args[0]) && r.type == Type::Date && !bindFailure)
            bindFailure = oraErrorAt(r.offset, Ora::InconsistentDatatypes, {"expected NUMBER got DATE"});
        if ((op == "*" || op == "/") && (t == Type::Date || r.type == Type::Date))
            inconsistent(t == Type::Date ? *e.args[i] : r, "NUMBER", "DATE");
        t = op == "+" || op == "-" ? arithmeticType(t, op, r.type) : Type::Number;
    }
    return t;
}

Type caseType(const Expr &e)
{
    Type t = Type::Unknown;
    const size_t first = e.caseSubject ? 1 : 0;
    const size_t pairsEnd = e.args.size() - (e.caseElse ? 1 : 0);
    auto consider = [&](const Expr &r) {
        if (t == Type::Unknown && !isNullLiteral(r))
            t = r.type;
    };
    for (size_t i = first + 1; i < pairsEnd; i += 2)
        consider(*e.args[i]);
    if (e.caseElse)
        consider(*e.args.back());
    // Oracle converts none of CASE's values: the results share one type, and so do the
    // subject and the values it is compared with.
    sameTypes(e, first + 1, pairsEnd, 2, e.caseElse);
    if (e.caseSubject) {
        const Type subject = e.args[0]->type;
        for (size_t i = 1; i < pairsEnd; i += 2) {
            const Expr &w = *e.args[i];
            if (subject != Type::Unknown && w.type != Type::Unknown && !isNullLiteral(w) && w.type != subject)
                inconsistent(w, typeName(subject), typeName(w.type));
        }
    }
    return t;
}

} // namespace korax::server::dialect
