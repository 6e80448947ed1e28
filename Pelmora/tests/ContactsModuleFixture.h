#pragma once

// The seeded address book (five people; "Friends" inside "Everyone",
// "Work"; a smart group) with a category store of its own, clean defaults
// of the contacts module, and a contact list controller over them whose
// delayed calls run when the test moves the clock.

#include "ShellWindowTestSupport.h"

#include "WABAddressBookController.h"
#include "WABAddressBookDetailsViewController.h"
#include "WABAddressBookGroupController.h"
#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WABContactCustomLabelModel.h"
#include "WABContactPluginController.h"

#include "WexaContactKit/tests/WCKTestBook.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QTemporaryDir>
#include <QTest>

// The smallest rectangle holding the pixels of an image where red leads
// green and blue by more than 100: a category dot drawn in pure red, not
// the orange or browns of the icons under it.
inline QRect redPixelBounds(const QImage &image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 0 && c.red() > c.green() + 100 && c.red() > c.blue() + 100)
                bounds |= QRect(x, y, 1, 1);
        }
    return bounds;
}

class ContactsModuleTest : public wcktest::SeededStore
{
protected:
    void SetUp() override
    {
        platform::Alert::setResponder([](const platform::AlertRequest &) { return platform::AlertAnswer{0, false}; });
        auto &settings = platform::UserDefaults::standardUserDefaults();
        for (const char *key : {"WABGroupViewFilter", "WABGroupViewDisplayMode", "3.0_ContactTableViewColumns",
                                "3.0_ContactTableViewColumnsSize", "3.0_ContactTableViewHighlightedColumn",
                                "ContactTableViewOrder", "WABContactControllerSearchFieldSyntaxTag",
                                "WABContactControllerSearchFieldIsCaseSensitive", "WABContactCoverFlowShown",
                                "3.6_DisplayContactCoverFlow", "3.2_ContactLocalShowDetailsView",
                                "3_ContactHorizontalSplitViewPosition", "ContactDoubleActionIndex",
                                "3.6_ContactCoverFlowMode", "ShowItems",
                                // A first start adds the sample company: not here.
                                "WABAssistantShouldLaunchAssistantV300"})
            settings.removeObjectForKey(QString::fromLatin1(key));
        WCKPerson::fullNameWithFirstAndLast(true);
        wcktest::SeededStore::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(moduleDir.isValid());
        WABCategoryController::Options options;
        options.storePath = moduleDir.filePath(QStringLiteral("Categories.coredata"));
        options.labelFolder = moduleDir.path();
        WABCategoryController::setSharedInstance(WABCategoryController::open(options));
        WABContactCustomLabelModel::setSharedInstance(
            std::make_unique<WABContactCustomLabelModel>(moduleDir.filePath(QStringLiteral("ContactCustomLabel.coredata"))));
        WABContactPluginController::resetSharedInstance();
        WABAddressBookController::resetSharedInstance();
    }

    void TearDown() override
    {
        list.reset();
        WABAddressBookController::resetSharedInstance();
        WABContactPluginController::resetSharedInstance();
        WABContactCustomLabelModel::setSharedInstance(nullptr);
        WABCategoryController::setSharedInstance(nullptr);
        wcktest::SeededStore::TearDown();
        platform::Alert::setResponder({});
    }

    // A person added to the store (saved).
    WCKPersonPtr addPerson(const QString &first, const QString &last,
                           std::function<void(WCKPerson &)> fill = {})
    {
        // Recorded first: a person outside the store keeps no values.
        WCKPersonPtr person = WCKPerson::create();
        EXPECT_TRUE(store->addRecord(person));
        person->setValueForProperty(first, platform::kABFirstNameProperty);
        person->setValueForProperty(last, platform::kABLastNameProperty);
        if (fill)
            fill(*person);
        EXPECT_TRUE(store->save());
        return person;
    }

    // The controller, started, its views built and its start-up sort done.
    WABAddressBookController &startList()
    {
        list = std::make_unique<WABAddressBookController>();
        list->setDelayedCalls(&clock);
        list->displayView();
        list->applicationIsStarting();
        const bool sorted = QTest::qWaitFor([this] { return !list->isSorting(); });
        EXPECT_TRUE(sorted);
        return *list;
    }

    // The person selected alone and shown in the details pane once the
    // delayed selection handling has run; answers the pane.
    WABAddressBookDetailsViewController *showInDetails(const WCKPersonPtr &person)
    {
        list->selectContacts({person});
        list->delayedTableViewSelectionDidChange();
        WABAddressBookDetailsViewController *details = list->detailsViewController();
        EXPECT_EQ(details->owner(), person);
        return details;
    }

    static QStringList names(const QList<WCKPersonPtr> &people)
    {
        QStringList out;
        for (const WCKPersonPtr &person : people)
            out << person->displayName();
        return out;
    }

    QStringList shown() const { return names(list->displayedContacts()); }

    QTemporaryDir moduleDir;
    ManualDelayedCalls clock;
    std::unique_ptr<WABAddressBookController> list;
};
