// The communications store survives its writer being killed at any point:
// it opens, and every save that returned is in it.

#include "ComFixture.h"
#include "WCMKCoreCall.h"

#include "platform/testmain/CrashSafety.h"

#include <QDir>

namespace {

// The manager over the folder, as the program makes it at start.
std::unique_ptr<WCMKRecordManager> startManager(const QString &folder)
{
    WCMKContactSource::setShared(std::make_unique<FakeContacts>());
    WCMKCoreRecord::setMetadataDirectoryPath(folder + QStringLiteral("-metadata"));
    return std::make_unique<WCMKRecordManager>(folder);
}

// Save n inserts a call with subject n and sets the counter call's comment to n.
const bool registered = testsupport::registerCrashWriter(
    "communications", [](const QString &folder, int first, const testsupport::Acknowledge &acknowledge) {
        const auto manager = startManager(folder);
        platform::ManagedObjectContext *context = manager->managedObjectContext();
        platform::ManagedObject *counter
            = WCMKStore::fetch(context, QStringLiteral("Call"), QStringLiteral("subject == 'Counter'"))
                  .value(0);
        if (!counter) {
            counter = context->insertNewObject<WCMKCoreCall>(QStringLiteral("Call"));
            counter->setValueForKey(QStringLiteral("Counter"), QStringLiteral("subject"));
        }
        for (int n = first;; ++n) {
            auto *call = context->insertNewObject<WCMKCoreCall>(QStringLiteral("Call"));
            call->setValueForKey(QString::number(n), QStringLiteral("subject"));
            counter->setValueForKey(QString::number(n), QStringLiteral("comment"));
            if (!context->save())
                return;
            acknowledge(n);
        }
    });

} // namespace

TEST(CoreRecordCrashSafety, EverySaveThatReturnedSurvivesAKill)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("Communications"));
    testsupport::killWriterRepeatedly("communications", folder, 5, 150, [&](const QList<int> &acknowledged) {
        const auto manager = startManager(folder);
        bool ok = false;
        const auto calls
            = WCMKStore::fetch(manager->managedObjectContext(), QStringLiteral("Call"), {}, {}, &ok);
        ASSERT_TRUE(ok) << "the store does not open";
        QSet<QString> subjects;
        QString count;
        for (platform::ManagedObject *call : calls) {
            subjects.insert(call->valueForKey(QStringLiteral("subject")).toString());
            if (call->valueForKey(QStringLiteral("subject")).toString() == QLatin1String("Counter"))
                count = call->valueForKey(QStringLiteral("comment")).toString();
        }
        for (int n : acknowledged)
            EXPECT_TRUE(subjects.contains(QString::number(n))) << "save " << n << " was lost";
        EXPECT_GE(count.toInt(), acknowledged.last()) << "the last reported change was lost";
        WCMKSpotlightQueue::shared().waitUntilIdle();
        WCMKContactSource::setShared(nullptr);
    });
}
