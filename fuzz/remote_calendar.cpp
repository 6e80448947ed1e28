// A peer's shared calendar from the network: the bytes, as the answer a
// client loads into its in-memory store of the peer's events. A calendar
// written plainly is read a record at a time; the same calendar with its
// first line spelled otherwise ("begin:" in lower case, which libical reads
// the same) is parsed whole. Both must leave the same events.

#include "FuzzSupport.h"
#include "StoreEmptying.h"

#include "WBRKDayWindows.h"
#include "WBRKEvent.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKRemoteEventManager.h"

#include <QCoreApplication>

namespace {

// What the store holds, one line per event, in a stable order. An event
// without a UID gets a new one at each load: such ids are left out.
QString eventLines(WBRKRemoteEventManager &store, const QByteArray &input)
{
    QStringList lines;
    for (WBRKEvent *event : store.findAllEvents()) {
        const QString uid = event->uniqueId();
        lines << QStringList{input.contains(uid.toUtf8()) ? uid : QStringLiteral("(made)"), event->summary(), event->dtstart().toUTC().toString(Qt::ISODateWithMs),
                             event->dtend().toUTC().toString(Qt::ISODateWithMs), event->dtstartTimezone(),
                             event->dtendTimezone(), QString::number(event->allDay()),
                             QString::number(event->isRecurrence()), QString::number(event->isIcsDetached()),
                             event->recurrence(), event->timezoneDefinition(),
                             QString::number(event->attendees().size())}
                     .join(QLatin1Char('|'));
    }
    lines.sort();
    return lines.join(QLatin1Char('\n'));
}

// A load saves: the store is emptied in place, and made again only when
// that leaves anything behind.
void forgetLoaded(WBRKRemoteEventManager &store, fuzz::SavedRecords &saved)
{
    fuzz::forgetOccurrenceRows(store);
    if (!fuzz::emptyInPlace(*store.managedObjectContext(), saved))
        store.reset();
    fuzz::dropForgotten(*store.managedObjectContext());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    static int argc = 1;
    static char name[] = "fuzz_remote_calendar";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    // Made once and emptied in place: a new in-memory store costs far more than a load.
    static WBRKRemoteEventManager records, whole;
    static fuzz::SavedRecords recordsSaved, wholeSaved;
    const QByteArray input = fuzz::bytes(data, size);
    forgetLoaded(records, recordsSaved);
    const bool loaded = records.loadFromData(input, WBRKDayWindows::noExpansion());
    if (!input.startsWith("BEGIN:VCALENDAR"))
        return 0;
    forgetLoaded(whole, wholeSaved);
    const bool loadedWhole = whole.loadFromData("begin" + input.mid(5), WBRKDayWindows::noExpansion());
    fuzz::check(loaded == loadedWhole, "one spelling loaded and the other did not");
    if (!loaded)
        return 0;
    const QString read = eventLines(records, input), parsed = eventLines(whole, input);
    fuzz::check(read == parsed, "a calendar read a record at a time holds other events than parsed whole",
                [&] { return read + QLatin1String("\n--\n") + parsed; });
    return 0;
}
