#include "WTKPrintCalendarView.h"

#include "WTKCalendarMatrix.h"
#include "WTKCalendarRules.h"
#include "WTKEnhancedCalendarController.h"
#include "WTKWeekMatrix.h"

#include <QLabel>
#include <QPainter>

namespace {

const auto up = WTKCalendarRules::frameFromBottom;

} // namespace

WTKPrintCalendarView::WTKPrintCalendarView(const QRect &frame, bool startsOnMonday, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(frame);
    setFocusPolicy(Qt::NoFocus);
    m_controller = new WTKEnhancedCalendarController(this);
    m_status = new QLabel(this);
    m_weeks = new WTKWeekMatrix(this);
    m_grid = new WTKCalendarMatrix(this);
    m_days = new WTKMatrix(7, this);
    if (startsOnMonday)
        m_controller->setWeekStartsOn(1);
    m_grid->setEnabled(false);
    m_weeks->setEnabled(false);
    // Printed, nothing is clicked.
    for (QWidget *w : {static_cast<QWidget *>(m_grid), static_cast<QWidget *>(m_weeks)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont statusFont = m_status->font();
    statusFont.setBold(true);
    statusFont.setPixelSize(10);
    m_status->setFont(statusFont);
    m_status->setAlignment(Qt::AlignCenter);
    m_controller->setWeekMatrix(m_weeks);
    m_controller->setCalendarMatrix(m_grid);
    m_controller->setDayMatrix(m_days);
    m_controller->setStatusTextField(m_status);
    // Laid out for the regular size inside the frame given; setControlSize
    // sizes the view.
    layoutSubviews(0, 190);
    m_controller->awakeFromNib();
}

WTKPrintCalendarView::~WTKPrintCalendarView() = default;

WTKEnhancedCalendarController *WTKPrintCalendarView::delegate() const { return m_controller; }

void WTKPrintCalendarView::setDelegate(WTKEnhancedCalendarViewDelegate *delegate)
{
    m_grid->setDataSource(m_controller);
    m_controller->setDelegate(delegate);
}

WTKCalendarMatrix *WTKPrintCalendarView::calendarMatrix() const { return m_grid; }
WTKWeekMatrix *WTKPrintCalendarView::weekMatrix() const { return m_weeks; }
WTKMatrix *WTKPrintCalendarView::daysMatrix() const { return m_days; }
QLabel *WTKPrintCalendarView::statusTextField() const { return m_status; }

void WTKPrintCalendarView::setControlSize(int size)
{
    const int previous = m_size;
    m_size = size;
    if (size == previous || (size != 0 && size != 1))
        return;
    const bool small = size == 1;
    resize(small ? 182 : 227, small ? 192 : 238);
    layoutSubviews(size, small ? 149 : 192);
}

void WTKPrintCalendarView::layoutSubviews(int size, int titleY)
{
    const bool small = size == 1;
    const int H = height();
    QFont daysFont = m_days->font();
    daysFont.setPixelSize(small ? 9 : 11);
    m_days->setCellFont(daysFont);
    m_weeks->setControlSize(size);
    m_grid->setControlSize(size);
    // The grid's pitch is 27 (regular) or 21 (small) points.
    m_grid->setCellSize(small ? QSize(20, 18) : QSize(26, 24));
    m_grid->setIntercellSpacing(QSize(1, 1));
    if (small) {
        m_status->setGeometry(up(H, 42, titleY, 173, 12));
        m_weeks->setGeometry(up(H, 6, 18, 20, 113));
        m_grid->setGeometry(up(H, 30, 18, 146, 113));
        m_days->setGeometry(up(H, 30, 130, 146, 18));
        m_days->setCellSize(QSize(21, 18));
        m_days->setIntercellSpacing(QSize(0, 1));
    } else {
        m_status->setGeometry(up(H, 52, titleY, 223, 12));
        m_weeks->setGeometry(up(H, 6, 18, 24, 149));
        m_grid->setGeometry(up(H, 33, 18, 188, 149));
        m_days->setGeometry(up(H, 33, 170, 188, 18));
        m_days->setCellSize(QSize(26, 24));
        m_days->setIntercellSpacing(QSize(1, 0));
    }
    update();
}

int WTKPrintCalendarView::controlSize() const { return m_size; }

void WTKPrintCalendarView::setCalMode(qint64 mode)
{
    m_calMode = mode;
    if (mode == 0) {
        m_weeks->deselectAllCells();
        m_grid->setFullMonth(false);
        m_grid->deselectRow();
    } else if (mode == 1) {
        m_grid->setFullMonth(false);
    } else if (mode == 2) {
        m_weeks->deselectAllCells();
        m_grid->setFullMonth(true);
    }
    m_controller->setCalMode(mode);
}

qint64 WTKPrintCalendarView::calMode() const { return m_calMode; }

void WTKPrintCalendarView::setActivateMode(const QString &mode)
{
    // A copy: the caller's string may not outlive the view.
    m_buttonType = QString(mode.constData(), mode.size());
    if (mode == QLatin1String("Day"))
        setCalMode(0);
    else if (mode == QLatin1String("Week"))
        setCalMode(1);
    else if (mode == QLatin1String("Month"))
        setCalMode(2);
    repaint();
}

QString WTKPrintCalendarView::activateMode() const { return m_buttonType; }

void WTKPrintCalendarView::setCalendarDate(const QDateTime &date) { m_controller->setCalendarDate(date); }
QDateTime WTKPrintCalendarView::calendarDate() const { return m_controller->calendarDate(); }
QList<QDateTime> WTKPrintCalendarView::periodeCalendarDate() { return m_controller->periodeCalendarDate(); }
void WTKPrintCalendarView::clearPeriodeCalendarDate() { m_controller->clearPeriodeCalendarDate(); }
void WTKPrintCalendarView::setUseISOWeekNumber(bool iso) { m_controller->setUseISOWeekNumber(iso); }
bool WTKPrintCalendarView::useISOWeekNumber() const { return m_controller->useISOWeekNumber(); }
void WTKPrintCalendarView::setWeekStartsOn(qint64 weekStartsOn) { m_controller->setWeekStartsOn(weekStartsOn); }
qint64 WTKPrintCalendarView::weekStartsOn() const { return m_controller->weekStartsOn(); }

void WTKPrintCalendarView::setBackgoundColor(const QColor &color) { m_grid->setBackgroundColor(color); }
void WTKPrintCalendarView::setOtherColor(const QColor &color) { m_grid->setOutsideMonthColor(color); }

void WTKPrintCalendarView::setSelectionColor(const QColor &color)
{
    m_grid->setSelectionColor(color);
    m_weeks->setSelectionColor(color);
}

void WTKPrintCalendarView::applyPreset(const QColor &outside, bool weekNumbers)
{
    m_grid->setBackgroundColor(Qt::white);
    const QColor grey = QColor::fromRgbF(0.9098f, 0.9098f, 0.9098f);
    // The rows of the printed month or week on light grey; the month's or
    // week's own days keep the grid's second selection colour.
    m_grid->setSelectionColor(grey);
    m_grid->setTodayColor(QColor(128, 128, 128));
    m_grid->setOutsideMonthColor(outside);
    m_weeks->setVisible(weekNumbers);
    update();
}

void WTKPrintCalendarView::setIsMainCalendar() { applyPreset(Qt::black, false); }
void WTKPrintCalendarView::setIsRightCalendar() { applyPreset(QColor(170, 170, 170), false); }
void WTKPrintCalendarView::setIsLeftCalendar() { applyPreset(QColor(170, 170, 170), true); }

void WTKPrintCalendarView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
}
