#include "WTKEnhancedCalendarController.h"

#include "WTKDelegatePointer.h"

#include "WTKCalendarRules.h"
#include "WTKEnhancedCalendarActionTextField.h"
#include "WTKLocalizedString.h"
#include "WTKWeekMatrix.h"

#include "WFKDateAdditions.h"
#include "WFKDateFormatter.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>

using namespace WTKCalendarRules;

namespace {

bool debugEnabled()
{
    return platform::UserDefaults::standardUserDefaults().boolForKey(
        QStringLiteral("WTKEnhancedControllerRelatedRefEnabled"));
}

// A list for the debug log: "(first, second, ...)".
QString datesText(const QList<QDateTime> &dates)
{
    QStringList texts;
    for (const QDateTime &date : dates)
        texts.append(date.toString(Qt::ISODate));
    return QLatin1Char('(') + texts.join(QLatin1String(", ")) + QLatin1Char(')');
}

// The table's week title: "%d" replaced by the week, then by the year.
QString weekTitle(qint64 week, qint64 year)
{
    QString format = toolkitString("week %d %d");
    for (const qint64 value : {week, year}) {
        const qsizetype at = format.indexOf(QLatin1String("%d"));
        if (at < 0)
            break;
        format.replace(at, 2, QString::number(value));
    }
    return format;
}

WFKCalendar::Components fieldsOf(const QDateTime &date)
{
    return WFKDateAdditions::gregorian().components(date);
}

QDateTime dayOf(int year, int month, int day)
{
    return WFKDateAdditions::gregorian().dateFromComponents(year, month, day);
}

} // namespace

struct WTKEnhancedCalendarController::Private {
    QPointer<QLineEdit> dateField;
    QPointer<QLabel> statusField;
    QPointer<WTKWeekMatrix> weekMatrix;
    QPointer<WTKCalendarMatrix> grid;
    QPointer<WTKMatrix> dayNames;
    QPointer<QAbstractButton> prevMonth, nextMonth, prevYear, nextYear;

    qint64 weekStartsOn = 1;
    bool iso = false;
    QList<QDateTime> period;
    QDateTime displayDate;
    QDateTime doubleClickDate;
    WTKDelegatePointer<WTKEnhancedCalendarViewDelegate> delegate;
    qint64 calMode = DayMode;
    qint64 offset = 0;
    Week week;
    qint64 monthNumber = -1;
    qint64 monthYear = -1;
};

WTKEnhancedCalendarController::WTKEnhancedCalendarController(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    const QDateTime now = QDateTime::currentDateTime();
    d->week = weekOfDate(now, d->iso, d->weekStartsOn);
    const auto c = fieldsOf(now);
    d->monthNumber = c.month;
    d->monthYear = c.year;
}

WTKEnhancedCalendarController::~WTKEnhancedCalendarController() = default;

void WTKEnhancedCalendarController::setWeekMatrix(WTKWeekMatrix *matrix)
{
    d->weekMatrix = matrix;
    if (matrix)
        matrix->setAction([this] { weekSelected(); });
}

void WTKEnhancedCalendarController::setCalendarMatrix(WTKCalendarMatrix *matrix)
{
    d->grid = matrix;
    if (matrix)
        matrix->setAction([this] { numberSelected(); });
}

