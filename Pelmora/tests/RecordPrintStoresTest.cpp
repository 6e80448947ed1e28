// The print-template stores: a new store carries its version at once, an
// older one is migrated into a new file with the old kept aside (never over
// an earlier copy), and a file whose metadata cannot be read is reported and
// left alone.

#include "WABPrintTemplateModels.h"
#include "WABPrintTemplateStore.h"

#include "WCLKPrintTemplateModel.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/testmain/EventuallyChecks.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/ManagedObjectModel.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/ui/Alert.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

using namespace platform;

namespace {

void resetStores()
{
    WABContactPrintModel::resetSharedInstance();
    WABComPrintModel::resetSharedInstance();
    WABEventPrintModel::resetSharedInstance();
    WABTaskPrintModel::resetSharedInstance();
    WABProjectPrintModel::resetSharedInstance();
}

QString supportPath(const QString &name)
{
    return paths::applicationSupportFolder() + QLatin1Char('/') + name;
}

// A store at path over model, holding one template per entry of names in
// entity, with the version entry (none when version is 0).
void writeStore(const QString &path, const std::shared_ptr<const ManagedObjectModel> &model, const QString &key,
                uint version, const QString &entity, const QStringList &names)
{
    auto coordinator = std::make_shared<PersistentStoreCoordinator>(model);
    PersistentStore *store = coordinator->addPersistentStore(PersistentStore::Type::SQLite, path);
    ASSERT_TRUE(store);
    ManagedObjectContext context(coordinator);
    for (const QString &name : names) {
        ManagedObject *t = context.insertNewObjectForEntityForName(entity);
        t->setValueForKey(name, QStringLiteral("name"));
        t->setValueForKey(QStringLiteral("A4"), QStringLiteral("paperSize"));
    }
    if (version) {
        QVariantMap metadata = coordinator->metadataForPersistentStore(store);
        metadata.insert(key, version);
        coordinator->setMetadata(metadata, store);
    }
    ASSERT_TRUE(context.save());
}

QStringList templateNames(WABPrintTemplateStore *store, const QString &entity)
{
    QStringList names;
    if (!store->managedObjectContext())
        return names;
    for (ManagedObject *t : store->managedObjectContext()->executeFetchRequest(FetchRequest(entity)))
        names << t->valueForKey(QStringLiteral("name")).toString();
    names.sort();
    return names;
}

// The template names of the store file at path, read over model.
QStringList storedNames(const QString &path, const std::shared_ptr<const ManagedObjectModel> &model,
                        const QString &entity)
{
    auto coordinator = std::make_shared<PersistentStoreCoordinator>(model);
    if (!coordinator->addPersistentStore(PersistentStore::Type::SQLite, path))
        return {QStringLiteral("<unreadable>")};
    ManagedObjectContext context(coordinator);
    QStringList names;
    for (ManagedObject *t : context.executeFetchRequest(FetchRequest(entity)))
        names << t->valueForKey(QStringLiteral("name")).toString();
    names.sort();
    return names;
}

// The version each state's old store carried.
uint fileVersionBefore(const char *state)
{
    return QByteArray(state) == "no version" ? 0u : 1u;
}

uint fileVersion(const QString &path, const QString &key)
{
    return PersistentStoreCoordinator::metadataForPersistentStoreAtPath(path).value(key).toUInt();
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PrintStoreFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetStores();
        clearFiles();
        Alert::setResponder([this](const AlertRequest &request) {
            alerts << request.messageText;
            return AlertAnswer{0, false};
        });
    }
    void TearDown() override
    {
        // Alerts are answered on the event loop: let them come before the
        // fixture they write into goes.
        QCoreApplication::processEvents();
        resetStores();
        Alert::setResponder({});
        clearFiles();
    }
    static void clearFiles()
    {
        QDir folder(paths::applicationSupportFolder());
        for (const QString &name : folder.entryList({QStringLiteral("*PrintTemplate*")}, QDir::Files | QDir::Hidden))
            folder.remove(name);
    }
    QStringList alerts;
};

const QString comKey = QStringLiteral("com.norvale.ComPrintModel.version");
const QString comCard = QStringLiteral("ComCardTemplate");

} // namespace

