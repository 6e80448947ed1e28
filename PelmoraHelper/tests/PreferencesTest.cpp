#include "PHKeyComboField.h"
#include "PHSunslatePreferences.h"
#include "WTKCheckButton.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Painting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace hk = platform::hotkeys;
using Action = PHHotKeyCenter::Action;

namespace {

struct Editor
{
    QTemporaryDir folder;
    platform::UserDefaults defaults{QStringLiteral("com.norvale.Pelmora.Helper"), folder.path()};
    PHHotKeyCenter keys{defaults};
    PHSunslatePreferences window{keys, defaults};
    QStringList searches;

    Editor()
    {
        keys.registerAll();
        window.setCitySearch([this](const QString &typed) {
            searches << typed;
            return true;
        });
        window.refreshContents();
    }
};

} // namespace

TEST(Preferences, TypedCombinationClearsItsDuplicateAndKeysIdleMeanwhile)
{
    Editor e;
    EXPECT_FALSE(e.keys.press(Action::Sunslate)) << "the keys idle while the window is open";
    // Ctrl+Super+R (the Sunslate's) typed in the task field.
    QTest::keyClick(e.window.comboField(Action::TaskQuickEntry), Qt::Key_R, Qt::ControlModifier | Qt::MetaModifier);
    EXPECT_EQ(e.window.comboField(Action::TaskQuickEntry)->combo(), (hk::KeyCombo{15, 4352}));
    PHKeyComboField *sunslate = e.window.comboField(Action::Sunslate);
    EXPECT_TRUE(sunslate->combo().isClear());
    EXPECT_FALSE(sunslate->isClearButtonShown());
    EXPECT_EQ(sunslate->textColor(), platform::namedGray());
    EXPECT_TRUE(e.window.comboField(Action::EventQuickEntry)->isClearButtonShown());

    e.window.savePreferences();
    EXPECT_EQ(e.keys.combo(Action::TaskQuickEntry), (hk::KeyCombo{15, 4352}));
    EXPECT_TRUE(e.keys.combo(Action::Sunslate).isClear());
    EXPECT_EQ(hk::KeyCombo::fromPlist(e.defaults.objectForKey(QStringLiteral("PHTaskQuickEntryHotKeyIdentifier"))),
              (hk::KeyCombo{15, 4352}));
    EXPECT_TRUE(e.keys.press(Action::TaskQuickEntry)) << "armed again once stored";
}

// Each field's clear button leaves it without a combination, shown the same
// way in all three: "(None)" in grey, the button hidden. Leaving the tab
// stores the cleared one, which answers no key.
TEST(Preferences, AClearedFieldReadsGreyWithoutItsButtonInEachField)
{
    for (const Action action : {Action::Sunslate, Action::TaskQuickEntry, Action::EventQuickEntry}) {
        SCOPED_TRACE(int(action));
        Editor e;
        e.window.show();
        PHKeyComboField *field = e.window.comboField(action);
        ASSERT_TRUE(field->isClearButtonShown());
        EXPECT_NE(field->textColor(), platform::namedGray());
        auto *clear = field->findChild<QToolButton *>();
        ASSERT_TRUE(clear);
        QTest::mouseClick(clear, Qt::LeftButton);
        EXPECT_TRUE(field->combo().isClear());
        EXPECT_FALSE(field->isClearButtonShown());
        EXPECT_EQ(field->textColor(), platform::namedGray());
        EXPECT_EQ(field->findChild<QLabel *>()->text(), QStringLiteral("(None)"));
        e.window.savePreferences();
        EXPECT_TRUE(e.keys.combo(action).isClear());
        EXPECT_FALSE(e.keys.press(action));
    }
}

// The task filter's three boxes are HUD check boxes: shown as stored
// (completed tasks on while nothing is stored), a click turns one over and
// leaving the tab stores it.
TEST(Preferences, FilterBoxesAreHUDCheckBoxes)
{
    Editor e;
    WTKCheckButton *completed = e.window.completedCheck();
    EXPECT_EQ(completed->cell().coloredButtonMode(), WTKCheckButtonCell::HUDMode);
    EXPECT_EQ(completed->state(), WTKOnState) << "on while nothing is stored";
    EXPECT_EQ(completed->text(), QStringLiteral("Show completed tasks"));
    EXPECT_EQ(completed->cell().imagePosition(), WTKImagePosition::ImageLeft) << "title right of the box";
    EXPECT_EQ(completed->cell().textColor(), QColor(Qt::white));
    EXPECT_EQ(completed->cell().font().pixelSize(), 11);
    e.window.show();
    QTest::mouseClick(completed, Qt::LeftButton);
    EXPECT_EQ(completed->state(), WTKOffState);
    e.window.savePreferences();
    ASSERT_TRUE(e.defaults.objectForKey(QStringLiteral("3.2_FetchCompleted")).isValid());
    EXPECT_FALSE(e.defaults.boolForKey(QStringLiteral("3.2_FetchCompleted")));
    e.window.refreshContents();
    EXPECT_EQ(completed->state(), WTKOffState) << "shown as stored";
}

