// The category pop-up and sheet of the edition panel: what they show, how
// ticks and choices change the assignment, saving, and a rebuild when the
// categories change elsewhere.

#include "EditionFixture.h"

#include "WABKContactEditionController.h"
#include "WTKCategoryPanel.h"
#include "platform/foundation/NotificationCenter.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform;

namespace {

class CategoryPopUp : public ::testing::Test
{
protected:
    void load(WCKEditableCopyPersonPtr person)
    {
        contact = std::move(person);
        panel.setDocumentDelegate(&delegate);
        panel.loadFromContact(*contact);
    }
    // The sheet's ticks, row by row.
    QList<bool> sheetTicks() const
    {
        QList<bool> ticks;
        for (int row = 0; row < panel.categoryTableView()->rowCount(); ++row)
            ticks << (panel.categoryTableView()->item(row, 0)->checkState() == Qt::Checked);
        return ticks;
    }
    void openSheet() { panel.categoryActivated(panel.categoryPopUpButton()->count() - 1); }

    EditionDelegate delegate{EditionDelegate::contactsModule()};
    WABKContactEditionController panel;
    WCKEditableCopyPersonPtr contact;
};

WCKEditableCopyPersonPtr uncategorized()
{
    return WCKEditableCopyPerson::personWithDictionary({{kABUIDProperty, QStringLiteral("K1:ABPerson")}});
}

} // namespace

TEST_F(CategoryPopUp, ContactWithoutCategoriesShowsTheNoCategoryItem)
{
    load(uncategorized());
    QComboBox *popUp = panel.categoryPopUpButton();
    ASSERT_EQ(popUp->count(), 6); // four categories, a separator, the sheet's item
    EXPECT_EQ(popUp->itemText(0), QStringLiteral("No Category"));
    EXPECT_EQ(popUp->itemText(5), QStringLiteral("Assign categories..."));
    EXPECT_EQ(popUp->currentIndex(), 0);
    EXPECT_EQ(panel.categoryMenuTicks(), (QList<bool>{true, false, false, false, false, false}));

    openSheet();
    ASSERT_NE(panel.categoryPanel(), nullptr);
    EXPECT_TRUE(panel.categoryPanel()->isVisible());
    EXPECT_EQ(popUp->currentIndex(), 0) << "the pop-up shows the primary again";
    EXPECT_EQ(sheetTicks(), (QList<bool>{true, false, false, false}));
    EXPECT_FALSE(panel.categoryTableView()->item(0, 0)->flags() & Qt::ItemIsEnabled)
        << "the assigned no-category row cannot be unticked";
    EXPECT_FALSE(panel.primaryButton()->isEnabled());
    panel.categoryTableView()->selectRow(0);
    EXPECT_FALSE(panel.primaryButton()->isEnabled());
    panel.categoryTableView()->selectRow(2);
    EXPECT_TRUE(panel.primaryButton()->isEnabled());
    panel.closeCategoryPanelActivated();
}

