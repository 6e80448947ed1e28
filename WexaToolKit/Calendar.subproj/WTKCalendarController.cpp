#include "WTKCalendarController.h"

#include "WTKCalendarArtwork.h"
#include "WTKCalendarMatrix.h"
#include "WTKCalendarRules.h"

#include "WFKDateAdditions.h"
#include "WFKDateFormatter.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Binder.h"

#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace {

constexpr int kSide = 146;

QRect up(int x, int y, int w, int h)
{
    return WTKCalendarRules::frameFromBottom(kSide, x, y, w, h);
}

QColor todayColorFor(bool hud)
{
    return hud ? QColor(Qt::white) : QColor(177, 67, 50);
}

QToolButton *calendarArrow(QWidget *parent, bool left, const QRect &frame)
{
    QToolButton *button = WTKCalendarArtwork::arrowButton(
        parent, left ? WTKCalendarArtwork::Arrow::Left : WTKCalendarArtwork::Arrow::Right, QColor(235, 238, 242),
        QSize(16, 14));
    button->setGeometry(frame);
    return button;
}

QLabel *headerLabel(QWidget *parent, const QRect &frame, Qt::Alignment alignment)
{
    auto *label = new QLabel(parent);
    QFont font = label->font();
    font.setPixelSize(10);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setGeometry(frame);
    return label;
}

} // namespace

// CalendarBackgroundView

CalendarBackgroundView::CalendarBackgroundView(QWidget *parent)
    : QWidget(parent)
{
    resize(kSide, kSide);
}

CalendarBackgroundView::~CalendarBackgroundView() = default;

void CalendarBackgroundView::setDelegate(WTKCalendarController *delegate)
{
    if (delegate == m_delegate)
        return;
    if (m_delegate)
        m_delegate->deleteLater();
    m_delegate = delegate;
    if (delegate)
        delegate->setParent(this);
}

WTKCalendarController *CalendarBackgroundView::delegate() const
{
    return m_delegate;
}

void CalendarBackgroundView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const qreal W = width(), H = height();
    const QColor line = m_lineColor.isValid() ? m_lineColor
                        : m_hud              ? QColor(230, 230, 230, 153)
                                             : QColor(226, 226, 226);
    p.fillRect(QRectF(0, 0, W, H), m_hud ? QColor(32, 32, 32, 166) : QColor(Qt::white));

    // The header strip under the month, year and weekday names.
    QLinearGradient header(QPointF(0, 0), QPointF(0, 32));
    header.setColorAt(0, m_hud ? QColor(70, 70, 70, 204) : QColor(112, 128, 152));
    header.setColorAt(1, m_hud ? QColor(40, 40, 40, 204) : QColor(78, 94, 120));
    p.fillRect(QRectF(0, 0, W, 32), header);

    QList<QRectF> lines;
    if (m_drawShadow) {
        lines << QRectF(0, H - 1, W, 1) << QRectF(0, 0, 1, H) << QRectF(W - 1, 0, 1, H);
    }
    for (const int y : {18, 37, 56, 75, 94})
        lines << QRectF(0, H - y - 1, W, 1);
    for (const int x : {21, 42, 63, 84, 105, 126})
        lines << QRectF(x, 32, 1, H - 32);
    for (const QRectF &r : std::as_const(lines))
        p.fillRect(r, line);

    // The ring around the day grid's selected day, under its numbers.
    const auto *grid = findChild<WTKCalendarMatrix *>(QString(), Qt::FindDirectChildrenOnly);
    int row = 0, column = 0;
    if (grid && grid->isEnabled() && WTKCalendarMatrix::getRowColumnOfTag(grid->selectedTag(), row, column)) {
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF ring(column * 21 - 2 + 1.5, H - (94 - row * 19) - 21 + 1.5, 24 - 3, 21 - 3);
        p.setPen(QPen(m_hud ? QColor(255, 255, 255, 220) : QColor(177, 67, 50), 1.6));
        p.setBrush(m_hud ? QColor(255, 255, 255, 40) : QColor(177, 67, 50, 30));
        p.drawEllipse(ring);
    }
}

// WTKCalendarController

