// Two sibling entities (one table) each with a to-one "owner" to the same
// entity, inverse of two different to-many relationships: reading one of
// them back from the file must not bring the other's rows.

#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/ManagedObjectModel.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;

TEST(SiblingRelationships, ToManyThroughASharedColumnKeepsItsOwnKind)
{
    auto model = std::make_shared<ManagedObjectModel>();
    model->addEntity(QStringLiteral("Owner"))
        .addRelationship({.name = QStringLiteral("mails"), .destination = QStringLiteral("Mail"),
                          .inverse = QStringLiteral("owner"), .toMany = true})
        .addRelationship({.name = QStringLiteral("phones"), .destination = QStringLiteral("Phone"),
                          .inverse = QStringLiteral("owner"), .toMany = true});
    model->addEntity(QStringLiteral("Row"), {}, true).addAttribute({.name = QStringLiteral("text")});
    model->addEntity(QStringLiteral("Mail"), QStringLiteral("Row"))
        .addRelationship({.name = QStringLiteral("owner"), .destination = QStringLiteral("Owner"),
                          .inverse = QStringLiteral("mails")});
    model->addEntity(QStringLiteral("Phone"), QStringLiteral("Row"))
        .addRelationship({.name = QStringLiteral("owner"), .destination = QStringLiteral("Owner"),
                          .inverse = QStringLiteral("phones")});
    QString problem;
    ASSERT_TRUE(model->finish(&problem)) << problem.toStdString();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rows.sqlite"));
    {
        auto coordinator = std::make_shared<PersistentStoreCoordinator>(model);
        ASSERT_TRUE(coordinator->addPersistentStore(PersistentStore::Type::SQLite, path));
        ManagedObjectContext context(coordinator);
        ManagedObject *owner = context.insertNewObjectForEntityForName(QStringLiteral("Owner"));
        for (const char *entity : {"Mail", "Phone", "Phone"}) {
            ManagedObject *row = context.insertNewObjectForEntityForName(QString::fromLatin1(entity));
            row->setValueForKey(QString::fromLatin1(entity), QStringLiteral("text"));
            row->setObjectForKey(owner, QStringLiteral("owner"));
        }
        ASSERT_TRUE(context.save());
    }
    auto coordinator = std::make_shared<PersistentStoreCoordinator>(model);
    ASSERT_TRUE(coordinator->addPersistentStore(PersistentStore::Type::SQLite, path));
    ManagedObjectContext context(coordinator);
    const QList<ManagedObject *> owners = context.executeFetchRequest(FetchRequest(QStringLiteral("Owner")));
    ASSERT_EQ(owners.size(), 1);
    const QList<ManagedObject *> mails = owners.first()->objectsForKey(QStringLiteral("mails"));
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails.first()->entity()->name(), QStringLiteral("Mail"));
    EXPECT_EQ(owners.first()->objectsForKey(QStringLiteral("phones")).size(), 2);
}
