#include "WFKFetchingOperation.h"
#include "WFKManagedObjectContextAdditions.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/ManagedObjectModel.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/testmain/EventuallyChecks.h"
#include "platform/ui/Alert.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

using namespace platform;

namespace {

class FetchingFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto m = std::make_shared<ManagedObjectModel>();
        m->addEntity(QStringLiteral("Record")).addAttribute({.name = QStringLiteral("name")});
        ASSERT_TRUE(m->finish());
        model = m;
        coordinator = std::make_shared<PersistentStoreCoordinator>(model);
        file = coordinator->addPersistentStore(PersistentStore::Type::SQLite, dir.filePath(QStringLiteral("r.db")));
        memory = coordinator->addPersistentStore(PersistentStore::Type::InMemory);
        ASSERT_TRUE(file && memory);
        context = std::make_unique<ManagedObjectContext>(coordinator);
        for (const char *name : {"a", "b", "c"}) {
            ManagedObject *record = context->insertNewObjectForEntityForName(QStringLiteral("Record"));
            record->setValueForKey(QString::fromLatin1(name), QStringLiteral("name"));
            context->assignObjectToPersistentStore(record, QByteArray(name) == "c" ? memory : file);
            records.append(record);
        }
        ASSERT_TRUE(context->save());
    }

    QTemporaryDir dir;
    std::shared_ptr<ManagedObjectModel> model;
    std::shared_ptr<PersistentStoreCoordinator> coordinator;
    PersistentStore *file = nullptr;
    PersistentStore *memory = nullptr;
    std::unique_ptr<ManagedObjectContext> context;
    QList<ManagedObject *> records;
};

struct RecordingDelegate : WFKFetchingOperationDelegate
{
    QStringList calls;
    QList<QThread *> threads;
    QVariantList results;
    int errorCode = 0;
    void *seenContext = nullptr;
    void fetchingOperationDidReturnObjectIDs(WFKFetchingOperation *, const QVariantList &r, const FetchRequest &,
                                             void *c) override
    {
        calls << QStringLiteral("returned");
        threads << QThread::currentThread();
        results = r;
        seenContext = c;
    }
    void fetchingOperationDidFailToFetch(WFKFetchingOperation *, const FetchRequest &, const ObjectStoreError *error,
                                         void *c) override
    {
        calls << QStringLiteral("failed");
        threads << QThread::currentThread();
        errorCode = error ? error->code : -1;
        seenContext = c;
    }
    void fetchingOperationWillUseContext(WFKFetchingOperation *, ManagedObjectContext *moc, const FetchRequest &,
                                         void *) override
    {
        calls << QStringLiteral("willUse");
        threads << QThread::currentThread();
        EXPECT_NE(moc, nullptr);
    }
};

// Runs the operation on the pool while this thread keeps its event loop going.
void runOnPool(WFKFetchingOperation &operation)
{
    QThreadPool pool;
    pool.start(&operation);
    QElapsedTimer timer;
    timer.start();
    while (!pool.waitForDone(10) && timer.elapsed() < 5000)
        QCoreApplication::processEvents();
}

WFKFetchingOperation::ContextFactory plainContext()
{
    return [](std::shared_ptr<PersistentStoreCoordinator> psc) { return std::make_unique<ManagedObjectContext>(psc); };
}

} // namespace

