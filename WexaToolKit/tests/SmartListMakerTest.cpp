#include "GalleryHelper.h"
#include "ViewTestSupport.h"

#include "WTKSmartListAllRowsView.h"
#include "WTKSmartListDatasource.h"
#include "WTKSmartListMaker.h"
#include "WTKSmartListRowController.h"
#include "WTKDateTextFieldTransformer.h"
#include "WTKLevelSlider.h"
#include "WTKStarSlider.h"
#include "WTKTextFieldTransformers.h"

#include "platform/ui/ValueTransformer.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QAbstractItemView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

QVariantMap comparison(int key, const QString &title, int kind, const QVariantList &values = {})
{
    QVariantMap map{{QStringLiteral("key"), key},
                    {QStringLiteral("title"), title},
                    {QStringLiteral("selectionType"), kind}};
    if (kind == 1)
        map.insert(QStringLiteral("popupvalues"),
                   QVariantList{QVariantMap{{QStringLiteral("title"), QStringLiteral("Work")}, {QStringLiteral("uid"), QStringLiteral("g1")}},
                                QVariantMap{{QStringLiteral("title"), QStringLiteral("Family")}, {QStringLiteral("uid"), QStringLiteral("g2")}}});
    else
        map.insert(QStringLiteral("values"), values);
    return map;
}

// Properties: a name (text), a group (list), a due date in a number of
// units, a labelled e-mail, an e-mail, and a "has photo" with no value.
QVariantList model()
{
    return {
        QVariantMap{{QStringLiteral("title"), QStringLiteral("Name")},
                    {QStringLiteral("key"), QStringLiteral("name")},
                    {QStringLiteral("conditions"),
                     QVariantList{comparison(1, QStringLiteral("contains"), 0, {QString()}),
                                  comparison(2, QStringLiteral("is"), 0, {QString()})}}},
        QVariantMap{{QStringLiteral("title"), QStringLiteral("Group")},
                    {QStringLiteral("key"), QStringLiteral("group")},
                    {QStringLiteral("conditions"), QVariantList{comparison(3, QStringLiteral("is member of"), 1)}}},
        QVariantMap{{QStringLiteral("title"), QStringLiteral("Due")},
                    {QStringLiteral("key"), QStringLiteral("due")},
                    {QStringLiteral("units"), QStringList{QStringLiteral("days"), QStringLiteral("weeks"), QStringLiteral("months")}},
                    {QStringLiteral("conditions"),
                     QVariantList{comparison(4, QStringLiteral("in the next"), 2, {0}),
                                  comparison(5, QStringLiteral("is set"), 4, {QString()}),
                                  comparison(6, QStringLiteral("is after"), 3, {QDateTime(QDate(2026, 1, 1), QTime(0, 0))})}}},
        QVariantMap{{QStringLiteral("title"), QStringLiteral("Work e-mail")},
                    {QStringLiteral("key"), QStringLiteral("email")},
                    {QStringLiteral("property"), QStringLiteral("work")},
                    {QStringLiteral("conditions"), QVariantList{comparison(1, QStringLiteral("contains"), 0, {QString()})}}},
        QVariantMap{{QStringLiteral("title"), QStringLiteral("E-mail")},
                    {QStringLiteral("key"), QStringLiteral("email")},
                    {QStringLiteral("conditions"), QVariantList{comparison(1, QStringLiteral("contains"), 0, {QString()})}}},
        QVariantMap{{QStringLiteral("title"), QStringLiteral("Rating")},
                    {QStringLiteral("key"), QStringLiteral("rating")},
                    {QStringLiteral("conditions"), QVariantList{comparison(7, QStringLiteral("is at least"), 5, {0})}}},
        QVariantMap{{QStringLiteral("title"), QStringLiteral("Priority")},
                    {QStringLiteral("key"), QStringLiteral("priority")},
                    {QStringLiteral("conditions"), QVariantList{comparison(8, QStringLiteral("is"), 6, {0})}}},
    };
}

