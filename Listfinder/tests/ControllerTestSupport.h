#pragma once

// A controller on its own history store in a temporary folder, with the
// beeps counted and a directory service address that no test answers
// unless it sets its own.

#include "WABPJController.h"
#include "WABPJHistoryModel.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

class ControllerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *key : {"YPTypeOfSearchIndex", "YPCountryCode", "3.0_YPContactTableViewHighlightedColumn",
                                "YPContactTableViewOrder", "DesktopSingleFile", "ExportNotes",
                                "WABContactControllerSearchFieldSyntaxTag", "3.0_YPContactTableViewColumns",
                                "YPContactTableViewColumnsSize"})
            platform::UserDefaults::standardUserDefaults().removeObjectForKey(QLatin1String(key));
        store = std::make_unique<WABPJHistoryModel>(dir.filePath(QStringLiteral("PJHistory.coredata")));
        controller = std::make_unique<WABPJController>(store.get());
        controller->setBeeper([this] { ++beeps; });
        platform::Alert::setResponder([this](const platform::AlertRequest &request) {
            alerts.append(request.messageText);
            return platform::AlertAnswer{0, false};
        });
    }
    void TearDown() override
    {
        controller.reset();
        platform::Alert::setResponder({});
    }

    QTemporaryDir dir;
    std::unique_ptr<WABPJHistoryModel> store;
    std::unique_ptr<WABPJController> controller;
    int beeps = 0;
    QStringList alerts;
};
