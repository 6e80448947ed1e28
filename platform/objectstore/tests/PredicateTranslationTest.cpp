// The same predicates answered through SQL and by the in-memory evaluator
// over the same seeded store must select the same objects.

#include "ObjectStoreFixture.h"

#include "platform/objectstore/PersistentStore.h"
#include "platform/objectstore/SqlPredicateTranslator.h"

#include <QDateTime>

using namespace platform;

namespace {

QDateTime day(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(12, 0), Qt::UTC);
}

class PredicateTranslationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        model = makeTestModel();
        coordinator = std::make_shared<PersistentStoreCoordinator>(model);
        store = coordinator->addPersistentStore(PersistentStore::Type::InMemory);
        ASSERT_NE(store, nullptr);
        context = std::make_unique<ManagedObjectContext>(coordinator);

        auto make = [&](const QString &entity, const QVariantMap &values) {
            ManagedObject *object = context->insertNewObjectForEntityForName(entity);
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                object->setValueForKey(it.value(), it.key());
            return object;
        };
        const QString n = QStringLiteral("name");
        ManagedObject *zoe = make(QStringLiteral("Person"), {{n, QStringLiteral("Zoë")}});
        ManagedObject *zoe2 = make(QStringLiteral("Person"), {{n, QStringLiteral("zoe")}});
        alpha = make(QStringLiteral("Project"), {{n, QStringLiteral("Alpha")}, {QStringLiteral("code"), 1}});
        beta = make(QStringLiteral("Project"), {{n, QStringLiteral("Beta")}, {QStringLiteral("code"), 2}});
        ManagedObject *gamma = make(QStringLiteral("Project"), {{n, QStringLiteral("Gamma")}, {QStringLiteral("code"), 3}});
        alpha->setObjectForKey(zoe, QStringLiteral("manager"));
        gamma->setObjectForKey(zoe2, QStringLiteral("manager"));
        ManagedObject *red = make(QStringLiteral("Tag"), {{n, QStringLiteral("red")}});
        ManagedObject *blue = make(QStringLiteral("Tag"), {{n, QStringLiteral("Blue")}});

        struct Seed
        {
            QVariant title;
            int priority;
            QVariant done;
            QVariant due;
            QVariant estimate;
            QVariant uniqueId;
            ManagedObject *project;
            QList<ManagedObject *> tags;
            QList<QVariant> alarms;
        };
        const QList<Seed> seeds{
            {QStringLiteral("Café crème"), 1, false, day(2024, 1, 10), 1.5, QStringLiteral("u-1"), alpha, {red, blue}, {5, 10}},
            {QStringLiteral("cafe"), 2, true, {}, {}, QStringLiteral("U_2"), beta, {red}, {0}},
            {QStringLiteral("CAFÉ NOIR"), 3, {}, day(2024, 3, 1), 3.0, QStringLiteral("u%3"), nullptr, {}, {}},
            {QStringLiteral("tea"), 0, true, day(2023, 12, 31), 0.5, {}, gamma, {blue}, {QVariant()}},
            {QStringLiteral("Ärger"), 5, false, {}, {}, QStringLiteral("u*5"), alpha, {}, {}},
            {QStringLiteral("naïve"), 4, false, day(2024, 1, 10), 2.0, QStringLiteral("x"), gamma, {}, {20}},
            {QStringLiteral(""), 2, {}, {}, {}, QStringLiteral(""), nullptr, {}, {}},
            {{}, 1, {}, {}, {}, {}, beta, {}, {}},
        };
        for (const Seed &seed : seeds) {
            ManagedObject *task = make(QStringLiteral("Task"), {{QStringLiteral("title"), seed.title},
                                                                {QStringLiteral("priority"), seed.priority},
                                                                {QStringLiteral("done"), seed.done},
                                                                {QStringLiteral("due"), seed.due},
                                                                {QStringLiteral("estimate"), seed.estimate},
                                                                {QStringLiteral("uniqueId"), seed.uniqueId}});
            task->setObjectForKey(seed.project, QStringLiteral("project"));
            for (ManagedObject *tag : seed.tags)
                task->addObject(tag, QStringLiteral("tags"));
            for (const QVariant &offset : seed.alarms) {
                ManagedObject *alarm = make(QStringLiteral("Alarm"), {{QStringLiteral("offset"), offset}});
                alarm->setObjectForKey(task, QStringLiteral("task"));
            }
            tasks.append(task);
        }
        // An event with a matching title must never come back as a task.
        make(QStringLiteral("Event"), {{QStringLiteral("title"), QStringLiteral("cafe")}});
        ObjectStoreError error;
        ASSERT_TRUE(context->save(&error)) << error.description().toStdString();
    }

    std::shared_ptr<ManagedObjectModel> model;
    std::shared_ptr<PersistentStoreCoordinator> coordinator;
    PersistentStore *store = nullptr;
    std::unique_ptr<ManagedObjectContext> context;
    QList<ManagedObject *> tasks;
    ManagedObject *alpha = nullptr;
    ManagedObject *beta = nullptr;
};

