#pragma once

#include "elementbase.h"

namespace korax::report {

enum class LinePosition { Top, Bottom, Left, Right };

// A rule along one side of its rectangle: top and bottom are horizontal, left and
// right vertical.
struct Line : ElementBase
{
    LinePosition position = LinePosition::Top;
    double weight = 0.75; // points
};

// An unfilled rectangle box.
struct Shape : ElementBase
{
    double weight = 0.75; // points
};

} // namespace korax::report
