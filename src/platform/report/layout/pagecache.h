#pragma once

#include "page.h"

#include <memory>
#include <vector>

namespace korax::report {

// The few laid-out pages a report keeps at a time, the least recently used one dropped
// first: a page that is gone is laid out again when asked for.
class PageCache
{
public:
    explicit PageCache(int capacity);

    // nullptr when the page is not kept; otherwise it becomes the most recently used.
    const Page *find(int number);
    // Keeps the page (replacing a kept one of the same number); may drop the least
    // recently used one. The page stays valid until it is dropped.
    const Page *put(Page page);
    void drop(int number);
    void clear() { m_pages.clear(); }

    int size() const { return int(m_pages.size()); }
    int capacity() const { return m_capacity; }
    template<typename Visit>
    void forEach(Visit visit) // visit(Page &)
    {
        for (const std::unique_ptr<Page> &page : m_pages)
            visit(*page);
    }

private:
    int m_capacity;
    std::vector<std::unique_ptr<Page>> m_pages; // most recently used last
};

} // namespace korax::report