TEST_F(CategoryPopUp, PopUpChoiceAddsAndMakesPrimary)
{
    load(seededEditionContact());
    EXPECT_EQ(panel.categoryMenuTicks(), (QList<bool>{false, true, true, false, false, false}));
    panel.categoryActivated(3);
    EXPECT_EQ(panel.primaryCategory(), QStringLiteral("c3"));
    EXPECT_EQ(panel.assignedCategories(), (QStringList{"c1", "c2", "c3"}));
    EXPECT_EQ(panel.categoryPopUpButton()->currentIndex(), 3);
    EXPECT_EQ(panel.categoryPopUpButton()->itemData(1, Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(panel.categoryPopUpButton()->itemData(0, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_TRUE(panel.isDocumentEdited());
    panel.categoryActivated(0);
    EXPECT_EQ(panel.assignedCategories(), QStringList{"0"});
    panel.saveToContact(*contact);
    EXPECT_TRUE(contact->categoryIds().isEmpty()) << "the no-category entry alone leaves none";
}

TEST_F(CategoryPopUp, SheetTicksFollowTheRulesAndSave)
{
    load(uncategorized());
    openSheet();
    QTableWidget *table = panel.categoryTableView();
    // A tick by the user, through the check box's item.
    table->item(2, 0)->setCheckState(Qt::Checked);
    EXPECT_EQ(panel.primaryCategory(), QStringLiteral("c2")) << "the first real tick becomes primary";
    EXPECT_EQ(sheetTicks(), (QList<bool>{false, false, true, false}));
    EXPECT_TRUE(table->item(0, 0)->flags() & Qt::ItemIsEnabled);
    table->item(3, 0)->setCheckState(Qt::Checked);
    EXPECT_EQ(panel.primaryCategory(), QStringLiteral("c2")) << "a second tick leaves the primary";

    table->selectRow(3);
    panel.setPrimaryCategoryActivated();
    EXPECT_EQ(panel.primaryCategory(), QStringLiteral("c3"));
    // The primary's name: black, not bold, on a band of its colour.
    EXPECT_TRUE(table->item(3, 1)->data(WTKCategoryPanel::PrimaryBandRole).isValid());
    EXPECT_FALSE(table->item(2, 1)->data(WTKCategoryPanel::PrimaryBandRole).isValid());
    EXPECT_EQ(table->item(3, 1)->foreground().color(), QColor(Qt::black));
    EXPECT_FALSE(table->item(3, 1)->font().bold());

    panel.setCategoryTicked(3, false);
    panel.setCategoryTicked(2, false);
    EXPECT_EQ(sheetTicks(), (QList<bool>{true, false, false, false})) << "unticking the last real one";
    EXPECT_EQ(panel.primaryCategory(), QStringLiteral("0"));
    EXPECT_FALSE(table->item(0, 0)->flags() & Qt::ItemIsEnabled);

    panel.setCategoryTicked(1, true);
    panel.setCategoryTicked(3, true);
    panel.setCategoryTicked(0, true);
    EXPECT_EQ(sheetTicks(), (QList<bool>{true, false, false, false})) << "the no-category row unticks the others";
    // Space and Return toggle the selected row as a click does.
    table->setCurrentCell(1, 1);
    QTest::keyClick(table, Qt::Key_Space);
    table->setCurrentCell(3, 1);
    QTest::keyClick(table, Qt::Key_Return);
    EXPECT_EQ(sheetTicks(), (QList<bool>{false, true, false, true}));
    table->setCurrentCell(0, 1);
    QTest::keyClick(table, Qt::Key_Space);
    EXPECT_EQ(sheetTicks(), (QList<bool>{true, false, false, false}));
    panel.setCategoryTicked(1, true);
    panel.setCategoryTicked(3, true);
    panel.closeCategoryPanelActivated();
    EXPECT_FALSE(panel.categoryPanel()->isVisible());
    EXPECT_EQ(panel.categoryPopUpButton()->currentIndex(), 1);

    contact->addCategoriesIds({QStringLiteral("stale")});
    panel.saveToContact(*contact);
    EXPECT_EQ(contact->categoryIds(), (QSet<QString>{"c1", "c3"}));
    EXPECT_EQ(contact->primaryCategoryId(), QStringLiteral("c1"));
}

// A category of the contact that is no longer one of persons is not offered
// and stays with the contact through an edit and a save, until "No
// Category" is chosen; an id that names no category is dropped.
TEST_F(CategoryPopUp, ACategoryOfAnotherKindStaysWithTheContact)
{
    delegate.categories.addOfAnotherKind(QStringLiteral("e1"), QStringLiteral("Meetings"));
    auto person = uncategorized();
    person->addCategoriesIds({QStringLiteral("c1"), QStringLiteral("e1"), QStringLiteral("gone")});
    person->setPrimaryCategoryId(QStringLiteral("c1"));
    load(std::move(person));
    EXPECT_EQ(panel.categoryIds(), (QStringList{"0", "c1", "c2", "c3"}));
    openSheet();
    EXPECT_EQ(sheetTicks(), (QList<bool>{false, true, false, false}));
    panel.setCategoryTicked(3, true);
    panel.closeCategoryPanelActivated();
    panel.saveToContact(*contact);
    EXPECT_EQ(contact->categoryIds(), (QSet<QString>{"c1", "c3", "e1"}));
    EXPECT_EQ(contact->primaryCategoryId(), QStringLiteral("c1"));

    // A rebuild of the categories keeps it too; "No Category" clears all.
    NotificationCenter::defaultCenter().postNotification(QStringLiteral("WABLabelChangedNotification"), nullptr);
    EXPECT_TRUE(panel.assignedCategories().contains(QStringLiteral("e1")));
    panel.categoryActivated(0);
    panel.saveToContact(*contact);
    EXPECT_TRUE(contact->categoryIds().isEmpty());
}

TEST_F(CategoryPopUp, ChangedCategoriesRebuildThePopUpAndSheet)
{
    load(seededEditionContact());
    openSheet();
    delegate.categories.add(QStringLiteral("c4"), QStringLiteral("Golf"), QColor(Qt::darkYellow));
    NotificationCenter::defaultCenter().postNotification(QStringLiteral("WABLabelChangedNotification"), nullptr);
    EXPECT_EQ(panel.categoryIds(), (QStringList{"0", "c1", "c2", "c3", "c4"}));
    EXPECT_EQ(panel.categoryPopUpButton()->itemText(4), QStringLiteral("Golf"));
    EXPECT_EQ(panel.categoryTableView()->rowCount(), 5);
    EXPECT_EQ(panel.categoryPopUpButton()->currentIndex(), 2) << "the primary stays selected";
    EXPECT_EQ(panel.assignedCategories(), (QStringList{"c1", "c2"}));

    panel.editCategoriesActivated();
    EXPECT_EQ(delegate.categories.createRequests, 1);
    panel.closeCategoryPanelActivated();
}

TEST(CategoryPopUpPermissions, WithoutEditingThereIsNoSheet)
{
    EditionDelegate sharing(EditionDelegate::sharingPlugin());
    WABKContactEditionController panel;
    panel.setDocumentDelegate(&sharing);
    auto contact = seededEditionContact();
    panel.loadFromContact(*contact);
    EXPECT_EQ(panel.categoryPopUpButton()->count(), 4);
    panel.categoryActivated(3);
    EXPECT_EQ(panel.categoryPanel(), nullptr);
    EXPECT_EQ(panel.primaryCategory(), QStringLiteral("c3"));
}
