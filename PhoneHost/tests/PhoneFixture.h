#pragma once

// A fresh communication store, a clock and a scripted alert answer for the
// tests of the phone host and its plug-ins; records what the outgoing-call
// controller reported.

#include "WABOutgoingCallController.h"
#include "WABPhoneController.h"
#include "WABPhonePluginBase.h"

#include "WCMKConstants.h"
#include "WCMKCoreCall.h"
#include "WCMKCoreRecord.h"
#include "WCMKKindManager.h"
#include "WCMKRecordManager.h"
#include "WCMKSpotlightQueue.h"

#include "platform/ui/Alert.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include "platform/testmain/TestPaths.h"

class PhoneFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        WCMKCoreRecord::setMetadataDirectoryPath(dir.filePath(QStringLiteral("meta")));
        WCMKKindManager::resetSharedInstances();
        WCMKRecordManager::setSharedInstance(
            std::make_unique<WCMKRecordManager>(dir.filePath(QStringLiteral("Communications"))));
        WABOutgoingCallController *calls = WABOutgoingCallController::sharedInstance();
        calls->resetRecordInformations();
        calls->setClock([this] { return now; });
        QObject::connect(calls, &WABOutgoingCallController::callBegan, &context,
                         [this](WABPhonePluginBase *, const QString &number) { began << number; });
        QObject::connect(calls, &WABOutgoingCallController::callEnded, &context, [this] { ++ended; });
        QObject::connect(calls, &WABOutgoingCallController::callFailed, &context,
                         [this](WABPhonePluginBase *, const QString &message) { failures << message; });
        platform::Alert::setResponder([this](const platform::AlertRequest &request) {
            alerts << request.informativeText;
            return platform::AlertAnswer{0, false};
        });
    }
    void TearDown() override
    {
        platform::Alert::setResponder({});
        WABOutgoingCallController::sharedInstance()->setClock(nullptr);
        WABOutgoingCallController::sharedInstance()->resetRecordInformations();
        WCMKSpotlightQueue::shared().waitUntilIdle();
        WCMKKindManager::resetSharedInstances();
        WCMKRecordManager::setSharedInstance(nullptr);
    }

    // A value of a call record by its property name.
    static QVariant property(WCMKCoreCall *call, const QString &name) { return call->valueForProperty(name); }
    static QStringList recipientIds(WCMKCoreCall *call)
    {
        QStringList ids;
        for (platform::ManagedObject *person : call->recipients())
            ids << person->valueForKey(QStringLiteral("uniqueId")).toString();
        return ids;
    }

    QTemporaryDir dir;
    QObject context;
    QDateTime now = QDateTime(QDate(2026, 5, 4), QTime(10, 0), Qt::UTC);
    QStringList began;
    QStringList failures;
    QStringList alerts;
    int ended = 0;
};

#ifdef PHONE_PLUGIN_FILE
// The plug-in under test, loaded by the host from its file.
inline WABPhonePluginBase *loadPluginUnderTest(const QString &uniqueId)
{
    WABPhoneController *host = WABPhoneController::sharedInstance();
    if (!host->pluginWithUniqueId(uniqueId))
        host->loadPlugin(testsupport::buildPath(QStringLiteral(PHONE_PLUGIN_FILE)));
    return host->pluginWithUniqueId(uniqueId);
}
#endif
