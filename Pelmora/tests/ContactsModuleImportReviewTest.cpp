// The import review: imported contacts against the existing contacts that
// match them, one decision per pair, carried out on OK.

#include "ContactsModuleFixture.h"

#include "WABImportController.h"
#include "WABImportDetailsView.h"
#include "WABImportModel.h"

#include "WABKIdentityRowView.h"
#include "WCKEditableCopyPerson.h"
#include "WCKGlobals.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/testmain/GalleryHelper.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform;

namespace {

QVariant multi(const QList<QPair<QString, QString>> &entries)
{
    ABMutableMultiValue values;
    for (const auto &[value, label] : entries)
        values.addValue(value, label);
    return values.toVariant();
}

class ContactsModuleImportReviewTest : public ContactsModuleTest
{
protected:
    void SetUp() override
    {
        ContactsModuleTest::SetUp();
        model.clearModel();
        review = std::make_unique<WABImportController>(&model);
        review->setImportSink([this](const QList<WCKPersonPtr> &people) { handed << people; });
    }
    void TearDown() override
    {
        review.reset();
        model.clearModel();
        ContactsModuleTest::TearDown();
    }

    // An imported card: not in the store.
    static WCKPersonPtr imported(const QString &first, const QString &last)
    {
        WCKPersonPtr card = WCKEditableCopyPerson::copyOfPerson(*WCKPerson::create());
        card->setValueForProperty(first, kABFirstNameProperty);
        card->setValueForProperty(last, kABLastNameProperty);
        return card;
    }

    bool inStore(const WCKPersonPtr &person) const
    {
        return person && store->recordForUniqueId(person->uniqueId()) != nullptr;
    }

    WABImportModel model;
    std::unique_ptr<WABImportController> review;
    QList<QList<WCKPersonPtr>> handed;
};

} // namespace

