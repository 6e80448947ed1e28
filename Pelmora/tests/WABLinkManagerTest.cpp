// Links between tasks, events and e-mails kept in their real stores: the
// link store's entries, its clean-up after deletions, and its migration from
// the two older layouts.

#include "WABLinkManager.h"
#include "WABLinkModel.h"
#include "WABLinkProxy.h"
#include "WABLinkedObject.h"

#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WCMKCoreRecord.h"
#include "WCMKRecordManager.h"
#include "WCMKSpotlightQueue.h"

#include "WABModuleRegistration.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"

#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/ManagedObjectModel.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/Alert.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QScopeGuard>

#include "platform/foundation/StoreProblems.h"
#include "platform/testmain/FaultyDisk.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>

namespace {

using Records = WABLinkManager::Records;

// What the link store logs while it lives. (The program's tests have a log
// capture class of their own under the shared name, so this one has its own.)
class LinkLog
{
public:
    LinkLog()
    {
        lines().clear();
        platform::setLogSink([](const QString &line) { lines().append(line); });
    }
    ~LinkLog() { platform::setLogSink(nullptr); }
    static QStringList &lines()
    {
        static QStringList captured;
        return captured;
    }
    bool contains(const QString &text) const { return !lines().filter(text).isEmpty(); }
};

class LinkStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        WCMKCoreRecord::setMetadataDirectoryPath(dir.filePath(QStringLiteral("meta")));
        WCMKRecordManager::setSharedInstance(
            std::make_unique<WCMKRecordManager>(dir.filePath(QStringLiteral("Communications"))));
        tasks = std::make_unique<WBRKTodoManager>(dir.filePath(QStringLiteral("Tasks.coredata")),
                                                  WBRKOccurrenceWindows::none());
        events = std::make_unique<WBRKEventManager>(dir.filePath(QStringLiteral("Events.coredata")),
                                                    WBRKDayWindows::noExpansion());
        ASSERT_TRUE(tasks->isOpen());
        ASSERT_TRUE(events->isOpen());
        platform::Alert::setResponder([this](const platform::AlertRequest &request) {
            alerts.append(request.messageText);
            lastAlert = request;
            return platform::AlertAnswer{0, false};
        });
    }
    void TearDown() override
    {
        manager.reset();
        WCMKSpotlightQueue::shared().waitUntilIdle();
        WCMKRecordManager::setSharedInstance(nullptr);
        platform::Alert::setResponder({});
    }

    QString storePath() const { return dir.filePath(QStringLiteral("Links.coredata")); }
    WABLinkManager::RecordContexts contexts() const
    {
        return {WCMKRecordManager::sharedInstance()->managedObjectContext(), tasks->managedObjectContext(),
                events->managedObjectContext()};
    }
    WABLinkManager &open()
    {
        manager.reset();
        manager = std::make_unique<WABLinkManager>(storePath(), contexts());
        return *manager;
    }

    WBRKTodo *task(const QString &uniqueId)
    {
        auto *todo = tasks->managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        tasks->managedObjectContext()->assignObjectToPersistentStore(todo, tasks->primaryStore());
        todo->setUniqueId(uniqueId);
        EXPECT_TRUE(tasks->saveToArchive());
        return todo;
    }
    WBRKEvent *event(const QString &uniqueId)
    {
        auto *element = events->managedObjectContext()->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        events->managedObjectContext()->assignObjectToPersistentStore(element, events->primaryStore());
        element->setUniqueId(uniqueId);
        EXPECT_TRUE(events->managedObjectContext()->save());
        return element;
    }
    platform::ManagedObject *email(const QString &uniqueId)
    {
        WCMKRecordManager *records = WCMKRecordManager::sharedInstance();
        platform::ManagedObject *mail = records->managedObjectContext()->insertNewObjectForEntityForName(
            QStringLiteral("Email"));
        records->managedObjectContext()->assignObjectToPersistentStore(mail, records->primaryStore());
        mail->setValueForKey(uniqueId, QStringLiteral("uniqueId"));
        EXPECT_TRUE(records->managedObjectContext()->save());
        return mail;
    }

    // The unique ids of the entries the store holds on disk, each with the
    // unique ids of its links, read by a fresh manager.
    QMap<QString, QStringList> storedEntries()
    {
        open();
        QMap<QString, QStringList> entries;
        for (WABLinkedObject *entry : manager->uidToLinkedObject()) {
            QStringList linked;
            for (WABLinkedObject *other : entry->linkedObjects())
                linked.append(other->uniqueId());
            linked.sort();
            entries.insert(entry->uniqueId(), linked);
        }
        return entries;
    }
    static QStringList ids(const Records &records)
    {
        QStringList list;
        for (platform::ManagedObject *record : records)
            list.append(record->valueForKey(QStringLiteral("uniqueId")).toString());
        list.sort();
        return list;
    }

    QTemporaryDir dir;
    std::unique_ptr<WBRKTodoManager> tasks;
    std::unique_ptr<WBRKEventManager> events;
    std::unique_ptr<WABLinkManager> manager;
    QStringList alerts;
    platform::AlertRequest lastAlert;
};