struct Case
{
    const char *format;
    QVariantList arguments;
    bool inSql; // whether the whole predicate is expected to go to SQL
};

QStringList sortedQuotedTitles(const QList<ManagedObject *> &objects)
{
    QStringList titles;
    for (ManagedObject *object : objects) {
        const QVariant title = object->valueForKey(QStringLiteral("title"));
        titles << (title.isValid() ? QLatin1Char('"') + title.toString() + QLatin1Char('"') : QStringLiteral("nil"));
    }
    titles.sort();
    return titles;
}

} // namespace

TEST_F(PredicateTranslationTest, SqlAndMemoryAgreeOnEveryOperatorOptionAndPath)
{
    const QDateTime jan10 = day(2024, 1, 10);
    const QList<Case> cases{
        // equality, nil, options
        {"title == 'cafe'", {}, true},
        {"title ==[c] 'CAFE'", {}, true},
        {"title ==[cd] 'cafe'", {}, true},
        {"title ==[d] 'Cafe creme'", {}, true},
        {"title != 'tea'", {}, true},
        {"title == nil", {}, true},
        {"title != nil", {}, true},
        {"uniqueId == NULL", {}, true},
        {"uniqueId ==[c] 'U-1'", {}, true},
        {"uniqueId ==[d] 'u_2'", {}, true},
        {"uniqueId BEGINSWITH[cd] 'U'", {}, true},
        {"title == ''", {}, true},
        // ordering, numbers, booleans
        {"priority > 2", {}, true},
        {"priority >= 2", {}, true},
        {"priority < 2", {}, true},
        {"priority <= 2", {}, true},
        {"5 < priority", {}, true},
        {"priority BETWEEN {1, 3}", {}, true},
        {"priority IN {0, 5, 9}", {}, true},
        {"NOT priority IN {0, 5}", {}, true},
        {"estimate > 1", {}, true},
        {"estimate == 3", {}, true},
        {"estimate < 100", {}, true},
        {"NOT estimate < 100", {}, true},
        {"done == YES", {}, true},
        {"done == NO", {}, true},
        {"done != YES", {}, true},
        {"title < 'd'", {}, true},
        {"title >[c] 'c'", {}, true},
        // dates
        {"due == %@", {jan10}, true},
        {"due > %@", {jan10}, true},
        {"due < %@", {jan10}, true},
        {"NOT (due < %@)", {jan10}, true},
        {"due BETWEEN %@", {QVariant(QVariantList{day(2023, 12, 1), jan10})}, true},
        {"due == nil", {}, true},
        // strings
        {"title BEGINSWITH 'caf'", {}, true},
        {"title BEGINSWITH[c] 'caf'", {}, true},
        {"title BEGINSWITH[cd] 'CAFE'", {}, true},
        {"title ENDSWITH 'e'", {}, true},
        {"title ENDSWITH[cd] 'E'", {}, true},
        {"title CONTAINS 'a'", {}, true},
        {"title CONTAINS[cd] 'e'", {}, true},
        {"title CONTAINS[c] 'É'", {}, true},
        {"NOT title CONTAINS 'a'", {}, true},
        {"title LIKE 'c?f*'", {}, true},
        {"title LIKE[cd] 'CAF*'", {}, true},
        {"uniqueId LIKE 'u%3'", {}, true},
        {"uniqueId LIKE 'u_2'", {}, true},
        {"uniqueId LIKE[c] 'u_2'", {}, true},
        {"uniqueId BEGINSWITH 'u%'", {}, true},
        {"uniqueId CONTAINS '_'", {}, true},
        {"uniqueId ENDSWITH '*5'", {}, true},
        {"title IN {'tea', 'cafe'}", {}, true},
        {"title IN[c] {'TEA'}", {}, true},
        {"title IN %@", {QVariant(QVariantList{})}, true},
        // to-one key paths
        {"project.name == 'Alpha'", {}, true},
        {"project.name BEGINSWITH[c] 'b'", {}, true},
        {"project == nil", {}, true},
        {"project != nil", {}, true},
        {"project.manager.name ==[cd] 'zoe'", {}, true},
        {"project.manager.name == 'zoe'", {}, true},
        {"project.code >= 2", {}, true},
        {"NOT project.name == 'Alpha'", {}, true},
        {"project.name != 'Alpha'", {}, true},
        // to-many with modifiers
        {"ANY tags.name == 'red'", {}, true},
        {"ANY tags.name ==[c] 'blue'", {}, true},
        {"NONE tags.name == 'red'", {}, true},
        {"ALL tags.name == 'red'", {}, true},
        {"ANY alarms.offset > 5", {}, true},
        {"ALL alarms.offset > 1", {}, true},
        {"NONE alarms.offset == 0", {}, true},
        {"NOT ANY tags.name == 'red'", {}, true},
        {"ANY project.tasks.priority == 5", {}, true},
        {"ANY alarms.offset == nil", {}, true},
        {"ANY tags.name IN {'red', 'green'}", {}, true},
        {"ANY tags.name IN %@ OR ANY project.tasks.title IN %@",
         {QVariant(QStringList{"blue"}), QVariant(QStringList{"tea", "none"})}, true},
        // compounds
        {"priority > 1 AND title CONTAINS[c] 'a'", {}, true},
        {"priority == 0 OR done == YES", {}, true},
        {"NOT (priority > 1 OR title == nil)", {}, true},
        {"NOT (NOT (done == YES) AND due > %@)", {jan10}, true},
        {"TRUEPREDICATE", {}, true},
        {"FALSEPREDICATE", {}, true},
        // objects
        {"SELF == %@", {QVariant::fromValue<QObject *>(tasks.value(0))}, true},
        {"SELF IN %@", {QVariant(QVariantList{QVariant::fromValue<QObject *>(tasks.value(1)), QVariant::fromValue<QObject *>(tasks.value(2))})}, true},
        {"project == %@", {QVariant::fromValue<QObject *>(alpha)}, true},
        {"project != %@", {QVariant::fromValue<QObject *>(alpha)}, true},
        {"project IN %@", {QVariant(QVariantList{QVariant::fromValue<QObject *>(alpha), QVariant::fromValue<QObject *>(beta)})}, true},
        {"ANY tags == %@", {QVariant::fromValue<QObject *>(tasks.value(0)->objectsForKey(QStringLiteral("tags")).value(0))}, true},
        // what SQL leaves to the evaluator
        {"title MATCHES 'caf.*'", {}, false},
        {"tags.@count == 2", {}, false},
        {"title CONTAINS ''", {}, false},
        {"priority > 1 AND title MATCHES '.*e'", {}, false},
        {"SUBQUERY(alarms, $a, $a.offset > 1).@count > 0", {}, false},
        {"priority == '2'", {}, false},
    };

    const EntityDescription *task = model->entity(QStringLiteral("Task"));
    const QList<ManagedObject *> all = context->executeFetchRequest(FetchRequest(QStringLiteral("Task")));
    ASSERT_EQ(all.size(), tasks.size());
    for (const Case &c : cases) {
        QString problem;
        const Predicate predicate = Predicate::predicateWithFormat(QString::fromUtf8(c.format), c.arguments, &problem);
        ASSERT_TRUE(predicate.isValid()) << c.format << ": " << problem.toStdString();
        EXPECT_EQ(translatePredicate(predicate, task, store->identifier()).exact, c.inSql) << c.format;

        QList<ManagedObject *> inMemory;
        for (ManagedObject *object : all) {
            if (predicate.evaluateWithObject(QVariant::fromValue<QObject *>(object)))
                inMemory.append(object);
        }
        ObjectStoreError error;
        FetchRequest request(QStringLiteral("Task"), predicate);
        const QList<ManagedObject *> fetched = context->executeFetchRequest(request, &error);
        EXPECT_FALSE(error.isError()) << c.format << ": " << error.message.toStdString();
        EXPECT_EQ(sortedQuotedTitles(fetched), sortedQuotedTitles(inMemory)) << c.format;
        EXPECT_EQ(context->countForFetchRequest(request), inMemory.size()) << c.format;
    }
}

