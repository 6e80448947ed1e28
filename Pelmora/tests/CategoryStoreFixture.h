#pragma once

// A category store of its own in a fresh folder, with its own defaults, and
// alerts answered (and counted) instead of shown.

#include "WABCategoryController.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class CategoryStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        defaults = std::make_unique<platform::UserDefaults>(QStringLiteral("categories.test"), dir.path());
        alerts = 0;
        platform::Alert::setResponder([this](const platform::AlertRequest &request) {
            ++alerts;
            lastAlert = request;
            return platform::AlertAnswer{ 0, false };
        });
    }

    void TearDown() override
    {
        store.reset();
        platform::Alert::setResponder({});
    }

    QString storePath() const { return dir.filePath(QStringLiteral("Categories.coredata")); }

    WABCategoryController::Options options() const
    {
        WABCategoryController::Options made;
        made.storePath = storePath();
        made.labelFolder = dir.path();
        made.defaults = defaults.get();
        return made;
    }

    // Opens (or opens again) the store of the folder.
    WABCategoryController &open()
    {
        store.reset();
        store = WABCategoryController::open(options());
        return *store;
    }

    static QStringList idsOf(const QList<WABCategory *> &categories)
    {
        QStringList ids;
        for (const WABCategory *category : categories)
            ids << (category ? category->uniqueId() : QStringLiteral("<null>"));
        return ids;
    }

    QTemporaryDir dir;
    std::unique_ptr<platform::UserDefaults> defaults;
    std::unique_ptr<WABCategoryController> store;
    int alerts = 0;
    platform::AlertRequest lastAlert;
};