void WTKEnhancedCalendarController::setDayMatrix(WTKMatrix *matrix)
{
    d->dayNames = matrix;
    if (matrix) {
        const QStringList keys = rotatedWeekdayKeys({"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}, d->weekStartsOn);
        for (int i = 0; i < keys.size(); ++i)
            matrix->setTitleOfCell(i, platform::localizedString(keys.at(i), QStringLiteral("WTKStrings")));
    }
}

void WTKEnhancedCalendarController::setDayTextField(QLineEdit *field)
{
    d->dateField = field;
    if (field)
        connect(field, &QLineEdit::returnPressed, this, &WTKEnhancedCalendarController::dayTextFieldActivated);
}

void WTKEnhancedCalendarController::setStatusTextField(QLabel *field) { d->statusField = field; }

void WTKEnhancedCalendarController::setPrevMonthButton(QAbstractButton *button)
{
    d->prevMonth = button;
    if (button)
        connect(button, &QAbstractButton::clicked, this, &WTKEnhancedCalendarController::prevMonthActivated);
}

void WTKEnhancedCalendarController::setNextMonthButton(QAbstractButton *button)
{
    d->nextMonth = button;
    if (button)
        connect(button, &QAbstractButton::clicked, this, &WTKEnhancedCalendarController::nextMonthActivated);
}

void WTKEnhancedCalendarController::setPrevYearButton(QAbstractButton *button)
{
    d->prevYear = button;
    if (button)
        connect(button, &QAbstractButton::clicked, this, &WTKEnhancedCalendarController::prevYearActivated);
}

void WTKEnhancedCalendarController::setNextYearButton(QAbstractButton *button)
{
    d->nextYear = button;
    if (button)
        connect(button, &QAbstractButton::clicked, this, &WTKEnhancedCalendarController::nextYearActivated);
}

void WTKEnhancedCalendarController::awakeFromNib()
{
    d->period.clear();
    if (d->nextYear)
        d->nextYear->setToolTip(toolkitString("Next Year"));
    if (d->prevYear)
        d->prevYear->setToolTip(toolkitString("Previous Year"));
    setCalMode(d->calMode);
    d->displayDate = QDateTime::currentDateTime();
    setCalendarDate(d->displayDate, true, false);
}

WTKCalendarMatrix *WTKEnhancedCalendarController::dayNumbersMatrix() const { return d->grid; }
WTKWeekMatrix *WTKEnhancedCalendarController::weekMatrix() const { return d->weekMatrix; }
QLineEdit *WTKEnhancedCalendarController::dayTextField() const { return d->dateField; }

void WTKEnhancedCalendarController::setCalMode(qint64 mode)
{
    d->calMode = mode;
    const bool week = mode == WeekMode;
    if (d->nextMonth)
        d->nextMonth->setToolTip(toolkitString(week ? "Next Week" : "Next Month"));
    if (d->prevMonth)
        d->prevMonth->setToolTip(toolkitString(week ? "Previous Week" : "Previous Month"));
}

qint64 WTKEnhancedCalendarController::calMode() const { return d->calMode; }

namespace {
void fillCalendarMatrix(WTKEnhancedCalendarController &controller, WTKEnhancedCalendarController::Private &d);
void numberingChanged(WTKEnhancedCalendarController &controller, WTKEnhancedCalendarController::Private &d);
} // namespace

void WTKEnhancedCalendarController::setWeekStartsOn(qint64 weekStartsOn)
{
    d->weekStartsOn = weekStartsOn;
    setDayMatrix(d->dayNames);
    numberingChanged(*this, *d);
}

qint64 WTKEnhancedCalendarController::weekStartsOn() const { return d->weekStartsOn; }

void WTKEnhancedCalendarController::setUseISOWeekNumber(bool iso)
{
    d->iso = iso;
    if (iso)
        d->weekStartsOn = 1;
    setDayMatrix(d->dayNames);
    numberingChanged(*this, *d);
}

bool WTKEnhancedCalendarController::useISOWeekNumber() const { return d->iso; }
QDateTime WTKEnhancedCalendarController::calendarDate() const { return d->displayDate; }

// The period

namespace {

struct Filler {
    WTKEnhancedCalendarController::Private &d;

    void computeWeek(const QDateTime &date)
    {
        d.week = weekOfDate(date, d.iso, d.weekStartsOn);
    }

    bool holdsShownDay(const QList<QDateTime> &dates) const
    {
        const QDate shown = d.displayDate.toTimeZone(WFKDateAdditions::gregorian().timeZone()).date();
        for (const QDateTime &date : dates) {
            if (date.toTimeZone(WFKDateAdditions::gregorian().timeZone()).date() == shown)
                return true;
        }
        return false;
    }

    // The period always holds the shown day: navigation leaves the week and
    // month at −1, and a day picked in day mode leaves them behind, so they
    // are taken from the shown date again before a period is built.
    void fillPeriod()
    {
        d.period.clear();
        if (d.calMode == WeekMode) {
            QList<QDateTime> dates = weekDates(d.week, d.iso, d.weekStartsOn);
            if (d.displayDate.isValid() && !holdsShownDay(dates)) {
                computeWeek(d.displayDate);
                dates = weekDates(d.week, d.iso, d.weekStartsOn);
            }
            d.period = dates;
        } else if (d.calMode == MonthMode) {
            const auto c = fieldsOf(d.displayDate);
            if (d.displayDate.isValid() && (d.monthNumber != c.month || d.monthYear != c.year)) {
                d.monthNumber = c.month;
                d.monthYear = c.year;
            }
            d.period = monthDates(d.monthNumber, d.monthYear);
        }
    }

    void setTitle(const QString &title)
    {
        if (!d.dateField)
            return;
        if (auto *action = qobject_cast<WTKEnhancedCalendarActionTextField *>(d.dateField.data()))
            action->setStringValue(title);
        else
            d.dateField->setText(title);
    }

    void setWeekTitle() { setTitle(weekTitle(d.week.week, d.week.year)); }
};

} // namespace

QList<QDateTime> WTKEnhancedCalendarController::periodeCalendarDate()
{
    const bool refill = (d->calMode == WeekMode && d->period.size() != 7)
                     || (d->calMode == MonthMode && d->period.size() <= 28);
    if (refill) {
        if (debugEnabled())
            platform::log(QStringLiteral("[periodeCalendarDate] should fill again..."));
        Filler{*d}.fillPeriod();
        if (debugEnabled())
            platform::log(QStringLiteral("[periodeCalendarDate] calendarArray %1").arg(datesText(d->period)));
    }
    return d->period;
}

void WTKEnhancedCalendarController::clearPeriodeCalendarDate()
{
    d->period.clear();
}

QDateTime WTKEnhancedCalendarController::doubleClickCalendarDate() const { return d->doubleClickDate; }
void WTKEnhancedCalendarController::setDoubleClickCalendarDate(const QDateTime &date) { d->doubleClickDate = date; }

void WTKEnhancedCalendarController::createDoubleClickDateWithDay(const QString &day)
{
    const auto c = fieldsOf(d->displayDate);
    d->doubleClickDate = dayOf(c.year, c.month, int(day.toInt()));
}

void WTKEnhancedCalendarController::createDoubleClickDateWithWeek(const QString &week)
{
    const auto c = fieldsOf(d->displayDate);
    Week clicked{week.toLongLong(), c.year};
    // The week of the grid's row with that number, in the year it belongs
    // to: January's first row may be the last week of the year before and
    // December's last row week 1 of the next.
    const QList<qint64> rows = rowWeekNumbers(c.year, c.month, d->iso, d->weekStartsOn);
    const qsizetype row = rows.indexOf(clicked.week);
    if (row >= 0)
        clicked = weekOfDate(WFKDateAdditions::dateByAddingYears(dayOf(c.year, c.month, 1), 0, 0, int(7 * row), 0, 0, 0),
                             d->iso, d->weekStartsOn);
    const QList<QDateTime> dates = weekDates(clicked, d->iso, d->weekStartsOn);
    if (dates.isEmpty()) {
        // No such week: no date is left over from an earlier double click.
        d->doubleClickDate = QDateTime();
        return;
    }
    const auto first = fieldsOf(dates.first());
    d->doubleClickDate = (first.year == c.year && first.month == c.month) ? dates.first() : dates.last();
}

void WTKEnhancedCalendarController::setDelegate(WTKEnhancedCalendarViewDelegate *delegate) { d->delegate = delegate; }
WTKEnhancedCalendarViewDelegate *WTKEnhancedCalendarController::delegate() const { return d->delegate.get(); }
qint64 WTKEnhancedCalendarController::numberOfTasksForDay(qint64) { return 0; }
bool WTKEnhancedCalendarController::shouldHaveNumberOfTasks() { return false; }
qint64 WTKEnhancedCalendarController::weekNumber() const { return d->week.week; }
qint64 WTKEnhancedCalendarController::weekYear() const { return d->week.year; }
qint64 WTKEnhancedCalendarController::monthNumber() const { return d->monthNumber; }
qint64 WTKEnhancedCalendarController::monthYear() const { return d->monthYear; }
qint64 WTKEnhancedCalendarController::offset() const { return d->offset; }

// Setting the date

namespace {

void fillCalendarMatrix(WTKEnhancedCalendarController &controller, WTKEnhancedCalendarController::Private &d)
{
    const auto c = fieldsOf(d.displayDate);
    const MonthFill fill = monthFill(c.year, c.month, d.weekStartsOn, true);
    d.offset = fill.offset;
    controller.setDayMatrix(d.dayNames);

    Filler filler{d};
    QString status;
    if (d.calMode == WeekMode) {
        if (d.period.size() != 7 || !filler.holdsShownDay(d.period))
            filler.fillPeriod();
        filler.setWeekTitle();
        status = weekStatus(d.period);
    } else if (d.calMode == MonthMode) {
        if (!d.period.isEmpty() && !filler.holdsShownDay(d.period))
            filler.fillPeriod();
        filler.setTitle(WFKDateFormatter::shortMonthFullYearDateFormatter()->stringFromDate(d.displayDate));
    } else {
        filler.setTitle(WFKDateFormatter::noTimeAndShortDateFormatter()->stringFromDate(d.displayDate));
    }
    if (d.statusField)
        d.statusField->setText(status);

    if (WTKCalendarMatrix *grid = d.grid) {
        grid->setMonthRange({fill.offset, fill.length});
        for (int tag = 0; tag < kCells; ++tag) {
            grid->setTitleOfCell(tag, fill.titles.at(tag));
            grid->setCellEnabled(tag, fill.inMonth(tag));
        }
        grid->selectCellWithTag(fill.offset + c.day - 1);
        const auto today = fieldsOf(QDateTime::currentDateTime());
        grid->hightlightTodayWithTag((today.year == c.year && today.month == c.month) ? fill.offset + today.day - 1 : -1);
        grid->hightlightRelatedRefWithTag(fill.offset + c.day - 1);
        if (debugEnabled())
            platform::log(QStringLiteral("highlight %1").arg(grid->highlightedRelatedDayTag()));
    }
    if (WTKWeekMatrix *weeks = d.weekMatrix) {
        const QList<qint64> numbers = rowWeekNumbers(c.year, c.month, d.iso, d.weekStartsOn);
        for (int row = 0; row < 6; ++row) {
            weeks->setTitleOfCell(row, QString::number(numbers.at(row)));
            // A row holds a day of the month: rows 0...3 always, rows 4 and 5
            // when their first cell does.
            weeks->setCellEnabled(row, row < 4 || fill.inMonth(row * 7));
        }
    }

    if (d.calMode == WeekMode) {
        // The band covers the shown month's days of the selected week.
        const Band band = weekBand(d.period, d.displayDate);
        int row = -1;
        if (d.weekMatrix) {
            for (int r = 0; r < 6; ++r) {
                if (d.weekMatrix->titleOfCell(r) == QString::number(d.week.week))
                    row = r;
            }
            if (row < 0)
                row = d.weekMatrix->selectedRow();
            d.weekMatrix->selectRow(row);
        }
        if (d.grid && row >= 0)
            d.grid->selectRow(row, band.location, band.length);
    }
    if (d.grid)
        d.grid->update();
    if (d.weekMatrix)
        d.weekMatrix->update();
}

} // namespace

void WTKEnhancedCalendarController::setCalendarDate(const QDateTime &date, bool display, bool notify)
{
    if (!date.isValid())
        return;
    d->displayDate = date;
    if (d->calMode == MonthMode) {
        const auto c = fieldsOf(date);
        d->monthNumber = c.month;
        d->monthYear = c.year;
    }
    if (display) {
        fillCalendarMatrix(*this, *d);
    } else if (!d->period.isEmpty() && d->grid) {
        // Only the day is marked: the small calendar follows another view.
        const auto first = fieldsOf(d->period.first());
        const auto c = fieldsOf(date);
        if (first.year == c.year && first.month == c.month) {
            d->grid->hightlightRelatedRefWithTag(d->offset + c.day - 1);
        } else if (c.year * 12 + c.month < first.year * 12 + first.month) {
            for (int tag = 0; tag < d->offset; ++tag) {
                if (d->grid->titleOfCell(tag) == QString::number(c.day))
                    d->grid->hightlightRelatedRefWithTag(tag);
            }
        }
        d->grid->update();
    }
    if (notify)
        platform::NotificationCenter::defaultCenter().postNotification(
            QStringLiteral("WTKCalendarDateChanged"), this, QVariant::fromValue<QObject *>(this));
}

namespace {

// A week computed under the old numbering names another week under the new
// one (the week of 28 December 2026 is 53 of 2026 from Monday, 1 of 2027 from
// Sunday): it is computed again, and a filled calendar is filled again so its
// title, rows, offset and period agree with the numbering.
void numberingChanged(WTKEnhancedCalendarController &controller, WTKEnhancedCalendarController::Private &d)
{
    if (d.week != Week{})
        d.week = weekOfDate(d.displayDate.isValid() ? d.displayDate : QDateTime::currentDateTime(), d.iso,
                            d.weekStartsOn);
    if (!d.displayDate.isValid())
        return;
    if (d.calMode == WeekMode)
        d.period.clear();
    fillCalendarMatrix(controller, d);
}

} // namespace

// Actions

namespace {

void logWeek(const WTKEnhancedCalendarController::Private &d, const char *action)
{
    if (d.calMode == WeekMode && debugEnabled())
        platform::log(QStringLiteral("[%1] weekNumber and year %2 %3")
                          .arg(QLatin1String(action)).arg(d.week.week).arg(d.week.year));
}

// A date reached by the arrows or the today button, shown by mode.
void showNavigatedDate(WTKEnhancedCalendarController &controller, WTKEnhancedCalendarController::Private &d,
                       const QDateTime &date, const char *action)
{
    Filler filler{d};
    if (d.calMode == DayMode) {
        d.period.clear();
        controller.setCalendarDate(date);
        if (d.weekMatrix) {
            d.weekMatrix->deselectAllCells();
            d.weekMatrix->update();
        }
        return;
    }
    if (d.calMode == WeekMode) {
        filler.computeWeek(date);
        logWeek(d, action);
        d.displayDate = date;
        filler.fillPeriod();
        filler.setWeekTitle();
        controller.setCalendarDate(date);
        return;
    }
    const auto c = fieldsOf(date);
    d.monthNumber = c.month;
    d.monthYear = c.year;
    d.displayDate = date;
    filler.fillPeriod();
    filler.setTitle(WFKDateFormatter::shortMonthFullYearDateFormatter()->stringFromDate(date));
    controller.setCalendarDate(date);
}

void resetNumbers(WTKEnhancedCalendarController::Private &d)
{
    d.week = Week{};
    d.monthNumber = -1;
    d.monthYear = -1;
}

} // namespace

void WTKEnhancedCalendarController::gototoday()
{
    resetNumbers(*d);
    showNavigatedDate(*this, *d, QDateTime::currentDateTime(), "gototoday");
}

namespace {

void arrowActivated(WTKEnhancedCalendarController &controller, WTKEnhancedCalendarController::Private &d,
                    Arrow arrow, const char *action)
{
    const QDateTime date = navigate(d.displayDate, d.calMode, arrow);
    resetNumbers(d);
    showNavigatedDate(controller, d, date, action);
}

} // namespace

void WTKEnhancedCalendarController::prevMonthActivated()
{
    arrowActivated(*this, *d, Arrow::PreviousMonth, "previousMonthActivated");
}

void WTKEnhancedCalendarController::nextMonthActivated()
{
    arrowActivated(*this, *d, Arrow::NextMonth, "nextMonthActivated");
}

void WTKEnhancedCalendarController::prevYearActivated()
{
    arrowActivated(*this, *d, Arrow::PreviousYear, "prevYearActivated");
}

void WTKEnhancedCalendarController::nextYearActivated()
{
    arrowActivated(*this, *d, Arrow::NextYear, "nextYearActivated");
}

void WTKEnhancedCalendarController::numberSelected()
{
    d->doubleClickDate = QDateTime();
    if (!d->grid)
        return;
    const QString title = d->grid->titleOfCell(d->grid->selectedTag());
    if (title.isEmpty())
        return;
    const auto c = fieldsOf(d->displayDate);
    const QDateTime date = dayOf(c.year, c.month, title.toInt());
    Filler filler{*d};
    if (d->calMode == WeekMode) {
        filler.computeWeek(date);
        logWeek(*d, "numberSelected");
        d->displayDate = date;
        filler.fillPeriod();
        filler.setWeekTitle();
        setCalendarDate(date);
        return;
    }
    if (d->weekMatrix)
        d->weekMatrix->deselectAllCells();
    d->period.clear();
    setCalendarDate(date);
}

void WTKEnhancedCalendarController::weekSelected()
{
    if (d->calMode != WeekMode || !d->weekMatrix)
        return;
    int r0 = 0;
    for (int r = 0; r < 6; ++r) {
        if (d->weekMatrix->titleOfCell(r) == QString::number(d->week.week))
            r0 = r;
    }
    const QDateTime date = WFKDateAdditions::dateByAddingYears(
        d->displayDate, 0, 0, 7 * (d->weekMatrix->selectedRow() - r0), 0, 0, 0);
    Filler filler{*d};
    filler.computeWeek(date);
    logWeek(*d, "weekSelected");
    d->displayDate = date;
    filler.fillPeriod();
    filler.setWeekTitle();
    setCalendarDate(date);
}

void WTKEnhancedCalendarController::dayTextFieldActivated()
{
    if (!d->dateField)
        return;
    const QString typed = d->dateField->text();
    if (debugEnabled() && d->calMode == WeekMode && typed.contains(toolkitString("week_calendar"))) {
        // The parts of a typed week title, and the dates of the week they name.
        const QStringList parts = typed.split(QLatin1Char(' '));
        platform::log(QStringLiteral("tmpArray (%1)").arg(parts.join(QLatin1String(", "))));
        if (parts.size() == 3)
            platform::log(QStringLiteral("tmpCalendarArray %1")
                              .arg(datesText(weekDates({parts.at(1).toLongLong(), parts.at(2).toLongLong()}, d->iso,
                                                       d->weekStartsOn))));
    }
    const TitleResult result = readTypedTitle(typed, d->calMode, d->displayDate, d->iso, d->weekStartsOn,
                                              QDateTime::currentDateTime());
    switch (result.kind) {
    case TitleResult::NewDate: {
        if (result.weekTitle) {
            d->monthNumber = -1;
            d->monthYear = -1;
        }
        if (d->calMode == WeekMode) {
            Filler filler{*d};
            filler.computeWeek(result.date);
            d->displayDate = result.date;
            filler.fillPeriod();
            filler.setWeekTitle();
        }
        setCalendarDate(result.date);
        return;
    }
    case TitleResult::Restore:
        setCalendarDate(d->displayDate);
        return;
    case TitleResult::BeepAndRestore:
        QApplication::beep();
        setCalendarDate(d->displayDate);
        return;
    case TitleResult::Beep:
        QApplication::beep();
        return;
    }
}
