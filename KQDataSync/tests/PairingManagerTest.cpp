#include "PairingFixture.h"

#include "KQDevicePairingManager.h"

#include "platform/testmain/LogCapture.h"

#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"

#include <QFile>
#include <QRegularExpression>

#include <sqlite3.h>

using platform::ObjectStoreError;
using platform::PersistentStoreCoordinator;

using PairingManagerTest = PairingFixture;

TEST_F(PairingManagerTest, NewPairingHasFreshIdsAndIsListedBeforeSaving)
{
    KQPairing *pairing = manager->createNewPairing();
    ASSERT_TRUE(pairing->master() && pairing->slave());
    EXPECT_EQ(pairing->master()->pairing(), pairing);
    EXPECT_EQ(pairing->slave()->pairing(), pairing);

    const QRegularExpression form(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    const QStringList ids { pairing->kqUniqueId(), pairing->master()->kqUniqueId(), pairing->slave()->kqUniqueId() };
    for (const QString &id : ids)
        EXPECT_TRUE(form.match(id).hasMatch()) << id.toStdString();
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 3);

    EXPECT_EQ(manager->allPairings(), QList<KQPairing *> { pairing });
}

// A recorded change takes the record's id (or none) in place of a fresh one;
// a change inserted on its own, also right after, still gets a fresh one.
TEST_F(PairingManagerTest, RecordedChangesTakeTheRecordsIdOthersAFreshOne)
{
    KQPairing *pairing = manager->createNewPairing();
    pairing->createMasterChangeWithDictionary(change(QStringLiteral("A"), 1));
    QVariantMap withoutId = change(QStringLiteral("B"), 2);
    withoutId.remove(QStringLiteral("kqUniqueId"));
    pairing->createSlaveChangeWithDictionary(withoutId);
    auto *own = manager->managedObjectContext()->insertNewObject<KQChange>(QStringLiteral("Change"));
    ASSERT_TRUE(own);

    ASSERT_EQ(pairing->master()->changes().size(), 1);
    EXPECT_EQ(pairing->master()->changes().first()->kqUniqueId(), QStringLiteral("A"));
    ASSERT_EQ(pairing->slave()->changes().size(), 1);
    EXPECT_TRUE(pairing->slave()->changes().first()->valueForKey(QStringLiteral("kqUniqueId")).isNull());
    const QRegularExpression form(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    EXPECT_TRUE(form.match(own->kqUniqueId()).hasMatch()) << own->kqUniqueId().toStdString();
}

TEST_F(PairingManagerTest, ReopeningKeepsPairingsAndTheirChanges)
{
    KQPairing *pairing = manager->createNewPairing();
    pairing->setKqSessionId(QStringLiteral("S1"));
    pairing->slave()->setKqDevice_uid(QStringLiteral("phone-1"));
    pairing->createMasterChangeWithDictionary(change(QStringLiteral("A"), 1));
    pairing->updateMasterChangeWithDictionary(change(QStringLiteral("A"), 2, QStringLiteral("summary")));
    const QString masterId = pairing->master()->kqUniqueId();
    ObjectStoreError error;
    ASSERT_TRUE(manager->savePairingManager(&error)) << error.description().toStdString();

    reopen();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->storePath(), path());
    KQPairing *found = manager->findPairingFromSlaveDeviceUID(QStringLiteral("phone-1"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->kqSessionId(), QStringLiteral("S1"));
    EXPECT_EQ(found->master()->kqUniqueId(), masterId);
    // The merge index is rebuilt from what the store holds.
    pairing = found;
    pairing->updateMasterChangeWithDictionary(change(QStringLiteral("A"), 3, QStringLiteral("due")));
    ASSERT_EQ(pairing->master()->changes().size(), 1);
    KQChange *merged = pairing->masterChangeForKqUniqueId(QStringLiteral("A"));
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->kqChangeProperty().toInt(), KQChange::Insertion);
    EXPECT_EQ(merged->kqAttribute().toString(), QStringLiteral("summary,due"));
    EXPECT_EQ(merged->kqDate().toDateTime(), at(3));
}

