#pragma once

#include "bandbuilder.h"
#include "calctotals.h"
#include "page.h"
#include "pagecache.h"
#include "textmeasurer.h"

#include <QDateTime>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace korax::report {

struct Report;
struct Band;

// Paginates a report into page display lists. Pages are made on demand: asking for
// page N lays out records only until page N is complete. Only a few pages are kept
// (the ones asked for last): layout notes where each page starts (record, totals,
// open groups), and a page that is no longer kept is laid out again from there,
// which gives the same page, since layout reads the same records the same way.
class LayoutEngine : public QObject
{
    Q_OBJECT

public:
    // Pages kept at a time.
    static constexpr int keptPages = 8;

    explicit LayoutEngine(Report &report, QObject *parent = nullptr);
    ~LayoutEngine() override;

    Report &report() { return m_report; }
    // The clock of the print date; the local clock unless a test sets one.
    void setClock(std::function<QDateTime()> clock);

    // Forgets every page; the next request reads the data again from its first record.
    void reset();
    // 1-based; nullptr when the report has fewer pages. The page stays valid until the
    // next call that lays out or releases pages. Errors of the data or of an event
    // propagate and end the layout; the pages laid out before them can still be asked for.
    const Page *page(int number);
    // Lays out the whole report.
    int pageCount();
    // Pages laid out so far, from the first.
    int generatedPageCount() const { return m_generated; }
    // Lays out one more page going forward, also for a report that prints its page
    // total (whose pages page() gives only once all are laid out).
    void layOutNext();
    // Whether page() gives the page without laying out more of the report going forward.
    bool isReady(int number) const;
    bool isComplete() const { return m_phase == Phase::Done; }
    QString statusText() const { return m_status; }
    // Drops a page from those kept, once a device has written it.
    void releasePage(int number);
    int keptPageCount() const { return m_kept.size(); }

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
    // Where layout stands between two records: all it needs to go on from there.
    struct Position
    {
        int recordNo = 0;
        int pageNumber = 0; // the open page
        Micron y = 0;
        Micron bodyTop = 0;
        Micron bodyBottom = 0;
        std::vector<QVariant> groupValues;
        int openLevels = 0;
        std::vector<GroupMark> marks;
        CalcTotals totals;
    };
    // The record whose layout opened firstPage (and the pages after it, up to the next
    // restart), as layout stood before it.
    struct Restart
    {
        int firstPage = 0;
        int step = 0;
        Position from;
    };
    // The layout going forward, put aside while a page is laid out again.
    struct Frontier
    {
        Position position;
        Page current;
        Phase phase = Phase::Idle;
    };

    void start();
    void begin();
    void step();
    void rollBack(size_t mark);
    [[nodiscard]] Rollback processRecord();
    [[nodiscard]] Rollback closeGroups(int fromLevel);
    [[nodiscard]] Rollback finishReport();
    int firstChangedLevel() const;
    QVariant breakValue(int level) const;
    void restore(const Position &position);
    void layOutAgain(int number);
    void capture(Position &into) const;
    void fillPageFields(Page &page);

    void openPage();
    void finishPage();
    [[nodiscard]] Rollback place(Band &band);
    void emitBlock(Block block, Micron y);
    void setStatus(const QString &text);

    Report &m_report;
    std::function<QDateTime()> m_clock;
    PageCache m_kept{keptPages};
    std::vector<Restart> m_restarts; // by first page
    int m_generated = 0;
    Phase m_phase = Phase::Idle;
    bool m_finished = false; // the page total is known
    int m_recordSteps = 0;
    bool m_inStep = false;
    bool m_needsPageCount = false;

    // Laying out a page again: pages up to this one are incomplete and not kept, and
    // nothing is signalled.
    bool m_again = false;
    int m_partialPage = 0;
    int m_target = 0;

    TextMeasurer m_measurer;
    std::unique_ptr<BandBuilder> m_bands;
    CalcTotals m_totals;

    Page m_current;
    Position m_recordStart; // before the record being laid out
    int m_lastFinished = 0; // the page finished last in this pass
    size_t m_lastItemCount = 0;
    Micron m_y = 0;
    Micron m_bodyTop = 0;
    Micron m_bodyBottom = 0;
    std::vector<QVariant> m_groupValues;
    int m_openLevels = 0; // groups currently open, outermost first
    std::vector<GroupMark> m_marks;
    QString m_status;
};

} // namespace korax::report
