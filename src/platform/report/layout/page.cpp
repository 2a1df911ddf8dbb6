#include "page.h"

namespace korax::report {

std::vector<const TextItem *> Page::texts(const QString &elementName) const
{
    std::vector<const TextItem *> found;
    for (const Primitive &item : items) {
        if (const auto *text = std::get_if<TextItem>(&item)) {
            if (elementName.isEmpty() || text->elementName == elementName)
                found.push_back(text);
        }
    }
    return found;
}

void shiftPrimitive(Primitive &item, Micron dy)
{
    std::visit([dy](auto &p) {
        using T = std::decay_t<decltype(p)>;
        if constexpr (std::is_same_v<T, LineItem>) {
            p.from.ry() += dy;
            p.to.ry() += dy;
        } else {
            p.rect.translate(0, dy);
        }
    }, item);
}

Micron primitiveTop(const Primitive &item)
{
    return std::visit([](const auto &p) -> Micron {
        using T = std::decay_t<decltype(p)>;
        if constexpr (std::is_same_v<T, LineItem>)
            return std::min(p.from.y(), p.to.y());
        else
            return p.rect.top();
    }, item);
}

} // namespace korax::report
