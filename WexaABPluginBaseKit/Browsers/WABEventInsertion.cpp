#include "WABEventInsertion.h"
#include "WABRecordPasteboard.h"

#include "WBRKElementIcal.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKIcalParsing.h"
#include "WBRKManagedObjectContext.h"
#include "WFKCalendar.h"

#include "platform/foundation/PropertyList.h"

#include <QTimeZone>

namespace WABEventInsertion {

namespace {

// The zone an event's day and time of day are read in: GMT for the days of
// an all-day event and the wall-clock components of a floating one (both
// stored as GMT), the calendars' default zone for any other.
QTimeZone dayZoneOf(const WBRKEvent *event)
{
    return event->allDay() || event->isFloating() ? QTimeZone::utc() : WFKCalendar::defaultTimeZone();
}

} // namespace

int dayShift(const WBRKEvent *event, const QDate &destination)
{
    if (!event || !event->dtstart().isValid())
        return 0;
    return int(event->dtstart().toTimeZone(dayZoneOf(event)).date().daysTo(destination));
}

void shiftByDays(WBRKEvent *event, int days)
{
    if (!event || days == 0)
        return;
    // Days are added in the zone the event is read in: over a clock change
    // the time of day stays, not the distance in seconds.
    const QTimeZone zone = dayZoneOf(event);
    const auto moved = [&](const QDateTime &date) { return date.toTimeZone(zone).addDays(days); };
    const QDateTime end = event->dtend();
    event->setDtstart(moved(event->dtstart()));
    if (end.isValid())
        event->setDtend(moved(end));
}

void moveToDayStart(WBRKEvent *event, const QDate &day)
{
    if (!event || !day.isValid() || !event->dtstart().isValid())
        return;
    const QDateTime start = event->dtstart();
    const QDateTime end = event->dtend();
    const QDateTime dayStart(day, QTime(0, 0), dayZoneOf(event));
    event->setDtstart(dayStart);
    // The length in whole minutes: seconds of the old length are dropped.
    if (end.isValid())
        event->setDtend(dayStart.addSecs(start.secsTo(end) / 60 * 60));
}

Result insertEvents(WBRKEventManager *store, const QStringList &icsTexts,
                    const std::optional<QVariantList> &categoryIds, const std::optional<QDate> &destination,
                    const WBRKDayWindows &windows, DestinationTime time)
{
    Result result;
    if (!store || !store->isOpen())
        return result;
    if (categoryIds && categoryIds->size() != icsTexts.size()) {
        qWarning("%s - [someIcsStringRepresentations count](%lld) != [someCategoryIds count]%lld)",
                 "insertEventsWithIcsStringRepresentations", qlonglong(icsTexts.size()), qlonglong(categoryIds->size()));
        result.refused = true;
        return result;
    }
    WBRKManagedObjectContext *context = store->managedObjectContext();
    for (qsizetype i = 0; i < icsTexts.size(); ++i) {
        const QString &text = icsTexts.at(i);
        if (!text.contains(QLatin1String("DTSTART:")) && !text.contains(QLatin1String("DTSTART;")))
            continue;
        const WBRKIcalComponentPtr component =
            WBRKIcalParsing::firstComponent(text, WBRKIcalParsing::ComponentKind::Event);
        if (!component)
            continue;
        auto *event = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        context->assignObjectToPersistentStore(event, store->primaryStore());
        const QString uniqueId = event->uniqueId();
        // The category comes from the paired list only: a category id in the
        // text names a category of the store it was copied from.
        WBRKElementIcal::read(*event, component.get(), store->primaryStore(), {.withCategory = false});
        if (categoryIds) {
            const QString category = categoryIds->at(i).toString();
            if (!category.isEmpty())
                event->setPrimaryCategoryId(category);
        }
        event->setUniqueId(uniqueId);
        event->setIsInvitation(false);
        event->setRecurrenceId(QDateTime());
        if (destination && time == DestinationTime::DayStart)
            moveToDayStart(event, *destination);
        else if (destination)
            shiftByDays(event, dayShift(event, *destination));
        event->startAlarms();
        result.inserted << event;
        if (event->hasRecurrenceRule())
            store->resetRecurrenceForEvent(
                event, { .isaNewSource = true, .updateNotNewOccurences = false, .windows = windows });
    }
    return result;
}

QMimeData *mimeDataForEvents(const QList<WBRKEvent *> &events)
{
    return WABRecordPasteboard::mimeDataFor(events, icsPasteboardType, categoryPasteboardType);
}

std::optional<Pasted> readPasteboard(const QMimeData *data)
{
    const std::optional<WABRecordPasteboard::Lists> lists =
        WABRecordPasteboard::read(data, icsPasteboardType, categoryPasteboardType);
    if (!lists)
        return std::nullopt;
    Pasted pasted{lists->icsTexts, std::nullopt};
    if (lists->categoryIds) {
        if (lists->categoryIds->size() != lists->icsTexts.size())
            return std::nullopt;
        QVariantList ids;
        for (const QString &id : *lists->categoryIds)
            ids << id;
        pasted.categoryIds = ids;
    }
    return pasted;
}

} // namespace WABEventInsertion