TEST_F(LinkStoreTest, LinksAcrossTheThreeStoresAreSymmetricAndSurviveARestart)
{
    WBRKTodo *todo = task(QStringLiteral("T1"));
    WBRKEvent *meeting = event(QStringLiteral("E1"));
    platform::ManagedObject *mail = email(QStringLiteral("M1"));

    EXPECT_TRUE(open().link(todo, Records{meeting, mail}));
    EXPECT_EQ(ids(manager->objectsLinkedToObject(todo)), QStringList({"E1", "M1"}));
    EXPECT_EQ(ids(manager->objectsLinkedToObject(mail)), QStringList({"T1"}));

    const QMap<QString, QStringList> stored = storedEntries();
    EXPECT_EQ(stored, (QMap<QString, QStringList>{{"T1", {"E1", "M1"}}, {"E1", {"T1"}}, {"M1", {"T1"}}}));
    EXPECT_EQ(manager->uidToLinkedObject().value("T1")->type().toInt(), 1);
    EXPECT_EQ(manager->uidToLinkedObject().value("E1")->type().toInt(), 16);
    EXPECT_EQ(manager->uidToLinkedObject().value("M1")->type().toInt(), 8);
    EXPECT_EQ(ids(manager->objectsLinkedToObjects(Records{meeting, mail})), QStringList({"T1"}));
}

TEST_F(LinkStoreTest, SelfLinkDoubleLinkAndLastUnlink)
{
    WBRKTodo *todo = task(QStringLiteral("T1"));
    WBRKEvent *meeting = event(QStringLiteral("E1"));
    WABLinkManager &links = open();

    EXPECT_TRUE(links.link(todo, todo));
    EXPECT_TRUE(storedEntries().isEmpty()) << "a self-link makes no entry";

    EXPECT_TRUE(manager->link(todo, meeting));
    EXPECT_TRUE(manager->link(meeting, todo));
    EXPECT_EQ(storedEntries(), (QMap<QString, QStringList>{{"T1", {"E1"}}, {"E1", {"T1"}}}));

    EXPECT_TRUE(manager->unlink(todo, Records{meeting}));
    EXPECT_TRUE(manager->uidToLinkedObject().isEmpty());
    EXPECT_TRUE(manager->objectsLinkedToObject(meeting).isEmpty());
    EXPECT_TRUE(storedEntries().isEmpty()) << "entries left without links are deleted from the file";
}

TEST_F(LinkStoreTest, BatchLinkingSavesOnceEvenWhenEmpty)
{
    WBRKTodo *todo = task(QStringLiteral("T1"));
    WABLinkManager &links = open();
    EXPECT_TRUE(links.link(todo, Records{}));
    EXPECT_TRUE(links.linkObjects(Records{}, todo));
    EXPECT_TRUE(links.linkObjects(Records{event(QStringLiteral("E1")), event(QStringLiteral("E2"))}, todo));
    EXPECT_FALSE(links.managedObjectContext()->hasChanges());
    EXPECT_EQ(storedEntries().value("T1"), QStringList({"E1", "E2"}));
}

