#pragma once

#include "../layout/page.h"
#include "../render/missingglyphs.h"
#include "zoommode.h"

#include <QAbstractScrollArea>
#include <QTimer>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace korax::report {

struct Report;
class LayoutEngine;

// The screen viewer: one page at a time with zoom and scroll bars. Pages are laid out in
// short slices from the event loop: a page asked for that is not laid out yet (the last
// one, say) is gone to slice by slice, "Página N de …" counting the pages on the way and
// the window answering; Esc stops it. Once a page is shown the rest follow the same way,
// so that the status gives the page total as soon as it is known. The viewer holds the
// page on show; the layout keeps a few more and lays out again any other.
class ReportViewer : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit ReportViewer(QWidget *parent = nullptr);
    ~ReportViewer() override;

    // The report stays the caller's; nullptr clears the viewer.
    void setReport(Report *report);
    Report *report() const { return m_report; }
    LayoutEngine *engine() const { return m_engine.get(); }
    // Lays the report out again from its first record and shows page 1.
    void regenerate();

    void setZoomMode(ZoomMode mode);
    void setZoomPercentage(int percent); // also switches to ZoomMode::Percentage
    ZoomMode zoomMode() const { return m_zoomMode; }
    int zoomPercentage() const { return m_zoomPercentage; }
    // Screen pixels per micron at the current zoom.
    double scale() const;

    int absolutePageNo() const { return m_pageNo; }
    const Page *currentPage() const;
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    // Numbers past the end show the last page; below 1 the first.
    void gotoPage(int number);
    // Whether a page asked for is still being laid out towards.
    bool isSeeking() const { return m_seekTarget > 0; }
    // Stops the way to a page asked for and shows the furthest page reached; false when
    // there was none.
    bool stopLayout();

    QString statusText() const { return m_status; }
    // Receives a failure of the layout that runs between events (none leaves the event
    // loop); without one, the failure is thrown at the next page shown.
    void setBackgroundErrorHandler(std::function<void(std::exception_ptr)> handler);
    // Prints the shown report through the print dialog; false when cancelled.
    bool print();

    // Empty space around the page, in pixels.
    static constexpr int pageMargin = 30;

signals:
    void pageChanged();
    void statusChanged(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPage(int number);
    void display(int number);
    void setSeekTarget(int number);
    void scheduleBackgroundLayout();
    void layOutMorePages();
    void layOutSlice();
    // A failure of the layout run from the event loop, where nothing may unwind.
    void failBetweenEvents(std::exception_ptr error);
    void updateScrollBars();
    void updateStatus();
    void setStatus(const QString &text);
    QSize pagePixels() const;

    Report *m_report = nullptr;
    MissingGlyphs m_missingGlyphs; // of the report on show, told once
    std::unique_ptr<LayoutEngine> m_engine;
    int m_pageNo = 0;
    // The page on show, held here: the layout going on between events may drop it
    // from those it keeps, and painting lays nothing out.
    std::optional<Page> m_shown;
    ZoomMode m_zoomMode = ZoomMode::PageWidth;
    int m_zoomPercentage = 100;
    QString m_status;
    QTimer *m_backgroundTimer = nullptr;
    bool m_layoutFailed = false; // the page total is not known then
    int m_seekTarget = 0;        // the page asked for, while it is being laid out towards
    bool m_stopped = false;      // Esc stopped the layout: no more until a page needs it
    std::function<void(std::exception_ptr)> m_backgroundErrorHandler;
    std::exception_ptr m_backgroundError;
};

} // namespace korax::report