WTKCalendarController::WTKCalendarController(bool hud)
{
    m_view = new CalendarBackgroundView;
    m_view->setHUD(hud);
    m_view->setDelegate(this);

    m_grid = new WTKCalendarMatrix(m_view);
    m_grid->setGeometry(up(0, 0, kSide, 113));
    m_grid->setHUD(hud);
    m_grid->setControlSize(1);
    m_grid->setCellSize(QSize(21, 18));
    m_grid->setIntercellSpacing(QSize(0, 1));
    m_grid->setDrawBackground(false);
    m_grid->setDrawMarker(false);
    m_grid->setDrawRing(true);
    m_grid->setTodayColor(todayColorFor(hud));
    // The small calendar marks no related day (the grid would otherwise take
    // cell 0 for one).
    m_grid->hightlightRelatedRefWithTag(-1);
    // The grid stays in the view when another controller takes this one's
    // place: then it acts on nothing.
    m_grid->setAction([self = QPointer<WTKCalendarController>(this)] {
        if (self)
            self->numberValidated();
    });

    m_dayNames = new WTKMatrix(7, m_view);
    m_dayNames->setGeometry(up(1, 114, kSide, 18));
    m_dayNames->setCellSize(QSize(21, 18));
    m_dayNames->setIntercellSpacing(QSize(0, 1));
    QFont namesFont = m_dayNames->font();
    namesFont.setPixelSize(9);
    m_dayNames->setCellFont(namesFont);
    m_dayNames->setTextColor(Qt::white);

    m_prevMonth = calendarArrow(m_view, true, up(4, 130, 16, 14));
    m_month = headerLabel(m_view, up(20, 127, 30, 16), Qt::AlignHCenter);
    m_nextMonth = calendarArrow(m_view, false, up(52, 130, 16, 14));
    m_prevYear = calendarArrow(m_view, true, up(78, 130, 16, 14));
    m_year = headerLabel(m_view, up(96, 127, 30, 16), Qt::AlignLeft);
    m_nextYear = calendarArrow(m_view, false, up(124, 130, 16, 14));
    connect(m_prevMonth, &QToolButton::clicked, this, &WTKCalendarController::prevMonthActivated);
    connect(m_nextMonth, &QToolButton::clicked, this, &WTKCalendarController::nextMonthActivated);
    connect(m_prevYear, &QToolButton::clicked, this, &WTKCalendarController::prevYearActivated);
    connect(m_nextYear, &QToolButton::clicked, this, &WTKCalendarController::nextYearActivated);
}

WTKCalendarController::~WTKCalendarController() = default;

void WTKCalendarController::setupDisplay()
{
    m_weekStartsOn = 0;
    setCalendarDate(QDateTime::currentDateTime());
    m_period.clear();
    fillCalendarMatrix();
}

void WTKCalendarController::setHUD(bool hud)
{
    m_view->setHUD(hud);
    m_grid->setHUD(hud);
    m_grid->setTodayColor(todayColorFor(hud));
    m_view->update();
}

void WTKCalendarController::setDrawShadow(bool shadow) { m_view->setDrawShadow(shadow); }
CalendarBackgroundView *WTKCalendarController::calendarView() const { return m_view; }

void WTKCalendarController::enableCalendarView()
{
    m_grid->setEnabled(true);
    for (QToolButton *b : {m_prevMonth, m_nextMonth, m_prevYear, m_nextYear})
        b->setEnabled(true);
    m_view->update();
}

void WTKCalendarController::disableCalendarView()
{
    m_grid->setEnabled(false);
    for (QToolButton *b : {m_prevMonth, m_nextMonth, m_prevYear, m_nextYear})
        b->setEnabled(false);
    m_view->update();
}

QDateTime WTKCalendarController::calendarDate() const { return m_date; }

void WTKCalendarController::setCalendarDate(const QDateTime &date)
{
    m_date = date;
    fillCalendarMatrix();
    platform::NotificationCenter::defaultCenter().postNotification(
        QStringLiteral("WTKCalendarDateChanged"), this, QVariant::fromValue<QObject *>(this));
}

QList<QDateTime> WTKCalendarController::periodeCalendarDate() const { return m_period; }
void WTKCalendarController::setWeekStartsOn(qint64 weekStartsOn) { m_weekStartsOn = weekStartsOn; }
qint64 WTKCalendarController::weekStartsOn() const { return m_weekStartsOn; }

void WTKCalendarController::setUseISOWeekNumber(bool iso)
{
    m_iso = iso;
    if (iso)
        m_weekStartsOn = 1;
}

bool WTKCalendarController::useISOWeekNumber() const { return m_iso; }
void WTKCalendarController::setDataSource(QObject *dataSource) { m_dataSource = dataSource; }
WTKCalendarMatrix *WTKCalendarController::dayNumbersMatrix() const { return m_grid; }
WTKMatrix *WTKCalendarController::dayNamesMatrix() const { return m_dayNames; }
QLabel *WTKCalendarController::dateField() const { return m_month; }
QLabel *WTKCalendarController::yearTextField() const { return m_year; }
QToolButton *WTKCalendarController::prevMonthButton() const { return m_prevMonth; }
QToolButton *WTKCalendarController::nextMonthButton() const { return m_nextMonth; }
QToolButton *WTKCalendarController::prevYearButton() const { return m_prevYear; }
QToolButton *WTKCalendarController::nextYearButton() const { return m_nextYear; }

