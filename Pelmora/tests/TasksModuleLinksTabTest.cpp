// The links tab of tasks: the task adapter of the shared links tab (its
// filter key, its texts, a task never linked to itself) and its rendering.

#include "WABTaskLinksController.h"

#include "WABLinkManager.h"
#include "WBRKInvitation.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WCMKLinkDrop.h"
#include "WTKCornerView.h"
#include "WTKFilterSegmentedControl.h"
#include "WTKTableHeaderCell.h"
#include "WTKTableHeaderView.h"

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
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A task store and an event store with the tasks and the one event of the
// tests, saved, and the link store over them registered as the program's
// (the shared one again afterwards).
class TasksModuleLinksTab : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        visit = events.managedObjectContext()->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        events.managedObjectContext()->assignObjectToPersistentStore(visit, events.primaryStore());
        visit->setSummary(QStringLiteral("Visit the flat"));
        visit->setDtstart(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
        visit->setDtend(QDateTime(QDate(2026, 3, 2), QTime(11, 0)));
    }
    void TearDown() override
    {
        platform::ClassRegistry::registerClass(QStringLiteral("WABLinkManager"),
                                               [] { return WABLinkManager::sharedInstance(); });
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(WABTaskLinksController::filterKey);
    }

    WBRKTodo *newTask(const QString &summary)
    {
        auto *task = tasks.managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        tasks.managedObjectContext()->assignObjectToPersistentStore(task, tasks.primaryStore());
        task->setSummary(summary);
        return task;
    }

    // Saves the records and opens the link store over them.
    WABLinkManager &openLinks()
    {
        EXPECT_TRUE(tasks.saveToArchive());
        EXPECT_TRUE(events.saveToArchive());
        WABLinkManager::RecordContexts contexts;
        contexts.tasks = tasks.managedObjectContext();
        contexts.events = events.managedObjectContext();
        links = std::make_unique<WABLinkManager>(dir.filePath(QStringLiteral("Links.coredata")), contexts);
        platform::ClassRegistry::registerClass(QStringLiteral("WABLinkManager"), [this] { return links.get(); });
        return *links;
    }

    QTemporaryDir dir;
    WBRKTodoManager tasks{QString(), WBRKOccurrenceWindows::none()};
    WBRKEventManager events;
    WBRKEvent *visit = nullptr;
    std::unique_ptr<WABLinkManager> links;
};

TEST_F(TasksModuleLinksTab, ATaskIsNeverLinkedToItselfAndEventsShowEveryKind)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setInteger(1, WABTaskLinksController::filterKey);
    WBRKTodo *plan = newTask(QStringLiteral("Plan the move"));
    openLinks();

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
        // The one column's header, with its top line, over the rows; the
        // plain corner over the scroller, which the tab always shows.
        WABLinksListView *list = tab.linksTableView();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        WTKTableHeaderView *header = list->header();
        ASSERT_NE(header, nullptr);
        EXPECT_TRUE(header->isVisible());
        EXPECT_EQ(header->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Links"));
        ASSERT_NE(header->headerCell(0), nullptr);
        EXPECT_EQ(header->headerCell(0)->headerStyle(), WTKTableHeaderStyleTopLine);
        const QRect port = list->viewport()->geometry();
        EXPECT_EQ(header->geometry().bottom() + 1, port.top()) << "the header sits on the rows";
        EXPECT_EQ(header->geometry().left(), port.left());
        EXPECT_EQ(header->geometry().width(), port.width());
        EXPECT_EQ(header->sectionSize(0), port.width()) << "the column fills the list";
        EXPECT_EQ(list->font().pixelSize(), 11) << "the rows in the lists' 11-point font";
        EXPECT_GT(list->visualItemRect(list->item(0)).top() + port.top(), header->geometry().bottom());
        ASSERT_NE(list->cornerView(), nullptr);
        EXPECT_TRUE(list->cornerView()->isVisible());
        EXPECT_EQ(list->cornerView()->geometry().left(), port.right() + 1);
        EXPECT_EQ(list->cornerView()->geometry().top(), header->geometry().top());
        EXPECT_TRUE(saveGalleryImage(QStringLiteral("task-links-tab"), galleryGrab(*view)));
    }
}

