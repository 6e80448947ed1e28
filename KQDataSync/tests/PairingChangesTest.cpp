#include "PairingFixture.h"

#include "platform/objectstore/ManagedObjectContext.h"

#include <QSet>
#include <QSignalSpy>

// One step of a recording script: the operation and its dictionary.
struct Step
{
    enum Op { MasterCreate, MasterUpdate, MasterDelete, SlaveCreate, SlaveUpdate, SlaveDelete } op;
    const char *id;
    int minute;
    const char *attributes = nullptr;
};

// What one side holds afterwards, as (id, kind, attributes, minute) per change.
struct Expected
{
    const char *id;
    int kind;
    const char *attributes; // nullptr: none
    int minute;
};

struct RecordingCase
{
    const char *name;
    QList<Step> steps;
    QList<Expected> master;
    QList<Expected> slave;
};

class RecordingTest : public PairingFixture, public ::testing::WithParamInterface<RecordingCase>
{
protected:
    void run(KQPairing *pairing, const Step &step)
    {
        const QVariantMap dictionary = change(QString::fromLatin1(step.id), step.minute,
            step.attributes ? QString::fromLatin1(step.attributes) : QString());
        switch (step.op) {
        case Step::MasterCreate: pairing->createMasterChangeWithDictionary(dictionary); break;
        case Step::MasterUpdate: pairing->updateMasterChangeWithDictionary(dictionary); break;
        case Step::MasterDelete: pairing->deleteMasterChangeWithDictionary(dictionary); break;
        case Step::SlaveCreate: pairing->createSlaveChangeWithDictionary(dictionary); break;
        case Step::SlaveUpdate: pairing->updateSlaveChangeWithDictionary(dictionary); break;
        case Step::SlaveDelete: pairing->deleteSlaveChangeWithDictionary(dictionary); break;
        }
    }

    static void expectSide(const KQPairingSide *side, QList<Expected> expected)
    {
        QList<KQChange *> changes = side->changes();
        ASSERT_EQ(changes.size(), expected.size());
        std::sort(changes.begin(), changes.end(), [](KQChange *a, KQChange *b) {
            return std::pair(a->kqUniqueId(), a->kqChangeProperty().toInt())
                < std::pair(b->kqUniqueId(), b->kqChangeProperty().toInt());
        });
        std::sort(expected.begin(), expected.end(), [](const Expected &a, const Expected &b) {
            return std::pair(QString::fromLatin1(a.id), a.kind) < std::pair(QString::fromLatin1(b.id), b.kind);
        });
        for (int i = 0; i < changes.size(); ++i) {
            const Expected &e = expected[i];
            SCOPED_TRACE(e.id);
            EXPECT_EQ(changes[i]->kqUniqueId(), QString::fromLatin1(e.id));
            EXPECT_EQ(changes[i]->kqChangeProperty().toInt(), e.kind);
            EXPECT_EQ(changes[i]->kqDate().toDateTime(), at(e.minute));
            EXPECT_EQ(changes[i]->kqEntity(), QStringLiteral("Todo"));
            if (!e.attributes) {
                EXPECT_TRUE(changes[i]->kqAttribute().isNull());
                continue;
            }
            // A merge of no names is the empty text, not nothing.
            EXPECT_FALSE(changes[i]->kqAttribute().toString().isNull());
            // The union has no order: compare the names as sets, and each once.
            const QStringList names = changes[i]->kqAttribute().toString().split(QLatin1Char(','));
            const QStringList wanted = QString::fromLatin1(e.attributes).split(QLatin1Char(','));
            EXPECT_EQ(QSet<QString>(names.begin(), names.end()), QSet<QString>(wanted.begin(), wanted.end()));
            EXPECT_EQ(names.size(), wanted.size()) << changes[i]->kqAttribute().toString().toStdString();
        }
    }
};

TEST_P(RecordingTest, SidesHoldTheExpectedChanges)
{
    const RecordingCase &c = GetParam();
    KQPairing *pairing = manager->createNewPairing();
    for (const Step &step : c.steps)
        run(pairing, step);
    expectSide(pairing->master(), c.master);
    expectSide(pairing->slave(), c.slave);
    // Saving and reading back changes nothing.
    ASSERT_TRUE(manager->savePairingManager());
    const QString masterId = pairing->master()->kqUniqueId();
    reopen();
    pairing = manager->findPairingFromMasterUID(masterId);
    ASSERT_TRUE(pairing);
    expectSide(pairing->master(), c.master);
    expectSide(pairing->slave(), c.slave);
}

