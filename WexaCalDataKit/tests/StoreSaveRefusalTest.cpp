// A save of the event or task store that the records refuse is put to the
// user (unless the caller takes the error to tell it itself), and what it
// did not write stays for the next save; a store that could not write is
// left to the store-problem handler, so the user hears of it once.

#include "CalendarFixture.h"

#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include "platform/testmain/EventuallyChecks.h"
#include "platform/testmain/FaultyDisk.h"
#include "platform/ui/Alert.h"

#include <QTemporaryDir>

namespace {

using platform::Alert;
using platform::AlertAnswer;
using platform::AlertRequest;

// Collects the alerts the stores ask for, for the life of the scope.
class SaveRefusalAlerts
{
public:
    SaveRefusalAlerts()
    {
        Alert::setResponder([this](const AlertRequest &request) {
            shown.append(request);
            return AlertAnswer{0, false};
        });
    }
    ~SaveRefusalAlerts() { Alert::setResponder({}); }
    QList<AlertRequest> shown;
};

template<class Manager, class Element>
Element *saveRefusalInsert(Manager &manager, const QString &entity, const QString &uid)
{
    auto *context = manager.managedObjectContext();
    auto *element = context->template insertNewObject<Element>(entity);
    context->assignObjectToPersistentStore(element, manager.primaryStore());
    element->setUniqueId(uid);
    element->setSummary(uid);
    return element;
}

// Saves a record the context refuses (an occurrence that names no date it
// replaces), then the same record mended, then one on a full disk.
template<class Manager, class Element, class Windows>
void checkSaveRefusal(const QString &entity, const Windows &noExpansion)
{
    SCOPED_TRACE(entity.toStdString());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("store.coredata"));
    SaveRefusalAlerts alerts;
    FaultyDisk disk;
    {
        Manager manager(path, noExpansion);
        ASSERT_TRUE(manager.isOpen());
        QCoreApplication::processEvents();
        alerts.shown.clear();

        Element *series = saveRefusalInsert<Manager, Element>(manager, entity, QStringLiteral("series"));
        const QDateTime start(QDate(2030, 1, 1), QTime(12, 0), QTimeZone::utc());
        series->setDtstart(start);
        series->setRecurrence(QStringLiteral("FREQ=DAILY;COUNT=3"));
        series->setHasRecurrenceRule(true);
        Element *refused = saveRefusalInsert<Manager, Element>(manager, entity, QStringLiteral("refused"));
        refused->setDtstart(start.addDays(1));
        refused->setIsRecurrence(true);
        refused->setIsIcsDetached(true);
        if constexpr (std::is_same_v<Element, WBRKEvent>)
            series->addRecureventsObject(refused);
        else
            series->addRecurtodosObject(refused);
        // The form that hands the error back leaves the telling to its caller.
        platform::ObjectStoreError error;
        EXPECT_FALSE(manager.saveToArchive(&error));
        EXPECT_TRUE(error.isError());
        QCoreApplication::processEvents();
        EXPECT_TRUE(alerts.shown.isEmpty());
        // The form without one tells the user.
        EXPECT_FALSE(manager.saveToArchive());
        EXPECT_EVENTUALLY_EQ(alerts.shown.size(), 1);
        ASSERT_EQ(alerts.shown.size(), 1);
        EXPECT_EQ(alerts.shown[0].style, AlertRequest::Style::Critical);
        EXPECT_EQ(alerts.shown[0].messageText, error.message);

        // Nothing was thrown away: mended, the record is written.
        ASSERT_FALSE(refused->isDeleted());
        refused->setRecurrenceId(start.addDays(1));
        EXPECT_TRUE(manager.saveToArchive());

        // A disk that takes nothing: the store's own handler tells of it
        // (none here), the store adds no alert of its own.
        saveRefusalInsert<Manager, Element>(manager, entity, QStringLiteral("on a full disk"));
        disk.setFull(true);
        EXPECT_FALSE(manager.saveToArchive());
        disk.setFull(false);
        QCoreApplication::processEvents();
        EXPECT_EQ(alerts.shown.size(), 1);
        EXPECT_TRUE(manager.saveToArchive());
    }
    Manager reopened(path, noExpansion);
    QStringList uids;
    platform::FetchRequest stored(entity);
    stored.affectedStores = {reopened.primaryStore()};
    for (platform::ManagedObject *object : reopened.managedObjectContext()->executeFetchRequest(stored))
        uids.append(qobject_cast<Element *>(object)->uniqueId());
    uids.sort();
    EXPECT_EQ(uids, (QStringList{QStringLiteral("on a full disk"), QStringLiteral("refused"), QStringLiteral("series")}));
}

TEST(StoreSaveRefusal, EventAndTaskStoresTellARefusedSaveAndKeepItsChanges)
{
    checkSaveRefusal<WBRKEventManager, WBRKEvent>(QStringLiteral("Event"), WBRKDayWindows::noExpansion());
    checkSaveRefusal<WBRKTodoManager, WBRKTodo>(QStringLiteral("Todo"), WBRKOccurrenceWindows::none());
}

} // namespace