TEST_F(PairingManagerTest, StoreIsStampedWithVersionOne)
{
    manager.reset();
    QVariantMap metadata = PersistentStoreCoordinator::metadataForPersistentStoreAtPath(path());
    EXPECT_EQ(metadata.value(KQPairingManager::kVersionKey).toULongLong(), 1u);

    // Opening again stamps it again: the stamp replaces what else it held.
    metadata.insert(QStringLiteral("SomethingElse"), QStringLiteral("left over"));
    ASSERT_TRUE(PersistentStoreCoordinator::setMetadataForPersistentStoreAtPath(metadata, path()));
    reopen();
    ASSERT_TRUE(manager);
    manager.reset();
    metadata = PersistentStoreCoordinator::metadataForPersistentStoreAtPath(path());
    EXPECT_EQ(metadata.value(KQPairingManager::kVersionKey).toULongLong(), 1u);
    EXPECT_FALSE(metadata.contains(QStringLiteral("SomethingElse")));
}

TEST_F(PairingManagerTest, StoreOfAnotherVersionIsRefused)
{
    manager->createNewPairing();
    ASSERT_TRUE(manager->savePairingManager());
    manager.reset();
    QVariantMap metadata = PersistentStoreCoordinator::metadataForPersistentStoreAtPath(path());
    metadata.insert(KQPairingManager::kVersionKey, QVariant::fromValue<quint64>(2));
    ASSERT_TRUE(PersistentStoreCoordinator::setMetadataForPersistentStoreAtPath(metadata, path()));

    LogCapture log;
    ObjectStoreError error;
    EXPECT_FALSE(KQPairingManager::initWithContentsOfFile(path(), &error));
    EXPECT_TRUE(error.isError());
    EXPECT_TRUE(error.message.contains(QStringLiteral("version 2"))) << error.message.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("initWithContentsOfFile:")));
    // The refused store keeps its stamp.
    EXPECT_EQ(PersistentStoreCoordinator::metadataForPersistentStoreAtPath(path())
                  .value(KQPairingManager::kVersionKey).toULongLong(), 2u);
}

TEST_F(PairingManagerTest, StoreThatCannotBeOpenedGivesAnError)
{
    LogCapture log;
    ObjectStoreError error;
    EXPECT_FALSE(KQPairingManager::initWithContentsOfFile(dir.filePath(QStringLiteral("no/such/folder/x.sqlite")), &error));
    EXPECT_TRUE(error.isError());
    EXPECT_TRUE(log.contains(QStringLiteral("can't open the store")));
}

// The three finders share one algorithm; each is checked on its own key.
struct FinderCase
{
    const char *name;
    KQPairing *(KQPairingManager::*find)(const QString &, ObjectStoreError *);
    void (*setKey)(KQPairing *, const QString &);
};

class PairingFinderTest : public PairingFixture, public ::testing::WithParamInterface<FinderCase>
{
};

TEST_P(PairingFinderTest, FindsExactlyOneMatchOnly)
{
    const FinderCase &c = GetParam();
    auto find = [&](const QString &key) { return (manager.get()->*c.find)(key, nullptr); };
    KQPairing *first = manager->createNewPairing();
    KQPairing *second = manager->createNewPairing();
    c.setKey(first, QStringLiteral("K1"));
    c.setKey(second, QStringLiteral("K2"));

    EXPECT_EQ(find(QString()), nullptr);
    EXPECT_EQ(find(QStringLiteral("none")), nullptr);
    EXPECT_EQ(find(QStringLiteral("K1")), first);
    EXPECT_EQ(find(QStringLiteral("K2")), second);

    c.setKey(second, QStringLiteral("K1"));
    LogCapture log;
    EXPECT_EQ(find(QStringLiteral("K1")), nullptr);
    EXPECT_TRUE(log.contains(QStringLiteral("There should not be several pairing with the same uniqueId:K1")));
}

INSTANTIATE_TEST_SUITE_P(Finders, PairingFinderTest,
    ::testing::Values(
        FinderCase { "SlaveDeviceUID", &KQPairingManager::findPairingFromSlaveDeviceUID,
                     [](KQPairing *p, const QString &k) { p->slave()->setKqDevice_uid(k); } },
        FinderCase { "SlaveUID", &KQPairingManager::findPairingFromSlaveUID,
                     [](KQPairing *p, const QString &k) { p->slave()->setKqUniqueId(k); } },
        FinderCase { "MasterUID", &KQPairingManager::findPairingFromMasterUID,
                     [](KQPairing *p, const QString &k) { p->master()->setKqUniqueId(k); } }),
    [](const ::testing::TestParamInfo<FinderCase> &info) { return std::string(info.param.name); });

