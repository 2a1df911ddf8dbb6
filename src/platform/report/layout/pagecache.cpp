#include "pagecache.h"

#include <algorithm>

namespace korax::report {

PageCache::PageCache(int capacity)
    : m_capacity(std::max(1, capacity))
{
}

const Page *PageCache::find(int number)
{
    const auto it = std::find_if(m_pages.begin(), m_pages.end(),
                                 [number](const std::unique_ptr<Page> &page) { return page->number == number; });
    if (it == m_pages.end())
        return nullptr;
    std::rotate(it, it + 1, m_pages.end());
    return m_pages.back().get();
}

const Page *PageCache::put(Page page)
{
    drop(page.number);
    if (int(m_pages.size()) >= m_capacity)
        m_pages.erase(m_pages.begin());
    m_pages.push_back(std::make_unique<Page>(std::move(page)));
    return m_pages.back().get();
}

void PageCache::drop(int number)
{
    m_pages.erase(std::remove_if(m_pages.begin(), m_pages.end(),
                                 [number](const std::unique_ptr<Page> &page) { return page->number == number; }),
                  m_pages.end());
}

} // namespace korax::report
