// The Tasks preference pane's values: reset, load, save and the controls.

#include "WABTaskPreferenceView.h"
#include "WABTaskPreferences.h"

#include "platform/foundation/UserDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class TasksModulePreferences : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        defaults = std::make_unique<platform::UserDefaults>(QStringLiteral("tasks.prefs.test"), dir.path());
    }
    QTemporaryDir dir;
    std::unique_ptr<platform::UserDefaults> defaults;
};

} // namespace

TEST_F(TasksModulePreferences, FirstStartStoresTheDefaultsAndNeverMinusOne)
{
    WABTaskPreferences current;
    current.statusMode = 1;
    current.overdueTag = -1;
    const WABTaskPreferences reset = WABTaskPreferences::reset(current);
    reset.saveMarkings(*defaults);
    reset.save(*defaults);
    EXPECT_TRUE(defaults->boolForKey(WABTaskPreferences::badgeKey));
    EXPECT_TRUE(defaults->boolForKey(WABTaskPreferences::colorWithLabelKey));
    EXPECT_EQ(defaults->integerForKey(WABTaskPreferences::deleteActivateKey), 0);
    EXPECT_EQ(defaults->stringForKey(WABTaskPreferences::deletePeriodKey), QStringLiteral("7"));
    EXPECT_EQ(defaults->integerForKey(WABTaskPreferences::warningDateRefKey), 0);
    EXPECT_TRUE(defaults->boolForKey(WABTaskPreferences::completedStrippedKey));
    EXPECT_FALSE(defaults->boolForKey(WABTaskPreferences::completedLightenedKey));
    EXPECT_TRUE(defaults->boolForKey(WABTaskPreferences::cancelledStrippedKey));
    EXPECT_TRUE(defaults->boolForKey(WABTaskPreferences::cancelledLightenedKey));
    EXPECT_EQ(defaults->integerForKey(WABTaskPreferences::overdueKey), WABTaskPreferences::registeredOverdueTag);
    EXPECT_EQ(defaults->integerForKey(WABTaskPreferences::statusModeKey), 1); // kept
}

TEST_F(TasksModulePreferences, SavingReportsOnlyRealChanges)
{
    WABTaskPreferences values;
    values.save(*defaults);
    bool warning = true;
    EXPECT_FALSE(values.save(*defaults, &warning));
    EXPECT_FALSE(warning);
    values.warningDateRef = 1;
    EXPECT_TRUE(values.save(*defaults, &warning));
    EXPECT_TRUE(warning);
    values.statusMode = 1;
    EXPECT_TRUE(values.save(*defaults, &warning));
    EXPECT_FALSE(warning);
}

TEST_F(TasksModulePreferences, MarkingTagsAndLoading)
{
    struct Case
    {
        int tag;
        bool stripped;
        bool lightened;
    };
    for (const Case &c : {Case{0, true, false}, Case{1, false, true}, Case{2, true, true}, Case{3, false, false}}) {
        EXPECT_EQ(WABTaskPreferences::markingFlags(c.tag), std::make_pair(c.stripped, c.lightened));
        EXPECT_EQ(WABTaskPreferences::markingTag(c.stripped, c.lightened), c.tag == 3 ? -1 : c.tag);
    }
    // Neither flag stored: the marking keeps what the pane showed.
    defaults->setBool(false, WABTaskPreferences::completedStrippedKey);
    defaults->setBool(false, WABTaskPreferences::completedLightenedKey);
    WABTaskPreferences shown;
    shown.completedMarking = 1;
    const WABTaskPreferences loaded = WABTaskPreferences::load(*defaults, shown);
    EXPECT_EQ(loaded.completedMarking, 1);
    // The pop-up keeps its item; the example shows what is stored: nothing.
    WABTaskPreferenceView view;
    view.setValues(loaded);
    EXPECT_EQ(view.completedMarkingPopUp()->currentData().toInt(), 1);
    EXPECT_FALSE(view.completedExample()->font().strikeOut());
    EXPECT_FALSE(view.completedExample()->styleSheet().contains(QStringLiteral("50%")));
    EXPECT_EQ(WABTaskPreferences::periodText(QStringLiteral("1a")), QStringLiteral("1"));
    EXPECT_EQ(WABTaskPreferences::periodText(QString()), QStringLiteral("1"));
}

TEST_F(TasksModulePreferences, ViewKeepsDigitsAndShowsTheMarking)
{
    WABTaskPreferenceView view;
    WABTaskPreferences values;
    values.deleteActivate = true;
    view.setValues(values);
    view.deletePeriodField()->clear();
    QTest::keyClicks(view.deletePeriodField(), QStringLiteral("1a"));
    EXPECT_EQ(view.deletePeriodField()->text(), QStringLiteral("1"));
    view.deletePeriodField()->clear();
    QTest::keyClicks(view.deletePeriodField(), QStringLiteral("a"));
    EXPECT_EQ(view.deletePeriodField()->text(), QString()) << "a letter alone is taken out, not made a period";
    // The box set again with the field empty: "1" is shown.
    view.deleteButton()->setChecked(false);
    view.deleteButton()->setChecked(true);
    EXPECT_EQ(view.deletePeriodField()->text(), QStringLiteral("1"));
    view.deletePeriodField()->clear();
    EXPECT_EQ(view.values().deletePeriod, QStringLiteral("1"));

    view.completedMarkingPopUp()->setCurrentIndex(view.completedMarkingPopUp()->findData(2));
    Q_EMIT view.completedMarkingPopUp()->activated(view.completedMarkingPopUp()->currentIndex());
    EXPECT_TRUE(view.completedExample()->font().strikeOut());
    EXPECT_TRUE(view.completedExample()->styleSheet().contains(QStringLiteral("50%")));
    EXPECT_EQ(view.values().completedMarking, 2);
}

// An overdue tag that no item of the pop-up carries (stored by another
// release as "none") shows no item and is saved back unchanged: closing the
// pane must not start asking about overdue tasks. A listed tag still
// selects its item, and a choice of the user wins.
TEST_F(TasksModulePreferences, AnOverdueTagWithoutItemIsKeptWhenSaved)
{
    defaults->setObject(QStringLiteral("7"), WABTaskPreferences::deletePeriodKey);
    struct Case
    {
        int stored;
        int choose; // item index the user picks; -1 for none
        int saved;
    };
    for (const Case &c : {Case{-1, -1, -1}, Case{5, -1, 5}, Case{1, -1, 1}, Case{-1, 0, 0}}) {
        defaults->setInteger(c.stored, WABTaskPreferences::overdueKey);
        WABTaskPreferenceView view;
        view.setValues(WABTaskPreferences::load(*defaults));
        EXPECT_EQ(view.overduePopUp()->currentIndex() >= 0, c.stored >= 0 && c.stored <= 2) << c.stored;
        if (c.choose >= 0)
            view.overduePopUp()->setCurrentIndex(c.choose);
        view.values().save(*defaults);
        EXPECT_EQ(defaults->integerForKey(WABTaskPreferences::overdueKey), c.saved) << c.stored;
    }
}