TEST_F(LinkStoreTest, DeletingALinkedTaskRemovesItsEntryAndOnlyOrphanedOnes)
{
    WBRKTodo *todo = task(QStringLiteral("T1"));
    WBRKEvent *meeting = event(QStringLiteral("E1"));
    platform::ManagedObject *mail = email(QStringLiteral("M1"));
    platform::ManagedObject *otherMail = email(QStringLiteral("M2"));
    WABLinkManager &links = open();
    ASSERT_TRUE(links.link(todo, Records{meeting, mail}));
    ASSERT_TRUE(links.link(mail, otherMail));

    tasks->managedObjectContext()->deleteObject(todo);
    ASSERT_TRUE(tasks->saveToArchive());

    EXPECT_FALSE(links.managedObjectContext()->hasChanges()) << "the clean-up is saved";
    EXPECT_EQ(storedEntries(), (QMap<QString, QStringList>{{"M1", {"M2"}}, {"M2", {"M1"}}}));
}

TEST_F(LinkStoreTest, ResolvingUrisAndProxies)
{
    WBRKTodo *todo = task(QStringLiteral("T1"));
    WBRKEvent *meeting = event(QStringLiteral("E1"));
    WABLinkManager &links = open();
    const QUrl uri = meeting->objectID().URIRepresentation();
    ASSERT_TRUE(uri.toString().startsWith(QStringLiteral("x-coredata://")));

    EXPECT_EQ(links.objectForURIRepresentation(QVariant()), nullptr);
    EXPECT_EQ(links.objectForURIRepresentation(uri), meeting);
    EXPECT_EQ(links.objectForURIRepresentation(uri.toString()), meeting);
    const QString unknown = QStringLiteral("x-coredata://00000000-0000-0000-0000-000000000000/Todo/p1");
    EXPECT_EQ(links.objectsForURIRepresentations({unknown, uri}), Records{meeting});
    EXPECT_EQ(links.objectsForURIRepresentations({unknown, uri}, true), (Records{nullptr, meeting}));
    const QVariantList marked = links.objectsForURIRepresentations(QVariantList{unknown, uri}, QStringLiteral("?"));
    EXPECT_EQ(marked.value(0).toString(), QStringLiteral("?"));

    // Proxies of the same record made at different times are equal.
    ASSERT_TRUE(links.link(todo, meeting));
    const QSet<WABLinkProxy> current = links.proxiesLinkedToObject(todo);
    const QSet<WABLinkProxy> again{links.proxyForURIRepresentation(uri.toString())};
    EXPECT_EQ(current, again);
    EXPECT_TRUE((current - again).isEmpty());
    EXPECT_EQ(WABLinkProxy::linkedObjectsWithLinkedProxies(current), Records{meeting});

    // A record deleted elsewhere is left out; its entry stays in the store.
    events->managedObjectContext()->deleteObject(meeting);
    EXPECT_TRUE(links.objectsLinkedToObject(todo).isEmpty());
    EXPECT_TRUE(links.objectsLinkedToObject(meeting).isEmpty());
    EXPECT_TRUE(WABLinkProxy::linkedObjectsWithLinkedProxies(current).isEmpty());
}

TEST_F(LinkStoreTest, CallersByClassNameGetVariantLists)
{
    WBRKTodo *todo = task(QStringLiteral("T1"));
    WBRKEvent *meeting = event(QStringLiteral("E1"));
    WABLinkManager &links = open();
    bool linked = false;
    ASSERT_TRUE(QMetaObject::invokeMethod(&links, "link", Q_RETURN_ARG(bool, linked), Q_ARG(QObject *, todo),
                                          Q_ARG(QObject *, meeting)));
    EXPECT_TRUE(linked);
    QVariantList found;
    ASSERT_TRUE(QMetaObject::invokeMethod(&links, "objectsLinkedToObject", Q_RETURN_ARG(QVariantList, found),
                                          Q_ARG(QObject *, meeting)));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(platform::managedObjectFromVariant(found.first()), todo);
}

TEST(LinkManagerRegistration, TheProgramFindsTheManagerByItsClassName)
{
    WABModuleRegistration::runAll();
    EXPECT_TRUE(platform::ClassRegistry::isRegistered(QStringLiteral("WABLinkManager")));
}

// --- The store file: new, older layouts, unreadable -------------------------------

