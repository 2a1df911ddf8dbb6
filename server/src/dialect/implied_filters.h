#pragma once

// Conditions a WHERE implies without saying so, for an engine whose planner cannot see
// them (a key compared through a cast, an OR). A join comparison x op e is never true while e is NULL: when every branch of an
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

// A key given through a join: "a = b AND b = k" among WHERE's top-level conditions gives
// "a = k", for number columns a and b of two items that are not outer-joined and k a
// number literal or a bind. Only where WHERE does not already compare a with a value.
struct ImpliedEquality
{
    const ast::Expr *column = nullptr;
    const ast::Expr *value = nullptr;
};
std::vector<ImpliedEquality> impliedEqualities(const ast::Select &s);

} // namespace korax::server::dialect