class WarningSource : public WTKSmartListDatasource
{
public:
    using WTKSmartListDatasource::WTKSmartListDatasource;
    int rulesSetCalls = 0;
    QStringList asked;
    bool warn = false;
    void rulesSet() override { ++rulesSetCalls; }
    bool shouldShowWarningForProperties(const QStringList &titles) override
    {
        asked = titles;
        return warn;
    }
};

struct SmartListFixture : ::testing::Test {
    WarningSource source{model()};
    WTKSmartListMaker &maker = *source.smartListMaker();

    QVariantMap ruleAt(int index) const
    {
        return maker.rules().value(QStringLiteral("Rules")).toList().at(index).toMap();
    }
};

} // namespace

TEST_F(SmartListFixture, RowsAddAndRemoveWithTheirFlags)
{
    ASSERT_EQ(maker.rowsArray().size(), 1);
    auto *first = maker.rowsArray().first();
    EXPECT_FALSE(first->canRemove());
    EXPECT_FALSE(first->removeButton()->isEnabled());

    const QRect before = maker.panel()->geometry();
    first->addButton()->click();
    ASSERT_EQ(maker.rowsArray().size(), 2);
    EXPECT_TRUE(maker.rowsArray().at(0)->canRemove());
    EXPECT_TRUE(maker.rowsArray().at(1)->canRemove());
    // The new row takes the asking row's place; the panel grows at the bottom.
    EXPECT_EQ(maker.rowsArray().at(1), first);
    EXPECT_EQ(maker.panel()->geometry().top(), before.top());
    EXPECT_EQ(maker.panel()->geometry().height(), before.height() + WTKSmartListRowController::kRowHeight);

    // Adding from the middle of three: the new row at index 1, the asking one at 2.
    maker.addNewRowFromRow(nullptr);
    ASSERT_EQ(maker.rowsArray().size(), 3);
    auto *middle = maker.rowsArray().at(1);
    maker.addNewRowFromRow(middle);
    EXPECT_EQ(maker.rowsArray().indexOf(middle), 2);
    // Rows lie one under the other.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(maker.rowsArray().at(i)->rowView()->y(), i * WTKSmartListRowController::kRowHeight);

    const int grown = maker.panel()->height();
    maker.removeRow(maker.rowsArray().at(0));
    EXPECT_EQ(maker.panel()->height(), grown - WTKSmartListRowController::kRowHeight);
    maker.removeRow(maker.rowsArray().at(0));
    maker.removeRow(maker.rowsArray().at(0));
    ASSERT_EQ(maker.rowsArray().size(), 1);
    EXPECT_FALSE(maker.rowsArray().first()->canRemove());
    // The last row stays.
    maker.removeRow(maker.rowsArray().first());
    EXPECT_EQ(maker.rowsArray().size(), 1);
}

