// The template store: a new store's contents, the first-version migration
// (the old store is never lost, an older copy never overwritten), and the
// invitation finders.

#include "EmailTemplateFixture.h"

#include "CWEmailingDataModel.h"
#include "WABEmailTemplateSeeding.h"

#include "platform/objectstore/PersistentStoreCoordinator.h"

#include <QFileInfo>
#include <QTest>

using namespace platform;

namespace {

// A first-version store at path holding two templates, one in a group.
void writeVersion1Store(const QString &path)
{
    auto coordinator = std::make_shared<PersistentStoreCoordinator>(CWEmailingDataModel::modelVersion1());
    PersistentStore *store = coordinator->addPersistentStore(PersistentStore::Type::SQLite, path);
    ASSERT_TRUE(store);
    ManagedObjectContext context(coordinator);
    ManagedObject *welcome = context.insertNewObjectForEntityForName(QStringLiteral("Template"));
    welcome->setValueForKey(QStringLiteral("Welcome"), QStringLiteral("name"));
    welcome->setValueForKey(QStringLiteral("<p>Hi ${contact.firstname}</p>"), QStringLiteral("htmlBody"));
    welcome->setValueForKey(2, QStringLiteral("mode"));
    ManagedObject *offer = context.insertNewObjectForEntityForName(QStringLiteral("Template"));
    offer->setValueForKey(QStringLiteral("Offer"), QStringLiteral("name"));
    ManagedObject *group = context.insertNewObjectForEntityForName(QStringLiteral("TemplateGroup"));
    group->setValueForKey(QStringLiteral("Clients"), QStringLiteral("name"));
    group->addObject(offer, QStringLiteral("templates"));
    QVariantMap metadata = coordinator->metadataForPersistentStore(store);
    metadata.insert(WABEmailTemplateModel::versionKey, 1);
    coordinator->setMetadata(metadata, store);
    ASSERT_TRUE(context.save());
}

int version(const QString &path)
{
    return PersistentStoreCoordinator::metadataForPersistentStoreAtPath(path).value(WABEmailTemplateModel::versionKey).toInt();
}

} // namespace

TEST_F(EmailTemplateFixture, ANewStoreHoldsTheExamplesTheSixInvitationsAndTwoGroups)
{
    WABAddressBookMailTemplates *controller = WABAddressBookMailTemplates::sharedInstance();
    ASSERT_TRUE(controller->model()->primaryStore());
    EXPECT_EQ(version(storePath()), 2);

    // What reached the file, read by a second model.
    controller = nullptr;
    WABAddressBookMailTemplates::resetSharedInstance();
    WABEmailTemplateModel reopened(storePath());
    QStringList ordinary, invitations;
    QList<int> kinds;
    for (CWTemplate *t : templatesIn(reopened)) {
        if (t->invitation() == 0)
            ordinary << t->name();
        else
            kinds << t->invitation();
        EXPECT_FALSE(t->uniqueId().isEmpty());
    }
    ordinary.sort();
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(ordinary, (QStringList{ "Html Text Example", "Plain Text Example", "Rich Text Example" }));
    EXPECT_EQ(kinds, (QList<int>{ 1, 2, 3, 4, 5, 6 }));
    QStringList groups;
    for (ManagedObject *g : reopened.managedObjectContext()->executeFetchRequest(FetchRequest(QStringLiteral("TemplateGroup"))))
        groups << g->valueForKey(QStringLiteral("name")).toString();
    groups.sort();
    EXPECT_EQ(groups, (QStringList{ "Marketing", "Sales" }));
    // The HTML example kept its HTML body; the plain one has none.
    for (CWTemplate *t : templatesIn(reopened)) {
        if (t->name() == QLatin1String("Html Text Example")) {
            EXPECT_TRUE(t->htmlBody().contains(QLatin1String("<html>")));
        } else if (t->name() == QLatin1String("Plain Text Example")) {
            EXPECT_TRUE(t->htmlBody().isEmpty());
        }
    }
}

TEST_F(EmailTemplateFixture, AnExistingStoreGetsOnlyItsMissingInvitationTemplateBackUnsaved)
{
    WABAddressBookMailTemplates::sharedInstance();
    WABAddressBookMailTemplates::resetSharedInstance();
    {
        WABEmailTemplateModel model(storePath());
        CWTemplate *reply = model.findEventStatusTemplate();
        ASSERT_TRUE(reply);
        model.managedObjectContext()->deleteObject(reply);
        ASSERT_TRUE(model.save());
    }
    const int before = [] { WABEmailTemplateModel m(storePath()); return int(templatesIn(m).size()); }();

    WABAddressBookMailTemplates *controller = WABAddressBookMailTemplates::sharedInstance();
    const QList<ManagedObject *> inserted = controller->managedObjectContext()->insertedObjects();
    ASSERT_EQ(inserted.size(), 1);
    auto *made = qobject_cast<CWTemplate *>(inserted.first());
    EXPECT_EQ(made->name(), QStringLiteral("Pelmora Attendee Event Reply"));
    EXPECT_EQ(made->invitation(), 6);
    {
        WABEmailTemplateModel other(storePath());
        EXPECT_EQ(templatesIn(other).size(), before) << "written only with the next save";
    }
    ASSERT_TRUE(controller->model()->save());
    WABEmailTemplateModel other(storePath());
    EXPECT_EQ(templatesIn(other).size(), before + 1);
}

