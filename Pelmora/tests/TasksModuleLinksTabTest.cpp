// The links tab of tasks: the task adapter of the shared links tab (its
// filter key, its texts, a task never linked to itself) and its rendering.

#include "WABTaskLinksController.h"

#include "WABLinkManager.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WCMKLinkDrop.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/ManagedObjectID.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/PasteboardTypes.h"

#include "RecordUriDrag.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(TasksModuleLinksTab, ATaskIsNeverLinkedToItselfAndEventsShowEveryKind)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setInteger(1, WABTaskLinksController::filterKey);
    WBRKTodoManager tasks{QString(), WBRKOccurrenceWindows::none()};
    WBRKEventManager events;
    auto *plan = tasks.managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
    tasks.managedObjectContext()->assignObjectToPersistentStore(plan, tasks.primaryStore());
    plan->setSummary(QStringLiteral("Plan the move"));
    auto *visit = events.managedObjectContext()->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
    events.managedObjectContext()->assignObjectToPersistentStore(visit, events.primaryStore());
    visit->setSummary(QStringLiteral("Visit the flat"));
    visit->setDtstart(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    visit->setDtend(QDateTime(QDate(2026, 3, 2), QTime(11, 0)));
    ASSERT_TRUE(tasks.saveToArchive());
    ASSERT_TRUE(events.saveToArchive());
    WABLinkManager::RecordContexts contexts;
    contexts.tasks = tasks.managedObjectContext();
    contexts.events = events.managedObjectContext();
    WABLinkManager store(dir.filePath(QStringLiteral("Links.coredata")), contexts);
    platform::ClassRegistry::registerClass(QStringLiteral("WABLinkManager"), [&store] { return &store; });

    {
        WABTaskLinksController tab;
        QWidget *view = tab.linksTaskView();
        tab.setSourcesArray({plan, plan});
        EXPECT_EQ(tab.message(), QStringLiteral("No Linkable Task Selected"));
        tab.setSourcesArray({plan});
        EXPECT_EQ(tab.message(), QStringLiteral("Drag Events, Tasks, Communications to link to the selected Task"));
        EXPECT_FALSE(tab.validateDrop(recordUriDrag(QStringLiteral("WABURITask"), {plan}).get()));
        ASSERT_TRUE(tab.acceptDrop(recordUriDrag(QStringLiteral("WABURIEvent"), {visit}).get()));
        EXPECT_EQ(tab.filter(), 0) << "the tasks-only filter would hide the dropped event";
        ASSERT_EQ(tab.linksArray().value_or(QList<platform::ManagedObject *>()).size(), 1);
        view->resize(360, 140);
        view->show();
        EXPECT_TRUE(saveGalleryImage(QStringLiteral("task-links-tab"), galleryGrab(*view)));
    }
    platform::ClassRegistry::registerClass(QStringLiteral("WABLinkManager"), [] { return WABLinkManager::sharedInstance(); });
    defaults.removeObjectForKey(WABTaskLinksController::filterKey);
}

} // namespace
