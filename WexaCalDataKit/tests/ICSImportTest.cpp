// Import of iCalendar and vCalendar files: one text, one file and a folder,
// with the task side reached through its registered provider (a fake here).

#include "CalDataTestSupport.h"
#include "OccurrenceForms.h"

#include "WBRKAlarm.h"
#include "WBRKCalendarConstants.h"
#include "WBRKCalendarElementStore.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKICSImporter.h"
#include "WBRKICSImporterManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/DebugFlag.h"
#include "platform/foundation/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// The order in which the fake task store and the events were loaded.
QStringList &loadOrder()
{
    static QStringList order;
    return order;
}

// Tasks kept in the context of an event store: enough for the importer's walk.
class FakeTaskStore final : public WBRKCalendarElementStore
{
public:
    explicit FakeTaskStore(WBRKEventManager *host)
        : m_host(host)
    { }
    icalcomponent_kind componentKind() const override { return ICAL_VTODO_COMPONENT; }
    WBRKManagedObjectContext *managedObjectContext() const override { return m_host->managedObjectContext(); }
    WBRKCalendarElement *insertNewElement() override
    {
        auto *todo = managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        managedObjectContext()->assignObjectToPersistentStore(todo, m_host->primaryStore());
        return todo;
    }
    void loadFromComponent(WBRKCalendarElement *element, icalcomponent *component, bool, bool) override
    {
        element->setSummary(QString::fromUtf8(icalcomponent_get_summary(component)));
        element->setUniqueId(QString::fromUtf8(icalcomponent_get_uid(component)));
        loadOrder().append(QStringLiteral("task:") + element->summary());
    }
    WBRKCalendarElement *findSourceWithUniqueId(const QString &) override { return nullptr; }
    QList<WBRKCalendarElement *> detachedOccurrences(WBRKCalendarElement *) const override { return {}; }
    void addDetachedOccurrence(WBRKCalendarElement *, WBRKCalendarElement *) override { }
    void startAlarms(WBRKCalendarElement *) override { }
    void resetRecurrence(WBRKCalendarElement *element, int, bool, const WBRKDayWindows &) override
    {
        reset.append(element->summary());
    }
    QList<WBRKCalendarElement *> findInfiniteSourcesBeforeDate(const QDateTime &) override { return {}; }

    static inline QStringList reset;

private:
    WBRKEventManager *m_host;
};

// What the task side registers under "WBRKTodoManager".
class FakeTaskSide : public QObject, public WBRKTodoElementStoreProvider
{
    Q_OBJECT
    Q_INTERFACES(WBRKTodoElementStoreProvider)

public:
    WBRKEventManager *host = nullptr;
    std::unique_ptr<WBRKCalendarElementStore> elementStoreForTodoManager(QObject *todoManager) override
    {
        return todoManager == this ? std::make_unique<FakeTaskStore>(host) : nullptr;
    }
};

// The folder-level reports, in order.
struct RecordingDelegate : WBRKICSImporterManagerDelegate
{
    QStringList calls;
    void importerManagerWillImportFileAtPath(WBRKICSImporterManager *, const QString &path) override
    {
        calls << QStringLiteral("will:") + QFileInfo(path).fileName();
    }
    void importerManagerDidImportFileAtPath(WBRKICSImporterManager *, const QString &path) override
    {
        calls << QStringLiteral("did:") + QFileInfo(path).fileName();
    }
    void importerManagerDidFailImportingFilesAtPath(
        WBRKICSImporterManager *, const QString &, const WBRKICSImportError &error) override
    {
        calls << QStringLiteral("fail:") + error.localizedDescription;
    }
    void importerManagerDidImportFilesAtPath(WBRKICSImporterManager *, const QString &) override
    {
        calls << QStringLiteral("done");
    }
};

struct TextDelegate : WBRKICSImporterManager
{
    QStringList failures;
    void importerDidFailImportingIcsString(
        WBRKICSImporter *, const QString &, const WBRKICSImportError &error) override
    {
        failures << error.localizedDescription;
    }
};

class ICSImportTest : public BothOccurrenceForms, public ::testing::Test
{
public:
    void SetUp() override
    {
        loadOrder().clear();
        FakeTaskStore::reset.clear();
        manager = std::make_unique<WBRKEventManager>(
            dir.filePath(QStringLiteral("Events.coredata")), WBRKDayWindows::noExpansion());
        ASSERT_TRUE(manager->isOpen());
        taskSide.host = manager.get();
        platform::ClassRegistry::registerClass(
            QStringLiteral("WBRKTodoManager"), [this] { return &taskSide; });
    }
    void TearDown() override { platform::ClassRegistry::unregisterClass(QStringLiteral("WBRKTodoManager")); }

