#pragma once

// A local task list over a store of its own in a fresh folder, alerts
// answered instead of shown.

#include "WABTaskLocalController.h"
#include "WABTaskLocalFilterController.h"
#include "WABTaskLocalModel.h"

#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoGroup.h"
#include "WBRKTodoManager.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class TasksModuleList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        platform::Alert::setResponder([this](const platform::AlertRequest &request) {
            alerts << request;
            return platform::AlertAnswer{alertButton, false};
        });
        model = std::make_unique<WABTaskLocalModel>(dir.filePath(QStringLiteral("Tasks.coredata")));
    }

    void TearDown() override
    {
        list.reset();
        model.reset();
        platform::Alert::setResponder({});
        auto &defaults = platform::UserDefaults::standardUserDefaults();
        for (const QString &key : {WABTaskLocalController::statusFilterKey, WABTaskLocalController::sortKey,
                                   WABTaskLocalController::columnsKey, WABTaskLocalController::columnsSizeKey,
                                   QStringLiteral("ShowItems")})
            defaults.removeObjectForKey(key);
    }

    WBRKTodoManager *store() const { return model->todoManager(); }

    WBRKTodo *addTask(const QString &summary, const QString &category = {})
    {
        auto *task = store()->managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        store()->managedObjectContext()->assignObjectToPersistentStore(task, store()->primaryStore());
        task->setSummary(summary);
        if (!category.isEmpty()) {
            task->setCategoryIds({category});
            task->setPrimaryCategoryId(category);
        }
        return task;
    }

    // Starts the list and lets its deferred refreshes run.
    WABTaskLocalController &start()
    {
        list = std::make_unique<WABTaskLocalController>(model.get());
        list->applicationIsStarting();
        settle();
        return *list;
    }

    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(1);
        }
    }

    QStringList arrangedSummaries() const
    {
        QStringList summaries;
        for (WBRKTodo *task : list->arrangedTasks())
            summaries << task->summary();
        summaries.sort();
        return summaries;
    }

    WBRKTodoGroup *sourceNamed(const QString &name) const
    {
        for (WBRKTodoGroup *row : list->localFilterController()->sourceRows())
            if (row->name() == name)
                return row;
        return nullptr;
    }

    QTemporaryDir dir;
    std::unique_ptr<WABTaskLocalModel> model;
    std::unique_ptr<WABTaskLocalController> list;
    QList<platform::AlertRequest> alerts;
    int alertButton = 0;
};