TEST_F(PrintStoreFixture, CommunicationStoreStatesKeepEveryTemplate)
{
    const QString path = supportPath(QStringLiteral("ComPrintTemplate.coredata"));
    const QString v1 = supportPath(QStringLiteral("ComPrintTemplateV1.coredata"));
    const QString v1Second = supportPath(QStringLiteral("ComPrintTemplateV1-2.coredata"));
    struct Case
    {
        const char *state;
        std::function<void()> prepare;
        QStringList templates; // after opening
        QString backup;        // where the old file went; empty: nowhere
    };
    const QStringList weekly = {QStringLiteral("Weekly")};
    const Case cases[] = {
        {"absent", [] {}, {}, {}},
        {"current", [&] { writeStore(path, WABPrintComModel(), comKey, 2, comCard, weekly); }, weekly, {}},
        // A store whose version never reached the file, and one of version 1.
        {"no version", [&] { writeStore(path, WABPrintComModel(), comKey, 0, comCard, weekly); }, weekly, v1},
        {"older", [&] { writeStore(path, WABPrintComModel(), comKey, 1, comCard, weekly); }, weekly, v1},
        {"older, V1 present",
         [&] {
             writeStore(v1, WABPrintComModel(), comKey, 1, comCard, {QStringLiteral("Ancient")});
             writeStore(path, WABPrintComModel(), comKey, 1, comCard, weekly);
         },
         weekly, v1Second},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        resetStores();
        clearFiles();
        c.prepare();
        WABPrintTemplateStore *store = WABComPrintModel::sharedInstance();
        ASSERT_TRUE(store->primaryStore());
        EXPECT_EQ(templateNames(store, comCard), c.templates);
        // The version is in the file from the first opening on.
        EXPECT_EQ(fileVersion(path, comKey), 2u);
        EXPECT_EQ(store->backupPath(), c.backup);
        if (!c.backup.isEmpty()) {
            // The copy is the old store as it was: its templates, its version.
            EXPECT_EQ(storedNames(c.backup, WABPrintComModel(), comCard), c.templates);
            EXPECT_EQ(fileVersion(c.backup, comKey), fileVersionBefore(c.state));
        }
        EXPECT_FALSE(store->openError().isError());
        QCoreApplication::processEvents();
        EXPECT_TRUE(alerts.isEmpty());
    }
    // The earlier copy was not written over.
    resetStores();
    EXPECT_EQ(storedNames(v1, WABPrintComModel(), comCard), QStringList{QStringLiteral("Ancient")});
}

TEST_F(PrintStoreFixture, UnreadableMetadataIsReportedAndTheFileLeftAlone)
{
    const QString path = supportPath(QStringLiteral("ProjectPrintTemplate.coredata"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a store, but perhaps someone's templates");
    file.close();
    const QByteArray before = contents(path);

    WABPrintTemplateStore *store = WABProjectPrintModel::sharedInstance();
    EXPECT_FALSE(store->primaryStore());
    EXPECT_TRUE(store->openError().isError());
    EXPECT_EQ(contents(path), before);
    // The user is told, once.
    QCoreApplication::processEvents();
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(supportPath(QStringLiteral("ProjectPrintTemplateV1.coredata"))));
}

QStringList storeLog;

// A store in a folder that is not there is not made: the folder is left
// absent, the user told and the failure logged with what the error holds.
TEST_F(PrintStoreFixture, AStoreThatCannotBeAddedIsToldAndLogged)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString folder = home.filePath(QStringLiteral("missing"));
    storeLog.clear();
    platform::setLogSink([](const QString &line) { storeLog << line; });
    WABPrintTemplateStore store(WABComPrintModel::kind(), folder + QStringLiteral("/ComPrintTemplate.coredata"));
    platform::setLogSink(nullptr);
    EXPECT_FALSE(store.primaryStore());
    EXPECT_TRUE(store.openError().isError());
    EXPECT_TRUE(store.managedObjectContext());
    EXPECT_FALSE(QFileInfo::exists(folder));
    QCoreApplication::processEvents();
    EXPECT_EQ(alerts.size(), 1);
    const QString log = storeLog.join(QLatin1Char('|'));
    EXPECT_TRUE(log.contains(QStringLiteral("WABComPrintModel,init error when adding a persistent store:")
                             + store.openError().message + QStringLiteral("\n{domain = ")))
        << log.toStdString();
}