TEST_F(EmailTemplateFixture, AFirstVersionStoreIsMigratedAndAnOlderCopyIsKept)
{
    writeVersion1Store(storePath());
    // A copy left by an earlier migration must survive this one.
    const QString olderCopy = supportFolder() + QStringLiteral("/EmailTemplateV1.coredata");
    {
        QFile file(olderCopy);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("an older copy");
    }
    const QByteArray olderDigest = digest(olderCopy);

    {
        WABEmailTemplateModel model(storePath());
        ASSERT_TRUE(model.primaryStore()) << model.openError().message.toStdString();
        EXPECT_EQ(model.migrationBackupPath(), supportFolder() + QStringLiteral("/EmailTemplateV1-2.coredata"));
        QStringList names = namesOf(templatesIn(model));
        names.sort();
        EXPECT_EQ(names, (QStringList{ "Offer", "Welcome" }));
        for (CWTemplate *t : templatesIn(model)) {
            EXPECT_EQ(t->invitation(), 0);
            EXPECT_FALSE(t->uniqueId().isEmpty()) << "migrated templates get an id";
            if (t->name() == QLatin1String("Offer")) {
                ASSERT_EQ(t->groups().size(), 1);
                EXPECT_EQ(t->groups().first()->name(), QStringLiteral("Clients"));
            }
        }
    }
    EXPECT_EQ(version(storePath()), 2);
    EXPECT_EQ(digest(olderCopy), olderDigest) << "the older copy is never overwritten";
    {
        // The copy holds the store as it was, readable with the first model.
        auto old = std::make_shared<PersistentStoreCoordinator>(CWEmailingDataModel::modelVersion1());
        ASSERT_TRUE(old->addPersistentStore(PersistentStore::Type::SQLite,
                                            supportFolder() + QStringLiteral("/EmailTemplateV1-2.coredata")));
        ManagedObjectContext oldContext(old);
        EXPECT_EQ(oldContext.executeFetchRequest(FetchRequest(QStringLiteral("Template"))).size(), 2);
    }

    // A store of the current version opens without migrating again.
    WABEmailTemplateModel again(storePath());
    EXPECT_TRUE(again.migrationBackupPath().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(supportFolder() + QStringLiteral("/EmailTemplateV1-3.coredata")));
}

TEST_F(EmailTemplateFixture, AFailedMigrationLosesNothing)
{
    writeVersion1Store(storePath());
    const QByteArray before = digest(storePath());
    {
        WABEmailTemplateModel failing(storePath(), [](ManagedObjectContext &, ManagedObjectContext &, ObjectStoreError *e) {
            setError(e, ObjectStoreError::Migration, QStringLiteral("mapping refused"));
            return false;
        });
        EXPECT_FALSE(failing.primaryStore());
        EXPECT_EQ(failing.openError().message, QStringLiteral("mapping refused"));
        EXPECT_TRUE(QTest::qWaitFor([this] { return !alerts.isEmpty(); }, 2000)) << "the user is told";
        // Seeding leaves a store that could not be opened alone.
        WABEmailTemplateSeeding::seedStore(failing, true, nullptr);
        EXPECT_FALSE(failing.save());
    }
    EXPECT_EQ(digest(storePath()), before) << "the old store is left exactly as it was";
    EXPECT_EQ(version(storePath()), 1);

    // The next launch migrates it whole.
    WABEmailTemplateModel working(storePath());
    ASSERT_TRUE(working.primaryStore());
    EXPECT_EQ(templatesIn(working).size(), 2);
}

TEST_F(EmailTemplateFixture, FindersAnswerTheLastCreatedTemplateOfTheirKind)
{
    WABEmailTemplateModel model(storePath());
    ManagedObjectContext *context = model.managedObjectContext();
    EXPECT_EQ(model.findEventInvitationTemplate(), nullptr);
    QList<CWTemplate *> made;
    for (const char *name : { "Zeta", "Alpha", "Mid" }) {
        auto *t = context->insertNewObject<CWTemplate>(QStringLiteral("Template"));
        t->setName(QLatin1String(name));
        t->setInvitation(4);
        made << t;
        ASSERT_TRUE(model.save());
    }
    auto *task = context->insertNewObject<CWTemplate>(QStringLiteral("Template"));
    task->setInvitation(1);
    ASSERT_TRUE(model.save());
    EXPECT_EQ(model.findEventInvitationTemplate(), made.last());
    EXPECT_EQ(model.findTaskInvitationTemplate(), task);
    EXPECT_EQ(model.findEventStatusTemplate(), nullptr);
    EXPECT_EQ(namesOf(model.templatesOfKind(4)), (QStringList{ "Zeta", "Alpha", "Mid" }));

    // The same answer from a fresh reading of the file.
    WABEmailTemplateModel reopened(storePath());
    ASSERT_TRUE(reopened.findEventInvitationTemplate());
    EXPECT_EQ(reopened.findEventInvitationTemplate()->name(), QStringLiteral("Mid"));
}