TEST_F(SmartListFixture, RuleDictionaryPerValueKind)
{
    auto *row = maker.rowsArray().first();
    // Kind 0: the typed text.
    row->valueField()->setFocus();
    QTest::keyClicks(row->valueField(), QStringLiteral("Ann"));
    QVariantMap rule = ruleAt(0);
    EXPECT_EQ(rule.value(QStringLiteral("unit")).toInt(), 0);
    EXPECT_EQ(rule.value(QStringLiteral("value")), QVariant(QStringLiteral("Ann")));
    EXPECT_EQ(rule.value(QStringLiteral("dataKey")), QVariant(QStringLiteral("name")));
    EXPECT_EQ(rule.value(QStringLiteral("selectionType")).toInt(), 0);
    EXPECT_EQ(rule.value(QStringLiteral("ruleData")).toMap().value(QStringLiteral("key")).toInt(), 1);
    EXPECT_FALSE(rule.contains(QStringLiteral("property")));

    // Kind 1: the whole chosen item.
    row->selectProperty(1);
    row->selectPopUpItem(1);
    rule = ruleAt(0);
    EXPECT_EQ(rule.value(QStringLiteral("value")).toMap().value(QStringLiteral("uid")), QVariant(QStringLiteral("g2")));
    EXPECT_EQ(row->rowTabView()->currentIndex(), 1);

    // Kind 2: a number stays a number, the third unit gives 2.
    row->selectProperty(2);
    QTest::keyClicks(row->unitValueField(), QStringLiteral("3"));
    row->selectUnit(2);
    rule = ruleAt(0);
    EXPECT_EQ(rule.value(QStringLiteral("unit")).toInt(), 2);
    EXPECT_EQ(rule.value(QStringLiteral("value")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(rule.value(QStringLiteral("value")).toInt(), 3);

    // Kind 4: no value.
    row->selectComparison(1);
    rule = ruleAt(0);
    EXPECT_EQ(row->rowTabView()->currentIndex(), 4);
    EXPECT_EQ(rule.value(QStringLiteral("unit")).toInt(), 0);
    EXPECT_FALSE(rule.contains(QStringLiteral("value")));
    EXPECT_EQ(rule.value(QStringLiteral("selectionType")).toInt(), 4);

    // Kind 3: a date value, never text.
    row->selectComparison(2);
    row->dateField()->setDateTime(QDateTime(QDate(2026, 5, 4), QTime(0, 0)));
    rule = ruleAt(0);
    EXPECT_EQ(rule.value(QStringLiteral("value")).typeId(), QMetaType::QDateTime);
    EXPECT_EQ(rule.value(QStringLiteral("value")).toDateTime().date(), QDate(2026, 5, 4));

    // A date comparison without a value shows the date of the number 0
    // (never today's) and gives no rule value until one is chosen.
    row->fillWithData({{QStringLiteral("key"), QStringLiteral("due")}, {QStringLiteral("comparison_key"), 6}});
    EXPECT_EQ(row->dateField()->dateTime().toMSecsSinceEpoch(), 0);
    EXPECT_FALSE(ruleAt(0).contains(QStringLiteral("value")));

    // The labelled property carries "property".
    row->selectProperty(3);
    EXPECT_EQ(ruleAt(0).value(QStringLiteral("property")), QVariant(QStringLiteral("work")));

    // Any / all.
    EXPECT_EQ(maker.rules().value(QStringLiteral("AnyOrAnd")).toInt(), 0);
    maker.setAnyOrAllIndex(1);
    EXPECT_EQ(maker.rules().value(QStringLiteral("AnyOrAnd")).toInt(), 1);

    // Each row edits its own copy of the descriptions.
    maker.addNewRowFromRow(row);
    EXPECT_EQ(maker.rowsArray().at(0)->value(), QVariant(QString()));
}

// The level slider's row writes the level's name beside the slider, from
// the value loaded or the one the slider is moved to.
TEST_F(SmartListFixture, TheLevelRowNamesTheLevelBesideItsSlider)
{
    auto *row = maker.rowsArray().first();
    // Both sliders of a row draw their border.
    EXPECT_TRUE(row->starSlider()->isBordered());
    EXPECT_TRUE(row->levelSlider()->isBordered());
    row->selectProperty(6);
    EXPECT_EQ(row->rowTabView()->currentIndex(), 6);
    EXPECT_EQ(row->levelTextField()->text(), QStringLiteral("None"));
    row->levelSlider()->setValue(3);
    EXPECT_EQ(row->levelTextField()->text(), QStringLiteral("Normal Priority"));
    EXPECT_EQ(ruleAt(0).value(QStringLiteral("value")).toInt(), 3);

    row->fillWithData({{QStringLiteral("key"), QStringLiteral("priority")},
                       {QStringLiteral("comparison_key"), 8},
                       {QStringLiteral("value"), 5}});
    EXPECT_EQ(row->levelSlider()->value(), 5);
    EXPECT_EQ(row->levelTextField()->text(), QStringLiteral("Highest Priority"));
    row->levelSlider()->setValue(0);
    EXPECT_EQ(row->levelTextField()->text(), QStringLiteral("None"));
}

TEST_F(SmartListFixture, LoadingRuleEditingData)
{
    const QRect before = maker.panel()->geometry();
    maker.setSmartListRowWithData({}, true);
    EXPECT_EQ(maker.rowsArray().size(), 1);
    EXPECT_EQ(maker.panel()->geometry(), before);

    // One element: the first row is filled, any/all kept.
    maker.setSmartListRowWithData({QVariantMap{{QStringLiteral("key"), QStringLiteral("name")},
                                               {QStringLiteral("comparison_key"), 2},
                                               {QStringLiteral("value"), QStringLiteral("Bob")}}},
                                  true);
    EXPECT_EQ(maker.rowsArray().size(), 1);
    EXPECT_EQ(maker.anyOrAllIndex(), 0);
    EXPECT_EQ(maker.rowsArray().first()->selectedComparisonIndex(), 1);
    EXPECT_EQ(ruleAt(0).value(QStringLiteral("value")), QVariant(QStringLiteral("Bob")));

    // Data without a value leaves the row without one: the rule has none.
    maker.rowsArray().first()->fillWithData({{QStringLiteral("key"), QStringLiteral("name")},
                                             {QStringLiteral("comparison_key"), 1}});
    EXPECT_FALSE(ruleAt(0).contains(QStringLiteral("value")));
}

TEST(SmartListLoading, ThreeRowsMatchesAndGrowth)
{
    WarningSource source(model());
    WTKSmartListMaker &maker = *source.smartListMaker();
    const QRect before = maker.panel()->geometry();
    const QVariantList data{
        // "property" on both sides: the labelled e-mail.
        QVariantMap{{QStringLiteral("key"), QStringLiteral("email")}, {QStringLiteral("property"), QStringLiteral("work")},
                    {QStringLiteral("comparison_key"), 1}, {QStringLiteral("value"), QStringLiteral("@acme")}},
        // On neither side: the plain e-mail (the labelled one does not match).
        QVariantMap{{QStringLiteral("key"), QStringLiteral("email")}, {QStringLiteral("comparison_key"), 1},
                    {QStringLiteral("value"), QStringLiteral("@home")}},
        QVariantMap{{QStringLiteral("key"), QStringLiteral("group")}, {QStringLiteral("comparison_key"), 3},
                    {QStringLiteral("value"), QVariantMap{{QStringLiteral("uid"), QStringLiteral("g2")}}}},
        QVariantMap{{QStringLiteral("key"), QStringLiteral("due")}, {QStringLiteral("comparison_key"), 4},
                    {QStringLiteral("value"), 2}, {QStringLiteral("units"), 1}},
        // A property only one side labels matches nothing: the row keeps its first property.
        QVariantMap{{QStringLiteral("key"), QStringLiteral("name")}, {QStringLiteral("property"), QStringLiteral("x")},
                    {QStringLiteral("comparison_key"), 9}},
    };
    maker.setSmartListRowWithData(data, true);
    ASSERT_EQ(maker.rowsArray().size(), 5);
    EXPECT_EQ(maker.anyOrAllIndex(), 1);
    EXPECT_EQ(maker.panel()->geometry().top(), before.top());
    EXPECT_EQ(maker.panel()->geometry().height(), before.height() + 4 * WTKSmartListRowController::kRowHeight);
    const QVariantList rules = maker.rules().value(QStringLiteral("Rules")).toList();
    EXPECT_EQ(maker.rowsArray().at(0)->selectedPropertyIndex(), 3);
    EXPECT_EQ(rules.at(0).toMap().value(QStringLiteral("property")), QVariant(QStringLiteral("work")));
    EXPECT_EQ(maker.rowsArray().at(1)->selectedPropertyIndex(), 4);
    EXPECT_EQ(rules.at(1).toMap().value(QStringLiteral("value")), QVariant(QStringLiteral("@home")));
    EXPECT_EQ(rules.at(2).toMap().value(QStringLiteral("value")).toMap().value(QStringLiteral("uid")),
              QVariant(QStringLiteral("g2")));
    EXPECT_EQ(rules.at(3).toMap().value(QStringLiteral("unit")).toInt(), 1);
    EXPECT_EQ(rules.at(3).toMap().value(QStringLiteral("value")).toInt(), 2);
    EXPECT_EQ(maker.rowsArray().at(4)->selectedPropertyIndex(), 0);
    EXPECT_EQ(maker.rowsArray().at(4)->selectedComparisonIndex(), 0);
}

TEST_F(SmartListFixture, OkWarningAndRendering)
{
    maker.showNotModal();
    EXPECT_FALSE(maker.okButton()->isEnabled());
    QTest::keyClicks(maker.smartListNameTF(), QStringLiteral("Friends"));
    EXPECT_TRUE(maker.okButton()->isEnabled());

    // The warning follows the data source's answer.
    maker.propertyActivated();
    EXPECT_FALSE(maker.isWarningShown());
    EXPECT_EQ(source.asked, QStringList{QStringLiteral("Name")});
    source.warn = true;
    maker.setWarningString(QStringLiteral("This property cannot be searched."));
    maker.rowsArray().first()->dataPopUp()->activated(1);
    EXPECT_TRUE(maker.isWarningShown());
    source.warn = false;

    maker.addNewRowFromRow(maker.rowsArray().first());
    maker.rowsArray().at(1)->selectProperty(2);
    const QImage image = maker.panel()->grab().toImage();
    saveGalleryImage(QStringLiteral("smart-list-maker"), image);
    EXPECT_GT(image.width(), 300);

    maker.okButton()->click();
    EXPECT_EQ(source.rulesSetCalls, 1);
    EXPECT_EQ(source.rules().value(QStringLiteral("Rules")).toList().size(), 2);
    EXPECT_FALSE(maker.panel()->isVisible());
    // Cancel tells nobody.
    maker.showNotModal();
    maker.cancelActivated();
    EXPECT_EQ(source.rulesSetCalls, 1);
}

// On screen the panel moves to its new height animated, its top edge where
// it was; a second change during the animation goes on from where the first
// was going.
TEST_F(SmartListFixture, APanelOnScreenGrowsAndShrinksAnimated)
{
    maker.showNotModal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(maker.panel()));
    const QRect before = maker.panel()->geometry();
    const int row = WTKSmartListRowController::kRowHeight;
    maker.rowsArray().first()->addButton()->click();
    maker.rowsArray().first()->addButton()->click();
    EXPECT_LT(maker.panel()->height(), before.height() + 2 * row);
    EXPECT_TRUE(QTest::qWaitFor([&] { return maker.panel()->height() == before.height() + 2 * row; }));
    EXPECT_EQ(maker.panel()->geometry().top(), before.top());
    maker.rowsArray().first()->removeButton()->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return maker.panel()->height() == before.height() + row; }));
    EXPECT_EQ(maker.panel()->geometry().top(), before.top());
    maker.cancelActivated();
}

