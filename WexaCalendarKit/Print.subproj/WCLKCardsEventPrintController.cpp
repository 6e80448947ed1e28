#include "WCLKCardsEventPrintController.h"

#include "WBRKCalendarConstants.h"
#include "WBRKCalendarLabels.h"
#include "WBRKStrings.h"
#include "WBRKEvent.h"
#include "WBRKEventCalendarExtensions.h"
#include "WFKColorAdditions.h"
#include "WFKDateAdditions.h"
#include "WFKDateFormatter.h"

#include "platform/objectstore/ManagedObject.h"
#include "WCLKPrintCanvasTitleLines.h"
#include "WEKPrintCanvasTextLine.h"

#include <QCoreApplication>

#include <algorithm>
#include <numeric>

WCLKCardsEventPrintController::WCLKCardsEventPrintController(QObject *parent)
    : WCLKCardsPrintController(
          [] {
              Kind kind;
              kind.viewName = QStringLiteral("WCLKEventCardPrint");
              const auto p = [](const QString &key, const QString &label, const char *attribute) {
                  return Property{key, label, QString::fromLatin1(attribute)};
              };
              kind.properties = {
                  p(kWBRKSummaryProperty, WBRKLocalizedString(QStringLiteral("summary")), "hasSummary"),
                  p(kWBRKLocationProperty, WBRKLocalizedString(QStringLiteral("location")), "hasLocation"),
                  p(kWBRKURLProperty, WBRKLocalizedString(QStringLiteral("url")), "hasUrl"),
                  p(kWBRKDTStartProperty, WBRKLocalizedString(QStringLiteral("dtstart")), "hasDtstart"),
                  p(kWBRKDTEndProperty, WBRKLocalizedString(QStringLiteral("dtend")), "hasDtend"),
                  p(QStringLiteral("allDay"), WBRKLocalizedString(QStringLiteral("allDay")), "hasAllDay"),
                  p(kWBRKPrivateProperty, WBRKLocalizedString(QStringLiteral("isPrivate")), "hasPrivate"),
                  p(scheduleKey(), QCoreApplication::translate("WCLKStrings", "Schedule (pretty printed dates)"),
                    "hasSchedule"),
                  p(kWBRKStatusProperty, WBRKLocalizedString(QStringLiteral("status")), "hasStatus"),
                  p(kWBRKTypeProperty, WBRKLocalizedString(QStringLiteral("type")), "hasType"),
                  p(kWBRKNoteProperty, WBRKLocalizedString(QStringLiteral("note")), "hasNote"),
                  p(kWBRKAttendeesProperty, WBRKLocalizedString(QStringLiteral("Contacts")), "hasAttendees"),
                  p(kWBRKCategoryProperty, WBRKLocalizedString(QStringLiteral("categories")), "hasCategories"),
              };
              kind.ticked = {kWBRKSummaryProperty, kWBRKStatusProperty, scheduleKey()};
              kind.untitled = WBRKLocalizedString(QStringLiteral("No Event Title"));
              kind.groupButtonTitle = QCoreApplication::translate("WCLKStrings", "Group events by date");
              return kind;
          }(),
          parent)
{
}

void WCLKCardsEventPrintController::setEvents(const QList<WBRKEvent *> &events)
{
    m_events = events;
    m_events.removeAll(nullptr);
}

int WCLKCardsEventPrintController::recordCount() const
{
    return int(m_events.size());
}

QList<int> WCLKCardsEventPrintController::printOrder(bool grouping) const
{
    QList<int> order(m_events.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const WBRKEvent *x = m_events[a], *y = m_events[b];
        // All-day events keep their day at noon UTC: they are ordered by
        // their day, before the timed events of that day.
        if (grouping && groupDate(a) != groupDate(b))
            return groupDate(a) < groupDate(b);
        if (x->allDay() != y->allDay())
            return x->allDay();
        return grouping && x->dtstart() < y->dtstart();
    });
    return order;
}

QDate WCLKCardsEventPrintController::groupDate(int record) const
{
    const WBRKEvent *event = m_events.value(record);
    if (!event || !event->dtstart().isValid())
        return {};
    return QDate::fromString(QString::number(WBRKEventCalendarExtensions::dtstartAsInt(*event)), QStringLiteral("yyyyMMdd"));
}

const WBRKCalendarElement *WCLKCardsEventPrintController::element(int record) const
{
    return m_events.value(record);
}

void WCLKCardsEventPrintController::appendRows(int record, qreal width, const Fonts &fonts,
                                               QList<WEKPrintCanvasBodyPtr> &bodies) const
{
    const WBRKEvent &event = *m_events[record];
    // The shared formatters write what the schedule row writes: an all-day
    // event's day alone, a floating time as the same reading on every clock.
    const auto dateText = [&](const QDateTime &stored, const QDateTime &local) {
        return event.allDay() ? dayText(WFKDateAdditions::dayOfGmtNoonDate(stored))
                              : WFKDateFormatter::shortTimeAndShortDateFormatter()->stringFromDate(local);
    };
    const auto label = [](const QString &key) { return WBRKLocalizedString(key); };
    if (isTicked(kWBRKDTStartProperty) && event.dtstart().isValid())
        bodies << textRow(label(kWBRKDTStartProperty), dateText(event.dtstart(), event.localDtstart()), width, fonts);
    if (isTicked(kWBRKDTEndProperty) && event.dtend().isValid())
        bodies << textRow(label(kWBRKDTEndProperty), dateText(event.dtend(), event.localDtend()), width, fonts);
    if (isTicked(QStringLiteral("allDay")))
        bodies << checkRow(WBRKLocalizedString(QStringLiteral("allDay")), event.allDay(), width, fonts);
    if (isTicked(kWBRKPrivateProperty))
        bodies << checkRow(label(kWBRKPrivateProperty), event.isPrivate().toBool(), width, fonts);
    if (isTicked(scheduleKey()))
        bodies << textRow(QCoreApplication::translate("WCLKStrings", "Schedule"), event.prettyPrintSchedule(), width, fonts);
    if (isTicked(kWBRKLocationProperty) && !event.location().isNull())
        bodies << textRow(label(kWBRKLocationProperty), event.location(), width, fonts);
    if (isTicked(kWBRKURLProperty) && !event.url().isNull())
        bodies << textRow(label(kWBRKURLProperty), event.url(), width, fonts);
    if (isTicked(kWBRKStatusProperty))
        bodies << textRow(label(kWBRKStatusProperty), WBRKLocalizedPropertyOrLabel(event.status().toInt()), width, fonts);
    if (isTicked(kWBRKTypeProperty))
        bodies << textRow(label(kWBRKTypeProperty), WBRKLocalizedTypeGlobal(event.type()), width, fonts);
    appendBlocks(event, width, fonts, bodies);
}

WEKPrintCanvasLinePtr WCLKCardsEventPrintController::summaryLine(int record, const QString &text, const QFont &font,
                                                                 const QColor &categoryColor) const
{
    // A timed event shows the appointment flag, an all-day event the event flag.
    return WCLKPrintCanvasEventTitleLine::textLineWithString(text, font, Qt::black, categoryColor, 0,
                                                             !m_events[record]->allDay());
}

QColor WCLKCardsEventPrintController::cardCategoryColor(int record) const
{
    const WBRKEvent *event = m_events.value(record);
    if (platform::ManagedObject *subscription = event ? event->subscribeInfo() : nullptr)
        return WFKColorAdditions::colorWithHexadecimalCode(subscription->valueForKey(QStringLiteral("note")).toString());
    return WCLKCardsPrintController::cardCategoryColor(record);
}