// Writes a store of the given model with entries {uniqueId: [linked ids]}
// (one direction only, as the first layout kept them) and metadata.
void writeFixture(const QString &path, const std::shared_ptr<const platform::ManagedObjectModel> &model,
                  const QMap<QString, QStringList> &links, const QVariantMap &metadata)
{
    auto coordinator = std::make_shared<platform::PersistentStoreCoordinator>(model);
    platform::PersistentStore *store = coordinator->addPersistentStore(platform::PersistentStore::Type::SQLite, path);
    ASSERT_NE(store, nullptr);
    platform::ManagedObjectContext context(coordinator);
    QHash<QString, platform::ManagedObject *> entries;
    auto entryFor = [&](const QString &uniqueId) {
        platform::ManagedObject *&entry = entries[uniqueId];
        if (!entry) {
            entry = context.insertNewObjectForEntityForName(QStringLiteral("LinkedObject"));
            entry->setValueForKey(uniqueId, QStringLiteral("uniqueId"));
            entry->setValueForKey(QStringLiteral("x-coredata://STORE/Todo/p%1").arg(entries.size()), QStringLiteral("uri"));
            entry->setValueForKey(1, QStringLiteral("type"));
        }
        return entry;
    };
    for (auto it = links.cbegin(); it != links.cend(); ++it) {
        for (const QString &other : it.value())
            entryFor(it.key())->addObject(entryFor(other), QStringLiteral("linkedObjects"));
    }
    QVariantMap stored = coordinator->metadataForPersistentStore(store);
    stored.insert(metadata);
    coordinator->setMetadata(stored, store);
    ASSERT_TRUE(context.save());
}

