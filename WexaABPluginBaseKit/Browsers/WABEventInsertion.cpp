#include "WABEventInsertion.h"
#include "WABRecordPasteboard.h"

#include "WBRKElementIcal.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKIcalParsing.h"
#include "WBRKManagedObjectContext.h"

#include "platform/foundation/PropertyList.h"

#include <QTimeZone>

namespace WABEventInsertion {

int dayShift(const QDateTime &start, bool allDay, const QDate &destination)
{
    const QDate day = allDay ? start.toUTC().date() : start.toLocalTime().date();
    return int(day.daysTo(destination));
}

void shiftByDays(WBRKEvent *event, int days)
{
    if (!event || days == 0)
        return;
    const bool allDay = event->allDay();
    const auto moved = [&](const QDateTime &date) {
        return allDay ? date.toUTC().addDays(days) : date.toLocalTime().addDays(days);
    };
    const QDateTime end = event->dtend();
    event->setDtstart(moved(event->dtstart()));
    if (end.isValid())
        event->setDtend(moved(end));
}

Result insertEvents(WBRKEventManager *store, const QStringList &icsTexts,
                    const std::optional<QVariantList> &categoryIds, const std::optional<QDate> &destination,
                    const WBRKDayWindows &windows)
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
        WBRKElementIcal::read(*event, component.get(), store->primaryStore());
        if (categoryIds) {
            const QString category = categoryIds->at(i).toString();
            if (!category.isEmpty())
                event->setPrimaryCategoryId(category);
        }
        event->setUniqueId(uniqueId);
        event->setIsInvitation(false);
        event->setRecurrenceId(QDateTime());
        if (destination)
            shiftByDays(event, dayShift(event->dtstart(), event->allDay(), *destination));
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
