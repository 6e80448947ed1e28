#include "../../WexaComKit/tests/ComFixture.h"

#include "WABComCenterForContactController.h"
#include "WABComTableView.h"

#include "WCMKCoreCall.h"
#include "WCMKCoreEmail.h"

#include "platform/foundation/UserDefaults.h"

#include <QAbstractButton>
#include <QMenu>
#include <QPushButton>

namespace {

class ComCenterForContact : public ComFixture
{
protected:
    void SetUp() override
    {
        ComFixture::SetUp();
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("WABComCenterForContactDefaultClassIndex"));
        alice = person(QStringLiteral("A:ABPerson"));
        bob = person(QStringLiteral("B:ABPerson"));
        fromAlice = call(alice, nullptr);
        toBob = call(nullptr, bob);
        ASSERT_TRUE(context()->save());
        tab = std::make_unique<WABComCenterForContactController>();
        tab->displayView();
        tab->changeRecordClass(0);
    }
    void TearDown() override
    {
        tab.reset();
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("WABComCenterForContactDefaultClassIndex"));
        ComFixture::TearDown();
    }
    WCMKCoreCall *call(platform::ManagedObject *from, platform::ManagedObject *to)
    {
        auto *record = insert<WCMKCoreCall>(QStringLiteral("Call"));
        record->setDirection(from ? 0 : 1);
        if (from)
            record->setSender(from);
        if (to)
            record->setObjects({to}, QStringLiteral("recipients"));
        return record;
    }
    QSet<platform::ManagedObject *> shown() const
    {
        const auto records = tab->records();
        return {records.cbegin(), records.cend()};
    }

    platform::ManagedObject *alice = nullptr, *bob = nullptr;
    WCMKCoreCall *fromAlice = nullptr, *toBob = nullptr;
    std::unique_ptr<WABComCenterForContactController> tab;
};

} // namespace

TEST_F(ComCenterForContact, ShowsTheContactsRecordsByKindAndFollowsTheStore)
{
    // Hidden: nothing is loaded.
    tab->displayRecordsForContactUIDs({QStringLiteral("A:ABPerson")});
    EXPECT_TRUE(shown().isEmpty());
    // Shown: the contacts given while hidden are listed at once.
    tab->setIsVisible(true);
    EXPECT_EQ(shown(), (QSet<platform::ManagedObject *>{fromAlice}));
    tab->displayRecordsForContactUIDs({QStringLiteral("A:ABPerson")});
    EXPECT_EQ(shown(), (QSet<platform::ManagedObject *>{fromAlice}));
    tab->displayRecordsForContactUIDs({QStringLiteral("A:ABPerson"), QStringLiteral("B:ABPerson")});
    EXPECT_EQ(shown(), (QSet<platform::ManagedObject *>{fromAlice, toBob}));
    tab->setExpanded(toBob, true);

    // A new record of a shown contact shows; the expansion stays with its record.
    WCMKCoreCall *again = call(nullptr, alice);
    context()->processPendingChanges();
    EXPECT_EQ(shown(), (QSet<platform::ManagedObject *>{fromAlice, toBob, again}));
    EXPECT_TRUE(tab->isExpanded(toBob));
    EXPECT_FALSE(tab->isExpanded(again));

    // A deleted record leaves at once.
    context()->deleteObject(fromAlice);
    context()->processPendingChanges();
    EXPECT_EQ(shown(), (QSet<platform::ManagedObject *>{toBob, again}));

    tab->changeRecordClass(6); // SMS
    EXPECT_EQ(tab->recordClass(), QStringLiteral("WCMKCoreSms"));
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_FALSE(tab->isExpanded(toBob));
    tab->changeRecordClass(5); // calls
    EXPECT_EQ(shown(), (QSet<platform::ManagedObject *>{toBob, again}));
}

TEST_F(ComCenterForContact, TheDeleteGuardLooksAtTheRealClass)
{
    auto *email = insert<WCMKCoreEmail>(QStringLiteral("Email"));
    const QString calls = QStringLiteral("WCMKCoreCall");
    const QString all = QStringLiteral("WCMKCoreRecord");
    EXPECT_TRUE(WABComCenterForContactController::canDeleteFromTab(calls, {fromAlice}));
    EXPECT_TRUE(WABComCenterForContactController::canDeleteFromTab(all, {fromAlice}));
    EXPECT_FALSE(WABComCenterForContactController::canDeleteFromTab(QStringLiteral("WCMKCoreEmail"), {fromAlice}));
    EXPECT_FALSE(WABComCenterForContactController::canDeleteFromTab(all, {fromAlice, email}));
    EXPECT_FALSE(WABComCenterForContactController::canDeleteFromTab(all, {}));
}

// The appearance's list colour reaches the tab's table whether it comes
// before the table is made (a tab not shown at start gets it when first
// shown) or after (the table changes at once).
TEST_F(ComCenterForContact, TheTableTakesTheListColourBeforeOrAfterItIsMade)
{
    const QColor first(200, 220, 240), second(240, 230, 200);
    WABComCenterForContactController later;
    later.setColorForTableView(first);
    auto *table = later.displayView()->findChild<WABComTableView *>();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->bgAlternateColor(), first);
    later.setColorForTableView(second);
    EXPECT_EQ(table->bgAlternateColor(), second);
}

// The tab's bar: the Add pop-up with the five kinds, a Remove button only
// when the preference asks for one, no links button.
TEST_F(ComCenterForContact, TheBarHasARemoveButtonOnlyWhenThePreferenceAsks)
{
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    for (const bool removeEnabled : {false, true}) {
        defaults.setObject(removeEnabled, QStringLiteral("3.8_RemoveButtonEnabled"));
        WABComCenterForContactController made;
        QWidget *view = made.displayView();
        EXPECT_EQ(view->findChild<QAbstractButton *>(QStringLiteral("removeRecordButton")) != nullptr, removeEnabled);
        EXPECT_EQ(view->findChild<QWidget *>(QStringLiteral("showTabsButton")), nullptr);
        auto *add = view->findChild<QPushButton *>(QStringLiteral("addRecordButton"));
        ASSERT_NE(add, nullptr);
        ASSERT_NE(add->menu(), nullptr);
        QStringList kinds;
        for (QAction *item : add->menu()->actions())
            if (!item->text().isEmpty())
                kinds << item->text();
        EXPECT_EQ(kinds, (QStringList{"New Chat", "New Fax", "New Mailing", "New Call", "New SMS"}));
    }
    defaults.removeObjectForKey(QStringLiteral("3.8_RemoveButtonEnabled"));
}
