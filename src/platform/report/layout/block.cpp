/*
 * Merges one block into another by shifting its y values: a block 3000 high appended at 2000 makes
 * the height at least 5000.
 */
#include "block.h"

#include <algorithm>

namespace korax::report {

void Block::append(Block other, Micron atY)
{
    for (Primitive &item : other.items) {
        shiftPrimitive(item, atY);
        items.push_back(std::move(item));
    }
    for (Micron b : other.breaks)
        breaks.push_back(b + atY);
    height = std::max(height, atY + other.height);
}

} // namespace korax::report