TEST_F(PairingManagerTest, DeletingAPairingTakesItsSidesAndChanges)
{
    KQPairing *kept = manager->createNewPairing();
    KQPairing *gone = manager->createNewPairing();
    kept->createMasterChangeWithDictionary(change(QStringLiteral("K"), 1));
    gone->createMasterChangeWithDictionary(change(QStringLiteral("G"), 1));
    gone->createSlaveChangeWithDictionary(change(QStringLiteral("G"), 2));
    ASSERT_TRUE(manager->savePairingManager());

    manager->deletePairing(gone);
    ASSERT_TRUE(manager->savePairingManager());
    reopen();
    platform::ManagedObjectContext *context = manager->managedObjectContext();
    auto count = [&](const char *entity) {
        return context->countForFetchRequest(platform::FetchRequest(QString::fromLatin1(entity)));
    };
    EXPECT_EQ(count("Pairing"), 1);
    EXPECT_EQ(count("Master"), 1);
    EXPECT_EQ(count("Slave"), 1);
    EXPECT_EQ(count("Change"), 1);

    ASSERT_TRUE(manager->cleanAllPairings());
    reopen();
    context = manager->managedObjectContext();
    EXPECT_EQ(count("Pairing"), 0);
    EXPECT_EQ(count("Change"), 0);
}

TEST_F(PairingManagerTest, DumpsOfAnEmptyStore)
{
    EXPECT_EQ(manager->prettyPrintMaster(), QStringLiteral("===== 0 pairing(s) =====\n\n==================="));
    EXPECT_EQ(manager->prettyPrintSlave(), QStringLiteral("===== 0 pairing(s) ====="));
}

TEST_F(PairingManagerTest, DumpsListEachSideInDateOrder)
{
    KQPairing *pairing = manager->createNewPairing();
    pairing->setKqUniqueId(QStringLiteral("P1"));
    pairing->setKqSessionId(QStringLiteral("S1"));
    pairing->createMasterChangeWithDictionary(change(QStringLiteral("B"), 5, {}, QStringLiteral("Event")));
    pairing->updateMasterChangeWithDictionary(change(QStringLiteral("A"), 2, QStringLiteral("summary,due")));
    QVariantMap bare { { QStringLiteral("kqUniqueId"), QStringLiteral("C") } };
    pairing->deleteSlaveChangeWithDictionary(bare);

    EXPECT_EQ(manager->prettyPrintMaster(),
        QStringLiteral("===== 1 pairing(s) =====\n\n"
                       "*** Pairing P1 - Session S1 ***\n\n"
                       "--- Master 2 changes ---\n"
                       "> Entity: Todo | UID: A | Date: 2026-12-13 20:02:00 +0000 | Attribute: summary,due | Change: 1 <\n"
                       "> Entity: Event | UID: B | Date: 2026-12-13 20:05:00 +0000 | Attribute: (null) | Change: 0 <\n"
                       "==================="));
    EXPECT_EQ(manager->prettyPrintSlave(),
        QStringLiteral("===== 1 pairing(s) ====="
                       "*** Pairing P1 - Session S1 ***"
                       "--- Slave 1 changes ---\n"
                       "> Entity: (null) | UID: C | Date: (null) | Attribute: (null) | Change: 2 <\n"));
}

// Records what the manager shows the user.
class PairingErrorTest : public PairingFixture
{
protected:
    void SetUp() override
    {
        KQPairingManager::setErrorPresenter([this](const ObjectStoreError &error) { presented.append(error); });
        PairingFixture::SetUp();
    }
    void TearDown() override { KQPairingManager::setErrorPresenter({}); }

    // Runs SQL on the store over a connection of its own.
    sqlite3 *otherConnection()
    {
        sqlite3 *db = nullptr;
        EXPECT_EQ(sqlite3_open(QFile::encodeName(path()).constData(), &db), SQLITE_OK);
        return db;
    }

    QList<ObjectStoreError> presented;
};

TEST_F(PairingErrorTest, StoresThatCannotBeOpenedAreShown)
{
    struct Case {
        const char *what;
        std::function<QString()> prepare; // the path to open
    };
    const Case cases[] = {
        {"no such folder", [this] { return dir.filePath(QStringLiteral("no/such/folder/x.sqlite")); }},
        {"another version",
         [this] {
             manager.reset();
             QVariantMap metadata = PersistentStoreCoordinator::metadataForPersistentStoreAtPath(path());
             metadata.insert(KQPairingManager::kVersionKey, QVariant::fromValue<quint64>(2));
             EXPECT_TRUE(PersistentStoreCoordinator::setMetadataForPersistentStoreAtPath(metadata, path()));
             return path();
         }},
    };
    for (const Case &c : cases) {
        presented.clear();
        const QString at = c.prepare();
        ObjectStoreError error;
        EXPECT_FALSE(KQPairingManager::initWithContentsOfFile(at, &error)) << c.what;
        ASSERT_EQ(presented.size(), 1) << c.what;
        EXPECT_EQ(presented.first().message, error.message) << c.what;
    }
}

