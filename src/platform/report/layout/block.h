#pragma once

#include "page.h"

namespace korax::report {

// A laid-out band (or part of one) before it is placed on a page: x is final, y is
// relative to the block's top. Breaks are the heights where it may be split across
// pages (between memo lines, between sub-report rows).
struct Block
{
    Micron height = 0;
    std::vector<Primitive> items;
    std::vector<Micron> breaks;

    void append(Block other, Micron atY);
};

} // namespace korax::report
