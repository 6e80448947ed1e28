#include "WCLKMonthEventPrintController.h"

#include "WCLKPrintKeys.h"
#include "WCLKPrintStyleSettings.h"
#include "WCLKWeekPreferences.h"
#include "WBRKCalendarLabels.h"
#include "WFKCalendar.h"
#include "WFKDateFormatter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <optional>

struct WCLKMonthEventPrintController::Private
{
    std::unique_ptr<WCLKPrintStyleSettings> settings;
    // Set by the caller, else the Dates preferences as they stand when a
    // page is made.
    std::optional<int> firstWeekday;
    int pageWeekStart() const { return firstWeekday ? *firstWeekday : WCLKStoredColumnWeekStart(); }
    const WCLKCategoryController *categoryController = nullptr;
    std::function<QDateTime()> clock;
};

WCLKMonthEventPrintController::WCLKMonthEventPrintController(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    d->settings = std::make_unique<WCLKPrintStyleSettings>(QStringLiteral("WCLKEventMonthPrint"));
    connect(d->settings.get(), &WCLKPrintStyleSettings::settingsChanged, this,
            &WCLKMonthEventPrintController::settingsChanged);
}

WCLKMonthEventPrintController::~WCLKMonthEventPrintController() = default;

QWidget *WCLKMonthEventPrintController::settingsView() const { return d->settings->view(); }
QComboBox *WCLKMonthEventPrintController::fontPopupButton() const { return d->settings->fontPopupButton(); }
QCheckBox *WCLKMonthEventPrintController::showCategoriesButton() const { return d->settings->showCategoriesButton(); }
QCheckBox *WCLKMonthEventPrintController::showCalendarsButton() const { return d->settings->showCalendarsButton(); }
QCheckBox *WCLKMonthEventPrintController::showPageNumberButton() const { return d->settings->showPageNumberButton(); }
QCheckBox *WCLKMonthEventPrintController::showTitleButton() const { return d->settings->showTitleButton(); }
QLineEdit *WCLKMonthEventPrintController::titleTextField() const { return d->settings->titleTextField(); }

WCLKPrintStyleSettings *WCLKMonthEventPrintController::settings() const
{
    return d->settings.get();
}

void WCLKMonthEventPrintController::setFirstWeekday(int firstWeekday)
{
    d->firstWeekday = firstWeekday;
}

void WCLKMonthEventPrintController::setClock(std::function<QDateTime()> clock)
{
    d->clock = std::move(clock);
}

void WCLKMonthEventPrintController::setCategoryController(const WCLKCategoryController *categories)
{
    d->categoryController = categories;
}

std::unique_ptr<WCLKEventCalendarMonthlyPrintView> WCLKMonthEventPrintController::createMonthCanvasView(
    const QRectF &rect, const QString &key, const QList<WBRKEvent *> &events, int pageNumber) const
{
    const QDate month = WCLKDateOfMonthKey(key);
    if (!month.isValid())
        return nullptr;
    auto page = std::make_unique<WCLKEventCalendarMonthlyPrintView>(rect);
    page->setCalendarDate(month, d->pageWeekStart());
    page->setFontSize(d->settings->pageFontSize());
    page->setDataSource(this);
    // Today as the program's time zone has it, like the days of the page.
    const QDateTime now = d->clock ? d->clock() : QDateTime::currentDateTime();
    page->setToday(now.toTimeZone(WFKCalendar::defaultTimeZone()).date());
    page->setPageNumber(pageNumber);
    page->reloadMonthlyView();
    page->setEvents(events);
    return page;
}

bool WCLKMonthEventPrintController::showCategories() const { return d->settings->showCategories(); }
bool WCLKMonthEventPrintController::showCalendars() const { return d->settings->showCalendars(); }
bool WCLKMonthEventPrintController::displayPageNumber() const { return d->settings->displayPageNumber(); }

QString WCLKMonthEventPrintController::monthTitleForCalendarView(const WCLKEventCalendarMonthlyPrintView &view) const
{
    const QDate month = view.grid().month;
    if (!month.isValid())
        return {};
    // The month's name alone: the small calendars and the grid tell the rest.
    QString title = WFKDateFormatter::fullMonthDateFormatter()->stringFromDate(
        QDateTime(month, QTime(12, 0), WFKCalendar::defaultTimeZone()));
    const QString text = d->settings->userTitle();
    if (!text.isEmpty())
        title += QStringLiteral(" - ") + text;
    return title;
}

QString WCLKMonthEventPrintController::calendarViewDayNameAtIndex(const WCLKEventCalendarMonthlyPrintView &view,
                                                                  int index) const
{
    // The application's own weekday names, counted from the page's first
    // column (0 Sunday), so names and columns agree also with ISO weeks.
    return WBRKDayNameStartOnAndTag(view.grid().firstWeekday, index);
}

QString WCLKMonthEventPrintController::calendarViewShortDayNameAtIndex(const WCLKEventCalendarMonthlyPrintView &view,
                                                                       int index) const
{
    return WBRKShortDayNameStartOnAndTag(view.grid().firstWeekday, index);
}

const WCLKCategoryController *WCLKMonthEventPrintController::categoryController() const
{
    return d->categoryController;
}