TEST_F(FetchingFixture, AWorkerFetchHandsBackIDsOnTheDelegateThread)
{
    RecordingDelegate delegate;
    int token = 0;
    FetchRequest request(QStringLiteral("Record"), Predicate::predicateWithFormat(QStringLiteral("name != 'b'")));
    WFKFetchingOperation operation(coordinator, plainContext(), request, &delegate, &token);
    runOnPool(operation);
    EXPECT_EQ(delegate.calls, (QStringList{QStringLiteral("willUse"), QStringLiteral("returned")}));
    for (QThread *thread : delegate.threads)
        EXPECT_EQ(thread, QThread::currentThread());
    EXPECT_EQ(delegate.seenContext, &token);
    QStringList names;
    for (const QVariant &value : delegate.results) {
        const ManagedObjectID id = value.value<ManagedObjectID>();
        EXPECT_FALSE(id.isTemporaryID());
        ManagedObject *object = WFKManagedObjectContextAdditions::existingObjectWithID(context.get(), id);
        ASSERT_NE(object, nullptr);
        names << object->valueForKey(QStringLiteral("name")).toString();
    }
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("a"), QStringLiteral("c")}));

    // Other result types come back as they are; a bad fetch fails once.
    RecordingDelegate counting;
    request.resultType = FetchResultType::Count;
    WFKFetchingOperation count(coordinator, plainContext(), request, &counting, nullptr);
    runOnPool(count);
    EXPECT_EQ(counting.results, QVariantList{2});
    RecordingDelegate failing;
    WFKFetchingOperation bad(coordinator, plainContext(), FetchRequest(QStringLiteral("Nope")), &failing, nullptr);
    runOnPool(bad);
    EXPECT_EQ(failing.calls, (QStringList{QStringLiteral("willUse"), QStringLiteral("failed")}));
    EXPECT_EQ(failing.errorCode, ObjectStoreError::InvalidFetch);

    WFKFetchingOperation invalid(nullptr, plainContext(), request, &delegate, nullptr);
    EXPECT_FALSE(invalid.isValid());
}

// The callbacks go to the thread named last, which need not be the one that
// made the operation; what is set before the run is what the run uses.
TEST_F(FetchingFixture, CallbacksReachTheDelegateThreadSetLast)
{
    RecordingDelegate delegate;
    WFKFetchingOperation operation(nullptr, {}, FetchRequest(QStringLiteral("Nope")), &delegate, nullptr);
    EXPECT_FALSE(operation.isValid());
    operation.setSharedPSC(coordinator);
    operation.setMOCClass(plainContext());
    operation.setFetchRequest(FetchRequest(QStringLiteral("Record")));
    EXPECT_TRUE(operation.isValid());

    QThread receiver;
    receiver.start();
    operation.setDelegateThread(&receiver);
    EXPECT_EQ(operation.delegateThread(), &receiver);
    runOnPool(operation);
    receiver.quit();
    receiver.wait();

    EXPECT_EQ(delegate.calls, (QStringList{QStringLiteral("willUse"), QStringLiteral("returned")}));
    for (QThread *thread : delegate.threads)
        EXPECT_EQ(thread, &receiver);
    EXPECT_EQ(delegate.results.size(), 3);
    EXPECT_NE(operation.threadedMoc(), nullptr) << "kept until the operation goes";
}

TEST_F(FetchingFixture, ContextAdditionsResolveFetchAndSkipWhatIsGone)
{
    using A = WFKManagedObjectContextAdditions;
    const QList<ManagedObjectID> ids{records[0]->objectID(), records[1]->objectID(), records[2]->objectID()};
    EXPECT_TRUE(A::canContainObjectWithID(context.get(), ids[0]));
    EXPECT_FALSE(A::canContainObjectWithID(nullptr, ids[0]));
    context->deleteObject(records[1]);
    ASSERT_TRUE(context->save());
    ManagedObjectContext other(coordinator);
    static QStringList logged;
    logged.clear();
    platform::setLogSink([](const QString &line) { logged.append(line); });
    EXPECT_EQ(A::existingObjectsWithIDs(&other, ids).size(), 2);
    platform::setLogSink(nullptr);
    ASSERT_EQ(logged.size(), 1) << "the one gone is logged";
    EXPECT_TRUE(logged[0].contains(QStringLiteral("is inacessible, returning nil!")));
    EXPECT_TRUE(logged[0].contains(ids[1].URIRepresentation().toString()));
    EXPECT_EQ(A::objectsWithIDs(&other, ids).size(), 3) << "faults, not read";
    EXPECT_EQ(A::existingObjectWithID(&other, ManagedObjectID()), nullptr);

    EXPECT_EQ(A::executeFetchRequestWithEntityName(&other, QStringLiteral("Record"), Predicate(), nullptr)->size(), 2);
    EXPECT_EQ(A::executeFetchRequestWithEntityName(&other, QStringLiteral("Record"), Predicate(), memory)->size(), 1);
    ObjectStoreError error;
    EXPECT_FALSE(A::executeFetchRequestWithEntityName(&other, QStringLiteral("Nope"), Predicate(), {}, {}, &error));
    EXPECT_TRUE(error.isError());
    EXPECT_FALSE(A::executeFetchRequestWithEntityNameLoggingErrors(&other, QString(), Predicate()));

    ManagedObject *fresh = other.insertNewObjectForEntityForName(QStringLiteral("Record"));
    EXPECT_FALSE(A::canContainObjectWithID(&other, fresh->objectID())) << "a temporary ID names no store";
    const ManagedObjectID permanent = A::permanentObjectID(fresh);
    EXPECT_TRUE(A::canContainObjectWithID(&other, permanent));
    auto elsewhere = std::make_shared<PersistentStoreCoordinator>(model);
    ASSERT_TRUE(elsewhere->addPersistentStore(PersistentStore::Type::InMemory));
    ManagedObjectContext unrelated(elsewhere);
    EXPECT_FALSE(A::canContainObjectWithID(&unrelated, permanent)) << "another coordinator's store";
    EXPECT_FALSE(permanent.isTemporaryID());
    EXPECT_EQ(A::permanentObjectID(fresh), permanent);
    EXPECT_TRUE(A::permanentObjectID(nullptr).isNull());
}