QStringList filesBeside(const QString &path)
{
    const QFileInfo info(path);
    return QDir(info.path()).entryList({info.fileName() + QLatin1Char('*')}, QDir::Files, QDir::Name);
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opens the manager on a full disk and closes it again.
template<typename Open>
void openOnAFullDisk(const Open &open)
{
    FaultyDisk disk;
    disk.setFull(true);
    open();
}

unsigned storedVersion(const QString &path)
{
    return platform::PersistentStoreCoordinator::metadataForPersistentStoreAtPath(path)
        .value(WABLinkModel::kVersionKey)
        .toUInt();
}

TEST_F(LinkStoreTest, ANewStoreIsCurrentAtOnceAndNeverMigrated)
{
    LinkLog log;
    open();
    manager.reset();
    EXPECT_EQ(storedVersion(storePath()), 3u);
    open();
    EXPECT_FALSE(log.contains(QStringLiteral("Migration of Links")));
    EXPECT_EQ(filesBeside(storePath()).filter(QRegularExpression(QStringLiteral("coredata$|coredata[0-9A-F-]{36}$"))),
              QStringList{QStringLiteral("Links.coredata")});
}

TEST_F(LinkStoreTest, OlderStoresMigrateToSymmetricLinksAndKeepThePreviousFile)
{
    struct Case
    {
        const char *name;
        std::shared_ptr<const platform::ManagedObjectModel> model;
        QVariantMap metadata;
    };
    const Case cases[] = {
        {"first layout", WABLinkModel::firstModel(), {}},
        {"second layout, version 2", WABLinkModel::currentModel(), {{WABLinkModel::kVersionKey, 2u}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        manager.reset();
        for (const QString &file : filesBeside(storePath()))
            QFile::remove(dir.filePath(file));
        writeFixture(storePath(), c.model, {{"A", {"B", "C"}}, {"B", {}}, {"D", {"A"}}}, c.metadata);
        LinkLog log;
        EXPECT_EQ(storedEntries(), (QMap<QString, QStringList>{
                                       {"A", {"B", "C", "D"}}, {"B", {"A"}}, {"C", {"A"}}, {"D", {"A"}}}));
        EXPECT_TRUE(log.contains(QStringLiteral("Migration of Links ended successfully!")))
            << LinkLog::lines().join('\n').toStdString();
        EXPECT_EQ(storedVersion(storePath()), 3u);
        const QStringList beside = filesBeside(storePath()).filter(QRegularExpression(QStringLiteral("coredata[0-9A-F-]{36}$")));
        EXPECT_EQ(beside.size(), 1) << beside.join(' ').toStdString();
        EXPECT_TRUE(alerts.isEmpty());
    }
    // The temporary store was made in the private folder and is gone.
    EXPECT_TRUE(QDir(platform::paths::privateTemporaryFolder())
                    .entryList({QStringLiteral("Pelmora_Links_migration_to_v3-*")}, QDir::Files)
                    .isEmpty());
}

TEST_F(LinkStoreTest, AnUpgradeOfMoreThan250EntriesIsAnnounced)
{
    for (int count : {250, 251}) {
        SCOPED_TRACE(count);
        manager.reset();
        for (const QString &file : filesBeside(storePath()))
            QFile::remove(dir.filePath(file));
        alerts.clear();
        QMap<QString, QStringList> links;
        for (int i = 0; i < count / 2; ++i)
            links.insert(QStringLiteral("S%1").arg(i), {QStringLiteral("D%1").arg(i)});
        if (count % 2)
            links.insert(QStringLiteral("S-last"), {QStringLiteral("S0")});
        writeFixture(storePath(), WABLinkModel::currentModel(), links, {});
        open();
        EXPECT_EQ(manager->uidToLinkedObject().size(), count);
        EXPECT_EQ(alerts, count > 250 ? QStringList{QStringLiteral("Upgrade your links!")} : QStringList());
    }
    // A plain notice: the warning look of an alert given no style, its
    // explanation, and the one default button.
    EXPECT_EQ(lastAlert.style, platform::AlertRequest::Style::Warning);
    EXPECT_EQ(lastAlert.informativeText,
              QStringLiteral("Pelmora detected an anomaly in your links and will now fix it.\nThis process should not take "
                             "long and ensure your links are valid."));
    EXPECT_TRUE(lastAlert.buttons.isEmpty());
}

TEST_F(LinkStoreTest, AnUnreadableStoreIsMovedAsideNotDeleted)
{
    // As in the program, which tells its user (a process that does not
    // leaves the file for it).
    QList<platform::StoreProblem> told;
    platform::setStoreProblemHandler([&told](const platform::StoreProblem &problem) { told.append(problem); });
    const auto untold = qScopeGuard([] { platform::setStoreProblemHandler({}); });
    QFile garbage(storePath());
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    const QByteArray bytes("not a store at all, but somebody's links");
    garbage.write(bytes);
    garbage.close();

    WBRKTodo *todo = task(QStringLiteral("T1"));
    EXPECT_TRUE(open().link(todo, event(QStringLiteral("E1"))));
    EXPECT_EQ(storedVersion(storePath()), 3u);

    const QStringList aside = filesBeside(storePath()).filter(QStringLiteral(".damaged-"));
    ASSERT_EQ(aside.size(), 1);
    QFile kept(dir.filePath(aside.first()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), bytes);
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.first().kind, platform::StoreProblem::Kind::Replaced);
    EXPECT_EQ(told.first().keptPath, kept.fileName());
}

// A full disk at the start: SQLite cannot even read the version, which is
// no reason to take the store for an old one and migrate it, nor for a
// damaged one to move aside. It is left as it is and opens once there is room.
TEST_F(LinkStoreTest, AStoreOnAFullDiskIsLeftAsItIs)
{
    EXPECT_TRUE(open().link(task(QStringLiteral("T1")), event(QStringLiteral("E1"))));
    manager.reset();
    const QByteArray bytes = bytesOf(storePath());
    openOnAFullDisk([this] {
        open();
        manager.reset();
    });
    EXPECT_TRUE(filesBeside(storePath()).filter(QStringLiteral(".damaged-")).isEmpty());
    EXPECT_EQ(bytesOf(storePath()), bytes);
    EXPECT_EQ(storedEntries().value(QStringLiteral("T1")), QStringList{QStringLiteral("E1")});
}

// An older store on a full disk at the start: its version reads (a store
// kept with a rollback journal needs no room to be read) but it cannot be
// opened for the upgrade. That is no damage: it is left as it is, not moved
// aside, and upgraded at a start with room.
TEST_F(LinkStoreTest, AnOlderStoreOnAFullDiskIsLeftAsItIsAndUpgradedOnceThereIsRoom)
{
    QList<platform::StoreProblem> told;
    platform::setStoreProblemHandler([&told](const platform::StoreProblem &problem) { told.append(problem); });
    const auto untold = qScopeGuard([] { platform::setStoreProblemHandler({}); });
    writeFixture(storePath(), WABLinkModel::currentModel(), {{"A", {"B"}}, {"B", {}}}, {{WABLinkModel::kVersionKey, 2u}});
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(storePath()).constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    const QByteArray bytes = bytesOf(storePath());
    openOnAFullDisk([this] {
        open();
        manager.reset();
    });
    EXPECT_TRUE(filesBeside(storePath()).filter(QStringLiteral(".damaged-")).isEmpty())
        << filesBeside(storePath()).join(u' ').toStdString();
    EXPECT_EQ(bytesOf(storePath()), bytes);
    // Told it could not be opened, and of nothing kept aside.
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.first().kind, platform::StoreProblem::Kind::NotOpened);
    for (const platform::StoreProblem &problem : std::as_const(told)) {
        EXPECT_NE(problem.kind, platform::StoreProblem::Kind::Replaced) << problem.reason.toStdString();
        EXPECT_TRUE(problem.keptPath.isEmpty()) << problem.keptPath.toStdString();
    }
    EXPECT_EQ(storedEntries(), (QMap<QString, QStringList>{{"A", {"B"}}, {"B", {"A"}}}));
    EXPECT_EQ(storedVersion(storePath()), 3u);
}

} // namespace