TEST_F(PredicateTranslationTest, ValuesTravelAsParametersNeverAsSqlText)
{
    const QString hostile = QStringLiteral("x' OR '1'='1");
    const Predicate predicate = Predicate::predicateWithFormat(QStringLiteral("title == %@ OR project.name BEGINSWITH %@"),
                                                               {hostile, hostile});
    const SqlCondition condition = translatePredicate(predicate, model->entity(QStringLiteral("Task")), store->identifier());
    EXPECT_TRUE(condition.exact);
    EXPECT_FALSE(condition.sql.contains(QStringLiteral("OR '1'")));
    EXPECT_EQ(condition.bindings.size(), 2);
    EXPECT_TRUE(context->executeFetchRequest(FetchRequest(QStringLiteral("Task"), predicate)).isEmpty());
}

TEST_F(PredicateTranslationTest, UnsavedChangesAreSeenOnTopOfTheSqlAnswer)
{
    ManagedObject *tea = tasks.value(3);
    tea->setValueForKey(QStringLiteral("cafe au lait"), QStringLiteral("title"));
    ManagedObject *fresh = context->insertNewObjectForEntityForName(QStringLiteral("Task"));
    fresh->setValueForKey(QStringLiteral("café frais"), QStringLiteral("title"));
    context->deleteObject(tasks.value(1)); // "cafe"
    const Predicate predicate = Predicate::predicateWithFormat(QStringLiteral("title BEGINSWITH[cd] 'cafe'"));
    EXPECT_EQ(sortedQuotedTitles(context->executeFetchRequest(FetchRequest(QStringLiteral("Task"), predicate))),
              (QStringList{QStringLiteral("\"CAFÉ NOIR\""), QStringLiteral("\"Café crème\""),
                           QStringLiteral("\"cafe au lait\""), QStringLiteral("\"café frais\"")}));
    EXPECT_EQ(context->countForFetchRequest(FetchRequest(QStringLiteral("Task"), predicate)), 4);
    FetchRequest unsavedIgnored(QStringLiteral("Task"), predicate);
    unsavedIgnored.includesPendingChanges = false;
    EXPECT_EQ(context->executeFetchRequest(unsavedIgnored).size(), 3);
    EXPECT_EQ(context->countForFetchRequest(unsavedIgnored), 3);
}