TEST(Preferences, CancelKeepsEverything)
{
    Editor e;
    QTest::keyClick(e.window.comboField(Action::Sunslate), Qt::Key_T, Qt::ControlModifier | Qt::MetaModifier);
    e.window.completedCheck()->setState(WTKOffState);
    e.window.cancelPreferences();
    EXPECT_EQ(e.keys.combo(Action::Sunslate), (hk::KeyCombo{15, 4352}));
    EXPECT_EQ(e.keys.combo(Action::TaskQuickEntry), (hk::KeyCombo{17, 4352}));
    EXPECT_FALSE(e.defaults.objectForKey(QStringLiteral("3.2_FetchCompleted")).isValid());
    EXPECT_TRUE(e.keys.press(Action::Sunslate));
}

TEST(Preferences, CitySearchWaitsForTheLastKeyAndSaysTheTextIsSent)
{
    Editor e;
    EXPECT_TRUE(e.window.cityNotice()->text().contains(QStringLiteral("sent")));
    QLineEdit *field = e.window.cityBox()->lineEdit();
    QTest::keyClicks(field, QStringLiteral("New York"));
    EXPECT_TRUE(e.searches.isEmpty()) << "nothing is sent while typing";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !e.searches.isEmpty(); }, 10000));
    EXPECT_EQ(e.searches, QStringList{QStringLiteral("New York")});
    QTest::keyClicks(field, QStringLiteral(" City"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(e.searches.size(), 2) << "Return looks up at once: " << e.searches.join(QLatin1Char('|')).toStdString();
    // Tab too, and the field keeps the focus.
    e.window.show();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("s"));
    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_EQ(e.searches.size(), 3) << "Tab looks up at once";
    EXPECT_EQ(e.searches.last(), QStringLiteral("New York Citys"));
    EXPECT_TRUE(field->hasFocus() || !QApplication::focusWidget());
    // The indicator runs while the lookup does.
    EXPECT_FALSE(e.window.searchIndicator()->isHidden());
    e.window.citySearchEnded();
    EXPECT_TRUE(e.window.searchIndicator()->isHidden());

    e.window.showCities({{QStringLiteral("New York"), QStringLiteral("NY"), QStringLiteral("NAM|US|NY|NEW YORK")}});
    e.window.cityBox()->hidePopup();
    Q_EMIT e.window.cityBox()->activated(0);
    EXPECT_EQ(e.defaults.stringForKey(QStringLiteral("3.2_SunslateCityZip")), QStringLiteral("NAM|US|NY|NEW YORK"));
    EXPECT_EQ(e.defaults.stringForKey(QStringLiteral("3.2_SunslateCityName")), QStringLiteral("New York"));

    // A city the service gives no location code for is not kept.
    e.window.showCities({{QStringLiteral("Atlantis"), QString(), QString()}});
    e.window.cityBox()->hidePopup();
    Q_EMIT e.window.cityBox()->activated(0);
    EXPECT_EQ(e.defaults.stringForKey(QStringLiteral("3.2_SunslateCityZip")), QStringLiteral("NAM|US|NY|NEW YORK"));
    EXPECT_EQ(e.defaults.stringForKey(QStringLiteral("3.2_SunslateCityName")), QStringLiteral("New York"));
}

// In the board's width, the tab has room for the whole notice under the city
// (a wrapped text needs its height at the width it gets).
TEST(Preferences, TheTabShowsTheWholeCityNotice)
{
    Editor e;
    e.window.resize(287, 382);
    e.window.show();
    QCoreApplication::processEvents();
    QLabel *notice = e.window.cityNotice();
    ASSERT_TRUE(notice->isVisible());
    EXPECT_GE(notice->height(), notice->heightForWidth(notice->width()))
        << notice->width() << " wide, " << notice->height() << " high, needs " << notice->heightForWidth(notice->width());
}