namespace {

// A store of the second layout at version 2 with `count` entries, linked in
// pairs.
void writeVersion2Fixture(const QString &path, int count)
{
    QMap<QString, QStringList> links;
    for (int i = 0; i < count / 2; ++i)
        links.insert(QStringLiteral("S%1").arg(i), {QStringLiteral("D%1").arg(i)});
    writeFixture(path, WABLinkModel::currentModel(), links, {{WABLinkModel::kVersionKey, 2u}});
}

// The private temporary folder made unusable (a link in its place) while it
// lives, for a runtime folder of its own.
class UnusablePrivateFolder
{
public:
    UnusablePrivateFolder()
        : m_saved(qgetenv("XDG_RUNTIME_DIR"))
    {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        const QString folder = platform::paths::privateTemporaryFolder();
        QDir().rmdir(folder);
        QFile::link(m_elsewhere.path(), folder);
    }
    ~UnusablePrivateFolder() { qputenv("XDG_RUNTIME_DIR", m_saved); }

private:
    QByteArray m_saved;
    QTemporaryDir m_runtime;
    QTemporaryDir m_elsewhere;
};

} // namespace

// An upgrade that cannot be finished now (no private folder for its
// temporary store, a disk that fills while it copies) leaves the older store
// as it was, with its version, so that a later start upgrades it; the user
// hears why.
TEST_F(LinkStoreTest, AnUpgradeThatCannotFinishLeavesTheOlderStoreForALaterStart)
{
    QList<platform::StoreProblem> told;
    platform::setStoreProblemHandler([&told](const platform::StoreProblem &problem) { told.append(problem); });
    const auto untold = qScopeGuard([] { platform::setStoreProblemHandler({}); });
    enum class Obstacle { NoPrivateFolder, DiskFillsWhileCopying };
    for (const Obstacle obstacle : {Obstacle::NoPrivateFolder, Obstacle::DiskFillsWhileCopying}) {
        SCOPED_TRACE(int(obstacle));
        manager.reset();
        for (const QString &file : filesBeside(storePath()))
            QFile::remove(dir.filePath(file));
        alerts.clear();
        told.clear();
        writeVersion2Fixture(storePath(), 252);
        LinkLog log;
        if (obstacle == Obstacle::NoPrivateFolder) {
            UnusablePrivateFolder unusable;
            open();
            manager.reset();
            // The error alert is answered on the event loop, as a dialog is.
            for (int pass = 0; pass < 100 && alerts.isEmpty(); ++pass)
                QCoreApplication::processEvents();
            ASSERT_EQ(alerts.size(), 1) << LinkLog::lines().join(u'\n').toStdString();
            EXPECT_TRUE(alerts.first().startsWith(QStringLiteral("The links cannot be upgraded now:")))
                << alerts.first().toStdString();
        } else {
            FaultyDisk disk;
            // The disk fills while the user reads the announcement.
            platform::Alert::setResponder([this, &disk](const platform::AlertRequest &request) {
                alerts.append(request.messageText);
                if (request.messageText == QStringLiteral("Upgrade your links!"))
                    disk.setFull(true);
                return platform::AlertAnswer{0, false};
            });
            open();
            manager.reset();
            platform::Alert::setResponder([this](const platform::AlertRequest &request) {
                alerts.append(request.messageText);
                return platform::AlertAnswer{0, false};
            });
            EXPECT_TRUE(log.contains(QStringLiteral("Migration of Links ended AND FAILED :(")));
            EXPECT_TRUE(std::any_of(told.cbegin(), told.cend(), [](const platform::StoreProblem &problem) {
                return problem.kind == platform::StoreProblem::Kind::SaveFailed
                    && problem.path.contains(QStringLiteral("Pelmora_Links_migration_to_v3-"));
            }));
        }
        EXPECT_EQ(storedVersion(storePath()), 2u);
        EXPECT_TRUE(filesBeside(storePath()).filter(QRegularExpression(QStringLiteral("coredata[0-9A-F-]{36}$"))).isEmpty());

        // The next start, with a folder and room, upgrades it.
        EXPECT_EQ(storedEntries().value(QStringLiteral("S0")), QStringList{QStringLiteral("D0")});
        EXPECT_EQ(storedEntries().value(QStringLiteral("D0")), QStringList{QStringLiteral("S0")});
        EXPECT_EQ(storedVersion(storePath()), 3u);
    }
}

