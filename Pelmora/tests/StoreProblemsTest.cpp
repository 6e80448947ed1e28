// Stores that cannot be opened or saved: the user is told with an alert, a
// damaged file is kept aside untouched while a fresh store takes its place,
// and changes a store did not take wait in memory for the next save.

#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/StoreProblems.h"
#include "platform/testmain/FaultyDisk.h"
#include "platform/testmain/MountedFolder.h"
#include "platform/ui/StoreAlerts.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>

#include <sys/resource.h>

namespace {

using platform::AlertRequest;

// One kind of store, through the class the program opens it with.
struct StoreKind
{
    const char *name;
    // Opens the store at path, adds a record of that id and saves: whether
    // the save was taken.
    std::function<bool(const QString &path, const QString &id)> addAndSave;
    // Whether the store at path holds a record of that id.
    std::function<bool(const QString &path, const QString &id)> holds;
};

const QDateTime kStart(QDate(2026, 3, 5), QTime(9, 0), QTimeZone::utc());

WBRKEvent *insertEvent(WBRKEventManager &events, const QString &id)
{
    WBRKManagedObjectContext *context = events.managedObjectContext();
    auto *event = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
    context->assignObjectToPersistentStore(event, events.primaryStore());
    event->setUniqueId(id);
    event->setSummary(id);
    event->setDtstart(kStart, QTimeZone::utc(), false);
    event->setDtend(kStart.addSecs(3600), QTimeZone::utc(), false);
    return event;
}

platform::ABPersonPtr person(const QString &id)
{
    auto person = platform::ABPerson::createWithUniqueId(id + QStringLiteral(":ABPerson"));
    person->setValueForProperty(id, platform::kABFirstNameProperty);
    return person;
}

const StoreKind kinds[] = {
    {"events",
     [](const QString &path, const QString &id) {
         WBRKEventManager events(path, WBRKDayWindows::noExpansion());
         insertEvent(events, id);
         return events.saveToArchive();
     },
     [](const QString &path, const QString &id) {
         WBRKEventManager events(path, WBRKDayWindows::noExpansion());
         return events.findSourceEventWithUniqueId(id) != nullptr;
     }},
    {"tasks",
     [](const QString &path, const QString &id) {
         WBRKTodoManager tasks(path, WBRKOccurrenceWindows::none());
         auto *task = tasks.managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
         tasks.managedObjectContext()->assignObjectToPersistentStore(task, tasks.primaryStore());
         task->setUniqueId(id);
         return tasks.saveToArchive();
     },
     [](const QString &path, const QString &id) {
         WBRKTodoManager tasks(path, WBRKOccurrenceWindows::none());
         return tasks.findSourceTaskWithUniqueId(id) != nullptr;
     }},
    {"contacts",
     [](const QString &path, const QString &id) {
         platform::ABAddressBook book(path);
         return book.addRecord(person(id)) && book.save();
     },
     [](const QString &path, const QString &id) {
         platform::ABAddressBook book(path);
         return book.recordForUniqueId(id + QStringLiteral(":ABPerson")) != nullptr;
     }},
};

// What lies at a store's path before it is opened.
struct Damage
{
    const char *name;
    // Spoils the store at path; answers the bytes it leaves there (none for
    // a folder).
    std::function<QByteArray(const QString &path)> make;
};

const Damage damages[] = {
    {"cut short",
     [](const QString &path) {
         QFile file(path);
         EXPECT_TRUE(file.open(QIODevice::ReadWrite));
         const QByteArray head = file.read(60);
         file.resize(60);
         return head;
     }},
    {"not a database",
     [](const QString &path) {
         QFile::remove(path);
         QFile file(path);
         EXPECT_TRUE(file.open(QIODevice::WriteOnly));
         const QByteArray text("someone's notes, saved over the store");
         file.write(text);
         return text;
     }},
    {"a folder in its place",
     [](const QString &path) {
         QFile::remove(path);
         EXPECT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
         return QByteArray();
     }},
};

class StoreProblemsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        platform::installStoreProblemAlerts();
        platform::Alert::setResponder([this](const AlertRequest &request) {
            alerts.append(request);
            return platform::AlertAnswer{0, false};
        });
    }
    void TearDown() override
    {
        platform::Alert::setResponder({});
        platform::setStoreProblemHandler({});
    }

    // The alerts raised so far (they are answered on the event loop).
    QList<AlertRequest> takeAlerts()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        return std::exchange(alerts, {});
    }

    QStringList keptBeside(const QString &path) const
    {
        const QFileInfo info(path);
        return QDir(info.absolutePath())
            .entryList({info.fileName() + QStringLiteral(".damaged-*")}, QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
    QList<AlertRequest> alerts;
};

TEST_F(StoreProblemsTest, ADamagedStoreIsKeptAsideAndAFreshOneTakesItsPlace)
{
    for (const StoreKind &kind : kinds) {
        for (const Damage &damage : damages) {
            const QString where = QString::fromLatin1(kind.name) + QLatin1Char('/') + QLatin1String(damage.name);
            const QString path = dir.filePath(QString::fromLatin1(kind.name) + QString::number(&damage - damages)
                                              + QStringLiteral(".store"));
            ASSERT_TRUE(kind.addAndSave(path, QStringLiteral("before"))) << qPrintable(where);
            const QByteArray left = damage.make(path);
            takeAlerts();

            // The store opens on a fresh file and takes new records.
            EXPECT_TRUE(kind.addAndSave(path, QStringLiteral("after"))) << qPrintable(where);
            const QList<AlertRequest> told = takeAlerts();
            ASSERT_EQ(told.size(), 1) << qPrintable(where);
            const QStringList kept = keptBeside(path);
            ASSERT_EQ(kept.size(), 1) << qPrintable(where);
            const QString keptPath = QFileInfo(path).absolutePath() + QLatin1Char('/') + kept.first();
            EXPECT_TRUE(told.first().informativeText.contains(keptPath)) << qPrintable(where);
            EXPECT_TRUE(told.first().messageText.contains(QFileInfo(path).fileName())) << qPrintable(where);
            EXPECT_EQ(told.first().style, AlertRequest::Style::Critical);
            EXPECT_TRUE(kind.holds(path, QStringLiteral("after"))) << qPrintable(where);

            // What was there is kept as it was.
            if (left.isEmpty()) {
                EXPECT_TRUE(QFileInfo(keptPath + QStringLiteral("/inside")).isDir()) << qPrintable(where);
            } else {
                QFile file(keptPath);
                ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(where);
                EXPECT_EQ(file.readAll(), left) << qPrintable(where);
            }
            // A store that opens says nothing.
            EXPECT_TRUE(kind.holds(path, QStringLiteral("after")));
            EXPECT_TRUE(takeAlerts().isEmpty()) << qPrintable(where);
        }
    }
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A full disk at the start: SQLite cannot make the log's shared memory and
// answers "disk I/O error". The store is whole and must be left as it is,
// not taken for damaged and moved aside: once there is room again it opens
// with everything it held.
TEST_F(StoreProblemsTest, AStoreOnAFullDiskIsLeftAsItIsAndOpensOnceThereIsRoom)
{
    for (const StoreKind &kind : kinds) {
        const QString path = dir.filePath(QString::fromLatin1(kind.name) + QStringLiteral(".store"));
        ASSERT_TRUE(kind.addAndSave(path, QStringLiteral("before"))) << kind.name;
        const QByteArray bytes = bytesOf(path);
        takeAlerts();
        {
            FaultyDisk disk;
            disk.setFull(true);
            // What is added lives in memory alone.
            kind.addAndSave(path, QStringLiteral("on a full disk"));
        }
        const QList<AlertRequest> told = takeAlerts();
        ASSERT_FALSE(told.isEmpty()) << kind.name;
        EXPECT_TRUE(told.first().messageText.contains(QStringLiteral("could not open"))) << kind.name;
        EXPECT_TRUE(told.first().informativeText.contains(QStringLiteral("left as it is")))
            << told.first().informativeText.toStdString();
        EXPECT_FALSE(told.first().informativeText.contains(QStringLiteral("kept as")))
            << told.first().informativeText.toStdString();
        EXPECT_TRUE(keptBeside(path).isEmpty()) << kind.name;
        EXPECT_EQ(bytesOf(path), bytes) << kind.name;

        EXPECT_TRUE(kind.holds(path, QStringLiteral("before"))) << kind.name;
        EXPECT_FALSE(kind.holds(path, QStringLiteral("on a full disk"))) << kind.name;
        EXPECT_TRUE(takeAlerts().isEmpty()) << kind.name;
    }
}

// The disk fails while the event store is open: a fetch that cannot read
// answers nothing, and the user is told once that the file could not be
// read and was not changed, instead of seeing an empty list in silence.
TEST_F(StoreProblemsTest, AnEventStoreThatCannotBeReadSaysSoOnce)
{
    const QString path = dir.filePath(QStringLiteral("events-read.store"));
    ASSERT_TRUE(kinds[0].addAndSave(path, QStringLiteral("kept")));
    const QByteArray bytes = bytesOf(path);
    takeAlerts();
    {
        FaultyDisk disk;
        WBRKEventManager events(path, WBRKDayWindows::noExpansion());
        ASSERT_TRUE(events.isOpen());
        disk.setUnreadable(true);
        EXPECT_EQ(events.findSourceEventWithUniqueId(QStringLiteral("kept")), nullptr);
        EXPECT_EQ(events.findSourceEventWithUniqueId(QStringLiteral("kept")), nullptr);
        disk.setUnreadable(false);
    }
    const QList<AlertRequest> told = takeAlerts();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().messageText.contains(QStringLiteral("could not read"))) << told.first().messageText.toStdString();
    EXPECT_TRUE(told.first().informativeText.contains(QStringLiteral("the file was not changed")))
        << told.first().informativeText.toStdString();
    EXPECT_EQ(bytesOf(path), bytes);
    EXPECT_TRUE(kinds[0].holds(path, QStringLiteral("kept")));
    EXPECT_TRUE(takeAlerts().isEmpty());
}

TEST_F(StoreProblemsTest, AStoreInAReadOnlyFolderIsLeftAloneAndTheUserTold)
{
    for (const StoreKind &kind : kinds) {
        const QString folder = dir.filePath(QString::fromLatin1(kind.name));
        MountedFolder readOnly(folder);
        if (!readOnly.isMounted())
            GTEST_SKIP() << "no file system can be mounted here";
        const QString path = folder + QStringLiteral("/Data.store");
        ASSERT_TRUE(kind.addAndSave(path, QStringLiteral("before"))) << kind.name;
        QFile original(path);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        const QByteArray bytes = original.readAll();
        original.close();
        ASSERT_TRUE(readOnly.makeReadOnly());
        takeAlerts();

        kind.addAndSave(path, QStringLiteral("after"));
        const QList<AlertRequest> told = takeAlerts();
        ASSERT_EQ(told.size(), 1) << kind.name;
        EXPECT_TRUE(told.first().messageText.contains(QStringLiteral("Data.store"))) << kind.name;
        EXPECT_TRUE(keptBeside(path).isEmpty()) << kind.name;
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        EXPECT_EQ(original.readAll(), bytes) << kind.name;
    }
}

// Writes past a size fail while it lives, as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_old.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

TEST_F(StoreProblemsTest, AFailedEventSaveIsToldOnceAndTheChangeSavedLater)
{
    const QString path = dir.filePath(QStringLiteral("Events.coredata"));
    {
        WBRKEventManager events(path, WBRKDayWindows::noExpansion());
        insertEvent(events, QStringLiteral("kept"));
        ASSERT_TRUE(events.saveToArchive());
        WBRKEvent *event = events.findSourceEventWithUniqueId(QStringLiteral("kept"));
        ASSERT_NE(event, nullptr);
        {
            const FileSizeLimit full(1);
            event->setSummary(QStringLiteral("renamed on a full disk"));
            insertEvent(events, QStringLiteral("new"));
            EXPECT_FALSE(events.saveToArchive());
            EXPECT_FALSE(events.saveToArchive());
        }
        const QList<AlertRequest> told = takeAlerts();
        ASSERT_EQ(told.size(), 1) << "one alert for saves failing the same way";
        EXPECT_TRUE(told.first().messageText.contains(QStringLiteral("Events.coredata")));
        EXPECT_TRUE(told.first().informativeText.contains(QStringLiteral("next save")));
        EXPECT_TRUE(events.managedObjectContext()->hasChanges());

        ASSERT_TRUE(events.saveToArchive());
        EXPECT_FALSE(events.managedObjectContext()->hasChanges());
        // Good again, a later failure is told again.
        {
            const FileSizeLimit full(1);
            event->setSummary(QStringLiteral("again"));
            EXPECT_FALSE(events.saveToArchive());
        }
        // Told it is saved, then of the new failure.
        const QList<AlertRequest> again = takeAlerts();
        ASSERT_EQ(again.size(), 2);
        EXPECT_TRUE(again.first().messageText.contains(QStringLiteral("has saved your changes")));
        EXPECT_TRUE(again.last().messageText.contains(QStringLiteral("could not save")));
        event->setSummary(QStringLiteral("renamed on a full disk"));
        ASSERT_TRUE(events.saveToArchive());
    }
    WBRKEventManager reopened(path, WBRKDayWindows::noExpansion());
    WBRKEvent *event = reopened.findSourceEventWithUniqueId(QStringLiteral("kept"));
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->summary(), QStringLiteral("renamed on a full disk"));
    EXPECT_NE(reopened.findSourceEventWithUniqueId(QStringLiteral("new")), nullptr);
}

