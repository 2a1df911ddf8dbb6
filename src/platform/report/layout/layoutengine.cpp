#include "layoutengine.h"

#include "valueformatter.h"

#include "../model/report.h"

#include <algorithm>

namespace korax::report {

LayoutEngine::LayoutEngine(Report &report, QObject *parent)
    : QObject(parent)
    , m_report(report)
    , m_clock([] { return QDateTime::currentDateTime(); })
{
}

LayoutEngine::~LayoutEngine() = default;

void LayoutEngine::setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

void LayoutEngine::reset()
{
    m_pages.clear();
    m_marks.clear();
    m_phase = Phase::Idle;
}

const Page *LayoutEngine::page(int number)
{
    if (m_phase == Phase::Idle)
        start();
    const int wanted = m_needsPageCount ? std::numeric_limits<int>::max() : number;
    while (m_phase == Phase::Running && int(m_pages.size()) < wanted)
        step();
    if (number < 1 || number > int(m_pages.size()))
        return nullptr;
    return &m_pages[size_t(number - 1)];
}

int LayoutEngine::pageCount()
{
    page(std::numeric_limits<int>::max());
    return int(m_pages.size());
}

void LayoutEngine::setStatus(const QString &text)
{
    m_status = text;
    emit statusChanged(text);
}

void LayoutEngine::start()
{
    m_pages.clear();
    m_marks.clear();
    m_openLevels = 0;
    m_groupValues.assign(m_report.groups.size(), QVariant());
    m_bands = std::make_unique<BandBuilder>(m_measurer, valueformatter::formatPrintDate(m_clock()));
    m_totals.reset(m_report);
    m_needsPageCount = false;
    for (Band *band : m_report.bands()) {
        for (const Element &element : band->elements) {
            if (const auto *v = std::get_if<SystemVariable>(&element))
                m_needsPageCount |= v->kind == SystemVariableKind::PageCount
                                    || v->kind == SystemVariableKind::PageNumberOfCount;
        }
    }

    m_phase = Phase::Running;
    try {
        if (m_report.beforePrint)
            m_report.beforePrint();
        DataSource *source = m_report.pipeline;
        if (source && source->isActive())
            source->first();
        openPage();
        // No group is open yet, so nothing before the first record can ask for a rollback.
        (void)place(m_report.title);
        if (!source || !source->isActive() || source->eof())
            (void)finishReport();
    } catch (...) {
        m_phase = Phase::Done;
        throw;
    }
}

void LayoutEngine::step()
{
    try {
        if (const Rollback rollback = processRecord())
            rollBack(*rollback);
    } catch (...) {
        m_phase = Phase::Done;
        throw;
    }
}

void LayoutEngine::rollBack(size_t markIndex)
{
    // The group that keeps together does not fit below what this page holds:
    // take it off the page and start it again on the next one.
    const GroupMark mark = m_marks[markIndex];
    m_marks.resize(markIndex);
    m_current.items.resize(mark.itemCount);
    m_y = mark.y;
    m_totals = mark.totals;
    m_openLevels = mark.level;
    finishPage();
    openPage();
    m_report.pipeline->moveTo(mark.recordNo);
}

QVariant LayoutEngine::breakValue(int level) const
{
    return m_report.pipeline->value(m_report.groups[size_t(level)].breakField);
}

int LayoutEngine::firstChangedLevel() const
{
    const int levels = int(m_report.groups.size());
    for (int level = 0; level < levels; ++level) {
        if (level >= m_openLevels || breakValue(level) != m_groupValues[size_t(level)])
            return level;
    }
    return levels;
}

LayoutEngine::Rollback LayoutEngine::processRecord()
{
    DataSource &source = *m_report.pipeline;
    const int record = source.recordNo();
    const int levels = int(m_report.groups.size());

    for (int level = firstChangedLevel(); level < levels; ++level) {
        Group &group = m_report.groups[size_t(level)];
        m_groupValues[size_t(level)] = breakValue(level);
        if (group.keepTogether) {
            m_marks.push_back(GroupMark{level, record, m_current.items.size(), m_current.number,
                                        m_y, m_y <= m_bodyTop, m_totals});
        }
        m_openLevels = level + 1;
        if (Rollback rollback = place(group.header))
            return rollback;
    }

    m_totals.accumulate(source);
    if (Rollback rollback = place(m_report.detail))
        return rollback;

    source.next();
    if (source.eof()) {
        // Footers and the summary see the last record, as the pipeline ends there.
        source.moveTo(record);
        if (Rollback rollback = closeGroups(0))
            return rollback;
        return finishReport();
    }
    const int changed = firstChangedLevel();
    if (changed < levels) {
        source.moveTo(record);
        if (Rollback rollback = closeGroups(changed))
            return rollback;
        source.moveTo(record + 1);
    }
    return std::nullopt;
}

LayoutEngine::Rollback LayoutEngine::closeGroups(int fromLevel)
{
    for (int level = m_openLevels - 1; level >= fromLevel; --level) {
        if (Rollback rollback = place(m_report.groups[size_t(level)].footer))
            return rollback;
        while (!m_marks.empty() && m_marks.back().level >= level)
            m_marks.pop_back();
        m_openLevels = level;
    }
    return std::nullopt;
}

LayoutEngine::Rollback LayoutEngine::finishReport()
{
    if (Rollback rollback = place(m_report.summary))
        return rollback;
    finishPage();
    m_phase = Phase::Done;
    const int count = int(m_pages.size());
    for (Page &page : m_pages) {
        for (Primitive &item : page.items) {
            auto *text = std::get_if<TextItem>(&item);
            if (!text)
                continue;
            if (text->pageField == PageField::PageCount)
                text->text = QString::number(count);
            else if (text->pageField == PageField::PageNumberOfCount)
                text->text = tr("%1 de %2").arg(page.number).arg(count);
            else
                continue;
            if (text->autoSize)
                m_measurer.fitToText(text->rect, text->alignment, text->font, text->text);
        }
    }
    setStatus(tr("%n página(s)", nullptr, count));
    return std::nullopt;
}

void LayoutEngine::openPage()
{
    const PageSetup &setup = m_report.page;
    m_current = Page{int(m_pages.size()) + 1, setup.paperWidth, setup.paperHeight, {}};
    // Pages of a report hold about as many items as the one before: grow the list once.
    if (!m_pages.empty())
        m_current.items.reserve(m_pages.back().items.size() + 8);
    setStatus(tr("Calculando página %1...").arg(m_current.number));
    m_y = setup.marginTop;
    Block header = m_bands->build(m_report.pageHeader, m_report.pipeline, m_totals, setup.marginLeft);
    const Micron headerHeight = header.height;
    emitBlock(std::move(header), m_y);
    m_y += headerHeight;
    Block columns = m_bands->build(m_report.columnHeader, m_report.pipeline, m_totals, setup.marginLeft);
    const Micron columnsHeight = columns.height;
    emitBlock(std::move(columns), m_y);
    m_y += columnsHeight;
    m_bodyTop = m_y;
    const Micron footer = m_report.pageFooter.visible ? m_report.pageFooter.height : 0;
    const Micron columnFooter = m_report.columnFooter.visible ? m_report.columnFooter.height : 0;
    m_bodyBottom = setup.paperHeight - setup.marginBottom - footer - columnFooter;
}

void LayoutEngine::finishPage()
{
    Block columnFooter = m_bands->build(m_report.columnFooter, m_report.pipeline, m_totals,
                                        m_report.page.marginLeft);
    emitBlock(std::move(columnFooter), m_bodyBottom);
    const Micron footerTop = m_bodyBottom
        + (m_report.columnFooter.visible ? m_report.columnFooter.height : 0);
    Block footer = m_bands->build(m_report.pageFooter, m_report.pipeline, m_totals,
                                  m_report.page.marginLeft);
    emitBlock(std::move(footer), footerTop);
    for (Primitive &item : m_current.items) {
        auto *text = std::get_if<TextItem>(&item);
        if (text && text->pageField == PageField::PageNumber) {
            text->text = QString::number(m_current.number);
            if (text->autoSize)
                m_measurer.fitToText(text->rect, text->alignment, text->font, text->text);
        }
    }
    m_pages.push_back(std::move(m_current));
    m_current = Page{};
    emit pageGenerated(int(m_pages.size()));
}

void LayoutEngine::emitBlock(Block block, Micron y)
{
    for (Primitive &item : block.items) {
        shiftPrimitive(item, y);
        m_current.items.push_back(std::move(item));
    }
}

LayoutEngine::Rollback LayoutEngine::place(Band &band)
{
    Block block = m_bands->build(band, m_report.pipeline, m_totals, m_report.page.marginLeft);
    if (block.height == 0 && block.items.empty())
        return std::nullopt;
    for (;;) {
        const Micron available = m_bodyBottom - m_y;
        if (block.height <= available) {
            const Micron height = block.height;
            emitBlock(std::move(block), m_y);
            m_y += height;
            return std::nullopt;
        }
        for (size_t i = 0; i < m_marks.size(); ++i) {
            if (m_marks[i].pageNumber == m_current.number && !m_marks[i].atTop)
                return i;
        }
        const bool pageEmpty = m_y <= m_bodyTop;
        if (!pageEmpty && block.height <= m_bodyBottom - m_bodyTop) {
            finishPage();
            openPage();
            continue;
        }
        // Too tall for any page: split at the last break that fits.
        Micron cut = 0;
        for (Micron b : block.breaks) {
            if (b > 0 && b <= available)
                cut = b;
        }
        if (cut == 0) {
            if (!pageEmpty) {
                finishPage();
                openPage();
                continue;
            }
            cut = block.height; // nothing to split at: let it run over the page end
        }
        Block rest;
        rest.height = block.height - cut;
        for (Primitive &item : block.items) {
            if (primitiveTop(item) < cut) {
                shiftPrimitive(item, m_y);
                m_current.items.push_back(std::move(item));
            } else {
                shiftPrimitive(item, -cut);
                rest.items.push_back(std::move(item));
            }
        }
        for (Micron b : block.breaks) {
            if (b > cut)
                rest.breaks.push_back(b - cut);
        }
        m_y += cut;
        if (rest.height <= 0 && rest.items.empty())
            return std::nullopt;
        finishPage();
        openPage();
        block = std::move(rest);
    }
}

} // namespace korax::report
