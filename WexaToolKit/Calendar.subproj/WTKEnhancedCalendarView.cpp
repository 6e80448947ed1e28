#include "WTKEnhancedCalendarView.h"

#include "platform/ui/Painting.h"
#include "platform/ui/PaletteColors.h"

#include <QCoreApplication>

#include "WTKCalendarArtwork.h"
#include "WTKDelegatePointer.h"
#include "WTKCalendarMatrix.h"
#include "WTKCalendarRules.h"
#include "WTKEnhancedCalendarActionTextField.h"
#include "WTKEnhancedCalendarController.h"
#include "WTKWeekMatrix.h"

#include "WTKFontAdditions.h"
#include "WTKLocalizedString.h"
#include "WTKTRNavigationBar.h"
#include "WTKWindowAdditions.h"

#include "WFKColorAdditions.h"

#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QWheelEvent>

const QString kWTKEnhancedCalendarDayMode = QStringLiteral("Day");
const QString kWTKEnhancedCalendarWeekMode = QStringLiteral("Week");
const QString kWTKEnhancedCalendarMonthMode = QStringLiteral("Month");
const QString kWTKEnhancedCalendarAllMode = QStringLiteral("All");
const QString kWTKEnhancedCalendarYearMode = QStringLiteral("Year");

namespace {

// The weekday names' font: bold details font in the Leopard look, else the
// system font.
QFont weekdayFont(const QFont &systemFont, bool leopard, int size)
{
    QFont font = systemFont;
    if (leopard) {
        font = WTKFontAdditions::boldDetailsFontWithSize(size).value_or(font);
        font.setBold(true);
    }
    font.setPixelSize(size);
    return font;
}

// The double arrows are 16 points wide, the single ones 10: the pictures of
// the regular layout's buttons (the small layout centres them in 16 × 16).
QToolButton *arrowButton(QWidget *parent, WTKCalendarArtwork::Arrow arrow)
{
    const bool twice = arrow == WTKCalendarArtwork::Arrow::DoubleLeft || arrow == WTKCalendarArtwork::Arrow::DoubleRight;
    return WTKCalendarArtwork::arrowButton(parent, arrow, QColor(70, 85, 110), QSize(twice ? 16 : 10, 10));
}

} // namespace

struct WTKEnhancedCalendarView::Private {
    WTKEnhancedCalendarController *controller = nullptr;
    WTKDelegatePointer<WTKEnhancedCalendarViewDelegate> delegate;
    WTKTRNavigationBar *bar = nullptr;
    QWidget *inside = nullptr;
    WTKWeekMatrix *weeks = nullptr;
    WTKCalendarMatrix *grid = nullptr;
    WTKMatrix *days = nullptr;
    QToolButton *prevYear = nullptr, *prevMonth = nullptr, *nextMonth = nullptr, *nextYear = nullptr;
    QLabel *status = nullptr;
    QLabel *statusBack = nullptr;
    WTKEnhancedCalendarActionTextField *title = nullptr;
    bool enabled = true;
    qint64 calMode = 0;
    QString periodMode;
    int currentSize = -1;
    bool leopard = false;
    bool showsBar = true;
    bool disabledAllMode = false;
    bool drawBackground = false;
    bool drawBottomSeparator = true;
};