// Nothing else saves after a failed save (the user waits, the disk gets
// room again): the save is tried again on a timer, and the user told once
// the changes are in the file.
TEST_F(StoreProblemsTest, AFailedSaveIsTriedAgainUntilThereIsRoomAndTheUserToldOnceSaved)
{
    platform::setSaveRetryDelays(20, 20);
    const auto waitForAlert = [this](const QString &text) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            for (const AlertRequest &alert : std::as_const(alerts)) {
                if (alert.messageText.contains(text))
                    return true;
            }
        }
        return false;
    };
    const QString eventsPath = dir.filePath(QStringLiteral("Events.coredata"));
    const QString bookPath = dir.filePath(QStringLiteral("AddressBook.sqlite"));
    {
        WBRKEventManager events(eventsPath, WBRKDayWindows::noExpansion());
        platform::ABAddressBook book(bookPath);
        {
            const FileSizeLimit full(1);
            insertEvent(events, QStringLiteral("waiting"));
            EXPECT_FALSE(events.saveToArchive());
            ASSERT_TRUE(book.addRecord(person(QStringLiteral("waiting"))));
            EXPECT_FALSE(book.save());
        }
        ASSERT_EQ(takeAlerts().size(), 2);
        // No save is asked for: the retries alone write the changes.
        EXPECT_TRUE(waitForAlert(QStringLiteral("has saved your changes to “Events.coredata”")));
        EXPECT_TRUE(waitForAlert(QStringLiteral("has saved your changes to “AddressBook.sqlite”")));
        EXPECT_FALSE(events.managedObjectContext()->hasChanges());
        EXPECT_FALSE(book.hasUnsavedChanges());
        EXPECT_FALSE(platform::saveRetriesPending());
    }
    platform::setSaveRetryDelays(5000, 60000);
    WBRKEventManager reopened(eventsPath, WBRKDayWindows::noExpansion());
    EXPECT_NE(reopened.findSourceEventWithUniqueId(QStringLiteral("waiting")), nullptr);
    platform::ABAddressBook reopenedBook(bookPath);
    EXPECT_NE(reopenedBook.recordForUniqueId(QStringLiteral("waiting:ABPerson")), nullptr);
}

