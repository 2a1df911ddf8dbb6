#include "reportviewer.h"

#include "reportprinter.h"

#include "layout/layoutengine.h"
#include "model/report.h"
#include "render/pagepainter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <limits>
#include <utility>

namespace korax::report {
namespace {

// Long enough to lay out a few pages, short enough that typing and scrolling stay smooth.
constexpr qint64 kLayoutSliceMs = 30;

} // namespace

ReportViewer::ReportViewer(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
    // A zero timer, not a queued call: a statement that keeps the windows painted
    // while it runs lets no timer in, so no page is laid out on its busy connection.
    m_backgroundTimer = new QTimer(this);
    m_backgroundTimer->setSingleShot(true);
    m_backgroundTimer->setInterval(0);
    connect(m_backgroundTimer, &QTimer::timeout, this, &ReportViewer::layOutMorePages);
}

ReportViewer::~ReportViewer()
{
    setSeekTarget(0);
}

void ReportViewer::setReport(Report *report)
{
    m_report = report;
    m_missingGlyphs = MissingGlyphs();
    m_backgroundTimer->stop();
    setSeekTarget(0);
    m_engine.reset();
    m_shown.reset();
    m_backgroundError = nullptr;
    m_layoutFailed = false;
    m_stopped = false;
    m_pageNo = 0;
    if (report) {
        m_engine = std::make_unique<LayoutEngine>(*report);
        showPage(1);
    } else {
        updateScrollBars();
        setStatus(QString());
        viewport()->update();
    }
}

void ReportViewer::regenerate()
{
    if (!m_engine)
        return;
    m_backgroundTimer->stop();
    setSeekTarget(0);
    m_engine->reset();
    m_shown.reset();
    m_backgroundError = nullptr;
    m_layoutFailed = false;
    m_stopped = false;
    m_pageNo = 0;
    showPage(1);
}

void ReportViewer::setZoomMode(ZoomMode mode)
{
    m_zoomMode = mode;
    updateScrollBars();
    viewport()->update();
}

void ReportViewer::setZoomPercentage(int percent)
{
    m_zoomPercentage = std::clamp(percent, 1, 1000);
    setZoomMode(ZoomMode::Percentage);
}

const Page *ReportViewer::currentPage() const
{
    return m_shown ? &*m_shown : nullptr;
}

double ReportViewer::scale() const
{
    const Report *report = m_report;
    if (!report)
        return 0;
    const double width = report->page.paperWidth;
    const double height = report->page.paperHeight;
    const QSize area = viewport()->size() - QSize(2 * pageMargin, 2 * pageMargin);
    switch (m_zoomMode) {
    case ZoomMode::PageWidth:
        return std::max(1, area.width()) / width;
    case ZoomMode::WholePage:
        return std::min(std::max(1, area.width()) / width, std::max(1, area.height()) / height);
    case ZoomMode::Percentage:
        break;
    }
    return m_zoomPercentage / 100.0 * logicalDpiX() / micronsPerInch;
}

QSize ReportViewer::pagePixels() const
{
    if (!m_report)
        return {};
    const double s = scale();
    return QSize(int(m_report->page.paperWidth * s), int(m_report->page.paperHeight * s));
}

void ReportViewer::firstPage() { showPage(1); }
void ReportViewer::priorPage() { showPage(m_pageNo - 1); }
void ReportViewer::nextPage() { showPage(m_pageNo + 1); }
void ReportViewer::lastPage() { showPage(std::numeric_limits<int>::max()); }
void ReportViewer::gotoPage(int number) { showPage(number); }

void ReportViewer::showPage(int number)
{
    if (!m_engine)
        return;
    if (m_backgroundError)
        std::rethrow_exception(std::exchange(m_backgroundError, nullptr));
    number = std::max(1, number);
    if (m_engine->isComplete())
        number = std::min(number, std::max(1, m_engine->generatedPageCount()));
    m_stopped = false;
    if (m_engine->isComplete() || m_engine->isReady(number)) {
        display(number);
        return;
    }
    // Not laid out yet: go towards it in slices between events. The first slice runs
    // at once, so a page close by shows without a trip through the event loop, and a
    // failure reaches the caller.
    setSeekTarget(number);
    try {
        layOutSlice();
    } catch (...) {
        // The layout ends here: nothing more is gone towards.
        m_layoutFailed = true;
        setSeekTarget(0);
        updateStatus();
        throw;
    }
}

void ReportViewer::display(int number)
{
    setSeekTarget(0);
    // A page the layout no longer keeps is laid out again here, where a failure reaches
    // the caller, never in a paint event.
    const Page *page = m_engine->page(number);
    if (page)
        m_shown = *page;
    else
        m_shown.reset();
    const bool changed = number != m_pageNo;
    m_pageNo = number;
    updateScrollBars();
    updateStatus();
    viewport()->update();
    if (changed)
        emit pageChanged();
    scheduleBackgroundLayout();
}

void ReportViewer::setSeekTarget(int number)
{
    if ((m_seekTarget > 0) != (number > 0)) {
        if (number > 0)
            qApp->installEventFilter(this);
        else
            qApp->removeEventFilter(this);
    }
    m_seekTarget = number;
}

bool ReportViewer::stopLayout()
{
    if (m_seekTarget == 0)
        return false;
    // Stays on the furthest page reached; the rest is laid out only when asked for. A
    // report that prints its page total has no page to show before it is all laid out.
    m_stopped = true;
    m_backgroundTimer->stop();
    const int reached = m_engine->generatedPageCount();
    if (reached > 0 && m_engine->isReady(reached)) {
        display(reached);
    } else {
        setSeekTarget(0);
        updateStatus();
    }
    return true;
}

bool ReportViewer::eventFilter(QObject *watched, QEvent *event)
{
    if (m_seekTarget > 0
        && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        auto *widget = qobject_cast<QWidget *>(watched);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && widget
            && widget->window() == window()) {
            // Esc stops the way to the page asked for, before it closes anything.
            event->accept();
            if (event->type() == QEvent::KeyPress) {
                try {
                    stopLayout();
                } catch (...) {
                    failBetweenEvents(std::current_exception());
                }
            }
            return true;
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

void ReportViewer::setBackgroundErrorHandler(std::function<void(std::exception_ptr)> handler)
{
    m_backgroundErrorHandler = std::move(handler);
}

void ReportViewer::scheduleBackgroundLayout()
{
    if (m_stopped || m_backgroundTimer->isActive() || !m_engine || m_engine->isComplete())
        return;
    // Runs once the page just shown has been painted and pending input handled.
    m_backgroundTimer->start();
}

void ReportViewer::layOutMorePages()
{
    if (!m_engine)
        return;
    try {
        layOutSlice();
    } catch (...) {
        failBetweenEvents(std::current_exception());
    }
}

void ReportViewer::failBetweenEvents(std::exception_ptr error)
{
    m_layoutFailed = true;
    setSeekTarget(0);
    updateStatus();
    if (m_backgroundErrorHandler)
        m_backgroundErrorHandler(error);
    else
        m_backgroundError = error;
}

void ReportViewer::layOutSlice()
{
    QElapsedTimer slice;
    slice.start();
    const auto reached = [this] { return m_seekTarget > 0 && m_engine->isReady(m_seekTarget); };
    while (!m_engine->isComplete() && !reached() && slice.elapsed() < kLayoutSliceMs)
        m_engine->layOutNext();
    if (m_seekTarget > 0 && (reached() || m_engine->isComplete())) {
        display(std::min(m_seekTarget, std::max(1, m_engine->generatedPageCount())));
        return;
    }
    updateStatus();
    scheduleBackgroundLayout();
}

void ReportViewer::updateStatus()
{
    if (!m_engine)
        return;
    if (m_seekTarget > 0)
        setStatus(tr("Página %1 de …").arg(m_engine->generatedPageCount()));
    else if (m_pageNo == 0)
        setStatus(QString());
    else if (m_engine->isComplete() && !m_layoutFailed)
        setStatus(tr("Página %1 de %2").arg(m_pageNo).arg(m_engine->generatedPageCount()));
    else
        setStatus(tr("Página %1").arg(m_pageNo));
}

void ReportViewer::setStatus(const QString &text)
{
    if (text == m_status)
        return;
    m_status = text;
    emit statusChanged(text);
}

bool ReportViewer::print()
{
    if (!m_engine)
        return false;
    return reportprinter::printWithDialog(*m_engine, this);
}

void ReportViewer::updateScrollBars()
{
    const QSize content = pagePixels() + QSize(2 * pageMargin, 2 * pageMargin);
    const QSize area = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - area.width()));
    horizontalScrollBar()->setPageStep(area.width());
    verticalScrollBar()->setRange(0, std::max(0, content.height() - area.height()));
    verticalScrollBar()->setPageStep(area.height());
}

void ReportViewer::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void ReportViewer::scrollContentsBy(int, int)
{
    viewport()->update();
}

void ReportViewer::paintEvent(QPaintEvent *)
{
    const Page *page = currentPage();
    if (!page)
        return;
    QPainter painter(viewport());
    const QSize size = pagePixels();
    const int free = viewport()->width() - size.width() - 2 * pageMargin;
    const int x = pageMargin + std::max(0, free / 2) - horizontalScrollBar()->value();
    const int y = pageMargin - verticalScrollBar()->value();
    const QRect target(x, y, size.width(), size.height());
    painter.fillRect(target, palette().color(QPalette::Base));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintPage(*page, painter, target, &m_missingGlyphs);
    m_missingGlyphs.warnOnce(QStringLiteral("the preview of %1").arg(m_report ? m_report->name : QString()));
}

} // namespace korax::report