TEST_F(ContactsModuleImportReviewTest, EachDecisionAddsEachImportedCardAtMostOnce)
{
    using S = WABImportData::MergeStatus;
    struct Case {
        const char *name;
        S first, second; // the two pairs of the card with two namesakes
        int added;       // copies of that card handed on
        bool firstKept, secondKept;
    };
    const Case cases[] = {
        {"keep old", S::KeepOld, S::KeepOld, 0, true, true},
        {"keep new twice", S::KeepNew, S::KeepNew, 1, false, false},
        {"keep both twice", S::KeepBoth, S::KeepBoth, 1, true, true},
        {"keep new and keep both", S::KeepNew, S::KeepBoth, 1, false, true},
        {"update and keep old", S::Update, S::KeepOld, 0, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        handed.clear();
        const WCKPersonPtr old1 = addPerson(QStringLiteral("Ann"), QStringLiteral("Namesake"));
        const WCKPersonPtr old2 = addPerson(QStringLiteral("Ann"), QStringLiteral("Namesake"), [](WCKPerson &p) {
            p.setValueForProperty(QStringLiteral("Norvale"), kABOrganizationProperty);
        });
        const WCKPersonPtr card = imported(QStringLiteral("Ann"), QStringLiteral("Namesake"));
        card->setValueForProperty(QStringLiteral("Head of Sales"), kABJobTitleProperty);
        const WCKPersonPtr lonely = imported(QStringLiteral("Zed"), QStringLiteral("Alone"));
        review->startReviewWithContacts({card, lonely}, {{old1, old2}, {}});
        ASSERT_EQ(model.importDataArray().size(), 2);
        model.importDataArray().at(0)->setMergeStatus(c.first);
        model.importDataArray().at(1)->setMergeStatus(c.second);
        review->importValidButtonActivated();

        ASSERT_EQ(handed.size(), 1);
        const QList<WCKPersonPtr> &add = handed.first();
        EXPECT_EQ(add.count(lonely), 1);
        EXPECT_EQ(add.count(card), c.added);
        EXPECT_EQ(add.size(), 1 + c.added);
        EXPECT_EQ(inStore(old1), c.firstKept);
        EXPECT_EQ(inStore(old2), c.secondKept);
        if (c.first == S::Update)
            EXPECT_EQ(old1->valueForProperty(kABJobTitleProperty).toString(), "Head of Sales");
        else if (c.firstKept)
            EXPECT_FALSE(old1->valueForProperty(kABJobTitleProperty).isValid());
        // The review is over: nothing left for the next one.
        EXPECT_TRUE(model.importDataArray().isEmpty());
        EXPECT_TRUE(review->noReviewedArray().isEmpty());
    }
}

TEST_F(ContactsModuleImportReviewTest, UpdatesAreSavedWhenNothingIsAddedAndCancelWritesNothing)
{
    const WCKPersonPtr old = addPerson(QStringLiteral("Bea"), QStringLiteral("Stone"));
    WCKPersonPtr card = imported(QStringLiteral("Bea"), QStringLiteral("Stone"));
    card->setValueForProperty(QStringLiteral("Bee"), kABNicknameProperty);
    review->startReviewWithContacts({card}, {{old}});
    review->decide(WABImportData::Update);
    review->importValidButtonActivated();
    EXPECT_TRUE(handed.isEmpty());
    EXPECT_EQ(old->valueForProperty(kABNicknameProperty).toString(), "Bee");
    EXPECT_FALSE(store->hasUnsavedChanges());

    // Cancel: neither the decided pair nor the unmatched card goes anywhere.
    const WCKPersonPtr lonely = imported(QStringLiteral("Zed"), QStringLiteral("Alone"));
    review->startReviewWithContacts({card, lonely}, {{old}, {}});
    review->decide(WABImportData::KeepNew);
    review->importCancelButtonActivated();
    EXPECT_TRUE(handed.isEmpty());
    EXPECT_TRUE(inStore(old));
    EXPECT_TRUE(model.importDataArray().isEmpty());
    EXPECT_FALSE(review->panel()->isVisible());
}

TEST_F(ContactsModuleImportReviewTest, ThePanelListsMatchedCardsAndRecordsDecisionsPerPair)
{
    const WCKPersonPtr a1 = addPerson(QStringLiteral("Cy"), QStringLiteral("Triple"));
    const WCKPersonPtr a2 = addPerson(QStringLiteral("Cy"), QStringLiteral("Triple"));
    const WCKPersonPtr a3 = addPerson(QStringLiteral("Cy"), QStringLiteral("Triple"));
    const WCKPersonPtr b1 = addPerson(QStringLiteral("Di"), QStringLiteral("Single"));
    const WCKPersonPtr cy = imported(QStringLiteral("Cy"), QStringLiteral("Triple"));
    const WCKPersonPtr di = imported(QStringLiteral("Di"), QStringLiteral("Single"));
    const WCKPersonPtr lonely = imported(QStringLiteral("Zed"), QStringLiteral("Alone"));
    review->startReviewWithContacts({cy, lonely, di}, {{a1, a2, a3}, {}, {b1}});

    // Only matched cards are listed; the first one's three matches on the right.
    ASSERT_EQ(review->newCardsModel()->rowCount(), 2);
    EXPECT_EQ(review->newCardsModel()->item(0)->text(), "Cy Triple");
    EXPECT_EQ(review->newCardsModel()->item(1)->text(), "Di Single");
    EXPECT_EQ(review->localCardsModel()->rowCount(), 3);
    EXPECT_EQ(review->noReviewedArray(), QList<WCKPersonPtr>{lonely});
    EXPECT_EQ(review->pages()->currentIndex(), 0);
    EXPECT_TRUE(review->decisionButton(WABImportData::KeepOld)->isChecked());
    EXPECT_EQ(review->detailsView(WABImportController::KeepOldView)->shownContact(), a1);
    EXPECT_EQ(review->detailsView(WABImportController::KeepNewView)->shownContact(), cy);

    // One pair, then the next: each shows its own decision and changes none.
    review->localCardsTable()->selectRow(1);
    review->decisionButton(WABImportData::KeepBoth)->click();
    EXPECT_EQ(model.importStatusForNewPerson(cy), true);
    review->localCardsTable()->selectRow(2);
    EXPECT_TRUE(review->decisionButton(WABImportData::KeepOld)->isChecked());
    review->localCardsTable()->selectRow(1);
    EXPECT_TRUE(review->decisionButton(WABImportData::KeepBoth)->isChecked());
    EXPECT_EQ(review->pages()->currentIndex(), 2);
    // Keep Both: the existing card above the imported one, half the page each.
    {
        QDialog *panel = review->panel();
        panel->resize(900, 640);
        panel->show();
        QWidget *first = review->detailsView(WABImportController::KeepBothFirstView);
        QWidget *second = review->detailsView(WABImportController::KeepBothSecondView);
        ASSERT_TRUE(QTest::qWaitFor([&] { return first->isVisible() && second->isVisible(); }));
        EXPECT_EQ(first->width(), second->width());
        EXPECT_LE(std::abs(first->height() - second->height()), 1);
        EXPECT_LT(first->y(), second->y());
        EXPECT_EQ(review->newCardsTable()->font().pointSizeF(), 11);
    }
    const QList<qint64> expected{0, 2, 0};
    QList<qint64> statuses;
    for (const WABImportDataPtr &data : model.listOfDataWithNewPerson(cy))
        statuses << data->mergeStatus();
    EXPECT_EQ(statuses, expected);

    // "All" on: one press sets the three pairs; back to Keep Old clears the mark.
    review->allContactsButton()->setChecked(true);
    review->decisionButton(WABImportData::KeepNew)->click();
    for (const WABImportDataPtr &data : model.listOfDataWithNewPerson(cy))
        EXPECT_EQ(data->mergeStatus(), WABImportData::KeepNew);
    EXPECT_EQ(model.dataWithNewPerson(di, 0)->mergeStatus(), WABImportData::KeepOld);
    review->decisionButton(WABImportData::KeepOld)->click();
    EXPECT_FALSE(model.importStatusForNewPerson(cy));

    // The other card: its one match.
    review->newCardsTable()->selectRow(1);
    EXPECT_EQ(review->localCardsModel()->rowCount(), 1);
    EXPECT_EQ(review->detailsView(WABImportController::KeepOldView)->shownContact(), b1);
    EXPECT_EQ(model.dataWithNewPerson(di, 1), nullptr);
    review->importCancelButtonActivated();
}

TEST_F(ContactsModuleImportReviewTest, CompaniesAreListedByOrganisationOrElseByName)
{
    struct Case { const char *name; const char *first; const char *last; const char *organization; bool company; const char *shown; };
    const Case cases[] = {
        {"person", "Eve", "Ray", "Norvale", false, "Eve Ray"},
        {"company", "Eve", "Ray", "Norvale", true, "Norvale"},
        {"company without organisation", "Eve", "Ray", "", true, "Eve Ray"},
    };
    for (const Case &c : cases) {
        WCKPersonPtr card = imported(QString::fromUtf8(c.first), QString::fromUtf8(c.last));
        if (*c.organization)
            card->setValueForProperty(QString::fromUtf8(c.organization), kABOrganizationProperty);
        card->setValueForProperty(qint64(c.company ? kABShowAsCompany : 0), kABPersonFlags);
        EXPECT_EQ(WABImportController::displayName(card), QString::fromUtf8(c.shown)) << c.name;
    }
}

TEST_F(ContactsModuleImportReviewTest, TheUpdatePageColoursValuesByWhereTheyCameFrom)
{
    const WCKPersonPtr old = addPerson(QStringLiteral("Flo"), QStringLiteral("Merge"), [](WCKPerson &p) {
        p.setValueForProperty(multi({{QStringLiteral("flo@old.example"), kABWorkLabel}}), kABEmailProperty);
        p.setValueForProperty(multi({{QStringLiteral("flo.jabber"), kABWorkLabel}}), kABJabberInstantProperty);
    });
    WCKPersonPtr card = imported(QStringLiteral("Flo"), QStringLiteral("Merge"));
    card->setValueForProperty(multi({{QStringLiteral("flo@old.example"), kABWorkLabel}}), kABEmailProperty);
    card->setValueForProperty(multi({{QStringLiteral("+33 6 12 34 56 78"), kABPhoneMobileLabel}}), kABPhoneProperty);
    card->setValueForProperty(QStringLiteral("Boss"), kABJobTitleProperty);
    review->startReviewWithContacts({card}, {{old}});
    review->decide(WABImportData::Update);
    QDialog *panel = review->panel();
    panel->resize(900, 640);
    panel->show();
    QCoreApplication::processEvents();

    WABImportDetailsView *update = review->detailsView(WABImportController::UpdateView);
    const auto textColour = [](QWidget *w) { return w->palette().color(QPalette::WindowText); };
    const QColor green = WABImportDetailsView::statusColor(1), orange = WABImportDetailsView::statusColor(2);
    const QColor black = WABImportDetailsView::statusColor(0), red = WABImportDetailsView::statusColor(0, true);
    WABKIdentityRowView *identity = update->identityRow();
    ASSERT_TRUE(identity);
    // Equal on both cards: replaced all the same.
    EXPECT_EQ(identity->field(WABKDetails::LastName)->palette().color(QPalette::Text), orange);
    EXPECT_EQ(identity->field(WABKDetails::JobTitle)->palette().color(QPalette::Text), green);
    const QList<QWidget *> phones = update->entryValueControls(kABPhoneProperty);
    ASSERT_EQ(phones.size(), 1);
    EXPECT_EQ(textColour(phones.first()), green);
    // On both cards: listed once, in black.
    const QList<QWidget *> emails = update->entryValueControls(kABEmailProperty);
    ASSERT_EQ(emails.size(), 1);
    EXPECT_EQ(textColour(emails.first()), black);
    const QList<QWidget *> chat = update->entryValueControls(QStringLiteral("chat"));
    ASSERT_EQ(chat.size(), 1);
    EXPECT_EQ(textColour(chat.first()), red);

    const QImage image = panel->grab().toImage();
    saveGalleryImage(QStringLiteral("ContactsModuleImportReviewUpdate"), image);
    const QRect phone(phones.first()->mapTo(panel, QPoint(0, 0)), phones.first()->size());
    int greenPixels = 0;
    for (int y = phone.top(); y <= phone.bottom(); ++y)
        for (int x = phone.left(); x <= phone.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            greenPixels += c.green() > 100 && c.red() < 90 && c.blue() < 90 ? 1 : 0;
        }
    EXPECT_GT(greenPixels, 5);
    review->importCancelButtonActivated();
}

// The existing card's pages (Keep Old, the upper half of Keep Both, Update)
// show its rating; the imported card's pages (Keep New, the lower half of
// Keep Both) leave the rating row out.
TEST_F(ContactsModuleImportReviewTest, OnlyTheExistingCardsPagesShowARating)
{
    const WCKPersonPtr old = addPerson(QStringLiteral("Gus"), QStringLiteral("Stars"), [](WCKPerson &p) {
        p.setValueForProperty(2, kWCKRatingProperty);
    });
    WCKPersonPtr card = imported(QStringLiteral("Gus"), QStringLiteral("Stars"));
    card->setValueForProperty(4, kWCKRatingProperty);
    review->startReviewWithContacts({card}, {{old}});
    struct Case { const char *name; int view; bool shown; int rating; };
    const Case cases[] = {
        {"keep old", WABImportController::KeepOldView, true, 2},
        {"keep new", WABImportController::KeepNewView, false, 0},
        {"keep both, existing card", WABImportController::KeepBothFirstView, true, 2},
        {"keep both, imported card", WABImportController::KeepBothSecondView, false, 0},
        {"update", WABImportController::UpdateView, true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WABImportDetailsView *page = review->detailsView(c.view);
        QWidget *row = page->rowForKey(kWCKRatingProperty);
        ASSERT_TRUE(row);
        EXPECT_EQ(!row->isHidden(), c.shown);
        if (c.shown && c.rating) {
            auto *stars = qobject_cast<QAbstractSlider *>(page->view(kWCKRatingProperty));
            ASSERT_TRUE(stars);
            EXPECT_EQ(stars->value(), c.rating);
        }
    }
    review->decide(WABImportData::KeepNew);
    QDialog *panel = review->panel();
    panel->resize(900, 640);
    panel->show();
    QCoreApplication::processEvents();
    saveGalleryImage(QStringLiteral("ContactsModuleImportReviewKeepNew"), panel->grab().toImage());
    review->importCancelButtonActivated();
}
