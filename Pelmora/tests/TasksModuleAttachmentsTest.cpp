// The attachments tab of tasks: the task adapter of the shared tab (its
// records, its filter key, its texts) and its rendering.

#include "WABTaskAttachmentController.h"

#include "WABAttachmentModel.h"
#include "WABAttachmentTreeModel.h"
#include "WABFileAttachmentOutlineView.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WTKFilePreview.h"
#include "WTKFilterSegmentedControl.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testmain/GalleryHelper.h"

#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class TasksModuleAttachments : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(WABTaskAttachmentController::filterKey);
        attachments = std::make_unique<WABAttachmentModel>(dir.filePath(QStringLiteral("AttachedPathes.plist")));
        platform::ClassRegistry::registerClass(QStringLiteral("WABAttachmentModel"),
                                               [this] { return attachments.get(); });
        task = tasks.managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        task->setUniqueId(QStringLiteral("T1"));
        task->setSummary(QStringLiteral("Prepare the offer"));
    }
    void TearDown() override
    {
        platform::ClassRegistry::registerClass(QStringLiteral("WABAttachmentModel"),
                                               [] { return WABAttachmentModel::sharedInstance(); });
    }
    int shownCount(WABTaskAttachmentController &tab) const
    {
        return tab.treeModel()->rowCount(tab.treeModel()->groupIndex(0));
    }

    QTemporaryDir dir;
    std::unique_ptr<WABAttachmentModel> attachments;
    WBRKTodoManager tasks{QString(), WBRKOccurrenceWindows::none()};
    WBRKTodo *task = nullptr;
};

TEST_F(TasksModuleAttachments, ShowsTasksOnlyUnderItsOwnFilterAndTexts)
{
    attachments->addAttachedFileToTask(QStringLiteral("/tmp/offer.pdf"), task);
    attachments->addAttachedFileToTask(QStringLiteral("https://example.org/price-list"), task);
    WBRKEventManager events;
    auto *event = events.managedObjectContext()->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
    event->setUniqueId(QStringLiteral("T1")); // the same id in the events' table holds nothing
    platform::UserDefaults::standardUserDefaults().setInteger(3, WABTaskAttachmentController::filterKey);

    WABTaskAttachmentController tab;
    tab.filesAttachmentView();
    EXPECT_EQ(tab.filterSegmentedControl()->selectedSegment(), 0) << "a stored 3 selects All";
    tab.setOwner(event);
    EXPECT_EQ(tab.ownerRecord(), nullptr) << "an event is not a task's tab's record";
    EXPECT_EQ(tab.previewView()->disabledTitle(), QStringLiteral("No Task Selected"));
    tab.setOwner(task);
    EXPECT_EQ(shownCount(tab), 2);
    tab.filterSegmentedControlActivated(2);
    EXPECT_EQ(shownCount(tab), 1);
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().integerForKey(WABTaskAttachmentController::filterKey), 2);
    EXPECT_EQ(tab.sheetTitle(), QStringLiteral("Attach URL to: Prepare the offer"));
    task->setSummary(QString());
    EXPECT_EQ(tab.sheetTitle(), QStringLiteral("Attach URL to: No Task Title"));
}

TEST_F(TasksModuleAttachments, RenderedTab)
{
    QFile out(dir.filePath(QStringLiteral("Offer.txt")));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("Offer for the new premises\n");
    out.close();
    attachments->addAttachedFileToTask(out.fileName(), task);
    attachments->addAttachedFileToTask(QStringLiteral("https://example.org/price-list"), task);
    WABTaskAttachmentController tab;
    QWidget *view = tab.filesAttachmentView();
    tab.setOwner(task);
    view->resize(520, 180);
    view->show();
    tab.filesOutlineView()->selectionModel()->select(tab.treeModel()->index(0, 0, tab.treeModel()->groupIndex(0)),
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const QImage image = galleryGrab(*view);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("task-attachments-tab"), image));
    EXPECT_FALSE(tab.previewView()->image().isNull()) << "the selected text file is previewed";
    // The button bar ends in a small empty label, 10 by 17.
    const QList<QLabel *> labels =
        tab.removeFileButton()->parentWidget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.first()->size(), QSize(10, 17));
}

} // namespace
