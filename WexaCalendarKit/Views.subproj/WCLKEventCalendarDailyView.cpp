#include "WCLKEventCalendarDailyView.h"

#include "platform/ui/FocusChain.h"

#include "WCLKCalendarViewDelegate.h"
#include "CWCLKEventCalendarDailyDataSource.h"
#include "WCLKDayGridGeometry.h"
#include "WCLKEventCalendarAllDaysView.h"
#include "WCLKEventCalendarDaysView.h"
#include "WCLKEventCalendarHeaderView.h"
#include "WTKScroller.h"

#include "platform/foundation/Log.h"

#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

WCLKEventCalendarDailyView::WCLKEventCalendarDailyView(QWidget *parent, bool hud)
    : QWidget(parent)
    , m_header(new WCLKEventCalendarHeaderView(this))
    , m_allDays(new WCLKEventCalendarAllDaysView(this))
    , m_scroll(new QScrollArea(this))
    , m_days(new WCLKEventCalendarDaysView)
{
    m_header->setFlatMode(true);
    setFocusPolicy(Qt::StrongFocus);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(m_days);
    connect(m_allDays, &WCLKEventCalendarAllDaysView::lanesChanged, this,
            &WCLKEventCalendarDailyView::resizeAllDaysViewWithFactor);
    connect(m_allDays, &WCLKEventCalendarAllDaysView::columnClicked, this, &WCLKEventCalendarDailyView::setSelectedColumn);
    connect(m_days, &WCLKEventCalendarDaysView::columnClicked, this, &WCLKEventCalendarDailyView::setSelectedColumn);
    connect(m_header, &WCLKEventCalendarHeaderView::doubleClickedColumn, this, [this](int column) {
        if (m_delegate)
            m_delegate->doubleClickHeaderAtIndex(column);
    });
    setHUDMode(hud);
}

WCLKEventCalendarDailyView::~WCLKEventCalendarDailyView() = default;

qreal WCLKEventCalendarDailyView::scrollerWidth() const
{
    if (auto *skinned = qobject_cast<const WTKScroller *>(m_scroll->verticalScrollBar()))
        return skinned->sizeHint().width();
    return m_scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

int WCLKEventCalendarDailyView::headerHeight() const
{
    return m_hud ? 17 : 49;
}

void WCLKEventCalendarDailyView::bindEvents(platform::ArrayController *controller)
{
    m_days->bindEvents(controller);
    m_allDays->bindEvents(controller);
}

void WCLKEventCalendarDailyView::reloadDailyView()
{
    if (!m_dataSource) {
        platform::log(QStringLiteral("*** Error in WCLKEventCalendarDailyView, no data source provided ***"));
        return;
    }
    const int n = m_dataSource->numberOfDays();
    m_header->setNumberOfDays(n);
    m_allDays->setNumberOfDays(n);
    m_days->setNumberOfDays(n);
    m_header->setTitle(m_dataSource->title());
    const QString year = m_dataSource->yearOfDays();
    if (year.isNull())
        return;
    m_header->setYearOfDays(year);
    for (int i = 0; i < n; ++i) {
        m_days->setDayAsInt(m_dataSource->dayAsInt(i), i);
        m_allDays->setDayAsInt(m_dataSource->dayAsInt(i), i);
    }
    resetHeaderTitles();
    const int today = m_dataSource->indexOfToday();
    m_header->highlightAtIndex(today);
    m_allDays->highlightAtIndex(today);
    m_days->highlightAtIndex(today);
    const int related = m_dataSource->indexOfRelatedDay();
    m_header->setSelectedColumn(related);
    m_allDays->setSelectedColumn(related);
    m_days->setSelectedColumn(related);
    m_days->setStartHour(m_dataSource->startHour());
    m_days->setEndHour(m_dataSource->endHour());
    m_days->setMinutesOffset(m_dataSource->minutesOffset());
    m_days->setDelegate(m_delegate);
    m_allDays->setDelegate(m_delegate);
    update();
}

void WCLKEventCalendarDailyView::reloadData()
{
    m_days->reloadData();
    m_allDays->reloadData();
}

void WCLKEventCalendarDailyView::resetHeaderTitles()
{
    if (!m_dataSource || m_dataSource->numberOfDays() < 1)
        return;
    const int length = WCLKDayTitleLength(m_header->columnWidth());
    for (int i = 0; i < m_dataSource->numberOfDays(); ++i)
        m_header->setDayTitle(m_dataSource->dayTitle(i, length), i);
}

void WCLKEventCalendarDailyView::setHUDMode(bool hud)
{
    m_hud = hud;
    // A HUD's hours scroll with the HUD skinned scroller, the plain view's
    // with the platform's.
    const bool skinned = qobject_cast<WTKScroller *>(m_scroll->verticalScrollBar()) != nullptr;
    if (hud && !skinned) {
        auto *scroller = new WTKScroller;
        scroller->setScrollStyle(WTKScrollStyleHUD);
        m_scroll->setVerticalScrollBar(scroller);
    } else if (!hud && skinned) {
        m_scroll->setVerticalScrollBar(new QScrollBar(Qt::Vertical));
    }
    const qreal scroller = scrollerWidth();
    m_header->setScrollerWidth(scroller);
    m_allDays->setScrollerWidth(scroller);
    m_days->setScrollerWidth(scroller);
    m_days->setHUDMode(hud);
    m_allDays->setHUDMode(hud);
    m_header->setHUDMode(hud);
    // The scroll area paints its document's background; a HUD shows what lies beneath.
    m_scroll->viewport()->setAutoFillBackground(!hud);
    m_days->setAutoFillBackground(!hud);
    layoutParts();
}

void WCLKEventCalendarDailyView::setReadOnly(bool readOnly)
{
    m_days->setReadOnly(readOnly);
    m_allDays->setReadOnly(readOnly);
}

bool WCLKEventCalendarDailyView::isReadOnly() const
{
    return m_days->isReadOnly();
}

void WCLKEventCalendarDailyView::lockDataReloading()
{
    m_days->lockDataReloading();
    m_allDays->lockDataReloading();
}

void WCLKEventCalendarDailyView::unlockDataReloading()
{
    m_days->unlockDataReloading();
    m_allDays->unlockDataReloading();
}

bool WCLKEventCalendarDailyView::isLocked() const
{
    return m_days->isLocked();
}

void WCLKEventCalendarDailyView::setShowCurrentTime(bool show)
{
    m_days->setShowCurrentTime(show);
}

bool WCLKEventCalendarDailyView::showCurrentTime() const
{
    return m_days->showCurrentTime();
}

void WCLKEventCalendarDailyView::setSelectedColumn(int column)
{
    m_header->setSelectedColumn(column);
    m_allDays->setSelectedColumn(column);
    m_days->setSelectedColumn(column);
    if (m_dataSource && m_dataSource->numberOfDays() >= 2 && m_delegate)
        m_delegate->selectedColumnDidChange();
    m_header->update();
    m_allDays->update();
    m_days->update();
}

void WCLKEventCalendarDailyView::editEvent(WBRKEvent *event, bool allDaysView)
{
    if (allDaysView)
        m_allDays->shouldEditEvent(event);
    else
        m_days->shouldEditEvent(event);
}

int WCLKEventCalendarDailyView::selectedColumn() const
{
    return m_days->selectedColumn();
}

void WCLKEventCalendarDailyView::resizeAllDaysViewWithFactor(int lanes)
{
    m_lanes = lanes;
    layoutParts();
}

void WCLKEventCalendarDailyView::resizeEvent(QResizeEvent *)
{
    layoutParts();
    resetHeaderTitles();
}

void WCLKEventCalendarDailyView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_centred)
        return;
    m_centred = true;
    centreHourGrid();
}

