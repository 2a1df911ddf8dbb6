#pragma once

// What a table's column holds, read from its declared type in either engine's spelling
// (NUMBER(12,3) or numeric(12,3), VARCHAR2(60) or character varying(60)): what a value
// written into it must fit.

#include <string_view>

namespace korax::server::dialect {

struct DeclaredType
{
    enum class Kind { Other, Number, Text, Date };
    Kind kind = Kind::Other;
    // Number: NUMBER(precision, scale); precision 0 for a NUMBER without limits (and the
    // floating types). INTEGER is Oracle's NUMBER(38).
    int precision = 0;
    int scale = 0;
    // Text: at most this many characters (the plant's AL32UTF8 schema declares them in
    // characters); 0 for no limit (CLOB, TEXT).
    int length = 0;
};

DeclaredType declaredType(std::string_view sqlType);

} // namespace korax::server::dialect