INSTANTIATE_TEST_SUITE_P(Rules, RecordingTest,
    ::testing::Values(
        RecordingCase { "FirstMasterUpdateKeepsItsText",
            { { Step::MasterUpdate, "A", 1, "summary,due" } },
            { { "A", 1, "summary,due", 1 } }, {} },
        RecordingCase { "SecondMasterUpdateMergesNamesOnce",
            { { Step::MasterUpdate, "A", 1, "summary,due" }, { Step::MasterUpdate, "A", 4, "due,priority" } },
            { { "A", 1, "summary,due,priority", 4 } }, {} },
        RecordingCase { "UpdateAfterCreationStaysACreation",
            { { Step::MasterCreate, "A", 1 }, { Step::MasterUpdate, "A", 3, "summary" } },
            { { "A", 0, "summary", 3 } }, {} },
        RecordingCase { "UpdateWithoutNamesLeavesAnEmptyList",
            { { Step::MasterCreate, "A", 1 }, { Step::MasterUpdate, "A", 3 } },
            { { "A", 0, "", 3 } }, {} },
        RecordingCase { "UpdateWidensEveryChangeOfTheRecord",
            { { Step::MasterCreate, "A", 1 }, { Step::MasterDelete, "A", 2 }, { Step::MasterUpdate, "A", 3, "x" } },
            { { "A", 0, "x", 3 }, { "A", 2, "x", 3 } }, {} },
        RecordingCase { "UpdatesOfOtherRecordsDoNotMerge",
            { { Step::MasterUpdate, "A", 1, "x" }, { Step::MasterUpdate, "B", 2, "y" } },
            { { "A", 1, "x", 1 }, { "B", 1, "y", 2 } }, {} },
        RecordingCase { "CreationThenDeletionKeepsBoth",
            { { Step::MasterCreate, "A", 1 }, { Step::MasterDelete, "A", 2 } },
            { { "A", 0, nullptr, 1 }, { "A", 2, nullptr, 2 } }, {} },
        RecordingCase { "SlaveUpdatesNeverMerge",
            { { Step::SlaveUpdate, "A", 1, "x" }, { Step::SlaveUpdate, "A", 2, "y" } },
            {}, { { "A", 1, nullptr, 1 }, { "A", 1, nullptr, 2 } } },
        RecordingCase { "MasterUpdateIgnoresSlaveChanges",
            { { Step::SlaveCreate, "A", 1 }, { Step::MasterUpdate, "A", 2, "x" } },
            { { "A", 1, "x", 2 } }, { { "A", 0, nullptr, 1 } } }),
    [](const ::testing::TestParamInfo<RecordingCase> &info) { return std::string(info.param.name); });

using ChangeQueryTest = PairingFixture;

TEST_F(ChangeQueryTest, IdsByKind)
{
    KQPairing *pairing = manager->createNewPairing();
    pairing->createMasterChangeWithDictionary(change(QStringLiteral("A"), 1));
    pairing->deleteMasterChangeWithDictionary(change(QStringLiteral("A"), 2));
    pairing->updateMasterChangeWithDictionary(change(QStringLiteral("B"), 3, QStringLiteral("x")));
    pairing->createSlaveChangeWithDictionary(change(QStringLiteral("S"), 4));
    using Ids = QSet<QString>;
    EXPECT_EQ(pairing->masterChangesUniqueIdForChangeProperty(-1), (Ids { QStringLiteral("A"), QStringLiteral("B") }));
    EXPECT_EQ(pairing->masterChangesUniqueIdForChangeProperty(0), Ids { QStringLiteral("A") });
    EXPECT_EQ(pairing->masterChangesUniqueIdForChangeProperty(1), Ids { QStringLiteral("B") });
    EXPECT_EQ(pairing->masterChangesUniqueIdForChangeProperty(2), Ids { QStringLiteral("A") });
    EXPECT_EQ(pairing->masterChangesUniqueIdForChangeProperty(7), Ids {});
    EXPECT_EQ(pairing->slaveChangesUniqueIdForChangeProperty(-1), Ids { QStringLiteral("S") });
    EXPECT_EQ(pairing->slaveChangesUniqueIdForChangeProperty(2), Ids {});

    EXPECT_EQ(pairing->masterChangeForKqUniqueId(QStringLiteral("S")), nullptr);
    KQChange *b = pairing->masterChangeForKqUniqueId(QStringLiteral("B"));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->master(), pairing->master());
}