// A disk that stays full is not asked again and again at the same pace: the
// wait doubles from a few seconds up to a minute.
TEST(SaveRetryDelays, TheWaitDoublesFromTheFirstUpToTheLongest)
{
    platform::setSaveRetryDelays(5000, 60000);
    const std::pair<int, int> rounds[] = {{0, 5000}, {1, 10000}, {2, 20000}, {3, 40000}, {4, 60000}, {40, 60000}};
    for (const auto &[round, delay] : rounds)
        EXPECT_EQ(platform::saveRetryDelay(round), delay) << round;
}

// The retries end once nothing waits to be saved, though no save succeeded:
// the store was closed, or its changes were taken back. Nothing is told
// then: there was nothing to save.
TEST_F(StoreProblemsTest, RetriesEndOnceNoChangesWaitForThem)
{
    struct Case
    {
        const char *name;
        // Fails a save of a change at path, then lets go of the change in
        // its own way; answers what stays open meanwhile (or nothing).
        std::function<std::shared_ptr<void>(const QString &path)> failThenLetGo;
    };
    const Case cases[] = {
        {"event store closed",
         [](const QString &path) {
             WBRKEventManager events(path, WBRKDayWindows::noExpansion());
             const FileSizeLimit full(1);
             insertEvent(events, QStringLiteral("closed"));
             EXPECT_FALSE(events.saveToArchive());
             return std::shared_ptr<void>();
         }},
        {"event changes taken back",
         [](const QString &path) {
             auto events = std::make_shared<WBRKEventManager>(path, WBRKDayWindows::noExpansion());
             {
                 const FileSizeLimit full(1);
                 insertEvent(*events, QStringLiteral("taken back"));
                 EXPECT_FALSE(events->saveToArchive());
             }
             events->managedObjectContext()->rollback();
             EXPECT_FALSE(events->managedObjectContext()->hasChanges());
             return std::shared_ptr<void>(events);
         }},
        {"contacts closed",
         [](const QString &path) {
             platform::ABAddressBook book(path);
             const FileSizeLimit full(1);
             EXPECT_TRUE(book.addRecord(person(QStringLiteral("closed"))));
             EXPECT_FALSE(book.save());
             return std::shared_ptr<void>();
         }},
    };
    platform::setSaveRetryDelays(20, 40);
    for (const Case &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name).replace(u' ', u'-') + QStringLiteral(".store"));
        const std::shared_ptr<void> open = c.failThenLetGo(path);
        ASSERT_EQ(takeAlerts().size(), 1) << c.name;
        ASSERT_TRUE(platform::saveRetriesPending()) << c.name;
        QElapsedTimer timer;
        timer.start();
        while (platform::saveRetriesPending() && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_FALSE(platform::saveRetriesPending()) << c.name;
        EXPECT_TRUE(takeAlerts().isEmpty()) << c.name;
    }
    platform::setSaveRetryDelays(5000, 60000);
}