TEST(SmartListLifetime, AnEditorShownOnAWindowOutlivesThatWindow)
{
    auto window = std::make_unique<QWidget>();
    auto source = std::make_unique<WarningSource>(model());
    source->smartListMaker()->showModalOnWindow(window.get());
    EXPECT_EQ(source->smartListMaker()->panel()->parentWidget(), window.get());
    source->smartListMaker()->cancelActivated();
    // The window goes first, taking the panel with it; the editor then goes
    // without touching it again.
    window.reset();
    EXPECT_EQ(source->smartListMaker()->panel(), nullptr);
    source.reset();
}

// The row fields reach their transformers by name, each a transformer of
// its own kind.
TEST(SmartListTransformers, TheRowFieldsTransformersAreRegisteredByName)
{
    WarningSource source(model());
    using platform::ValueTransformer;
    EXPECT_TRUE(std::dynamic_pointer_cast<WTKTextFieldTransformer>(
        ValueTransformer::valueTransformerForName(QStringLiteral("myTransformer"))));
    EXPECT_TRUE(std::dynamic_pointer_cast<WTKDateTextFieldTransformer>(
        ValueTransformer::valueTransformerForName(QStringLiteral("myDateTransformer"))));
}

// Choosing again, from its pop-up, the property or comparison a row shows
// changes nothing of what the row was given under it.
TEST_F(SmartListFixture, ChoosingTheSameItemAgainKeepsTheRowsChoices)
{
    maker.showNotModal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(maker.panel()));
    auto *row = maker.rowsArray().first();
    const auto chooseShown = [](QComboBox *popUp) {
        popUp->showPopup();
        QTest::keyClick(popUp->view(), Qt::Key_Return);
    };

    // "Due", "in the next" 3 months; then "Due" again.
    row->selectProperty(2);
    QTest::keyClicks(row->unitValueField(), QStringLiteral("3"));
    row->selectUnit(2);
    chooseShown(row->dataPopUp());
    EXPECT_EQ(row->selectedPropertyIndex(), 2);
    QVariantMap rule = ruleAt(0);
    EXPECT_EQ(rule.value(QStringLiteral("unit")).toInt(), 2);
    EXPECT_EQ(rule.value(QStringLiteral("value")).toInt(), 3);

    // "Due" "is after": the comparison chosen again keeps the row on it.
    row->selectComparison(2);
    chooseShown(row->dataPopUp());
    EXPECT_EQ(row->selectedComparisonIndex(), 2);
    EXPECT_EQ(row->rowTabView()->currentIndex(), 3);

    // "Group" "is member of" "Family"; the comparison chosen again keeps the item.
    row->selectProperty(1);
    row->selectPopUpItem(1);
    chooseShown(row->searchPopUp());
    EXPECT_EQ(ruleAt(0).value(QStringLiteral("value")).toMap().value(QStringLiteral("uid")),
              QVariant(QStringLiteral("g2")));
    maker.cancelActivated();
}

