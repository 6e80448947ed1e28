#pragma once

#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/ManagedObjectModel.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// Two in-memory stores of named projects: "Alpha", "Gamma" and "Echo" in the
// first, "Beta" and "Delta" in the second, all saved.
class ProjectStoreFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        using namespace platform;
        auto model = std::make_shared<ManagedObjectModel>();
        model->addEntity(QStringLiteral("Project"))
            .addAttribute({.name = QStringLiteral("name"), .type = AttributeType::String});
        QString problem;
        ASSERT_TRUE(model->finish(&problem)) << problem.toStdString();
        coordinator = std::make_shared<PersistentStoreCoordinator>(model);
        first = coordinator->addPersistentStore(PersistentStore::Type::InMemory);
        second = coordinator->addPersistentStore(PersistentStore::Type::InMemory);
        ASSERT_TRUE(first && second);
        context = std::make_unique<ManagedObjectContext>(coordinator);
        for (const char *name : {"Alpha", "Gamma", "Echo"})
            insert(QString::fromLatin1(name), first);
        for (const char *name : {"Beta", "Delta"})
            insert(QString::fromLatin1(name), second);
        ObjectStoreError error;
        ASSERT_TRUE(context->save(&error)) << error.description().toStdString();
    }

    void insert(const QString &name, platform::PersistentStore *store)
    {
        platform::ManagedObject *project = context->insertNewObjectForEntityForName(QStringLiteral("Project"));
        ASSERT_NE(project, nullptr);
        project->setValueForKey(name, QStringLiteral("name"));
        context->assignObjectToPersistentStore(project, store);
    }

    static QStringList names(const QVariantList &objects)
    {
        QStringList result;
        for (const QVariant &object : objects) {
            auto *project = qobject_cast<platform::ManagedObject *>(object.value<QObject *>());
            result << (project ? project->valueForKey(QStringLiteral("name")).toString() : QStringLiteral("?"));
        }
        return result;
    }

    std::shared_ptr<platform::PersistentStoreCoordinator> coordinator;
    platform::PersistentStore *first = nullptr;
    platform::PersistentStore *second = nullptr;
    std::unique_ptr<platform::ManagedObjectContext> context;
};
