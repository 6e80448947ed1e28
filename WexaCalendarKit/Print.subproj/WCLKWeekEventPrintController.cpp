#include "WCLKWeekEventPrintController.h"

#include "platform/foundation/UserDefaults.h"
#include "WCLKHourPreferences.h"
#include "WCLKPrintStyleSettings.h"
#include "WCLKWeekPreferences.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QLocale>

#include <optional>

struct WCLKWeekEventPrintController::Private
{
    std::unique_ptr<WCLKPrintStyleSettings> settings;
    QCheckBox *workHours = nullptr;
    std::optional<int> firstWeekday;
    const WCLKCategoryController *categoryController = nullptr;
    mutable QString currentKey;
};

WCLKWeekEventPrintController::WCLKWeekEventPrintController(QObject *parent)
    : WCLKWeekEventPrintController(QStringLiteral("WCLKEventWeekPrint"), parent)
{
}

WCLKWeekEventPrintController::WCLKWeekEventPrintController(const QString &viewName, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    d->settings = std::make_unique<WCLKPrintStyleSettings>(viewName);
    d->workHours = new QCheckBox(QCoreApplication::translate("WCLKStrings", "Print only working hours"));
    d->settings->form()->insertRow(d->settings->form()->rowCount() - 1, d->workHours);
    d->settings->addOption(d->workHours, QStringLiteral("displayWorkHours"));
    connect(d->settings.get(), &WCLKPrintStyleSettings::settingsChanged, this,
            &WCLKWeekEventPrintController::settingsChanged);
}

WCLKWeekEventPrintController::~WCLKWeekEventPrintController() = default;

QWidget *WCLKWeekEventPrintController::settingsView() const { return d->settings->view(); }
WCLKPrintStyleSettings *WCLKWeekEventPrintController::settings() const { return d->settings.get(); }
QCheckBox *WCLKWeekEventPrintController::workHoursButton() const { return d->workHours; }
void WCLKWeekEventPrintController::setFirstWeekday(int firstWeekday) { d->firstWeekday = firstWeekday; }
int WCLKWeekEventPrintController::firstWeekday() const
{
    return d->firstWeekday ? *d->firstWeekday : WCLKStoredColumnWeekStart();
}
void WCLKWeekEventPrintController::setCategoryController(const WCLKCategoryController *categories)
{
    d->categoryController = categories;
}
QString WCLKWeekEventPrintController::currentKey() const { return d->currentKey; }
void WCLKWeekEventPrintController::setCurrentKey(const QString &key) const { d->currentKey = key; }

std::unique_ptr<WCLKEventCalendarDailyPrintView>
WCLKWeekEventPrintController::createCanvasView(const QRectF &rect, const QString &key, const QList<WBRKEvent *> &events,
                                               int pageNumber) const
{
    setCurrentKey(key);
    auto page = std::make_unique<WCLKEventCalendarDailyPrintView>(rect);
    page->setWeekNumber(key, firstWeekday());
    configure(*page, events, pageNumber);
    return page;
}

void WCLKWeekEventPrintController::configure(WCLKEventCalendarDailyPrintView &page, const QList<WBRKEvent *> &events,
                                             int pageNumber) const
{
    page.setFontSize(d->settings->pageFontSize());
    page.setFirstWeekday(firstWeekday());
    page.setDataSource(this);
    page.setPageNumber(pageNumber);
    page.setUseWorkHours(WCLKPrintStyleSettings::isOn(d->workHours));
    page.reloadDailyView();
    page.setEvents(events);
}

int WCLKWeekEventPrintController::numberOfDaysForCalendarView(const WCLKEventCalendarDailyPrintView &) const
{
    return 7;
}

QString WCLKWeekEventPrintController::yearOfDaysForCalendarView(const WCLKEventCalendarDailyPrintView &view) const
{
    const QList<QDate> dates = view.dates();
    return dates.isEmpty() ? QString() : QString::number(dates.first().year());
}

QString WCLKWeekEventPrintController::dayTitleFormat(WCLKDayTitleLength length)
{
    switch (length) {
    case WCLKDayTitleLength::Full:
        return QStringLiteral("dddd d MMMM");
    case WCLKDayTitleLength::Short:
        return QStringLiteral("dddd d MMM");
    case WCLKDayTitleLength::VeryShort:
        return QStringLiteral("ddd d MMM");
    case WCLKDayTitleLength::VeryVeryShort:
        return QStringLiteral("ddd d MM");
    case WCLKDayTitleLength::VeryVeryVeryShort:
        return QStringLiteral("ddd d");
    case WCLKDayTitleLength::VeryVeryVeryVeryShort:
        break;
    }
    return QStringLiteral("d");
}

QString WCLKWeekEventPrintController::dayTitle(const WCLKEventCalendarDailyPrintView &view, int index,
                                               WCLKDayTitleLength length) const
{
    const QList<QDate> dates = view.dates();
    // The day style shows its one date in every column.
    const QDate date = dates.size() == 1 ? dates.first() : dates.value(index);
    if (!date.isValid())
        return QCoreApplication::translate("WCLKStrings", "no date");
    return QLocale().toString(date, dayTitleFormat(length));
}

int WCLKWeekEventPrintController::dayAsIntAtIndex(const WCLKEventCalendarDailyPrintView &view, int index) const
{
    const QList<QDate> dates = view.dates();
    const QDate date = dates.size() == 1 ? dates.first() : dates.value(index);
    return date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")).toInt() : 0;
}

QString WCLKWeekEventPrintController::titleForCalendarView(const WCLKEventCalendarDailyPrintView &) const
{
    return d->settings->userTitle();
}

int WCLKWeekEventPrintController::startHourForCalendarView(const WCLKEventCalendarDailyPrintView &) const
{
    return WCLKWorkStartHour(platform::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("3_StartHour")));
}

int WCLKWeekEventPrintController::endHourForCalendarView(const WCLKEventCalendarDailyPrintView &) const
{
    return WCLKWorkEndHour(platform::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("3_EndHour")));
}

int WCLKWeekEventPrintController::minutesOffset() const
{
    return WCLKGridMinutesOffset(
        platform::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("3_TimeInterval")));
}

bool WCLKWeekEventPrintController::showCategories() const { return d->settings->showCategories(); }
bool WCLKWeekEventPrintController::showCalendars() const { return d->settings->showCalendars(); }
bool WCLKWeekEventPrintController::displayPageNumber() const { return d->settings->displayPageNumber(); }
const WCLKCategoryController *WCLKWeekEventPrintController::categoryController() const
{
    return d->categoryController;
}