// Descriptions a data source leaves short: a comparison without a kind
// takes text, and a property without a data key is never the one rule
// editing data without a key names.
TEST(SmartListShortDescriptions, AComparisonWithoutAKindTakesTextAndNoKeyMatchesNothing)
{
    const QVariantList shortModel{
        QVariantMap{{QStringLiteral("title"), QStringLiteral("Name")},
                    {QStringLiteral("key"), QStringLiteral("name")},
                    {QStringLiteral("conditions"), QVariantList{comparison(1, QStringLiteral("contains"), 0, {QString()})}}},
        QVariantMap{{QStringLiteral("title"), QStringLiteral("Note")},
                    {QStringLiteral("conditions"),
                     QVariantList{QVariantMap{{QStringLiteral("key"), 1},
                                              {QStringLiteral("title"), QStringLiteral("mentions")},
                                              {QStringLiteral("values"), QVariantList{QStringLiteral("tea")}}}}}},
    };
    WarningSource source(shortModel);
    WTKSmartListMaker &maker = *source.smartListMaker();
    auto *row = maker.rowsArray().first();

    // Data without a key leaves the row on "Name".
    row->fillWithData({{QStringLiteral("comparison_key"), 1}, {QStringLiteral("value"), QStringLiteral("Ann")}});
    EXPECT_EQ(row->selectedPropertyIndex(), 0);
    EXPECT_EQ(row->rule().value(QStringLiteral("dataKey")), QVariant(QStringLiteral("name")));

    row->selectProperty(1);
    EXPECT_EQ(row->rowTabView()->currentIndex(), 0);
    EXPECT_EQ(row->valueField()->text(), QStringLiteral("tea"));
    const QVariantMap rule = row->rule();
    EXPECT_EQ(rule.value(QStringLiteral("value")), QVariant(QStringLiteral("tea")));
    EXPECT_EQ(rule.value(QStringLiteral("unit")).toInt(), 0);
    EXPECT_FALSE(rule.contains(QStringLiteral("selectionType")));
    EXPECT_FALSE(rule.contains(QStringLiteral("dataKey")));
    EXPECT_TRUE(rule.contains(QStringLiteral("ruleData")));
}