TEST_F(PrintStoreFixture, EventStoreOfVersionFourMigratesToFiveKeepingTheOldFile)
{
    const QString key = QStringLiteral("com.norvale.EventPrintModel.version");
    const QString path = supportPath(QStringLiteral("EventPrintTemplate.coredata"));
    writeStore(path, WABPrintCalendarElementModel(), key, 4, QStringLiteral("CECardTemplate"),
               {QStringLiteral("Agenda"), QStringLiteral("Trip")});

    WABPrintTemplateStore *store = WABEventPrintModel::sharedInstance();
    ASSERT_TRUE(store->primaryStore());
    EXPECT_EQ(store->managedObjectModel(), WCLKPrintCalendarElementV2Model());
    EXPECT_EQ(templateNames(store, QStringLiteral("CECardTemplate")),
              (QStringList{QStringLiteral("Agenda"), QStringLiteral("Trip")}));
    EXPECT_EQ(fileVersion(path, key), 5u);
    const QString v1 = supportPath(QStringLiteral("EventPrintTemplateV1.coredata"));
    EXPECT_EQ(store->backupPath(), v1);
    // The V1 file keeps the old store: version 4, read over the old model.
    EXPECT_EQ(fileVersion(v1, key), 4u);
    EXPECT_EQ(storedNames(v1, WABPrintCalendarElementModel(), QStringLiteral("CECardTemplate")),
              (QStringList{QStringLiteral("Agenda"), QStringLiteral("Trip")}));
    QCoreApplication::processEvents();
    EXPECT_TRUE(alerts.isEmpty());

    // The next start opens the migrated store as it is.
    WABEventPrintModel::resetSharedInstance();
    store = WABEventPrintModel::sharedInstance();
    EXPECT_TRUE(store->backupPath().isEmpty());
    EXPECT_EQ(templateNames(store, QStringLiteral("CECardTemplate")).size(), 2);
}

TEST_F(PrintStoreFixture, EveryStoreIsFoundByClassNameAndCreatedAtItsVersion)
{
    struct Case
    {
        const char *className;
        const char *file;
        const char *key;
        uint version;
    };
    const Case cases[] = {
        {"WABContactPrintModel", "ContactPrintTemplate.coredata", "com.norvale.ContactPrintModel.version", 2},
        {"WABComPrintModel", "ComPrintTemplate.coredata", "com.norvale.ComPrintModel.version", 2},
        {"WABEventPrintModel", "EventPrintTemplate.coredata", "com.norvale.EventPrintModel.version", 5},
        {"WABTaskPrintModel", "TaskPrintTemplate.coredata", "com.norvale.TaskPrintModel.version", 5},
        {"WABProjectPrintModel", "ProjectPrintTemplate.coredata", "com.norvale.ProjectPrintModel.version", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.className);
        auto *store = qobject_cast<WABPrintTemplateStore *>(ClassRegistry::sharedInstance(QString::fromLatin1(c.className)));
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->primaryStore());
        EXPECT_EQ(fileVersion(supportPath(QString::fromLatin1(c.file)), QString::fromLatin1(c.key)), c.version);
    }
}