int WCLKEventCalendarDailyView::centredGridOffset(int gridHeight, int viewportHeight)
{
    return std::max(0, (gridHeight - viewportHeight) / 2);
}

void WCLKEventCalendarDailyView::centreHourGrid()
{
    layoutParts();
    const int viewport = m_scroll->viewport()->height();
    const int grid = std::max(m_days->minimumHeight(), viewport);
    const int offset = centredGridOffset(grid, viewport);
    // The scroll area learns the grid's height when it next lays out; the
    // range is known now so the offset holds from the first paint.
    QScrollBar *bar = m_scroll->verticalScrollBar();
    if (bar->maximum() < grid - viewport)
        bar->setRange(0, grid - viewport);
    bar->setValue(offset);
}

void WCLKEventCalendarDailyView::layoutParts()
{
    const int w = width(), h = height();
    const int header = headerHeight();
    const int strip = int(WCLKAllDayGeometry::stripHeight(m_lanes));
    m_header->setGeometry(0, 0, w, header);
    m_allDays->setGeometry(0, header, w, strip);
    m_scroll->setGeometry(0, header + strip, w, std::max(0, h - header - strip));
}

void WCLKEventCalendarDailyView::keyPressEvent(QKeyEvent *event)
{
    // Tab goes from event to event, and past the last one to the next
    // control; Shift+Tab goes back.
    if (const std::optional<bool> forward = platform::tabDirection(*event)) {
        if (!(*forward ? m_days->insertTab() : m_days->shiftInsertTab()))
            platform::focusPast(this, *forward);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        m_days->performEditingAction(QStringLiteral("delete"));
        return;
    // Up and Down scroll the hours a line, as in the hour grid itself, also
    // while the keys are with the view (after a click on the strip).
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            m_scroll->verticalScrollBar()->triggerAction(event->key() == Qt::Key_Up
                                                             ? QAbstractSlider::SliderSingleStepSub
                                                             : QAbstractSlider::SliderSingleStepAdd);
            return;
        }
        QWidget::keyPressEvent(event);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}