    QString copyFixtures()
    {
        const QString folder = dir.filePath(QStringLiteral("in"));
        QDir().mkpath(folder);
        for (const QString &name : QDir(QStringLiteral(":/import")).entryList(QDir::Files)) {
            QFile::copy(QStringLiteral(":/import/") + name, folder + QLatin1Char('/') + name);
            QFile::setPermissions(folder + QLatin1Char('/') + name, QFile::ReadOwner | QFile::WriteOwner);
        }
        return folder;
    }

    WBRKEvent *eventWithSummary(const QString &summary)
    {
        for (WBRKEvent *event : manager->findAllEvents()) {
            if (event->summary() == summary)
                return event;
        }
        return nullptr;
    }

    QTemporaryDir dir;
    FakeTaskSide taskSide;
    std::unique_ptr<WBRKEventManager> manager;
};

INSTANTIATE_FOR_BOTH_OCCURRENCE_FORMS(ICSImportTest);

} // namespace

// What a delegate learns of a calendar before it is imported.
TEST(ICSImporterContents, CountsTheKindsAndTellsAPublishedCalendarFromAMessage)
{
    struct Case {
        const char *name;
        const char *text;
        WBRKICSImporter::Contents expected;
    };
    const QList<Case> cases = {
        {"published without method",
         "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nUID:t1\r\nEND:VTODO\r\n"
         "BEGIN:VEVENT\r\nUID:e1\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nUID:e2\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
         {1, 2, true}},
        {"publish",
         "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nMETHOD:PUBLISH\r\nBEGIN:VTODO\r\nUID:t1\r\nEND:VTODO\r\n"
         "END:VCALENDAR\r\n",
         {1, 0, true}},
        {"request",
         "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nMETHOD:REQUEST\r\nBEGIN:VEVENT\r\nUID:e1\r\nEND:VEVENT\r\n"
         "END:VCALENDAR\r\n",
         {0, 1, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const WBRKIcalComponentPtr calendar(icalparser_parse_string(c.text));
        ASSERT_TRUE(calendar);
        const WBRKICSImporter::Contents contents = WBRKICSImporter::contentsOf(calendar.get());
        EXPECT_EQ(contents.todos, c.expected.todos);
        EXPECT_EQ(contents.events, c.expected.events);
        EXPECT_EQ(contents.published, c.expected.published);
    }
    const WBRKICSImporter::Contents none = WBRKICSImporter::contentsOf(nullptr);
    EXPECT_EQ(none.todos + none.events, 0);
}

// A manager lives across runs: a later run makes again the occurrences of
// its own elements only, not those of the files imported before it.
TEST_P(ICSImportTest, ALaterRunResetsOnlyItsOwnElements)
{
    const QString first = copyFixtures();
    const QString second = dir.filePath(QStringLiteral("second"));
    QDir().mkpath(second);
    QFile later(second + QStringLiteral("/call.ics"));
    ASSERT_TRUE(later.open(QIODevice::WriteOnly));
    later.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Later//EN\r\n"
                "BEGIN:VTODO\r\nUID:call-ann\r\nDTSTART:20240506T080000Z\r\nRRULE:FREQ=DAILY;COUNT=2\r\n"
                "SUMMARY:Call Ann\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    later.close();
    WBRKICSImporterManager importer;
    importer.setEventManager(manager.get());
    importer.setTodoManager(&taskSide);
    ASSERT_TRUE(importer.importElementsAtPath(first));
    ASSERT_TRUE(FakeTaskStore::reset.contains(QStringLiteral("Buy milk")));
    FakeTaskStore::reset.clear();
    ASSERT_TRUE(importer.importElementsAtPath(second));
    EXPECT_EQ(FakeTaskStore::reset, QStringList{QStringLiteral("Call Ann")});
}

TEST_P(ICSImportTest, FolderOfIcsAndVcsFilesWithDetachedOccurrencesBeforeAndAfterTheirSources)
{
    const QString folder = copyFixtures();
    const QStringList before = QDir(folder).entryList(QDir::Files);
    WBRKICSImporterManager importer;
    RecordingDelegate delegate;
    importer.setDelegate(&delegate);
    importer.setEventManager(manager.get());
    importer.setTodoManager(&taskSide);
    importer.setForcedCategoryUniqueId(QStringLiteral("cat-9"));
    const QTimeZone paris("Europe/Paris");
    importer.setLowerDateBoundForRecurrenceReset(QDateTime(QDate(2024, 5, 1), QTime(0, 0), paris));
    importer.setHigherDateBoundForRecurrenceReset(QDateTime(QDate(2024, 5, 31), QTime(0, 0), paris));

    ASSERT_TRUE(importer.importElementsAtPath(folder));
    EXPECT_EQ(delegate.calls,
        (QStringList { "will:1-published.ics", "did:1-published.ics", "will:2-legacy.vcs", "did:2-legacy.vcs",
            "will:3-later.ics", "did:3-later.ics", "done" }));
    // The vCalendar file was converted in memory: nothing new in the folder.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), before);

    // The task came first although it is last in its file.
    ASSERT_FALSE(loadOrder().isEmpty());
    EXPECT_EQ(loadOrder().first(), QStringLiteral("task:Buy milk"));
    EXPECT_TRUE(FakeTaskStore::reset.contains(QStringLiteral("Buy milk")));

    WBRKEvent *source = eventWithSummary(QStringLiteral("Daily standup"));
    ASSERT_NE(source, nullptr);
    EXPECT_NE(source->uniqueId(), QStringLiteral("weekly"));
    EXPECT_EQ(importer.newUniqueIdForIcsUniqueId(QStringLiteral("weekly")), source->uniqueId());
    EXPECT_TRUE(source->categoryIds().contains(QStringLiteral("cat-9")));
    QStringList detached;
    for (WBRKEvent *occurrence : source->recurevents()) {
        detached << occurrence->summary();
        EXPECT_TRUE(occurrence->isIcsDetached());
        EXPECT_NE(occurrence->uniqueId(), source->uniqueId());
    }
    detached.sort();
    EXPECT_EQ(detached, (QStringList { "Standup later file", "Standup moved" }));
    EXPECT_FALSE(source->occurences().isEmpty());

    // A detached occurrence listed before its source is moved on it.
    WBRKEvent *early = eventWithSummary(QStringLiteral("Early source"));
    ASSERT_NE(early, nullptr);
    WBRKEvent *earlyMoved = eventWithSummary(QStringLiteral("Early moved"));
    ASSERT_NE(earlyMoved, nullptr);
    EXPECT_TRUE(earlyMoved->isIcsDetached());
    EXPECT_EQ(earlyMoved->event(), early);
    EXPECT_NE(eventWithSummary(QStringLiteral("Legacy meeting")), nullptr);

    // The procedure alarm of the published file only reminds.
    ASSERT_EQ(source->alarms().size(), 1);
    EXPECT_EQ(source->alarms().first()->mode().toInt(), int(WBRKAlarmModeDisplay));
    EXPECT_TRUE(source->alarms().first()->filePath().isEmpty());

    platform::ObjectStoreError error;
    EXPECT_TRUE(manager->saveToArchive(&error)) << error.description().toStdString();
}

TEST_P(ICSImportTest, TextsThatImportNothing)
{
    const QString event
        = QStringLiteral("BEGIN:VEVENT\r\nUID:x\r\nDTSTART:20240506T090000Z\r\nSUMMARY:X\r\nEND:VEVENT\r\n");
    const struct
    {
        const char *name;
        QString text;
        bool imports;
        const char *failure;
    } cases[] = {
        { "publish", "BEGIN:VCALENDAR\r\nMETHOD:PUBLISH\r\n" + event + "END:VCALENDAR\r\n", true, nullptr },
        { "no method", "BEGIN:VCALENDAR\r\n" + event + "END:VCALENDAR\r\n", true, nullptr },
        { "request", "BEGIN:VCALENDAR\r\nMETHOD:REQUEST\r\n" + event + "END:VCALENDAR\r\n", false, nullptr },
        { "bare event", event, false, nullptr },
        { "garbage", QStringLiteral("hello"), false, "ics string is not libical parsable!" },
    };
    for (const auto &c : cases) {
        TextDelegate delegate;
        const auto importer = WBRKICSImporter::newImporter();
        importer->setDelegate(&delegate);
        importer->setEventManager(manager.get());
        WBRKCalendarElement *result = importer->importIcsString(c.text);
        EXPECT_EQ(result != nullptr, c.imports) << c.name;
        EXPECT_EQ(
            delegate.failures, c.failure ? QStringList { QString::fromLatin1(c.failure) } : QStringList())
            << c.name;
    }
}

TEST_P(ICSImportTest, AnInstanceWithARuleIsKeptWithoutItAndAKnownDateIsReused)
{
    WBRKICSImporterManager delegate;
    const auto importer = WBRKICSImporter::newImporter();
    importer->setDelegate(&delegate);
    importer->setEventManager(manager.get());
    const QString source = QStringLiteral(
        "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:s\r\nDTSTART:20240506T090000Z\r\nDTEND:20240506T100000Z\r\n"
        "RRULE:FREQ=DAILY;COUNT=4\r\nSUMMARY:Source\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    ASSERT_NE(importer->importIcsString(source), nullptr);
    const QString moved
        = QStringLiteral("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:s\r\nRECURRENCE-ID:"
                         "20240507T090000Z\r\nDTSTART:20240507T090000Z\r\n"
                         "DTEND:20240507T100000Z\r\nSUMMARY:%1\r\n%2END:VEVENT\r\nEND:VCALENDAR\r\n");
    // An instance that carries a rule other than its series' (the series was
    // cut short later) is one instance: its rule is dropped and it is kept.
    WBRKCalendarElement *ruled = importer->importIcsString(
        moved.arg(QStringLiteral("Ruled"), QStringLiteral("RRULE:FREQ=DAILY\r\n")));
    ASSERT_NE(ruled, nullptr);
    EXPECT_FALSE(ruled->hasRecurrenceRule());
    EXPECT_TRUE(ruled->isRecurrence());

    WBRKCalendarElement *first = importer->importIcsString(moved.arg(QStringLiteral("First"), QString()));
    ASSERT_NE(first, nullptr);
    const QString keptId = first->uniqueId();
    EXPECT_EQ(first, ruled);
    WBRKCalendarElement *second = importer->importIcsString(moved.arg(QStringLiteral("Second"), QString()));
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->summary(), QStringLiteral("Second"));
    EXPECT_EQ(second->uniqueId(), keptId);
    // A later text giving the same occurrence a rule is read into it without
    // the rule, and the store stays saveable.
    EXPECT_EQ(importer->importIcsString(
                  moved.arg(QStringLiteral("Third"), QStringLiteral("RRULE:FREQ=DAILY;COUNT=9\r\n"))),
        first);
    EXPECT_EQ(first->summary(), QStringLiteral("Third"));
    EXPECT_FALSE(first->hasRecurrenceRule());
    platform::ObjectStoreError error;
    EXPECT_TRUE(manager->saveToArchive(&error)) << error.description().toStdString();
}

// With the library's own task store, a mixed file's tasks land there (a
// detached occurrence on its source) and its events in the event store.
TEST_P(ICSImportTest, MixedTextFillsTheTaskStoreAndTheEventStore)
{
    WBRKTodoManager tasks(QString(), WBRKOccurrenceWindows::none());
    ASSERT_TRUE(tasks.isOpen());
    WBRKICSImporterManager delegate;
    const auto importer = WBRKICSImporter::newImporter();
    importer->setDelegate(&delegate);
    importer->setEventManager(manager.get());
    importer->setTodoManager(&tasks);
    const QString text = QStringLiteral(
        "BEGIN:VCALENDAR\r\nMETHOD:PUBLISH\r\n"
        "BEGIN:VEVENT\r\nUID:meeting\r\nDTSTART:20240506T090000Z\r\nDTEND:20240506T100000Z\r\n"
        "SUMMARY:Meeting\r\nEND:VEVENT\r\n"
        "BEGIN:VTODO\r\nUID:plants\r\nDTSTART:20240506T080000Z\r\nDUE:20240506T090000Z\r\n"
        "RRULE:FREQ=DAILY;COUNT=3\r\nSUMMARY:Water the plants\r\nEND:VTODO\r\n"
        "BEGIN:VTODO\r\nUID:plants\r\nRECURRENCE-ID:20240507T080000Z\r\nDTSTART:20240507T100000Z\r\n"
        "DUE:20240507T110000Z\r\nSUMMARY:Water later\r\nEND:VTODO\r\n"
        "END:VCALENDAR\r\n");
    ASSERT_NE(importer->importIcsString(text), nullptr);

    QStringList taskSummaries;
    for (WBRKTodo *task : tasks.findAllTasks()) {
        if (!task->isRecurrence() || task->isIcsDetached()) // generated occurrences aside
            taskSummaries << task->summary();
    }
    taskSummaries.sort();
    EXPECT_EQ(taskSummaries, (QStringList { "Water later", "Water the plants" }));
    const QString sourceId = delegate.newUniqueIdForIcsUniqueId(QStringLiteral("plants"));
    WBRKTodo *source = tasks.findSourceTaskWithUniqueId(sourceId);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->hasRecurrenceRule());
    ASSERT_EQ(source->recurtodos().size(), 1);
    EXPECT_EQ(source->recurtodos().first()->summary(), QStringLiteral("Water later"));
    EXPECT_TRUE(source->recurtodos().first()->isIcsDetached());

    ASSERT_NE(eventWithSummary(QStringLiteral("Meeting")), nullptr);
    EXPECT_EQ(manager->findAllEvents().size(), 1);
    EXPECT_TRUE(loadOrder().isEmpty()); // the registered task side was not asked
    EXPECT_TRUE(tasks.saveToArchive());
    platform::ObjectStoreError error;
    EXPECT_TRUE(manager->saveToArchive(&error)) << error.description().toStdString();
}

// A moved instance whose series is in no file imported stands alone at its
// new time, under an id of its own: the series imported later keeps its own.
TEST_P(ICSImportTest, MovedInstanceWithoutItsSeriesStandsAlone)
{
    WBRKICSImporterManager delegate;
    const auto importer = WBRKICSImporter::newImporter();
    importer->setDelegate(&delegate);
    importer->setEventManager(manager.get());
    const QString moved = QStringLiteral(
        "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:lonely\r\nRECURRENCE-ID:20240507T090000Z\r\n"
        "DTSTART:20240507T140000Z\r\nDTEND:20240507T150000Z\r\nSUMMARY:Moved alone\r\n"
        "END:VEVENT\r\nEND:VCALENDAR\r\n");
    WBRKCalendarElement *alone = importer->importIcsString(moved);
    ASSERT_NE(alone, nullptr);
    auto *event = qobject_cast<WBRKEvent *>(alone);
    ASSERT_NE(event, nullptr);
    EXPECT_FALSE(event->isRecurrence());
    EXPECT_FALSE(event->recurrenceId().isValid());
    EXPECT_EQ(event->dtstart(), QDateTime(QDate(2024, 5, 7), QTime(14, 0), QTimeZone::utc()));
    // Imported again, it is the same event, not a copy.
    EXPECT_EQ(importer->importIcsString(moved), alone);

    const QString series = QStringLiteral(
        "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:lonely\r\nDTSTART:20240506T090000Z\r\n"
        "DTEND:20240506T100000Z\r\nRRULE:FREQ=DAILY;COUNT=3\r\nSUMMARY:Series\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    WBRKCalendarElement *source = importer->importIcsString(series);
    ASSERT_NE(source, nullptr);
    EXPECT_NE(source, alone);
    EXPECT_EQ(event->summary(), QStringLiteral("Moved alone"));
    platform::ObjectStoreError error;
    EXPECT_TRUE(manager->saveToArchive(&error)) << error.description().toStdString();
}

// An item a file lists twice, or a file imported again, is read into the
// element the first reading made: found again under the id the import gave it.
TEST_P(ICSImportTest, AnItemListedAgainIsReadIntoTheElementOfItsFirstReading)
{
    WBRKICSImporterManager delegate;
    const auto importer = WBRKICSImporter::newImporter();
    importer->setDelegate(&delegate);
    importer->setEventManager(manager.get());
    const auto event = [](const char *uid, const char *summary) {
        return QStringLiteral("BEGIN:VEVENT\r\nUID:%1\r\nDTSTART:20240506T090000Z\r\nDTEND:20240506T100000Z\r\n"
                              "SUMMARY:%2\r\nEND:VEVENT\r\n")
            .arg(QLatin1String(uid), QLatin1String(summary));
    };
    const QString file = QStringLiteral("BEGIN:VCALENDAR\r\n") + event("twice", "First") + event("other", "Other")
        + event("twice", "Second") + QStringLiteral("END:VCALENDAR\r\n");
    WBRKCalendarElement *last = importer->importIcsString(file);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(manager->findAllEvents().size(), 2);
    EXPECT_EQ(eventWithSummary(QStringLiteral("First")), nullptr);
    WBRKEvent *twice = eventWithSummary(QStringLiteral("Second"));
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(last, twice);

    // The whole file again: the same two elements, the last text kept.
    EXPECT_EQ(importer->importIcsString(file), twice);
    EXPECT_EQ(manager->findAllEvents().size(), 2);
    platform::ObjectStoreError error;
    EXPECT_TRUE(manager->saveToArchive(&error)) << error.description().toStdString();
}

// An item is known by its X-UID when it has one (the first with a value),
// else by its UID; a moved instance finds its series by the UID, wherever
// the file puts either property among the others.
TEST_P(ICSImportTest, AnItemIsKnownByItsXUidThenItsUidAndAnInstanceByItsUid)
{
    WBRKICSImporterManager delegate;
    const auto importer = WBRKICSImporter::newImporter();
    importer->setDelegate(&delegate);
    importer->setEventManager(manager.get());
    const auto calendar = [](const QString &events) {
        return QStringLiteral("BEGIN:VCALENDAR\r\n") + events + QStringLiteral("END:VCALENDAR\r\n");
    };
    const auto event = [](const char *properties, const char *summary) {
        return QStringLiteral("BEGIN:VEVENT\r\nDTSTART:20240506T090000Z\r\nDTEND:20240506T100000Z\r\n%1"
                              "SUMMARY:%2\r\nEND:VEVENT\r\n")
            .arg(QString::fromLatin1(properties).replace(QLatin1Char('|'), QStringLiteral("\r\n")),
                QLatin1String(summary));
    };
    struct Step
    {
        const char *properties;
        const char *summary;
        // The summary of an earlier step whose element this one is read
        // into; none: a new element.
        const char *sameAs;
    };
    const Step steps[] = {
        { "UID:a1|X-OTHER:x|X-UID:shared|", "First", nullptr },
        // Another UID, the same X-UID, the X-UID before the UID.
        { "X-UID:shared|UID:b2|", "Second", "First" },
        // The X-UID as a UID.
        { "UID:shared|", "Third", "Second" },
        // An X-UID without a value does not count: the next one does.
        { "UID:a1|X-UID:|X-UID:kept|", "Fourth", nullptr },
        { "UID:kept|", "Fifth", "Fourth" },
        // Without X-UID, the UID of the first.
        { "UID:a1|", "Sixth", nullptr },
    };
    QHash<QString, WBRKCalendarElement *> elements;
    for (const Step &step : steps) {
        WBRKCalendarElement *element = importer->importIcsString(calendar(event(step.properties, step.summary)));
        ASSERT_NE(element, nullptr) << step.summary;
        EXPECT_EQ(qobject_cast<WBRKEvent *>(element)->summary(), QLatin1String(step.summary));
        if (step.sameAs)
            EXPECT_EQ(element, elements.value(QLatin1String(step.sameAs))) << step.summary;
        else
            EXPECT_FALSE(elements.values().contains(element)) << step.summary;
        elements.insert(QLatin1String(step.summary), element);
    }
    EXPECT_EQ(manager->findAllEvents().size(), 3);

    // A series known by its X-UID and an instance it moves, listed before
    // it, with the RECURRENCE-ID last of its properties: the instance finds
    // the series by the UID they share.
    const QString series = calendar(
        event("UID:moving|DESCRIPTION:first moved|X-UID:walk|RECURRENCE-ID:20240507T090000Z|", "Moved instance")
        + event("X-UID:walk|UID:moving|RRULE:FREQ=DAILY;COUNT=3|", "Walking series"));
    ASSERT_NE(importer->importIcsString(series), nullptr);
    WBRKEvent *source = eventWithSummary(QStringLiteral("Walking series"));
    ASSERT_NE(source, nullptr);
    QStringList moved;
    for (WBRKEvent *occurrence : source->recurevents())
        moved << occurrence->summary();
    EXPECT_EQ(moved, QStringList { QStringLiteral("Moved instance") });
    platform::ObjectStoreError error;
    EXPECT_TRUE(manager->saveToArchive(&error)) << error.description().toStdString();
}

// A file of UTF-8 with one stray byte keeps its UTF-8 text; the line with the
// stray byte is read as the Mac OS Roman older programs wrote.
TEST_P(ICSImportTest, OneInvalidByteSpoilsOnlyItsLine)
{
    const QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:cafe\r\n"
                            "DTSTART:20240506T090000Z\r\nDTEND:20240506T100000Z\r\n"
                            "SUMMARY:Caf\xC3\xA9 M\xC3\xBCller\r\nLOCATION:Caf\x8E\r\n"
                            "DESCRIPTION:Stra\xC3\x9F\r\n e \xE2\x9C\x93 folded in the mid\xC3\r\n \xA9le\r\n"
                            "END:VEVENT\r\nEND:VCALENDAR\r\n";
    const QString path = dir.filePath(QStringLiteral("mixed.ics"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    WBRKICSImporterManager delegate;
    const auto importer = WBRKICSImporter::newImporter();
    importer->setDelegate(&delegate);
    importer->setEventManager(manager.get());
    auto *event = qobject_cast<WBRKEvent *>(importer->importFileAtPath(path));
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->summary(), QString::fromUtf8("Café Müller"));
    EXPECT_EQ(event->location(), QString::fromUtf8("Café"));
    EXPECT_EQ(event->note(), QString::fromUtf8("Straße ✓ folded in the midéle"));
}

#include "ICSImportTest.moc"

// A folder import takes the files whose extension is "ics" or "vcs" as
// written (not "ICS", not ".txt") in the order of their names, and stops at
// the first that gives nothing (a scheduling message here): the files after
// it are not read, and the recurrences of what came before are not expanded.
TEST_P(ICSImportTest, AFolderImportTakesLowerCaseCalendarFilesAndStopsAtOneThatGivesNothing)
{
    const QString folder = dir.filePath(QStringLiteral("mixed"));
    QDir().mkpath(folder);
    const auto write = [&](const char *name, const char *method, const char *summary) {
        QFile file(folder + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n") + method + "BEGIN:VTODO\r\nUID:" + name
            + "\r\nSUMMARY:" + summary + "\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    };
    write("a-upper.ICS", "", "Upper case");
    write("b-good.ics", "", "Good");
    write("c-text.ics.txt", "", "Text");
    write("d-request.ics", "METHOD:REQUEST\r\n", "Request");
    write("e-after.ics", "", "After");

    WBRKICSImporterManager importer;
    RecordingDelegate delegate;
    importer.setDelegate(&delegate);
    importer.setTodoManager(&taskSide);
    EXPECT_FALSE(importer.importElementsAtPath(folder));
    EXPECT_EQ(delegate.calls,
        (QStringList { "will:b-good.ics", "did:b-good.ics", "will:d-request.ics",
            "fail:can't import file at path:d-request.ics!" }));
    EXPECT_EQ(loadOrder(), QStringList { "task:Good" });
    EXPECT_TRUE(FakeTaskStore::reset.isEmpty());
}

// A cancel during the walk of the to-dos ends the import of the text: the
// to-dos after it and every event are left.
TEST_P(ICSImportTest, ACancelAmongTheTodosLeavesTheEventsToo)
{
    struct CancellingDelegate : WBRKICSImporterManager
    {
        void importerDidImportElement(WBRKICSImporter *importer, WBRKCalendarElement *element) override
        {
            WBRKICSImporterManager::importerDidImportElement(importer, element);
            importer->cancel();
        }
    } delegate;
    const auto importer = WBRKICSImporter::newImporter();
    importer->setDelegate(&delegate);
    importer->setEventManager(manager.get());
    importer->setTodoManager(&taskSide);
    const QString text = QStringLiteral(
        "BEGIN:VCALENDAR\r\n"
        "BEGIN:VEVENT\r\nUID:e\r\nDTSTART:20240506T090000Z\r\nSUMMARY:Event\r\nEND:VEVENT\r\n"
        "BEGIN:VTODO\r\nUID:t1\r\nSUMMARY:First\r\nEND:VTODO\r\n"
        "BEGIN:VTODO\r\nUID:t2\r\nSUMMARY:Second\r\nEND:VTODO\r\n"
        "END:VCALENDAR\r\n");
    importer->importIcsString(text);
    EXPECT_TRUE(importer->shouldCancel());
    EXPECT_EQ(loadOrder(), QStringList { "task:First" });
    EXPECT_EQ(eventWithSummary(QStringLiteral("Event")), nullptr);
}

namespace {

// Records the summaries of the elements reported imported, and cancels the
// import while it reads the element titled "Cancel here".
struct ReportingDelegate : WBRKICSImporterManager
{
    QStringList reported;
    QString categoryUniqueIdForImportedCalendarElement(
        WBRKCalendarElement *element, WBRKICSImporter *importer) override
    {
        if (element->summary() == QLatin1String("Cancel here"))
            importer->cancel();
        return WBRKICSImporterManager::categoryUniqueIdForImportedCalendarElement(element, importer);
    }
    void importerDidImportElement(WBRKICSImporter *importer, WBRKCalendarElement *element) override
    {
        WBRKICSImporterManager::importerDidImportElement(importer, element);
        reported << element->summary();
    }
};

QString calendarOf(std::initializer_list<const char *> events)
{
    QString text = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n");
    for (const char *event : events)
        text += QStringLiteral("BEGIN:VEVENT\r\nDTSTART:20240506T090000Z\r\nDTEND:20240506T100000Z\r\n%1END:VEVENT\r\n")
                    .arg(QString::fromLatin1(event).replace(QLatin1Char('|'), QStringLiteral("\r\n")));
    return text + QStringLiteral("END:VCALENDAR\r\n");
}

} // namespace

// Each element a text gives is reported once: a moved instance without a
// UID is skipped without a second report of the element before it, and a
// cancel that comes while a component is read ends the walk before that
// component is reported.
TEST_P(ICSImportTest, EachImportedElementIsReportedOnceAndNoneAfterACancel)
{
    const struct
    {
        const char *name;
        QString text;
        QStringList reported;
        QStringList stored; // sorted
        const char *result; // the summary of the element answered
        bool cancelled;
    } cases[] = {
        {"instance without uid",
         calendarOf({"UID:s|RRULE:FREQ=DAILY;COUNT=3|SUMMARY:Series|", "UID:one|SUMMARY:Single|",
                     "RECURRENCE-ID:20240507T090000Z|SUMMARY:Nobody's|"}),
         {"Series", "Single"},
         {"Series", "Single"},
         "Single",
         false},
        {"cancel while reading",
         calendarOf({"UID:a|SUMMARY:First|", "UID:b|SUMMARY:Cancel here|", "UID:c|SUMMARY:Never read|"}),
         {"First"},
         {"Cancel here", "First"},
         "Cancel here",
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (WBRKEvent *event : manager->findAllEvents())
            manager->managedObjectContext()->deleteObject(event);
        ReportingDelegate delegate;
        const auto importer = WBRKICSImporter::newImporter();
        importer->setDelegate(&delegate);
        importer->setEventManager(manager.get());
        WBRKCalendarElement *result = importer->importIcsString(c.text);
        EXPECT_EQ(delegate.reported, c.reported);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->summary(), QLatin1String(c.result));
        EXPECT_EQ(importer->shouldCancel(), c.cancelled);
        QStringList stored;
        for (WBRKEvent *event : manager->findAllEvents())
            if (!event->isRecurrence())
                stored << event->summary();
        stored.sort();
        EXPECT_EQ(stored, c.stored);
    }
}

// With the debug flag on, the import logs how many to-dos and events
// the calendar holds, and a text that fails as it is; without it, no
// counts, and the failed text by its length alone.
TEST_P(ICSImportTest, TheDebugDefaultLogsTheCountsAndTheTextThatFailed)
{
    const QString text = QStringLiteral(
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
        "BEGIN:VTODO\r\nUID:t\r\nSUMMARY:Task\r\nEND:VTODO\r\n"
        "BEGIN:VEVENT\r\nUID:e1\r\nDTSTART:20240506T090000Z\r\nSUMMARY:One\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:e2\r\nDTSTART:20240507T090000Z\r\nSUMMARY:Two\r\nEND:VEVENT\r\n"
        "END:VCALENDAR\r\n");
    const auto restore = qScopeGuard([] { platform::setDebugEnabled(false); });
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "debug" : "plain");
        platform::setDebugEnabled(debug);
        const LogCapture log;
        WBRKICSImporterManager delegate;
        const auto importer = WBRKICSImporter::newImporter();
        importer->setDelegate(&delegate);
        importer->setEventManager(manager.get());
        importer->setTodoManager(&taskSide);
        ASSERT_NE(importer->importIcsString(text), nullptr);
        EXPECT_EQ(log.contains(QStringLiteral("todos count:1")), debug);
        EXPECT_EQ(log.contains(QStringLiteral("events count:2")), debug);

        EXPECT_EQ(importer->importIcsString(QStringLiteral("private words")), nullptr);
        EXPECT_EQ(log.contains(QStringLiteral("private words")), debug);
        EXPECT_TRUE(log.contains(QStringLiteral("failed to import ICS string:%1\nerror:ics string is not libical "
                                                "parsable!")
                                     .arg(debug ? QStringLiteral("private words") : QStringLiteral("<13 characters>"))))
            << LogCapture::lines().join(QLatin1Char('\n')).toStdString();
    }
}

// A folder path that names no folder is logged with the reason and
// imports nothing.
TEST_P(ICSImportTest, AFolderThatCannotBeListedIsLoggedAndImportsNothing)
{
    const QString file = dir.filePath(QStringLiteral("plain.ics"));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write(calendarOf({"UID:a|SUMMARY:Inside|"}).toUtf8());
    written.close();
    const struct
    {
        QString path;
        const char *reason;
    } cases[] = {
        {dir.filePath(QStringLiteral("missing")), "no such folder"},
        {file, "not a folder"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason);
        const LogCapture log;
        WBRKICSImporterManager importer;
        importer.setEventManager(manager.get());
        EXPECT_FALSE(importer.importElementsAtPath(c.path));
        EXPECT_TRUE(log.contains(QStringLiteral("Can't read directory at path:%1 - error:%2")
                                     .arg(c.path, QLatin1String(c.reason))))
            << LogCapture::lines().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(manager->findAllEvents().isEmpty());
    }
}

// A folder delegate may refuse a file and cancel between files: the files
// after the cancel are left, the cancel is told instead of the end, and the
// occurrences of what came before are still made. The cancel lasts for
// that import only.
TEST_P(ICSImportTest, AFolderImportSkipsARefusedFileAndACancelStopsBeforeTheNextFile)
{
    const QString folder = dir.filePath(QStringLiteral("cancelled"));
    QDir().mkpath(folder);
    for (const char *name : {"a-refused", "b-first", "c-after"}) {
        QFile file(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".ics"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nUID:") + name + "\r\nSUMMARY:" + name
            + "\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    }
    struct CancellingDelegate : RecordingDelegate
    {
        bool cancels = true;
        bool importerManagerShouldImportFileAtPath(WBRKICSImporterManager *, const QString &path) override
        {
            return !path.endsWith(QLatin1String("/a-refused.ics"));
        }
        void importerManagerDidImportFileAtPath(WBRKICSImporterManager *manager, const QString &path) override
        {
            RecordingDelegate::importerManagerDidImportFileAtPath(manager, path);
            if (cancels)
                manager->cancel();
        }
        void importerManagerDidCancelImportingFilesAtPath(WBRKICSImporterManager *, const QString &) override
        {
            calls << QStringLiteral("cancelled");
        }
    } delegate;
    WBRKICSImporterManager importer;
    importer.setDelegate(&delegate);
    importer.setTodoManager(&taskSide);

    EXPECT_TRUE(importer.importElementsAtPath(folder));
    EXPECT_EQ(delegate.calls, (QStringList { "will:b-first.ics", "did:b-first.ics", "cancelled" }));
    EXPECT_EQ(loadOrder(), QStringList { "task:b-first" });
    EXPECT_EQ(FakeTaskStore::reset, QStringList { "b-first" });

    delegate.cancels = false;
    delegate.calls.clear();
    loadOrder().clear();
    EXPECT_TRUE(importer.importElementsAtPath(folder));
    EXPECT_EQ(delegate.calls,
        (QStringList { "will:b-first.ics", "did:b-first.ics", "will:c-after.ics", "did:c-after.ics", "done" }));
    EXPECT_EQ(loadOrder(), (QStringList { "task:b-first", "task:c-after" }));
}
