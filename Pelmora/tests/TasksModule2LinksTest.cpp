// The Links tab of a task: what one selected task lists under each filter,
// dropped records linked to it (never the task itself) and removed links.

#include "TasksModule2Fixture.h"

#include "WABLinkManager.h"
#include "WABTaskLinksModel.h"

TEST_F(TasksModule2, LinksOfOneTaskByFilterDropAndRemove)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    WBRKTodo *task = addTask(QStringLiteral("Plan"));
    WBRKTodo *first = addTask(QStringLiteral("Buy"));
    WBRKTodo *second = addTask(QStringLiteral("Book"));
    WBRKTodo *dropped = addTask(QStringLiteral("Pack"));
    ASSERT_TRUE(store()->saveToArchive());
    WABLinkManager::RecordContexts contexts;
    contexts.tasks = store()->managedObjectContext();
    WABLinkManager links(dir.filePath(QStringLiteral("Links.coredata")), contexts);
    ASSERT_TRUE(links.link(task, QList<platform::ManagedObject *>{first, second}));

    WABTaskLinksModel model(&links);
    model.setFilter(WABTaskLinksModel::All);
    model.setSourcesArray({task});
    EXPECT_TRUE(model.isLinkable());
    EXPECT_EQ(model.linksArray().size(), 2);
    const struct
    {
        int filter;
        int count;
    } filters[] = {{WABTaskLinksModel::Tasks, 2}, {WABTaskLinksModel::Events, 0},
                   {WABTaskLinksModel::Communications, 0}, {7, 0}, {WABTaskLinksModel::All, 2}};
    for (const auto &row : filters) {
        model.setFilter(row.filter);
        EXPECT_EQ(model.linksArray().size(), row.count) << row.filter;
    }

    model.setSourcesArray({task, first});
    EXPECT_FALSE(model.isLinkable());
    EXPECT_TRUE(model.linksArray().isEmpty());
    model.setSourcesArray({task});

    EXPECT_FALSE(model.acceptsTasks({task})) << "a task is not linked to itself";
    EXPECT_TRUE(model.acceptsTasks({dropped}));
    EXPECT_TRUE(model.dropRecords({dropped}));
    EXPECT_EQ(model.linksArray().size(), 3);
    EXPECT_TRUE(links.objectsLinkedToObject(dropped).contains(task));

    model.removeLinks({first});
    EXPECT_EQ(model.linksArray().size(), 2);
    EXPECT_FALSE(model.linksArray().contains(first));
    defaults.removeObjectForKey(WABTaskLinksModel::filterKey);
}
