// The task list's actions pull-down: its commands validated for the
// selection, the label menu and the project menu filled as they open (the
// tasks of a contact share both builders).

#include "TasksModule2Fixture.h"
#include "ProjectMenuStore.h"

#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WABProject.h"
#include "WABProjectLocalManager.h"
#include "WABProjectLocalModel.h"
#include "WABProjectManagedObjectContext.h"
#include "WABProjectProcess.h"
#include "WABProjectSpotlightQueue.h"
#include "WABProjectStep.h"
#include "WABRecordMenus.h"
#include "WTKPopUpButton.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/ResponderChain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTemporaryDir>

namespace {

class TasksModuleListMenus : public TasksModule2
{
protected:
    QAction *command(const QString &selector) const
    {
        for (QAction *action : list->actionsButton()->menu()->actions())
            if (action->objectName() == selector)
                return action;
        return nullptr;
    }
    void selectTasks(const QList<WBRKTodo *> &tasks)
    {
        QVariantList selected;
        for (WBRKTodo *task : tasks)
            selected << QVariant::fromValue<QObject *>(task);
        list->setSelectedObjects(selected);
    }
};

TEST_F(TasksModuleListMenus, TheLabelMenuListsTaskCategoriesAndTicksTheSelectedTasks)
{
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    ASSERT_NE(categories, nullptr);
    WABCategory *errands = categories->createCategoryWithName(QStringLiteral("Errands"), QColor(Qt::green),
                                                              WABCategory::taskCategoryType);
    WABCategory *events = categories->createCategoryWithName(QStringLiteral("Only events"), QColor(Qt::gray),
                                                             WABCategory::eventCategoryType);
    categories->save();
    WBRKTodo *task = addTask(QStringLiteral("Buy bread"), errands->uniqueId());
    WBRKTodo *other = addTask(QStringLiteral("Post letter"));
    ASSERT_TRUE(store()->saveToArchive());
    startList();

    for (const char *selector : {"edit:", "delete:", "completeTask:", "print:", "export:", "exportAll:"})
        ASSERT_NE(command(QString::fromLatin1(selector)), nullptr) << selector;
    selectTasks({});
    Q_EMIT list->actionsButton()->menu()->aboutToShow();
    EXPECT_FALSE(command(QStringLiteral("edit:"))->isEnabled());
    EXPECT_FALSE(command(QStringLiteral("export:"))->isEnabled());
    EXPECT_TRUE(command(QStringLiteral("exportAll:"))->isEnabled());

    selectTasks({task});
    Q_EMIT list->actionsButton()->menu()->aboutToShow();
    EXPECT_TRUE(command(QStringLiteral("edit:"))->isEnabled());
    QMenu *labels = list->categoryTaskMenu();
    ASSERT_NE(labels, nullptr);
    Q_EMIT labels->aboutToShow();
    QStringList titles;
    QAction *errandsItem = nullptr;
    QAction *eventsItem = nullptr;
    QAction *noneItem = nullptr;
    for (QAction *item : labels->actions()) {
        titles << item->text();
        if (item->data().toString() == errands->uniqueId())
            errandsItem = item;
        if (item->data().toString() == events->uniqueId())
            eventsItem = item;
        if (item->data().toString() == categories->noneCategory()->uniqueId())
            noneItem = item;
    }
    ASSERT_NE(errandsItem, nullptr) << titles.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(eventsItem, nullptr) << "event categories are not offered";
    ASSERT_NE(noneItem, nullptr) << "No Category is offered";
    EXPECT_EQ(labels->actions().indexOf(noneItem), 0) << "No Category comes first";
    EXPECT_TRUE(errandsItem->isChecked());
    EXPECT_FALSE(noneItem->isChecked());
    ASSERT_GE(titles.size(), 3);
    EXPECT_EQ(titles.mid(titles.size() - 2),
              (QStringList{QStringLiteral("Edit Categories..."), QStringLiteral("Show/Hide Category Inspector")}));

    selectTasks({other});
    Q_EMIT labels->aboutToShow();
    for (QAction *item : labels->actions())
        if (item->data().toString() == errands->uniqueId()) {
            EXPECT_FALSE(item->isChecked());
            item->trigger();
        }
    EXPECT_EQ(other->primaryCategoryId(), errands->uniqueId());
}

// Projects outside box 1 by summary, "No Summary" and "Step %d" for what
// has no summary; with Option only status 8; items disabled without a
// selection; a chosen step takes the selected tasks as resources.
TEST_F(TasksModuleListMenus, TheProjectMenuFilesTheSelectedTasksUnderAStep)
{
    ProjectMenuStore projects;
    ASSERT_TRUE(projects.isOpen());
    WABProjectManagedObjectContext *context = projects.context();
    const auto project = [&](const QString &summary, int box, int status) {
        return projects.project(summary, box, status);
    };
    WABProject *house = project(QStringLiteral("house"), 0, 8);
    QList<WABProjectStep *> steps;
    for (const QString &summary : {QStringLiteral("Plan"), QStringLiteral("Build"), QString()})
        steps << projects.step(house, summary);
    WABProject *unnamed = project(QString(), 0, 1);
    WABProject *archived = project(QStringLiteral("Archived"), 1, 8);
    project(QStringLiteral("Attic"), 2, 1);
    ASSERT_TRUE(projects.manager()->saveToArchive());

    const QList<WABProject *> all{house, unnamed, archived};
    EXPECT_EQ(WABRecordMenus::projectsForMenu(all, false, WABRecordMenus::Boxes::NotArchived), (QList<WABProject *>{unnamed, house}))
        << "box 1 left out, by summary";
    EXPECT_EQ(WABRecordMenus::projectsForMenu(all, true, WABRecordMenus::Boxes::NotArchived), QList<WABProject *>{house}) << "Option: status 8 only";

    WBRKTodo *task = addTask(QStringLiteral("Order tiles"));
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    selectTasks({});
    QMenu *menu = list->projectMenu();
    ASSERT_NE(menu, nullptr);
    Q_EMIT menu->aboutToShow();
    QStringList titles;
    for (QAction *item : menu->actions())
        titles << item->text();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("No Summary"), QStringLiteral("Attic"), QStringLiteral("house")}));
    QAction *houseItem = menu->actions().constLast();
    ASSERT_NE(houseItem->menu(), nullptr);
    const QList<QAction *> stepItems = houseItem->menu()->actions();
    ASSERT_EQ(stepItems.size(), 5);
    EXPECT_EQ(stepItems.at(0)->text(), QStringLiteral("Entire Process"));
    EXPECT_TRUE(stepItems.at(1)->isSeparator());
    EXPECT_EQ(stepItems.at(4)->text(), QStringLiteral("Step 3"));
    EXPECT_FALSE(stepItems.at(3)->isEnabled()) << "nothing selected";

    selectTasks({task});
    Q_EMIT menu->aboutToShow();
    QAction *build = menu->actions().constLast()->menu()->actions().at(3);
    ASSERT_TRUE(build->isEnabled());
    build->trigger();
    const QList<platform::ManagedObject *> held = steps.at(1)->resourcesForKey(QStringLiteral("tasks"));
    ASSERT_EQ(held.size(), 1);
    EXPECT_EQ(held.first()->valueForKey(QStringLiteral("uniqueId")), QVariant(task->uniqueId()));
    EXPECT_FALSE(context->hasChanges()) << "saved";

    platform::ClassRegistry::unregisterClass(QStringLiteral("WABProjectLocalModel"));
    WABProject::spotlightQueue().waitUntilIdle();
}

} // namespace

namespace {

// Paste, as the menu bar asks the list: offered only while the clipboard
// holds tasks (a paste of anything else would do nothing).
TEST_F(TasksModuleListMenus, PasteIsOfferedOnlyWhileTheClipboardHoldsTasks)
{
    WBRKTodo *task = addTask(QStringLiteral("Buy bread"));
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    selectTasks({task});
    QAction paste;
    platform::ResponderChain::bindAction(&paste, "paste:");

    QApplication::clipboard()->setText(QStringLiteral("plain words"));
    EXPECT_FALSE(list->validateMenuItem(&paste));
    list->copy(nullptr);
    EXPECT_TRUE(list->validateMenuItem(&paste));
    QApplication::clipboard()->clear();
    EXPECT_FALSE(list->validateMenuItem(&paste));
}

} // namespace
