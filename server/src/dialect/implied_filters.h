#pragma once

// Conditions a WHERE implies without saying so, for an engine whose planner cannot see
// them. A join comparison x op e is never true while e is NULL: when every branch of an
// OR holds one whose e reads a single table, that table's rows with every such e NULL
// cannot join, and "e1 IS NOT NULL OR e2 IS NOT NULL ..." filters them at its scan.

#include "syntax_tree.h"

#include <vector>

namespace korax::server::dialect {

// One implied condition: at least one of these expressions (all of one FROM item) is not NULL.
struct ImpliedNotNull
{
    const ast::TableRef *table = nullptr;
    std::vector<const ast::Expr *> values;
};

// What the select's WHERE implies, for its top-level conditions joined by AND that are ORs.
// The expressions hold no subquery, no routine of the catalogue and nothing that changes
// within a statement; an outer-joined item's columns never take part.
std::vector<ImpliedNotNull> impliedNotNull(const ast::Select &s);

} // namespace korax::server::dialect
