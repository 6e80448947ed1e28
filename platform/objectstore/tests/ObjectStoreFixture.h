#pragma once

#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/ManagedObjectModel.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

// A task whose hooks write down when they run.
class TestTask : public platform::ManagedObject
{
    Q_OBJECT
public:
    static QStringList &journal()
    {
        static QStringList lines;
        return lines;
    }
    void awakeFromInsert() override { journal() << QStringLiteral("awakeFromInsert"); }
    void awakeFromFetch() override { journal() << QStringLiteral("awakeFromFetch"); }
    void prepareForDeletion() override { journal() << QStringLiteral("prepareForDeletion"); }
    void willSave() override { journal() << QStringLiteral("willSave"); }
    void didSave() override { journal() << QStringLiteral("didSave"); }
};

// Element (abstract: title, uniqueId)
//   Task  : priority, done, due, estimate; project, alarms, tags
//   Event : start
// Project : name, code; tasks (cascade), manager (no inverse)
// Alarm   : offset; task
// Tag     : name; tasks (many-to-many)
// Person  : name; managed projects (deny)
inline std::shared_ptr<platform::ManagedObjectModel> makeTestModel()
{
    using namespace platform;
    auto model = std::make_shared<ManagedObjectModel>();
    model->addEntity(QStringLiteral("Element"), {}, true)
        .addAttribute({.name = QStringLiteral("title"), .type = AttributeType::String})
        .addAttribute({.name = QStringLiteral("uniqueId"), .type = AttributeType::String, .indexed = true});
    model->addEntity(QStringLiteral("Task"), QStringLiteral("Element"))
        .addAttribute({.name = QStringLiteral("priority"), .type = AttributeType::Integer16, .defaultValue = 0})
        .addAttribute({.name = QStringLiteral("done"), .type = AttributeType::Boolean, .defaultValue = false})
        .addAttribute({.name = QStringLiteral("due"), .type = AttributeType::Date})
        .addAttribute({.name = QStringLiteral("estimate"), .type = AttributeType::Double})
        .addAttribute({.name = QStringLiteral("info"), .type = AttributeType::Transformable})
        .addAttribute({.name = QStringLiteral("blob"), .type = AttributeType::Binary})
        .addRelationship({.name = QStringLiteral("project"), .destination = QStringLiteral("Project"),
                          .inverse = QStringLiteral("tasks")})
        .addRelationship({.name = QStringLiteral("alarms"), .destination = QStringLiteral("Alarm"),
                          .inverse = QStringLiteral("task"), .toMany = true, .deleteRule = DeleteRule::Cascade})
        .addRelationship({.name = QStringLiteral("tags"), .destination = QStringLiteral("Tag"),
                          .inverse = QStringLiteral("tasks"), .toMany = true});
    model->addEntity(QStringLiteral("Event"), QStringLiteral("Element"))
        .addAttribute({.name = QStringLiteral("start"), .type = AttributeType::Date});
    model->addEntity(QStringLiteral("Project"))
        .addAttribute({.name = QStringLiteral("name"), .type = AttributeType::String, .optional = false})
        .addAttribute({.name = QStringLiteral("code"), .type = AttributeType::Integer32, .optional = false})
        .addRelationship({.name = QStringLiteral("tasks"), .destination = QStringLiteral("Task"),
                          .inverse = QStringLiteral("project"), .toMany = true, .deleteRule = DeleteRule::Cascade})
        .addRelationship({.name = QStringLiteral("manager"), .destination = QStringLiteral("Person"),
                          .inverse = QStringLiteral("managed")});
    model->addEntity(QStringLiteral("Alarm"))
        .addAttribute({.name = QStringLiteral("offset"), .type = AttributeType::Integer32})
        .addRelationship({.name = QStringLiteral("task"), .destination = QStringLiteral("Task"),
                          .inverse = QStringLiteral("alarms")});
    model->addEntity(QStringLiteral("Tag"))
        .addAttribute({.name = QStringLiteral("name"), .type = AttributeType::String})
        .addRelationship({.name = QStringLiteral("tasks"), .destination = QStringLiteral("Task"),
                          .inverse = QStringLiteral("tags"), .toMany = true});
    model->addEntity(QStringLiteral("Person"))
        .addAttribute({.name = QStringLiteral("name"), .type = AttributeType::String})
        .addRelationship({.name = QStringLiteral("managed"), .destination = QStringLiteral("Project"),
                          .inverse = QStringLiteral("manager"), .toMany = true, .deleteRule = DeleteRule::Deny});
    model->registerClass<TestTask>(QStringLiteral("Task"));
    model->setFetchRequestTemplate(
        QStringLiteral("findTaskWithUniqueId"),
        platform::FetchRequest(QStringLiteral("Task"),
                               platform::Predicate::predicateWithFormat(QStringLiteral("uniqueId == $UNIQUEID"))));
    QString problem;
    EXPECT_TRUE(model->finish(&problem)) << problem.toStdString();
    return model;
}

// A file store (and a context over it) in a fresh folder.
class ObjectStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        model = makeTestModel();
        open();
    }

    void open()
    {
        context.reset();
        coordinator = std::make_shared<platform::PersistentStoreCoordinator>(model);
        platform::ObjectStoreError error;
        store = coordinator->addPersistentStore(platform::PersistentStore::Type::SQLite, path(), &error);
        ASSERT_NE(store, nullptr) << error.message.toStdString();
        context = std::make_unique<platform::ManagedObjectContext>(coordinator);
    }

    void close()
    {
        context.reset();
        coordinator.reset();
        store = nullptr;
    }

    QString path() const { return dir.filePath(QStringLiteral("Store.coredata")); }

    platform::ManagedObject *insert(const QString &entity, const QVariantMap &values = {})
    {
        platform::ManagedObject *object = context->insertNewObjectForEntityForName(entity);
        EXPECT_NE(object, nullptr);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            object->setValueForKey(it.value(), it.key());
        return object;
    }

    void save()
    {
        platform::ObjectStoreError error;
        ASSERT_TRUE(context->save(&error)) << error.description().toStdString();
    }

    QList<platform::ManagedObject *> fetch(const QString &entity, const QString &format = {},
                                           const QVariantList &arguments = {})
    {
        platform::FetchRequest request(entity);
        if (!format.isEmpty())
            request.predicate = platform::Predicate::predicateWithFormat(format, arguments);
        platform::ObjectStoreError error;
        const auto objects = context->executeFetchRequest(request, &error);
        EXPECT_FALSE(error.isError()) << error.message.toStdString();
        return objects;
    }

    QTemporaryDir dir;
    std::shared_ptr<platform::ManagedObjectModel> model;
    std::shared_ptr<platform::PersistentStoreCoordinator> coordinator;
    platform::PersistentStore *store = nullptr;
    std::unique_ptr<platform::ManagedObjectContext> context;
};

inline QStringList valuesOf(const QList<platform::ManagedObject *> &objects, const QString &key)
{
    QStringList values;
    for (platform::ManagedObject *object : objects)
        values << object->valueForKey(key).toString();
    values.sort();
    return values;
}

// Every table and index of a database with its statement, by name.
inline QStringList schemaOf(sqlite3 *db)
{
    QStringList rows;
    sqlite3_stmt *statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY name", -1,
                                 &statement, nullptr),
              SQLITE_OK);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        QStringList fields;
        for (int i = 0; i < 4; ++i)
            fields << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, i)));
        rows << fields.join(QLatin1Char('|'));
    }
    sqlite3_finalize(statement);
    return rows;
}