TEST_F(PairingErrorTest, FailedFetchesAreShownSeveralMatchesAreNot)
{
    KQPairing *first = manager->createNewPairing();
    KQPairing *second = manager->createNewPairing();
    first->slave()->setKqDevice_uid(QStringLiteral("phone"));
    second->slave()->setKqDevice_uid(QStringLiteral("phone"));
    ASSERT_TRUE(manager->savePairingManager());
    EXPECT_EQ(manager->findPairingFromSlaveDeviceUID(QStringLiteral("phone")), nullptr);
    EXPECT_TRUE(presented.isEmpty());

    // The pairings' table goes from under the manager.
    sqlite3 *db = otherConnection();
    ASSERT_EQ(sqlite3_exec(db, "ALTER TABLE t_Pairing RENAME TO t_Hidden", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    LogCapture log;
    ObjectStoreError error;
    EXPECT_EQ(manager->findPairingFromSlaveDeviceUID(QStringLiteral("phone"), &error), nullptr);
    EXPECT_TRUE(error.isError());
    EXPECT_TRUE(manager->allPairings().isEmpty());
    EXPECT_EQ(presented.size(), 2);
    EXPECT_TRUE(log.contains(QStringLiteral("KQPairingManager,findPairingFromSlaveDeviceUID: error during fetch:")));
    EXPECT_TRUE(log.contains(QStringLiteral("KQPairingManager,allPairings error during fetch:")));
}

TEST_F(PairingErrorTest, AFailedSaveOfTheCleanUpIsShownAndItsDeletionsWait)
{
    manager->createNewPairing();
    manager->createNewPairing();
    ASSERT_TRUE(manager->savePairingManager());

    // Another writer holds the store for longer than the manager waits.
    sqlite3 *db = otherConnection();
    ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture log;
    ObjectStoreError error;
    EXPECT_FALSE(manager->cleanAllPairings(&error));
    EXPECT_TRUE(error.isError());
    EXPECT_EQ(presented.size(), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("-[KQPairingManager cleanAllPairings] error during save of MOC:")));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);

    // The deletions were kept: the next save makes them.
    ASSERT_TRUE(manager->savePairingManager());
    EXPECT_EQ(presented.size(), 1);
    reopen();
    EXPECT_TRUE(manager->allPairings().isEmpty());
}

// When the pairings cannot be listed the clean-up deletes nothing but still
// saves what the caller left pending, and says it failed.
TEST_F(PairingErrorTest, ACleanUpThatCannotListThePairingsStillSaves)
{
    KQPairing *pairing = manager->createNewPairing();
    ASSERT_TRUE(manager->savePairingManager());
    const QString masterId = pairing->master()->kqUniqueId();

    sqlite3 *db = otherConnection();
    ASSERT_EQ(sqlite3_exec(db, "ALTER TABLE t_Pairing RENAME TO t_Hidden", nullptr, nullptr, nullptr), SQLITE_OK);
    pairing->master()->setKqName(QStringLiteral("Desk"));
    ObjectStoreError error;
    EXPECT_FALSE(manager->cleanAllPairings(&error));
    EXPECT_TRUE(error.isError());
    EXPECT_EQ(presented.size(), 1);
    EXPECT_FALSE(pairing->isDeleted());
    ASSERT_EQ(sqlite3_exec(db, "ALTER TABLE t_Hidden RENAME TO t_Pairing", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    reopen();
    ASSERT_TRUE(manager);
    KQPairing *kept = manager->findPairingFromMasterUID(masterId);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->master()->kqName(), QStringLiteral("Desk"));
}

TEST(DevicePairingManagerTest, SharedInstanceIsRefusedOnThisPlatform)
{
    try {
        KQDevicePairingManager::sharedInstance();
        FAIL() << "no exception";
    } catch (const KQIncompatiblePlatform &raised) {
        EXPECT_STREQ(KQIncompatiblePlatform::name(), "Incompatible platform!");
        EXPECT_STREQ(raised.what(), "This class is designed to be a singleton on a slave device. Do not use it on a "
                                    "master (use the parent class instead that is not a singleton!)");
    }
}
