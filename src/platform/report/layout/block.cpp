#include "block.h"

#include <algorithm>
#include <iterator>

namespace korax::report {

void Block::append(Block other, Micron atY)
{
    for (Primitive &item : other.items)
        shiftPrimitive(item, atY);
    // A band's block is appended whole into its parent's, often into an empty one: take
    // its items over instead of moving each again.
    if (items.empty() && other.items.capacity() >= items.capacity())
        items = std::move(other.items);
    else
        items.insert(items.end(), std::make_move_iterator(other.items.begin()),
                     std::make_move_iterator(other.items.end()));
    for (Micron b : other.breaks)
        breaks.push_back(b + atY);
    height = std::max(height, atY + other.height);
}

} // namespace korax::report