TEST_F(StoreProblemsTest, AFailedContactSaveIsToldAndTheChangeSavedLater)
{
    const QString path = dir.filePath(QStringLiteral("AddressBook.sqlite"));
    {
        platform::ABAddressBook book(path);
        ASSERT_TRUE(book.addRecord(person(QStringLiteral("kept"))));
        ASSERT_TRUE(book.save());
        {
            const FileSizeLimit full(1);
            ASSERT_TRUE(book.addRecord(person(QStringLiteral("new"))));
            EXPECT_FALSE(book.save());
            EXPECT_FALSE(book.save());
        }
        const QList<AlertRequest> told = takeAlerts();
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told.first().messageText.contains(QStringLiteral("AddressBook.sqlite")));
        EXPECT_TRUE(book.hasUnsavedChanges());
        ASSERT_TRUE(book.save());
        const QList<AlertRequest> saved = takeAlerts();
        ASSERT_EQ(saved.size(), 1);
        EXPECT_TRUE(saved.first().messageText.contains(QStringLiteral("has saved your changes")));
    }
    platform::ABAddressBook reopened(path);
    EXPECT_NE(reopened.recordForUniqueId(QStringLiteral("kept:ABPerson")), nullptr);
    EXPECT_NE(reopened.recordForUniqueId(QStringLiteral("new:ABPerson")), nullptr);
}

} // namespace
