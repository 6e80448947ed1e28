#pragma once

// What the sync tests share: the local stores as the program opens them, an
// engine for a collection over the fixture's session, a sync run to its end,
// and bodies as another client writes them.

#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WABDavSyncEngine.h"

#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include "WDVKSession.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

inline QByteArray davEvent(const QByteArray &uid, const QByteArray &summary, const QByteArray &extra = {})
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//Client//EN\r\nBEGIN:VEVENT\r\nUID:" + uid
        + "\r\nDTSTAMP:20261201T120000Z\r\nDTSTART:20261214T090000Z\r\nDTEND:20261214T100000Z\r\nSUMMARY:" + summary
        + "\r\n" + extra + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

inline QByteArray davTask(const QByteArray &uid, const QByteArray &summary)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//Client//EN\r\nBEGIN:VTODO\r\nUID:" + uid
        + "\r\nDTSTAMP:20261201T120000Z\r\nDUE;VALUE=DATE:20261220\r\nSUMMARY:" + summary
        + "\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
}

inline QByteArray davCard(const QByteArray &uid, const QByteArray &first, const QByteArray &version = "3.0",
                          const QByteArray &extra = {})
{
    return "BEGIN:VCARD\r\nVERSION:" + version + "\r\nUID:" + uid + "\r\nFN:" + first + " Rowe\r\nN:Rowe;" + first
        + ";;;\r\nEMAIL;TYPE=INTERNET:" + first.toLower() + "@example.org\r\n" + extra + "END:VCARD\r\n";
}

struct SyncEnd
{
    bool ended = false;
    WABDavSyncSummary summary;
    WABDavSyncError error;
};

class DavStoresFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::Alert::setResponder([](const platform::AlertRequest &) { return platform::AlertAnswer { 0, false }; });
        defaults = std::make_unique<platform::UserDefaults>(QStringLiteral("davsync.test"), dir.path());
        WABCategoryController::Options options;
        options.storePath = dir.filePath(QStringLiteral("Categories.coredata"));
        options.labelFolder = dir.path();
        options.defaults = defaults.get();
        categories = WABCategoryController::open(options);
        openStores();
    }

    void TearDown() override
    {
        engine.reset();
        QCoreApplication::processEvents();
        platform::Alert::setResponder({});
    }

    // The stores, as the program opens them at a start.
    void openStores()
    {
        engine.reset();
        events.reset();
        tasks.reset();
        book.reset();
        events = std::make_unique<WBRKEventManager>(dir.filePath(QStringLiteral("Events.coredata")),
                                                    WBRKDayWindows::noExpansion());
        tasks = std::make_unique<WBRKTodoManager>(dir.filePath(QStringLiteral("Tasks.coredata")),
                                                  WBRKOccurrenceWindows::none());
        book = std::make_unique<platform::ABAddressBook>(dir.filePath(QStringLiteral("AddressBook.sqlite")));
    }

    WABDavSyncEngine &engineFor(const QString &path, WABDavCollection::Kind kind = WABDavCollection::Kind::Events,
                                const QString &name = QStringLiteral("Work"))
    {
        WABDavLocalStores stores;
        stores.events = events.get();
        stores.tasks = tasks.get();
        stores.contacts = book.get();
        stores.categories = categories.get();
        engine = std::make_unique<WABDavSyncEngine>(session, WABDavCollection { path, kind, name, QColor(0x2a, 0x7a, 0xe2) },
                                                    stores, dir.filePath(QStringLiteral("DavSync.sqlite")));
        return *engine;
    }

    SyncEnd sync(WABDavSyncEngine &which)
    {
        SyncEnd outcome;
        const QMetaObject::Connection connection = QObject::connect(&which, &WABDavSyncEngine::finished,
            [&outcome](const WABDavSyncSummary &summary, const WABDavSyncError &error) {
                outcome = { true, summary, error };
            });
        EXPECT_TRUE(which.start());
        EXPECT_TRUE(QTest::qWaitFor([&outcome] { return outcome.ended; }, 120000));
        QObject::disconnect(connection);
        return outcome;
    }
    SyncEnd sync() { return sync(*engine); }

    QList<WBRKEvent *> eventsIn(const QString &category)
    {
        QList<WBRKEvent *> found;
        for (WBRKEvent *event : events->findAllEvents())
            if (!event->isDeleted() && event->primaryCategoryId() == category
                && (event->kind() == WBRKCalendarElement::Kind::Simple || event->kind() == WBRKCalendarElement::Kind::Source))
                found.append(event);
        return found;
    }
    WBRKEvent *event(const QString &uid) { return events->findSourceEventWithUniqueId(uid); }
    WBRKTodo *task(const QString &uid)
    {
        for (WBRKTodo *found : tasks->findAllTasks())
            if (found->uniqueId() == uid && !found->isDeleted())
                return found;
        return nullptr;
    }

    // A one-hour event in that category, not saved yet.
    static WBRKEvent *newEvent(WBRKEventManager &store, const QString &uid, const QString &summary, const QString &category)
    {
        auto *made = store.managedObjectContext()->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        store.managedObjectContext()->assignObjectToPersistentStore(made, store.primaryStore());
        made->setUniqueId(uid);
        made->setSummary(summary);
        made->setDtstart(QDateTime(QDate(2026, 12, 16), QTime(10, 0), Qt::UTC));
        made->setDtend(QDateTime(QDate(2026, 12, 16), QTime(11, 0), Qt::UTC));
        made->setPrimaryCategoryId(category);
        return made;
    }

    QTemporaryDir dir;
    std::unique_ptr<platform::UserDefaults> defaults;
    std::unique_ptr<WABCategoryController> categories;
    std::unique_ptr<WBRKEventManager> events;
    std::unique_ptr<WBRKTodoManager> tasks;
    std::unique_ptr<platform::ABAddressBook> book;
    std::shared_ptr<WDVKSession> session;
    std::unique_ptr<WABDavSyncEngine> engine;
};
