#pragma once

#include "bandbuilder.h"
#include "calctotals.h"
#include "page.h"
#include "textmeasurer.h"

#include <QDateTime>
#include <QObject>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace korax::report {

struct Report;
struct Band;

// Paginates a report into page display lists. Pages are made on demand: asking for
// page N lays out records only until page N is complete, and every page made is kept.
class LayoutEngine : public QObject
{
    Q_OBJECT

public:
    explicit LayoutEngine(Report &report, QObject *parent = nullptr);
    ~LayoutEngine() override;

    Report &report() { return m_report; }
    // The clock of the print date; the local clock unless a test sets one.
    void setClock(std::function<QDateTime()> clock);

    // Forgets every page; the next request reads the data again from its first record.
    void reset();
    // 1-based; nullptr when the report has fewer pages. Errors of the data or of an
    // event propagate; the pages made before them stay.
    const Page *page(int number);
    // Lays out the whole report.
    int pageCount();
    int generatedPageCount() const { return int(m_pages.size()); }
    bool isComplete() const { return m_phase == Phase::Done; }
    QString statusText() const { return m_status; }

signals:
    void statusChanged(const QString &text);
    void pageGenerated(int number);

private:
    enum class Phase { Idle, Running, Done };
    struct GroupMark
    {
        int level = 0;
        int recordNo = 0;
        size_t itemCount = 0;
        int pageNumber = 0;
        Micron y = 0;
        bool atTop = false;
        CalcTotals totals;
    };
    // What placing a band asks of the caller: nothing, or to take the page back to the
    // keep-together mark given and start that group again on the next page.
    using Rollback = std::optional<size_t>;

    void start();
    void step();
    void rollBack(size_t mark);
    [[nodiscard]] Rollback processRecord();
    [[nodiscard]] Rollback closeGroups(int fromLevel);
    [[nodiscard]] Rollback finishReport();
    int firstChangedLevel() const;
    QVariant breakValue(int level) const;

    void openPage();
    void finishPage();
    [[nodiscard]] Rollback place(Band &band);
    void emitBlock(Block block, Micron y);
    void setStatus(const QString &text);

    Report &m_report;
    std::function<QDateTime()> m_clock;
    std::deque<Page> m_pages;
    Phase m_phase = Phase::Idle;
    bool m_needsPageCount = false;

    TextMeasurer m_measurer;
    std::unique_ptr<BandBuilder> m_bands;
    CalcTotals m_totals;

    Page m_current;
    Micron m_y = 0;
    Micron m_bodyTop = 0;
    Micron m_bodyBottom = 0;
    std::vector<QVariant> m_groupValues;
    int m_openLevels = 0; // groups currently open, outermost first
    std::vector<GroupMark> m_marks;
    QString m_status;
};

} // namespace korax::report
