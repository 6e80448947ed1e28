#pragma once

#include "WBRKAlarm.h"
#include "WBRKAlarmScheduling.h"
#include "WBRKAttendee.h"
#include "WBRKCalendarModel.h"
#include "WBRKCategory.h"
#include "WBRKContactLookup.h"
#include "WBRKDate.h"
#include "WBRKEvent.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKOrganizer.h"
#include "WBRKTodo.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// Has the alarms handed to the scheduler kept in `scheduled` (one taken
// back leaves it) until the answer goes, which gives the scheduler back.
[[nodiscard]] inline auto recordScheduledAlarms(QList<WBRKAlarm *> &scheduled)
{
    WBRKAlarmScheduling::setHooks([&scheduled](WBRKAlarm *a) { scheduled.append(a); },
        [&scheduled](WBRKAlarm *a) { scheduled.removeAll(a); });
    return qScopeGuard([] { WBRKAlarmScheduling::setHooks({}, {}); });
}

// Lines written through platform::log while a fixture lives.
inline QStringList &loggedLines()
{
    static QStringList lines;
    return lines;
}

inline bool logged(const QString &fragment)
{
    for (const QString &line : loggedLines()) {
        if (line.contains(fragment))
            return true;
    }
    return false;
}

// Deleted, or never saved and so simply gone from its context.
inline bool isGone(const platform::ManagedObject *object)
{
    return object->isDeleted() || !object->managedObjectContext();
}

// A calendar context over an SQLite store in a fresh folder plus the
// in-memory store of generated occurrences, with a contact store of two
// known people.
class CalendarFixture : public ::testing::Test
{
public:
    void SetUp() override { open(WBRKCalendarModel::model()); }

    void open(std::shared_ptr<const platform::ManagedObjectModel> model)
    {
        loggedLines().clear();
        platform::setLogSink([](const QString &line) { loggedLines().append(line); });
        WBRKContactLookup::setResolver([](const QString &uniqueId) -> std::optional<WBRKContactCard> {
            if (uniqueId == QLatin1String("ann:ABPerson"))
                return WBRKContactCard{QStringLiteral("Ann Contact"), QStringLiteral("ann@example.org")};
            if (uniqueId == QLatin1String("bob:ABPerson"))
                return WBRKContactCard{QStringLiteral("Bob Contact"), QString()};
            return std::nullopt;
        });
        coordinator = std::make_shared<platform::PersistentStoreCoordinator>(std::move(model));
        primary = coordinator->addPersistentStore(platform::PersistentStore::Type::SQLite,
                                                  dir.filePath(QStringLiteral("Events.coredata")));
        memory = coordinator->addPersistentStore(platform::PersistentStore::Type::InMemory);
        ASSERT_NE(primary, nullptr);
        ASSERT_NE(memory, nullptr);
        context = std::make_unique<WBRKManagedObjectContext>(coordinator);
        context->setPrimaryStore(primary);
        context->setInMemoryStore(memory);
    }

    void TearDown() override
    {
        context.reset();
        WBRKContactLookup::setResolver({});
        platform::setLogSink(nullptr);
    }

    template<class T>
    T *insert(const QString &entity)
    {
        T *object = context->insertNewObject<T>(entity);
        EXPECT_NE(object, nullptr) << entity.toStdString();
        if (object)
            context->assignObjectToPersistentStore(object, primary);
        return object;
    }

    WBRKEvent *newEvent(const QString &uid = QStringLiteral("event-1"))
    {
        WBRKEvent *event = insert<WBRKEvent>(QStringLiteral("Event"));
        event->setUniqueId(uid);
        return event;
    }

    WBRKTodo *newTodo(const QString &uid = QStringLiteral("todo-1"))
    {
        WBRKTodo *todo = insert<WBRKTodo>(QStringLiteral("Todo"));
        todo->setUniqueId(uid);
        return todo;
    }

    bool save()
    {
        platform::ObjectStoreError error;
        const bool ok = context->save(&error);
        EXPECT_TRUE(ok) << error.description().toStdString();
        return ok;
    }

    // Lets the delayed repairs run.
    static void runEventLoop()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    static QDateTime at(int year, int month, int day, int hour = 0, int minute = 0)
    {
        return QDateTime(QDate(year, month, day), QTime(hour, minute));
    }

    QTemporaryDir dir;
    std::shared_ptr<platform::PersistentStoreCoordinator> coordinator;
    platform::PersistentStore *primary = nullptr;
    platform::PersistentStore *memory = nullptr;
    std::unique_ptr<WBRKManagedObjectContext> context;
};