TEST_F(PredicateTranslationTest, CountsFollowUnsavedChangesLimitsAndKinds)
{
    const Predicate priced = Predicate::predicateWithFormat(QStringLiteral("priority >= 2"));
    FetchRequest request(QStringLiteral("Task"), priced);
    const auto fetchedAndCounted = [&] {
        return std::pair(int(context->executeFetchRequest(request).size()), context->countForFetchRequest(request));
    };
    EXPECT_EQ(fetchedAndCounted(), std::pair(5, 5));
    // An unsaved change of another kind leaves the tasks' count alone.
    context->insertNewObjectForEntityForName(QStringLiteral("Event"));
    EXPECT_EQ(fetchedAndCounted(), std::pair(5, 5));
    tasks.value(0)->setValueForKey(7, QStringLiteral("priority"));
    EXPECT_EQ(fetchedAndCounted(), std::pair(6, 6));
    context->deleteObject(tasks.value(4));
    EXPECT_EQ(fetchedAndCounted(), std::pair(5, 5));
    ASSERT_TRUE(context->save(nullptr));
    EXPECT_EQ(fetchedAndCounted(), std::pair(5, 5));
    request.fetchLimit = 3;
    EXPECT_EQ(fetchedAndCounted(), std::pair(3, 3));
    // Only the memory can test a pattern: the count still agrees.
    request = FetchRequest(QStringLiteral("Task"), Predicate::predicateWithFormat(QStringLiteral("title MATCHES 'caf.*'")));
    EXPECT_EQ(fetchedAndCounted().first, fetchedAndCounted().second);
}