// The shortest fetch form tells the user of its failure; the forms that hand
// the error back leave that to their caller.
TEST_F(FetchingFixture, TheShortestFetchFormShowsItsFailureInAnAlert)
{
    using A = WFKManagedObjectContextAdditions;
    QList<AlertRequest> shown;
    Alert::setResponder([&shown](const AlertRequest &request) {
        shown.append(request);
        return AlertAnswer{0, false};
    });
    ObjectStoreError error;
    EXPECT_FALSE(A::executeFetchRequestWithEntityName(context.get(), QStringLiteral("Nope"), Predicate(), {}, {}, &error));
    EXPECT_FALSE(A::executeFetchRequestWithEntityName(context.get(), QStringLiteral("Nope"), Predicate(), nullptr));
    EXPECT_TRUE(A::executeFetchRequestWithEntityNameLoggingErrors(context.get(), QStringLiteral("Record"), Predicate()));
    static QStringList logged;
    logged.clear();
    platform::setLogSink([](const QString &line) { logged.append(line); });
    EXPECT_FALSE(A::executeFetchRequestWithEntityNameLoggingErrors(context.get(), QStringLiteral("Nope"), Predicate()));
    platform::setLogSink(nullptr);
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].contains(QStringLiteral("error during fetch request(Entity:Nope predicate:(null)) - error:")))
        << logged[0].toStdString();
    EXPECT_EVENTUALLY_EQ(shown.size(), 1);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].style, AlertRequest::Style::Critical);
    EXPECT_EQ(shown[0].messageText, error.message);

    // From a worker thread the alert still comes up on the application's thread.
    QThread *alertThread = nullptr;
    Alert::setResponder([&](const AlertRequest &request) {
        shown.append(request);
        alertThread = QThread::currentThread();
        return AlertAnswer{0, false};
    });
    std::unique_ptr<QThread> worker(QThread::create([this] {
        ManagedObjectContext workerContext(coordinator);
        A::executeFetchRequestWithEntityNameLoggingErrors(&workerContext, QStringLiteral("Nope"), Predicate());
    }));
    worker->start();
    worker->wait();
    EXPECT_EVENTUALLY_EQ(shown.size(), 2);
    EXPECT_EQ(alertThread, QCoreApplication::instance()->thread());
    Alert::setResponder({});
}