WTKEnhancedCalendarView::WTKEnhancedCalendarView(const QRect &frame, bool startsOnMonday, bool disabledAllMode,
                                                 QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
    setGeometry(frame);
    // A click on the calendar's background gives it the keyboard.
    setFocusPolicy(Qt::ClickFocus);
    d->disabledAllMode = disabledAllMode;
    d->controller = new WTKEnhancedCalendarController(this);

    d->inside = new QWidget(this);
    d->weeks = new WTKWeekMatrix(d->inside);
    d->grid = new WTKCalendarMatrix(d->inside);
    d->grid->setDrawBackground(false);
    d->days = new WTKMatrix(7, d->inside);
    d->prevYear = arrowButton(d->inside, WTKCalendarArtwork::Arrow::DoubleLeft);
    d->prevMonth = arrowButton(d->inside, WTKCalendarArtwork::Arrow::Left);
    d->nextMonth = arrowButton(d->inside, WTKCalendarArtwork::Arrow::Right);
    d->nextYear = arrowButton(d->inside, WTKCalendarArtwork::Arrow::DoubleRight);
    d->statusBack = new QLabel(d->inside);
    d->status = new QLabel(d->inside);
    for (QLabel *label : {d->statusBack, d->status}) {
        label->setAlignment(Qt::AlignCenter);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    d->statusBack->setStyleSheet(QStringLiteral("color: white;"));
    d->title = new WTKEnhancedCalendarActionTextField(d->inside);
    d->title->setAccessibleName(QCoreApplication::translate("WABAccessibleNames", "Month"));
    if (startsOnMonday)
        d->controller->setWeekStartsOn(1);

    d->bar = new WTKTRNavigationBar(this);
    d->bar->setMode(5);
    QStringList labels{kWTKEnhancedCalendarDayMode, kWTKEnhancedCalendarWeekMode, kWTKEnhancedCalendarMonthMode};
    if (!disabledAllMode)
        labels.append(kWTKEnhancedCalendarAllMode);
    for (const QString &label : labels)
        d->bar->addButtonWithTitle(toolkitString(label), QImage());
    d->bar->setTarget(this);
    d->bar->setAction([this](QObject *) {
        static const QString modes[] = {kWTKEnhancedCalendarDayMode, kWTKEnhancedCalendarWeekMode,
                                        kWTKEnhancedCalendarMonthMode};
        const qint64 segment = d->bar->selectedSegment();
        activate(segment >= 0 && segment < 3 ? modes[segment] : kWTKEnhancedCalendarAllMode, segment);
    });

    d->controller->setWeekMatrix(d->weeks);
    d->controller->setCalendarMatrix(d->grid);
    d->controller->setDayMatrix(d->days);
    d->controller->setDayTextField(d->title);
    d->controller->setStatusTextField(d->status);
    d->controller->setPrevMonthButton(d->prevMonth);
    d->controller->setNextMonthButton(d->nextMonth);
    d->controller->setPrevYearButton(d->prevYear);
    d->controller->setNextYearButton(d->nextYear);
    d->grid->setDayDoubleClickHandler([this](const QString &day) { d->controller->createDoubleClickDateWithDay(day); });
    d->weeks->setWeekDoubleClickHandler([this](const QString &week) { d->controller->createDoubleClickDateWithWeek(week); });
    d->controller->awakeFromNib();

    setLeopardInterface(true);
    setDrawBackground(true);
    setControlSize(0);
    d->title->setupTodayButton([this] { gototoday(); });
}

WTKEnhancedCalendarView::~WTKEnhancedCalendarView() = default;

WTKEnhancedCalendarController *WTKEnhancedCalendarView::calendarController() const { return d->controller; }
WTKCalendarMatrix *WTKEnhancedCalendarView::calendarMatrix() const { return d->grid; }
WTKWeekMatrix *WTKEnhancedCalendarView::weekMatrix() const { return d->weeks; }
WTKMatrix *WTKEnhancedCalendarView::daysMatrix() const { return d->days; }
WTKTRNavigationBar *WTKEnhancedCalendarView::navigationBar() const { return d->bar; }
WTKEnhancedCalendarActionTextField *WTKEnhancedCalendarView::dayTextField() const { return d->title; }
QLabel *WTKEnhancedCalendarView::statusTextField() const { return d->status; }
QToolButton *WTKEnhancedCalendarView::prevMonthButton() const { return d->prevMonth; }
QToolButton *WTKEnhancedCalendarView::nextMonthButton() const { return d->nextMonth; }
QToolButton *WTKEnhancedCalendarView::prevYearButton() const { return d->prevYear; }
QToolButton *WTKEnhancedCalendarView::nextYearButton() const { return d->nextYear; }

void WTKEnhancedCalendarView::setActivateMode(const QString &mode)
{
    qint64 segment = -1;
    if (mode == kWTKEnhancedCalendarAllMode)
        segment = 3;
    else if (mode == kWTKEnhancedCalendarMonthMode)
        segment = 2;
    else if (mode == kWTKEnhancedCalendarWeekMode)
        segment = 1;
    else if (mode == kWTKEnhancedCalendarDayMode)
        segment = 0;
    if (segment < 0)
        return;
    // A bar built without All has no segment to select for it, but the mode
    // still applies: the calendar is switched off until another is chosen.
    if (segment < d->bar->numberOfButtons())
        d->bar->setSelectedSegment(segment);
    static const QString *const constants[] = {&kWTKEnhancedCalendarDayMode, &kWTKEnhancedCalendarWeekMode,
                                               &kWTKEnhancedCalendarMonthMode, &kWTKEnhancedCalendarAllMode};
    activate(*constants[segment], segment);
}

void WTKEnhancedCalendarView::activate(const QString &mode, qint64 segment)
{
    if (d->periodMode == mode)
        return;
    d->periodMode = mode;
    if (segment >= 0 && segment < 3)
        setCalMode(segment);
    else
        setEnabled(false);
    repaint();
    if (d->delegate)
        d->delegate->calendarPeriodModeDidChange(mode);
}

QString WTKEnhancedCalendarView::activateMode() const { return d->periodMode; }

void WTKEnhancedCalendarView::setCalMode(qint64 mode)
{
    d->calMode = mode;
    setEnabled(true);
    if (mode == WTKCalendarRules::MonthMode) {
        d->weeks->setEnabled(false);
        d->weeks->deselectAllCells();
        d->grid->setEnabled(false);
        d->grid->setFullMonth(true);
    } else if (mode == WTKCalendarRules::WeekMode) {
        d->weeks->setEnabled(true);
        d->grid->setEnabled(true);
        d->grid->setFullMonth(false);
    } else {
        d->weeks->setEnabled(false);
        d->weeks->deselectAllCells();
        d->grid->setEnabled(true);
        d->grid->setFullMonth(false);
        d->grid->deselectRow();
    }
    d->controller->setCalMode(mode);
    // The period of the new mode shows at once, built around the shown day.
    d->controller->setCalendarDate(d->controller->calendarDate(), true, false);
    d->grid->update();
    d->weeks->update();
}

void WTKEnhancedCalendarView::setEnabled(bool enabled)
{
    d->enabled = enabled;
    for (QWidget *w : {static_cast<QWidget *>(d->prevYear), static_cast<QWidget *>(d->prevMonth),
                       static_cast<QWidget *>(d->nextMonth), static_cast<QWidget *>(d->nextYear),
                       static_cast<QWidget *>(d->title)})
        w->setEnabled(enabled);
    d->weeks->setEnabled(enabled);
    d->grid->setEnabled(enabled);
    if (!enabled) {
        d->grid->deselectAllCells();
        d->weeks->deselectAllCells();
        d->grid->setFullMonth(false);
        d->grid->deselectRow();
    }
    repaint();
}

bool WTKEnhancedCalendarView::isEnabled() const { return d->enabled; }

void WTKEnhancedCalendarView::setEnabledAll(bool enabled)
{
    setEnabled(enabled);
    d->bar->QWidget::setEnabled(enabled);
    if (enabled && d->periodMode != kWTKEnhancedCalendarAllMode) {
        setCalMode(d->calMode);
        d->bar->setSelectedSegment(d->calMode);
    }
    update();
}

bool WTKEnhancedCalendarView::isEnabledAll() const { return d->bar->isEnabled(); }
void WTKEnhancedCalendarView::disableAllMode(bool disabled) { d->disabledAllMode = disabled; }

void WTKEnhancedCalendarView::setControlSize(int size)
{
    if (size == d->currentSize)
        return;
    d->currentSize = size;
    if (size == 0 || size == 1)
        layoutForSize();
}

int WTKEnhancedCalendarView::controlSize() const { return d->currentSize; }

void WTKEnhancedCalendarView::layoutForSize()
{
    const bool small = d->currentSize == 1;
    if (small)
        resize(width(), 192);
    else
        resize(248, 238);
    const int insideW = small ? 206 : 248, insideH = small ? 172 : 218;
    d->inside->setGeometry((width() - insideW) / 2, height() - insideH, insideW, insideH);
    d->bar->setGeometry(WTKCalendarRules::frameFromBottom(height(), 0, height() - 23, width(), 23));
    // The parts' frames of each size, counted from the bottom of the inside.
    struct Frames
    {
        QRect title, status, statusBack, prevYear, prevMonth, nextMonth, nextYear, weeks, grid, days;
        QSize cell, spacing;
    };
    // The large size's week numbers sit inside the view's left edge (not 4
    // points past it): two-digit numbers in the fonts here would lose their
    // first digit.
    static const Frames large{{42, 189, 163, 22}, {2, 10, 244, 12}, {2, 9, 244, 12}, {5, 195, 16, 10},
                              {26, 195, 10, 10}, {209, 195, 10, 10}, {224, 195, 16, 10}, {-1, 25, 17, 149},
                              {15, 25, 223, 149}, {18, 174, 223, 18}, {31, 24}, {1, 0}};
    static const Frames smallFrames{{44, 144, 120, 19}, {2, 5, 202, 12}, {2, 4, 202, 12}, {8, 145, 16, 16},
                                    {24, 145, 16, 16}, {166, 145, 16, 16}, {184, 145, 16, 16}, {0, 18, 22, 113},
                                    {17, 18, 181, 113}, {17, 129, 181, 18}, {25, 18}, {1, 1}};
    const Frames &f = small ? smallFrames : large;
    const int H = insideH;
    const auto place = [H](QWidget *part, const QRect &frame) {
        part->setGeometry(WTKCalendarRules::frameFromBottom(H, frame.x(), frame.y(), frame.width(), frame.height()));
    };
    place(d->title, f.title);
    place(d->status, f.status);
    place(d->statusBack, f.statusBack);
    place(d->prevYear, f.prevYear);
    place(d->prevMonth, f.prevMonth);
    place(d->nextMonth, f.nextMonth);
    place(d->nextYear, f.nextYear);
    place(d->weeks, f.weeks);
    place(d->grid, f.grid);
    place(d->days, f.days);
    d->days->setCellSize(f.cell);
    d->days->setIntercellSpacing(f.spacing);
    d->weeks->setControlSize(small ? 1 : 0);
    d->grid->setControlSize(small ? 1 : 0);
    d->title->setSmall(small);
    // Bold 10 points in the regular size, plain 9 in the small one.
    QFont statusFont = font();
    statusFont.setBold(!small);
    statusFont.setPixelSize(small ? 9 : 10);
    d->status->setFont(statusFont);
    d->statusBack->setFont(statusFont);
    // Each size has its weekday font: 9 (Leopard) or 11 points, 8 or 9 small.
    d->days->setCellFont(weekdayFont(font(), d->leopard, d->leopard ? (small ? 8 : 9) : (small ? 9 : 11)));
    update();
}

void WTKEnhancedCalendarView::setLeopardInterface(bool leopard)
{
    d->leopard = leopard;
    const QColor statusColor = leopard ? WFKColorAdditions::groupTextColor() : platform::namedGray();
    d->status->setStyleSheet(QStringLiteral("color: %1;").arg(statusColor.name()));
    d->grid->setLeopardInterface(leopard);
    d->weeks->setLeopardInterface(leopard);
    // The look sets 10 points; the next layout gives its size's font.
    d->days->setCellFont(weekdayFont(font(), leopard, 10));
    d->days->setTextColor(leopard ? QColor::fromRgbF(0.2f, 0.2f, 0.2f) : QColor(Qt::black));
    d->days->setGroupPattern(leopard);
    update();
}

bool WTKEnhancedCalendarView::leopardInterface() const { return d->leopard; }
void WTKEnhancedCalendarView::setDrawBackground(bool draw) { d->drawBackground = draw; update(); }
void WTKEnhancedCalendarView::setDrawBottomSeparator(bool draw) { d->drawBottomSeparator = draw; update(); }

void WTKEnhancedCalendarView::setShowsNavigationBar(bool shows)
{
    d->showsBar = shows;
    d->bar->setVisible(shows);
}

bool WTKEnhancedCalendarView::showsNavigationBar() const { return d->showsBar; }

void WTKEnhancedCalendarView::setDelegate(WTKEnhancedCalendarViewDelegate *delegate)
{
    d->delegate = delegate;
    d->grid->setDataSource(d->controller);
    d->controller->setDelegate(delegate);
}

WTKEnhancedCalendarViewDelegate *WTKEnhancedCalendarView::delegate() const { return d->delegate.get(); }

void WTKEnhancedCalendarView::setCalendarDate(const QDateTime &date) { d->controller->setCalendarDate(date); }
QDateTime WTKEnhancedCalendarView::calendarDate() const { return d->controller->calendarDate(); }
QList<QDateTime> WTKEnhancedCalendarView::periodeCalendarDate() { return d->controller->periodeCalendarDate(); }
void WTKEnhancedCalendarView::clearPeriodeCalendarDate() { d->controller->clearPeriodeCalendarDate(); }
QDateTime WTKEnhancedCalendarView::calendarDateFromDoubleClick() const { return d->controller->calendarDateFromDoubleClick(); }
QDateTime WTKEnhancedCalendarView::calendarDateFromWeekDoubleClick() const { return d->controller->calendarDateFromWeekDoubleClick(); }
void WTKEnhancedCalendarView::setUseISOWeekNumber(bool iso) { d->controller->setUseISOWeekNumber(iso); }
bool WTKEnhancedCalendarView::useISOWeekNumber() const { return d->controller->useISOWeekNumber(); }
void WTKEnhancedCalendarView::setWeekStartsOn(qint64 weekStartsOn) { d->controller->setWeekStartsOn(weekStartsOn); }
qint64 WTKEnhancedCalendarView::weekStartsOn() const { return d->controller->weekStartsOn(); }
void WTKEnhancedCalendarView::gototoday() { d->controller->gototoday(); }
void WTKEnhancedCalendarView::nextMonth() { d->controller->nextMonthActivated(); }
void WTKEnhancedCalendarView::previousMonth() { d->controller->prevMonthActivated(); }
void WTKEnhancedCalendarView::nextYear() { d->controller->nextYearActivated(); }
void WTKEnhancedCalendarView::previousYear() { d->controller->prevYearActivated(); }

void WTKEnhancedCalendarView::setDoubleActionForCalendarMatrix(std::function<void()> action)
{
    d->grid->setDoubleAction(std::move(action));
}

void WTKEnhancedCalendarView::setDoubleActionForWeekMatrix(std::function<void()> action)
{
    d->weeks->setDoubleAction(std::move(action));
}

void WTKEnhancedCalendarView::setBackgoundColor(const QColor &color) { d->grid->setBackgroundColor(color); }
void WTKEnhancedCalendarView::setOtherColor(const QColor &color) { d->grid->setOtherColor(color); }

void WTKEnhancedCalendarView::setSelectionColor(const QColor &color)
{
    d->grid->setSelectionColor(color);
    d->weeks->setSelectionColor(color);
}

void WTKEnhancedCalendarView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The bar spans the view and keeps to its top; the rest stays centred.
    d->bar->setGeometry(0, 0, width(), 23);
    d->inside->move((width() - d->inside->width()) / 2, d->inside->y());
}