// The kind filter is the bar's segmented control: the stored value selects
// its segment (the first for a value no segment has, which lists nothing),
// a segment chosen stores its tag; messages dragged from the mail program
// are offered without turning the filter to "All", records of another kind
// turn it.
TEST_F(TasksModuleLinksTab, TheFilterSegmentsAndWhichDropsShowEveryKind)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    WBRKTodo *plan = newTask(QStringLiteral("Plan the move"));
    WBRKTodo *pack = newTask(QStringLiteral("Pack the books"));
    WABLinkManager &store = openLinks();
    ASSERT_TRUE(store.link(plan, QList<platform::ManagedObject *>{pack}));
    WCMKLinkDrop::registerTypes();
    QMimeData mail;
    mail.setData(platform::mimeTypeForPasteboardType(QString::fromLatin1(WCMKLinkDrop::kMailMessagesType)),
                 R"([{"persistentID":"m-1","sender":"ann@example.org"}])");

    const struct
    {
        int stored;
        int segment;
        int listed;
    } filters[] = {{0, 0, 1}, {1, 1, 1}, {2, 2, 0}, {3, 3, 0}, {7, 0, 0}};
    for (const auto &row : filters) {
        SCOPED_TRACE(row.stored);
        defaults.setInteger(row.stored, WABTaskLinksController::filterKey);
        WABTaskLinksController tab;
        WTKFilterSegmentedControl *segments = tab.filterSegmentedControl();
        ASSERT_NE(segments, nullptr);
        EXPECT_EQ(segments->segmentCount(), 4);
        EXPECT_EQ(segments->selectedSegment(), row.segment);
        tab.setSourcesArray({plan});
        EXPECT_EQ(tab.linksArray().value_or(QList<platform::ManagedObject *>()).size(), row.listed);
    }

    defaults.setInteger(1, WABTaskLinksController::filterKey);
    {
        WABTaskLinksController tab;
        WTKFilterSegmentedControl *segments = tab.filterSegmentedControl();
        tab.setSourcesArray({plan});
        EXPECT_TRUE(tab.validateDrop(&mail)) << "messages are offered";
        EXPECT_EQ(tab.filter(), 1) << "a mail drag keeps the filter";
        EXPECT_EQ(segments->selectedSegment(), 1);
        EXPECT_TRUE(tab.validateDrop(recordUriDrag(QStringLiteral("WABURIEvent"), {visit}).get()));
        EXPECT_EQ(tab.filter(), 0) << "an event would be hidden by the tasks filter";
        EXPECT_EQ(segments->selectedSegment(), 0);
        segments->setSelectedSegment(2);
        Q_EMIT segments->activated(2);
        EXPECT_EQ(defaults.integerForKey(WABTaskLinksController::filterKey), 2);
        EXPECT_TRUE(tab.linksArray().value_or(QList<platform::ManagedObject *>{pack}).isEmpty());
    }
}

// Each kind of linked record is drawn under its own picture: tasks and
// events under theirs, listed by summary; a record of any other kind the
// link store hands back keeps its summary and gets no picture, not that of
// another kind.
TEST_F(TasksModuleLinksTab, EachKindOfLinkedRecordHasItsOwnPictureAndOthersNone)
{
    ASSERT_FALSE(WABLinkRowImages::taskImage().isNull());
    ASSERT_FALSE(WABLinkRowImages::eventImage().isNull());
    WBRKTodo *plan = newTask(QStringLiteral("Plan the move"));
    WBRKTodo *pack = newTask(QStringLiteral("Pack the books"));
    auto *invitation = tasks.managedObjectContext()->insertNewObject<WBRKInvitation>(QStringLiteral("Invitation"));
    tasks.managedObjectContext()->assignObjectToPersistentStore(invitation, tasks.primaryStore());
    invitation->setValueForKey(QStringLiteral("Team lunch"), QStringLiteral("summary"));
    WABLinkManager &store = openLinks();
    ASSERT_TRUE(store.link(plan, QList<platform::ManagedObject *>{pack, visit, invitation}));

    WABTaskLinksController tab;
    tab.linksTaskView();
    tab.setSourcesArray({plan});
    ASSERT_EQ(tab.linksArray().value_or(QList<platform::ManagedObject *>()).size(), 3);

    const struct
    {
        platform::ManagedObject *record;
        QString title;
        QImage icon;
    } rows[] = {
        {pack, QStringLiteral("Pack the books"), WABLinkRowImages::taskImage()},
        {visit, QStringLiteral("Visit the flat"), WABLinkRowImages::eventImage()},
        {invitation, QStringLiteral("Team lunch"), QImage()},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.title.toStdString());
        const WABLinksTabController::RowLook look = tab.rowLook(row.record);
        EXPECT_EQ(look.title, row.title);
        EXPECT_TRUE(look.secondLine.isEmpty());
        EXPECT_EQ(look.icon.isNull(), row.icon.isNull());
        if (!row.icon.isNull())
            EXPECT_EQ(look.icon, row.icon);
    }
}

} // namespace