// Another context's save is merged; the listed keys are set again to this
// context's values, so its own edits of them win at the next save, while the
// keys it did not edit (and objects listed with no keys) take the saved values.
TEST_F(FetchingFixture, MergeReappliesTheListedLocalEditsSoTheyWinAtTheNextSave)
{
    using A = WFKManagedObjectContextAdditions;
    const QString name = QStringLiteral("name");
    ManagedObjectContext other(coordinator);
    QList<ContextNotification> saves;
    QObject::connect(&other, &ManagedObjectContext::didSave,
                     [&saves](const ContextNotification &n) { saves.append(n); });
    for (ManagedObject *record : records) {
        ManagedObject *theirs = other.existingObjectWithID(record->objectID());
        ASSERT_NE(theirs, nullptr);
        theirs->setValueForKey(QStringLiteral("theirs"), name);
    }
    ASSERT_TRUE(other.save());
    ASSERT_EQ(saves.size(), 1);

    records[0]->setValueForKey(QStringLiteral("mine"), name);
    context->processPendingChanges();
    A::mergeChangesFromContextDidSaveNotification(
        context.get(), saves[0],
        {{records[0]->objectID(), {name}}, {records[1]->objectID(), {name}}, {records[2]->objectID(), {}}});
    EXPECT_EQ(records[0]->valueForKey(name).toString(), QStringLiteral("mine"));
    EXPECT_EQ(records[1]->valueForKey(name).toString(), QStringLiteral("theirs"));
    EXPECT_EQ(records[2]->valueForKey(name).toString(), QStringLiteral("theirs"));
    // A listed key edited here stays this context's change; one not edited
    // here is set to the value just merged, which is no change to save.
    const QList<ManagedObject *> updated = context->updatedObjects();
    EXPECT_TRUE(updated.contains(records[0]));
    EXPECT_FALSE(updated.contains(records[1]));
    EXPECT_FALSE(updated.contains(records[2]));
    ASSERT_TRUE(context->save());

    ManagedObjectContext reader(coordinator);
    EXPECT_EQ(A::existingObjectWithID(&reader, records[0]->objectID())->valueForKey(name).toString(),
              QStringLiteral("mine"));
    for (ManagedObject *record : {records[1], records[2]}) {
        EXPECT_EQ(A::existingObjectWithID(&reader, record->objectID())->valueForKey(name).toString(),
                  QStringLiteral("theirs"));
    }
}

namespace {

// Implements only the two callbacks every delegate must answer.
struct FinalOnlyDelegate : WFKFetchingOperationDelegate
{
    QStringList calls;
    QVariantList results;
    bool nullError = false;
    void fetchingOperationDidReturnObjectIDs(WFKFetchingOperation *, const QVariantList &r, const FetchRequest &,
                                             void *) override
    {
        calls << QStringLiteral("returned");
        results = r;
    }
    void fetchingOperationDidFailToFetch(WFKFetchingOperation *, const FetchRequest &, const ObjectStoreError *error,
                                         void *) override
    {
        calls << QStringLiteral("failed");
        nullError = error == nullptr;
    }
};

} // namespace

// Every run ends in exactly one final callback, whatever it found: nothing
// matching is an empty answer, identifiers asked for come back as they are,
// and a factory that makes no context is a failed run rather than silence.
TEST_F(FetchingFixture, EachRunEndsInOneFinalCallback)
{
    FetchRequest nothing(QStringLiteral("Record"), Predicate::predicateWithFormat(QStringLiteral("name == 'zz'")));
    FetchRequest ids(QStringLiteral("Record"), Predicate::predicateWithFormat(QStringLiteral("name == 'a'")));
    ids.resultType = FetchResultType::ManagedObjectIDs;
    const WFKFetchingOperation::ContextFactory noContext = [](std::shared_ptr<PersistentStoreCoordinator>) {
        return std::unique_ptr<ManagedObjectContext>();
    };
    const struct {
        const char *name;
        FetchRequest request;
        WFKFetchingOperation::ContextFactory factory;
        QString call;
        QVariantList results;
    } cases[] = {
        {"nothing matches", nothing, plainContext(), QStringLiteral("returned"), {}},
        {"identifiers", ids, plainContext(), QStringLiteral("returned"), {QVariant::fromValue(records[0]->objectID())}},
        {"no context", ids, noContext, QStringLiteral("failed"), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FinalOnlyDelegate delegate;
        WFKFetchingOperation operation(coordinator, c.factory, c.request, &delegate, nullptr);
        runOnPool(operation);
        EXPECT_EQ(delegate.calls, QStringList{c.call}) << "no other callback for a delegate without the optional one";
        EXPECT_EQ(delegate.results, c.results);
        if (c.call == QStringLiteral("failed"))
            EXPECT_TRUE(delegate.nullError);
    }
}
