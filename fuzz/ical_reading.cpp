// The iCalendar reading alone, beneath the import: libical parses the bytes
// and every VEVENT is read into an event of an in-memory store (alarms,
// attendees and category included), its values asked for, then forgotten.
// No importer, no expansion, no save: thousands of inputs a second where
// the whole import manages tens, so the readers themselves are fuzzed deep.

#include "FuzzSupport.h"
#include "StoreEmptying.h"

#include "WBRKDayWindows.h"
#include "WBRKElementIcal.h"
#include "WBRKElementSyncDictionary.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKIcalPointers.h"
#include "WBRKManagedObjectContext.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/ManagedObject.h"

#include <libical/ical.h>

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

class ReadingStore : public WBRKEventManager
{
public:
    ReadingStore()
        : WBRKEventManager(QString(), WBRKDayWindows::noExpansion())
    {
        setShouldManageAlarms(false);
    }
    // Forgets every event read; nothing was saved.
    void forget()
    {
        managedObjectContext()->reset();
        forgetInfiniteSources();
        fuzz::dropForgotten(*managedObjectContext());
    }
};

ReadingStore &store()
{
    static QTemporaryDir home;
    static const bool environment = [] {
        for (const char *name : {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"})
            qputenv(name, home.path().toUtf8());
        qputenv("TZ", "Europe/Paris");
        platform::setLogSink([](const QString &) {});
        return true;
    }();
    Q_UNUSED(environment);
    static int argc = 1;
    static char name[] = "fuzz_ical_reading";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static ReadingStore events;
    return events;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    icalerror_set_errors_are_fatal(0);
    ReadingStore &events = store();
    fuzz::check(events.isOpen(), "no in-memory event store");
    const QByteArray input = fuzz::bytes(data, size);
    const WBRKIcalComponentPtr root(icalparser_parse_string(input.constData()));
    if (!root)
        return 0;
    QList<icalcomponent *> components;
    if (icalcomponent_isa(root.get()) == ICAL_VEVENT_COMPONENT)
        components.append(root.get());
    for (icalcomponent *c = icalcomponent_get_first_component(root.get(), ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(root.get(), ICAL_VEVENT_COMPONENT))
        components.append(c);
    for (icalcomponent *component : components) {
        auto *event = events.managedObjectContext()->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        fuzz::check(event, "no event made");
        WBRKElementIcal::read(*event, component, events.primaryStore());
        (void)event->summary();
        (void)event->dtstart();
        (void)event->recurrence();
        (void)event->attendees();
        event->prettyPrintSchedule();
        WBRKElementSyncDictionary::write(*event);
    }
    events.forget();
    return 0;
}