void WTKEnhancedCalendarView::wheelEvent(QWheelEvent *event)
{
    if (!d->enabled)
        return;
    const QPoint delta = event->angleDelta();
    const int value = std::abs(delta.y()) >= std::abs(delta.x()) ? delta.y() : delta.x();
    if (value < 0)
        d->controller->nextMonthActivated();
    else if (value > 0)
        d->controller->prevMonthActivated();
    event->accept();
}

void WTKEnhancedCalendarView::paintEvent(QPaintEvent *)
{
    if (!d->drawBackground)
        return;
    platform::PaletteCanvas canvas(this); // dark in a dark palette
    QPainter p(canvas.device());
    const QRectF bounds = rect();
    if (!d->leopard) {
        p.fillRect(bounds, Qt::white);
        return;
    }
    d->statusBack->setText(d->status->text());
    const bool active = WTKWindowAdditions::windowHasActiveAppearance(this);
    const qreal W = bounds.width(), H = bounds.height();
    if (active) {
        const QColor top = QColor::fromRgbF(0.816f, 0.863f, 0.902f);
        const QColor low = QColor::fromRgbF(0.78f, 0.82f, 0.867f);
        const QColor mail = WFKColorAdditions::mailLikeBackgroundColor();
        const auto band = [&](qreal y, qreal h, const QColor &bottom, const QColor &topColor) {
            QLinearGradient g(QPointF(0, y + h), QPointF(0, y));
            g.setColorAt(0, bottom);
            g.setColorAt(1, topColor);
            p.fillRect(QRectF(0, y, W, h), g);
        };
        // Bands from the top: below the bar, the body, then the foot.
        band(20, 30, top, mail);
        band(50, H - 60, low, top);
        band(H - 10, 10, mail, low);
    } else {
        p.fillRect(bounds, WFKColorAdditions::mailInactiveLikeBackgroundColor());
    }
    if (d->drawBottomSeparator) {
        p.fillRect(QRectF(0, H - 1, W, 1), Qt::white);
        p.fillRect(QRectF(0, H - 2, W, 1), active ? QColor::fromRgbF(0.435f, 0.486f, 0.545f) : platform::namedGray());
    }
    // Separators in the margins beside the grid, between its rows and along
    // its top (and its foot on the right): an engraved line, dark over light.
    const QRect grid = d->grid->geometry().translated(d->inside->pos());
    const QColor line = active ? QColor(168, 186, 206) : QColor(200, 200, 200);
    const QColor light = QColor::fromRgbF(0.9f, 0.92f, 0.94f, 0.9f);
    const WTKCalendarRules::GridSeparators separators =
        WTKCalendarRules::gridSeparators(d->inside->geometry(), grid, d->grid->cellSize().height());
    for (const QList<QRect> *side : {&separators.left, &separators.right}) {
        for (const QRect &r : *side) {
            p.fillRect(QRect(r.x(), r.y(), r.width(), 1), line);
            p.fillRect(QRect(r.x(), r.y() + 1, r.width(), 1), light);
        }
    }
    p.fillRect(QRect(grid.left(), grid.bottom() + 1, grid.width(), 1), QColor::fromRgbF(0.9f, 0.92f, 0.94f));
}