// An older store is announced by the line of its kind: the event and task
// stores migrate it, the others move it out of the way for their version.
TEST_F(PrintStoreFixture, AnOlderStoreIsLoggedByItsKind)
{
    struct Case
    {
        const WABPrintStoreKind &kind;
        std::shared_ptr<const ManagedObjectModel> older;
        const char *entity;
        QStringList expected;
    };
    const Case cases[] = {
        {WABComPrintModel::kind(), WABPrintComModel(), "ComCardTemplate",
         {QStringLiteral("*** remove ComPrintTemplate.coredata to next version 2 ***")}},
        {WABProjectPrintModel::kind(), WABPrintProjectModel(), "ProjectCardTemplate",
         {QStringLiteral("*** remove ProjectPrintTemplate.coredata to next version 2 ***")}},
        {WABTaskPrintModel::kind(), WABPrintCalendarElementModel(), "CECardTemplate",
         {QStringLiteral("*** should migrate existing TaskPrint data to version 5 ***"),
          QStringLiteral("*** TaskPrint data migration has been successfully done!! ***")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind.className.toStdString());
        clearFiles();
        const QString path = supportPath(c.kind.fileName);
        writeStore(path, c.older, c.kind.versionKey, 1, QString::fromLatin1(c.entity), {QStringLiteral("Weekly")});
        storeLog.clear();
        platform::setLogSink([](const QString &line) { storeLog << line; });
        {
            WABPrintTemplateStore store(c.kind, path);
            EXPECT_TRUE(store.primaryStore());
        }
        platform::setLogSink(nullptr);
        QStringList lines;
        for (const QString &line : std::as_const(storeLog))
            if (line.contains(QLatin1String("***")))
                lines << line.mid(line.indexOf(QLatin1String("***")));
        EXPECT_EQ(lines, c.expected);
    }
}

namespace {
QMutex threadLogMutex;
QStringList threadLog;
}

// Two threads that ask for a store at once get the one instance, opened once
// on whichever came first; it is then used from the application's thread,
// and a failure to open it is told there.
TEST_F(PrintStoreFixture, TwoThreadsShareOneStoreOpenedOnce)
{
    const QString path = supportPath(QStringLiteral("ComPrintTemplate.coredata"));
    struct Case
    {
        const char *state;
        std::function<void()> prepare;
        bool opens;
    };
    const Case cases[] = {
        {"older",
         [&] { writeStore(path, WABPrintComModel(), comKey, 1, comCard, {QStringLiteral("Weekly")}); },
         true},
        {"unreadable",
         [&] {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("not a store");
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        resetStores();
        clearFiles();
        c.prepare();
        QList<QThread *> alertThreads;
        Alert::setResponder([&](const AlertRequest &) {
            alertThreads << QThread::currentThread();
            return AlertAnswer{0, false};
        });
        threadLog.clear();
        platform::setLogSink([](const QString &line) {
            QMutexLocker locker(&threadLogMutex);
            threadLog << line;
        });
        WABPrintTemplateStore *seen[2] = {nullptr, nullptr};
        std::unique_ptr<QThread> threads[2];
        for (int i = 0; i < 2; ++i)
            threads[i].reset(QThread::create([&seen, i] { seen[i] = WABComPrintModel::sharedInstance(); }));
        for (auto &thread : threads)
            thread->start();
        for (auto &thread : threads)
            ASSERT_TRUE(thread->wait());
        platform::setLogSink(nullptr);

        ASSERT_TRUE(seen[0]);
        EXPECT_EQ(seen[0], seen[1]);
        EXPECT_EQ(WABComPrintModel::sharedInstance(), seen[0]);
        WABPrintTemplateStore *store = seen[0];
        EXPECT_EQ(store->thread(), QCoreApplication::instance()->thread());
        if (c.opens) {
            // Opened once: one line, one copy of the old file, no second one.
            EXPECT_EQ(threadLog.filter(QStringLiteral("*** remove ComPrintTemplate.coredata")).size(), 1);
            EXPECT_EQ(store->backupPath(), supportPath(QStringLiteral("ComPrintTemplateV1.coredata")));
            EXPECT_FALSE(QFileInfo::exists(supportPath(QStringLiteral("ComPrintTemplateV1-2.coredata"))));
            ASSERT_TRUE(store->managedObjectContext());
            EXPECT_EQ(store->managedObjectContext()->thread(), QCoreApplication::instance()->thread());
            EXPECT_EQ(templateNames(store, comCard), QStringList{QStringLiteral("Weekly")});
        } else {
            EXPECT_FALSE(store->primaryStore());
            // The alert comes on the application's thread, once.
            EXPECT_EVENTUALLY_EQ(alertThreads.size(), 1);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(alertThreads, c.opens ? QList<QThread *>{} : QList<QThread *>{QCoreApplication::instance()->thread()});
        Alert::setResponder({});
    }
}