// An entry that names no record (no URI) never comes back: it deletes itself
// from the file on the next pass of the event loop.
TEST_F(LinkStoreTest, AnEntryWithoutAUriDeletesItselfFromTheFile)
{
    writeFixture(storePath(), WABLinkModel::currentModel(), {{"A", {"B", "C"}}, {"B", {"A"}}, {"C", {"A"}}},
                 {{WABLinkModel::kVersionKey, 3u}});
    {
        auto coordinator = std::make_shared<platform::PersistentStoreCoordinator>(WABLinkModel::currentModel());
        ASSERT_NE(coordinator->addPersistentStore(platform::PersistentStore::Type::SQLite, storePath()), nullptr);
        platform::ManagedObjectContext context(coordinator);
        for (platform::ManagedObject *entry : context.executeFetchRequest(platform::FetchRequest(WABLinkModel::kEntityName))) {
            if (entry->valueForKey(QStringLiteral("uniqueId")).toString() == QStringLiteral("B"))
                entry->setValueForKey(QString(), QStringLiteral("uri"));
        }
        ASSERT_TRUE(context.save());
    }
    open();
    EXPECT_FALSE(manager->uidToLinkedObject().contains(QStringLiteral("B")));
    const auto stored = [this] {
        QStringList ids;
        for (platform::ManagedObject *entry :
             manager->managedObjectContext()->executeFetchRequest(platform::FetchRequest(WABLinkModel::kEntityName)))
            ids.append(entry->valueForKey(QStringLiteral("uniqueId")).toString());
        ids.sort();
        return ids;
    };
    for (int pass = 0; pass < 100 && stored().contains(QStringLiteral("B")); ++pass)
        QCoreApplication::processEvents();
    manager.reset();
    open();
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
}

// A link made while the disk is full: the user is told once (by the store's
// alert, which saves the link later), not a second time by the link store,
// and the link holds meanwhile.
TEST_F(LinkStoreTest, ALinkThatCannotBeSavedIsToldOnceAndHolds)
{
    QList<platform::StoreProblem> told;
    platform::setStoreProblemHandler([&told](const platform::StoreProblem &problem) { told.append(problem); });
    const auto untold = qScopeGuard([] { platform::setStoreProblemHandler({}); });
    WBRKTodo *todo = task(QStringLiteral("T1"));
    WBRKEvent *meeting = event(QStringLiteral("E1"));
    {
        FaultyDisk disk;
        WABLinkManager &links = open();
        disk.setFull(true);
        links.link(todo, meeting);
        for (int pass = 0; pass < 20; ++pass)
            QCoreApplication::processEvents();
        EXPECT_TRUE(alerts.isEmpty()) << alerts.join(u'\n').toStdString();
        ASSERT_EQ(told.size(), 1);
        EXPECT_EQ(told.first().kind, platform::StoreProblem::Kind::SaveFailed);
        EXPECT_EQ(ids(links.objectsLinkedToObject(todo)), QStringList{QStringLiteral("E1")});
        manager.reset();
    }
}
