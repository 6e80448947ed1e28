// The contact import's feature store: opened at its path with a context,
// and a context still there (with the user told) when its file cannot be
// opened.

#include "WABImportContactModel.h"

#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/Alert.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace platform;

TEST(ImportContactStore, OpensItsFileOrKeepsAContextWithoutAStore)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A plain file where the store's folder should be: nothing can be made
    // under it.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const struct
    {
        const char *what;
        QString path;
        bool opens;
    } cases[] = {
        {"missing folders are made", dir.filePath(QStringLiteral("Support/Pelmora/ImportContact.coredata")), true},
        {"folder is a file", dir.filePath(QStringLiteral("blocker/ImportContact.coredata")), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QList<AlertRequest> alerts;
        Alert::setResponder([&alerts](const AlertRequest &request) {
            alerts.append(request);
            return AlertAnswer{0, false};
        });
        {
            WABImportContactModel store(c.path);
            EXPECT_TRUE(store.managedObjectContext()) << "the context exists with or without its store";
            EXPECT_TRUE(store.persistentStoreCoordinator());
            EXPECT_EQ(store.primaryStore() != nullptr, c.opens);
            if (c.opens) {
                EXPECT_TRUE(QFileInfo::exists(c.path));
            } else {
                // The failure is told to the user, not only logged.
                EXPECT_TRUE(QTest::qWaitFor([&] { return !alerts.isEmpty(); }));
            }
        }
        QCoreApplication::processEvents();
        if (c.opens)
            EXPECT_TRUE(alerts.isEmpty());
        Alert::setResponder({});
    }
}
