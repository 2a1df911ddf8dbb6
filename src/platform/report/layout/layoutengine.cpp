#include "layoutengine.h"

#include "valueformatter.h"

#include "../model/report.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <limits>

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
    m_kept.clear();
    m_restarts.clear();
    m_marks.clear();
    m_generated = 0;
    m_finished = false;
    m_phase = Phase::Idle;
}

const Page *LayoutEngine::page(int number)
{
    if (m_phase == Phase::Idle)
        start();
    const int wanted = m_needsPageCount ? std::numeric_limits<int>::max() : number;
    while (m_phase == Phase::Running && m_generated < wanted)
        step();
    if (number < 1 || number > m_generated)
        return nullptr;
    if (const Page *kept = m_kept.find(number))
        return kept;
    layOutAgain(number);
    return m_kept.find(number);
}

void LayoutEngine::layOutNext()
{
    if (m_phase == Phase::Idle)
        start();
    const int next = m_generated + 1;
    while (m_phase == Phase::Running && m_generated < next)
        step();
}

bool LayoutEngine::isReady(int number) const
{
    return m_phase != Phase::Idle && number <= m_generated
           && (!m_needsPageCount || m_phase == Phase::Done);
}

int LayoutEngine::pageCount()
{
    page(std::numeric_limits<int>::max());
    return m_generated;
}

void LayoutEngine::releasePage(int number)
{
    m_kept.drop(number);
}

void LayoutEngine::setStatus(const QString &text)
{
    if (m_again)
        return;
    m_status = text;
    emit statusChanged(text);
}

void LayoutEngine::start()
{
    m_kept.clear();
    m_restarts.clear();
    m_generated = 0;
    m_finished = false;
    m_recordSteps = 0;
    m_bands = std::make_unique<BandBuilder>(m_measurer, valueformatter::formatPrintDate(m_clock()));
    m_needsPageCount = false;
    for (Band *band : m_report.bands()) {
        for (const Element &element : band->elements) {
            if (const auto *v = std::get_if<SystemVariable>(&element))
                m_needsPageCount |= v->kind == SystemVariableKind::PageCount
                                    || v->kind == SystemVariableKind::PageNumberOfCount;
        }
    }
    try {
        begin();
    } catch (...) {
        m_phase = Phase::Done;
        throw;
    }
}

void LayoutEngine::begin()
{
    m_marks.clear();
    m_openLevels = 0;
    m_groupValues.assign(m_report.groups.size(), QVariant());
    m_totals.reset(m_report);
    m_lastFinished = 0;
    m_lastItemCount = 0;
    m_phase = Phase::Running;
    // The report's own event runs once a layout; what it sets up holds for a page laid out again.
    if (m_report.beforePrint && !m_again)
        m_report.beforePrint();
    DataSource *source = m_report.pipeline;
    if (source && source->isActive())
        source->first();
    openPage();
    // No group is open yet, so nothing before the first record can ask for a rollback.
    (void)place(m_report.title);
    if (!source || !source->isActive() || source->eof())
        (void)finishReport();
}

void LayoutEngine::step()
{
    if (!m_again) {
        ++m_recordSteps;
        capture(m_recordStart);
    }
    const QScopedValueRollback inStep(m_inStep, true);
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
    // A page laid out again from a later record holds fewer items; it is not kept.
    m_current.items.resize(std::min(mark.itemCount, m_current.items.size()));
    m_y = mark.y;
    m_totals = mark.totals;
    m_openLevels = mark.level;
    finishPage();
    openPage();
    m_report.pipeline->moveTo(mark.recordNo);
}

void LayoutEngine::capture(Position &into) const
{
    const DataSource *source = m_report.pipeline;
    into.recordNo = source && source->isActive() ? source->recordNo() : 0;
    into.pageNumber = m_current.number;
    into.y = m_y;
    into.bodyTop = m_bodyTop;
    into.bodyBottom = m_bodyBottom;
    into.groupValues = m_groupValues;
    into.openLevels = m_openLevels;
    into.marks = m_marks;
    into.totals = m_totals;
}

void LayoutEngine::restore(const Position &position)
{
    m_y = position.y;
    m_bodyTop = position.bodyTop;
    m_bodyBottom = position.bodyBottom;
    m_groupValues = position.groupValues;
    m_openLevels = position.openLevels;
    m_marks = position.marks;
    m_totals = position.totals;
    m_lastFinished = position.pageNumber - 1;
}

void LayoutEngine::layOutAgain(int number)
{
    // The layout going forward stands between two records; it goes on from there after.
    Frontier frontier;
    capture(frontier.position);
    frontier.current = std::move(m_current);
    frontier.phase = m_phase;

    const QScopedValueRollback again(m_again, true);
    const QScopedValueRollback target(m_target, number);
    const auto restart = std::upper_bound(m_restarts.begin(), m_restarts.end(), number,
                                          [](int n, const Restart &r) { return n < r.firstPage; });
    try {
        if (restart == m_restarts.begin()) {
            m_partialPage = 0;
            begin();
        } else {
            const Position &from = std::prev(restart)->from;
            restore(from);
            m_partialPage = from.pageNumber;
            m_current = Page{from.pageNumber, m_report.page.paperWidth, m_report.page.paperHeight, {}};
            m_phase = Phase::Running;
            m_report.pipeline->moveTo(from.recordNo);
        }
        while (m_phase == Phase::Running && !m_kept.find(number))
            step();
    } catch (...) {
        m_phase = Phase::Done;
        throw;
    }
    restore(frontier.position);
    m_current = std::move(frontier.current);
    m_phase = frontier.phase;
    if (m_phase == Phase::Running)
        m_report.pipeline->moveTo(frontier.position.recordNo);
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
    if (m_again)
        return std::nullopt;
    m_finished = true;
    m_kept.forEach([this](Page &page) { fillPageFields(page); });
    setStatus(tr("%n página(s)", nullptr, m_generated));
    return std::nullopt;
}

void LayoutEngine::fillPageFields(Page &page)
{
    for (Primitive &item : page.items) {
        auto *text = std::get_if<TextItem>(&item);
        if (!text || text->pageField == PageField::None)
            continue;
        if (text->pageField == PageField::PageNumber)
            text->text = QString::number(page.number);
        else if (!m_finished)
            continue;
        else if (text->pageField == PageField::PageCount)
            text->text = QString::number(m_generated);
        else
            text->text = tr("%1 de %2").arg(page.number).arg(m_generated);
        if (text->autoSize)
            m_measurer.fitToText(text->rect, text->alignment, text->font, text->text);
    }
}

void LayoutEngine::openPage()
{
    const PageSetup &setup = m_report.page;
    const int number = m_lastFinished + 1;
    // A page opened while a record is laid out is laid out again from that record.
    if (!m_again && m_inStep && (m_restarts.empty() || m_restarts.back().step != m_recordSteps))
        m_restarts.push_back(Restart{number, m_recordSteps, m_recordStart});
    m_current = Page{number, setup.paperWidth, setup.paperHeight, {}};
    // Pages of a report hold about as many items as the one before: grow the list once.
    if (m_lastItemCount > 0)
        m_current.items.reserve(m_lastItemCount + 8);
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
    fillPageFields(m_current);
    Page done = std::move(m_current);
    m_current = Page{};
    m_lastFinished = done.number;
    m_lastItemCount = done.items.size();
    if (m_again) {
        // The page the pass started in lacks what came before it.
        if (done.number > m_partialPage && done.number <= m_target)
            m_kept.put(std::move(done));
        return;
    }
    m_kept.put(std::move(done));
    m_generated = m_lastFinished;
    emit pageGenerated(m_generated);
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
