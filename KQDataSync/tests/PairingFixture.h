#pragma once

#include "KQChange.h"
#include "KQMaster.h"
#include "KQPairing.h"
#include "KQPairingManager.h"
#include "KQSlave.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

// A pairing manager over a store in a temporary folder.
class PairingFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        reopen();
        ASSERT_TRUE(manager);
    }

    QString path() const { return dir.filePath(QStringLiteral("pairings.sqlite")); }
    void reopen()
    {
        manager.reset();
        manager = KQPairingManager::initWithContentsOfFile(path());
    }

    static QDateTime at(int minute)
    {
        return QDateTime(QDate(2026, 12, 13), QTime(20, minute), Qt::UTC);
    }
    static QVariantMap change(const QString &id, int minute, const QString &attributes = {},
                              const QString &entity = QStringLiteral("Todo"))
    {
        QVariantMap map { { QStringLiteral("kqUniqueId"), id }, { QStringLiteral("kqEntity"), entity },
                          { QStringLiteral("kqDate"), at(minute) } };
        if (!attributes.isNull())
            map.insert(QStringLiteral("kqAttribute"), attributes);
        return map;
    }

    QTemporaryDir dir;
    std::unique_ptr<KQPairingManager> manager;
};
