#pragma once

#include "graphicelements.h"
#include "subreport.h"
#include "textelements.h"

#include <variant>

namespace korax::report {

using Element = std::variant<Label, DBText, Memo, DBCalc, SystemVariable, Line, Shape, SubReport>;

inline ElementBase &elementBase(Element &element)
{
    return std::visit([](auto &e) -> ElementBase & { return e; }, element);
}

inline const ElementBase &elementBase(const Element &element)
{
    return std::visit([](const auto &e) -> const ElementBase & { return e; }, element);
}

} // namespace korax::report