TEST_F(ChangeQueryTest, RemovalsWorkOnOneSideOnly)
{
    KQPairing *pairing = manager->createNewPairing();
    for (const char *id : { "A", "B" }) {
        pairing->createMasterChangeWithDictionary(change(QString::fromLatin1(id), 1));
        pairing->deleteMasterChangeWithDictionary(change(QString::fromLatin1(id), 2));
        pairing->createSlaveChangeWithDictionary(change(QString::fromLatin1(id), 3));
        pairing->updateSlaveChangeWithDictionary(change(QString::fromLatin1(id), 4));
    }
    using Ids = QSet<QString>;
    pairing->removeInsertedMasterChangeWithDictionary(change(QStringLiteral("A"), 9));
    EXPECT_EQ(pairing->masterChangesUniqueIdForChangeProperty(-1), Ids { QStringLiteral("B") });
    EXPECT_EQ(pairing->slaveChangesUniqueIdForChangeProperty(-1), (Ids { QStringLiteral("A"), QStringLiteral("B") }));
    EXPECT_EQ(pairing->masterChangeForKqUniqueId(QStringLiteral("A")), nullptr);

    pairing->removeInsertedSlaveChangeWithDictionary(change(QStringLiteral("B"), 9));
    EXPECT_EQ(pairing->slaveChangesUniqueIdForChangeProperty(-1), Ids { QStringLiteral("A") });
    pairing->removeInsertedSlaveChangeWithDictionary(change(QStringLiteral("unknown"), 9));
    EXPECT_EQ(pairing->slave()->changes().size(), 2);

    // A master update after the removal records a new update change.
    pairing->updateMasterChangeWithDictionary(change(QStringLiteral("A"), 10, QStringLiteral("x")));
    KQChange *fresh = pairing->masterChangeForKqUniqueId(QStringLiteral("A"));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->kqChangeProperty().toInt(), KQChange::Update);

    pairing->cleanMasterChanges();
    EXPECT_TRUE(pairing->master()->changes().isEmpty());
    pairing->slave()->cleanAllChanges();
    EXPECT_TRUE(pairing->slave()->changes().isEmpty());
    ASSERT_TRUE(manager->savePairingManager());
    EXPECT_EQ(manager->managedObjectContext()->countForFetchRequest(platform::FetchRequest(QStringLiteral("Change"))), 0);
}

TEST_F(ChangeQueryTest, MergeFollowsARollback)
{
    KQPairing *pairing = manager->createNewPairing();
    pairing->createMasterChangeWithDictionary(change(QStringLiteral("A"), 1));
    ASSERT_TRUE(manager->savePairingManager());
    pairing->removeInsertedMasterChangeWithDictionary(change(QStringLiteral("A"), 2));
    // A new change of the same size as the removed one, then undone too.
    pairing->deleteMasterChangeWithDictionary(change(QStringLiteral("A"), 2));
    manager->managedObjectContext()->rollback();
    // The restored creation takes the update.
    pairing->updateMasterChangeWithDictionary(change(QStringLiteral("A"), 3, QStringLiteral("x")));
    ASSERT_EQ(pairing->master()->changes().size(), 1);
    EXPECT_EQ(pairing->master()->changes().first()->kqChangeProperty().toInt(), KQChange::Insertion);
    EXPECT_EQ(pairing->master()->changes().first()->kqAttribute().toString(), QStringLiteral("x"));
}

// Adding and removing one change of a side announce a union and a minus of
// that change, and keep the change's own side in step.
TEST_F(ChangeQueryTest, AddingAndRemovingAChangeAnnounceTheMutation)
{
    KQPairing *pairing = manager->createNewPairing();
    auto *loose = manager->managedObjectContext()->insertNewObject<KQChange>(QStringLiteral("Change"));
    ASSERT_TRUE(loose);
    for (KQPairingSide *side : {static_cast<KQPairingSide *>(pairing->master()),
                                static_cast<KQPairingSide *>(pairing->slave())}) {
        QSignalSpy mutations(side, &platform::ManagedObject::setMutated);
        side->addChangesObject(loose);
        ASSERT_EQ(mutations.size(), 1);
        EXPECT_EQ(mutations.at(0).at(0).toString(), QStringLiteral("changes"));
        EXPECT_EQ(mutations.at(0).at(1).value<platform::SetMutation>(), platform::SetMutation::Union);
        EXPECT_EQ(mutations.at(0).at(2).value<QList<platform::ManagedObject *>>(), QList<platform::ManagedObject *>{loose});
        EXPECT_EQ(side->changes(), QList<KQChange *>{loose});
        EXPECT_EQ(side->changesForKqUniqueId(loose->kqUniqueId()), QList<KQChange *>{loose});
        const bool onMaster = side == pairing->master();
        EXPECT_EQ(onMaster ? static_cast<KQPairingSide *>(loose->master()) : loose->slave(), side);

        side->removeChangesObject(loose);
        ASSERT_EQ(mutations.size(), 2);
        EXPECT_EQ(mutations.at(1).at(1).value<platform::SetMutation>(), platform::SetMutation::Minus);
        EXPECT_TRUE(side->changes().isEmpty());
        EXPECT_TRUE(side->changesForKqUniqueId(loose->kqUniqueId()).isEmpty());
        EXPECT_EQ(onMaster ? static_cast<KQPairingSide *>(loose->master()) : loose->slave(), nullptr);
    }
}