void WTKCalendarController::bind(const QString &binding, const QVariant &object, const QString &keyPath)
{
    if (binding != QLatin1String("value"))
        return;
    // The binder reads the bound value at once; the date shown stays until
    // the value changes.
    m_binding = true;
    platform::Binder::bind(this, "value", object, keyPath);
    m_binding = false;
}

void WTKCalendarController::setBoundValue(const QDateTime &date)
{
    if (!m_binding)
        setCalendarDate(date);
}

void WTKCalendarController::unbind(const QString &)
{
    platform::Binder::unbind(this, "value");
}

bool WTKCalendarController::isBound() const
{
    return platform::Binder::binding(this, "value") != nullptr;
}

void WTKCalendarController::fillCalendarMatrix()
{
    if (!m_date.isValid())
        return;
    const WFKCalendar calendar = WFKDateAdditions::gregorian();
    const auto c = calendar.components(m_date);
    const WTKCalendarRules::MonthFill fill = WTKCalendarRules::monthFill(c.year, c.month, m_weekStartsOn, false);

    const QStringList keys = WTKCalendarRules::rotatedWeekdayKeys({"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"}, m_weekStartsOn);
    for (int i = 0; i < keys.size(); ++i)
        m_dayNames->setTitleOfCell(i, platform::localizedString(keys.at(i), QStringLiteral("WTKStrings")));

    // The abbreviated month as the date formatters write it, so the small
    // calendar names a month as the navigable one's "MMM yyyy" title does.
    WFKDateFormatter month;
    month.setDateFormat(QStringLiteral("MMM"));
    m_month->setText(month.stringFromDate(m_date));
    m_year->setText(QString::asprintf("%04d", c.year));

    m_grid->setMonthRange({fill.offset, fill.length});
    for (int tag = 0; tag < WTKCalendarRules::kCells; ++tag) {
        m_grid->setTitleOfCell(tag, fill.titles.at(tag));
        m_grid->setCellEnabled(tag, fill.inMonth(tag));
    }
    m_grid->selectCellWithTag(fill.offset + c.day - 1);
    const auto today = calendar.components(QDateTime::currentDateTime());
    m_grid->hightlightTodayWithTag((today.year == c.year && today.month == c.month) ? fill.offset + today.day - 1 : -1);
    m_grid->update();
    m_view->update();
}

namespace {

QDateTime moved(const QDateTime &date, int years, int months)
{
    const QDateTime from = date.isValid() ? date : QDateTime::currentDateTime();
    return WFKDateAdditions::dateByAddingYears(from, years, months, 0, 0, 0, 0);
}

} // namespace

void WTKCalendarController::prevMonthActivated() { setCalendarDate(moved(m_date, 0, -1)); }
void WTKCalendarController::nextMonthActivated() { setCalendarDate(moved(m_date, 0, 1)); }
void WTKCalendarController::prevYearActivated() { setCalendarDate(moved(m_date, -1, 0)); }
void WTKCalendarController::nextYearActivated() { setCalendarDate(moved(m_date, 1, 0)); }

void WTKCalendarController::numberValidated()
{
    numberSelected();
    closeButtonActivated();
}

void WTKCalendarController::numberSelected()
{
    const QString title = m_grid->titleOfCell(m_grid->selectedTag());
    if (title.isEmpty())
        return;
    m_prevMonth->setEnabled(true);
    m_nextMonth->setEnabled(true);
    const WFKCalendar calendar = WFKDateAdditions::gregorian();
    const auto c = calendar.components(m_date.isValid() ? m_date : QDateTime::currentDateTime());
    const QDateTime picked = calendar.dateFromComponents(c.year, c.month, title.toInt());
    if (!picked.isValid())
        return;
    m_period.clear();
    platform::Binder *binding = platform::Binder::binding(this, "value");
    if (!binding) {
        setCalendarDate(picked);
        return;
    }
    // Bound, the day goes into the key path first and the calendar shows the
    // value read back from there: whoever hears of the new date finds the
    // bound object already holding it.
    m_date = picked;
    Q_EMIT valuePicked();
    binding->refresh();
}

void WTKCalendarController::todaySelected()
{
    setCalendarDate(QDateTime::currentDateTime());
}

void WTKCalendarController::closeButtonActivated()
{
    platform::NotificationCenter::defaultCenter().postNotification(
        QStringLiteral("WTKCalendarPopupClosed"), this, QVariant::fromValue<QObject *>(this));
}
