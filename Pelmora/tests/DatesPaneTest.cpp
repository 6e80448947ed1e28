// The Dates preference pane: its controls, the five user defaults it
// stores and what it tells the browsers.

#include "PaneTestSupport.h"
#include "WABDatesController.h"
#include "WABMenuController.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/testmain/GalleryHelper.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include <functional>

namespace {

const QStringList browsers{QStringLiteral("WABTaskLocalController"), QStringLiteral("WABEventLocalController"),
                           QStringLiteral("WABComCenterController")};

class DatesPane : public testing::Test
{
protected:
    void SetUp() override
    {
        for (const QString &key : keys())
            defaults().removeObjectForKey(key);
        // The sharing plug-ins are not installed: they hear nothing.
        for (const QString &name : browsers)
            standIns.add(name);
    }
    static QStringList keys()
    {
        return {WABDatesController::weekNumberModeKey, WABDatesController::firstDayKey,
                WABDatesController::timeIntervalKey, WABDatesController::startHourKey, WABDatesController::endHourKey};
    }
    static platform::UserDefaults &defaults() { return platform::UserDefaults::standardUserDefaults(); }
    static QList<qint64> stored()
    {
        QList<qint64> values;
        for (const QString &key : keys())
            values << defaults().integerForKey(key);
        return values;
    }
    QStringList applied(bool changed) const
    {
        QStringList calls;
        for (const QString &name : browsers)
            calls << QStringLiteral("%1.shouldApplyDatesPreferences(%2)")
                         .arg(name, changed ? QStringLiteral("YES") : QStringLiteral("NO"));
        return calls;
    }

    PaneStandIns standIns;
};

TEST_F(DatesPane, FreshInstallationShowsTheDefaultsAndStoresThemOnClose)
{
    // The program registers a default for the numbering: only a stored
    // choice is loaded.
    WABMenuController::prepareDefaults();
    WABDatesController pane;
    pane.setupPreferences();
    EXPECT_EQ(pane.firstDayPopUpButton()->currentIndex(), 0);
    EXPECT_EQ(pane.startHourPopUpButton()->currentText(), WABDatesController::startHourTitles().at(8));
    EXPECT_EQ(pane.startHourPopUpButton()->count(), 13);
    EXPECT_EQ(pane.endHourPopUpButton()->count(), 13);
    EXPECT_TRUE(stored() == (QList<qint64>{0, 0, 0, 0, 0})); // nothing stored before the window closes
    saveGalleryImage(QStringLiteral("DatesPane"), galleryGrab(*pane.preferencesClientView()));

    pane.savePreferences();
    // Mode, first day, 15 minutes, 8:00, 18:00; stored values were "none".
    EXPECT_EQ(stored(), (QList<qint64>{0, 0, 15, 8, 18}));
    EXPECT_EQ(standIns.log, applied(false));
}

TEST_F(DatesPane, OnlyTheFirstDayOrTheNumberingCountAsChanged)
{
    struct Case
    {
        const char *name;
        std::function<void(WABDatesController &)> change;
        QList<qint64> stored;
        bool changed;
    };
    const QList<Case> cases{
        {"nothing touched", [](WABDatesController &) {}, {0, 0, 15, 8, 18}, false},
        {"start hour", [](WABDatesController &p) { p.startHourPopUpButton()->setCurrentIndex(0); },
         {0, 0, 15, 0, 18}, false},
        {"interval", [](WABDatesController &p) { p.timeIntervalPopUpButton()->setCurrentIndex(3); },
         {0, 0, 60, 8, 18}, false},
        {"midnight as end", [](WABDatesController &p) { p.endHourPopUpButton()->setCurrentIndex(12); },
         {0, 0, 15, 8, 24}, false},
        {"first day", [](WABDatesController &p) { p.firstDayPopUpButton()->setCurrentIndex(3); },
         {0, 3, 15, 8, 18}, true},
        {"ISO numbering",
         [](WABDatesController &p) {
             p.weekNumberPopUpButton()->setCurrentIndex(1);
             p.weekNumberActivated();
         },
         {1, 1, 15, 8, 18}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each starts from the pane defaults, stored.
        defaults().setInteger(0, WABDatesController::weekNumberModeKey);
        defaults().setInteger(0, WABDatesController::firstDayKey);
        defaults().setInteger(15, WABDatesController::timeIntervalKey);
        defaults().setInteger(8, WABDatesController::startHourKey);
        defaults().setInteger(18, WABDatesController::endHourKey);
        WABDatesController pane;
        pane.setupPreferences();
        standIns.log.clear();
        c.change(pane);
        pane.savePreferences();
        EXPECT_EQ(stored(), c.stored);
        EXPECT_EQ(standIns.log, applied(c.changed));

        // What was stored shows again in a new pane ("Midnight" included).
        WABDatesController again;
        again.setupPreferences();
        EXPECT_EQ(again.endHourPopUpButton()->currentIndex(), int(c.stored.at(4) - 12));
        EXPECT_EQ(again.firstDayPopUpButton()->currentIndex(), int(c.stored.at(1)));
    }
}

TEST_F(DatesPane, IsoNumberingSelectsMondayAndLocksTheFirstDay)
{
    WABDatesController pane;
    pane.setupPreferences();
    pane.firstDayPopUpButton()->setCurrentIndex(4);
    pane.weekNumberPopUpButton()->setCurrentIndex(1);
    pane.weekNumberActivated();
    EXPECT_EQ(pane.firstDayPopUpButton()->currentIndex(), 1);
    EXPECT_FALSE(pane.firstDayPopUpButton()->isEnabled());
    EXPECT_FALSE(pane.weekNumberAlertView()->isHidden());
    // Back to plain numbering: enabled again, Monday kept.
    pane.weekNumberPopUpButton()->setCurrentIndex(0);
    pane.weekNumberActivated();
    EXPECT_EQ(pane.firstDayPopUpButton()->currentIndex(), 1);
    EXPECT_TRUE(pane.firstDayPopUpButton()->isEnabled());
    EXPECT_TRUE(pane.weekNumberAlertView()->isHidden());

    // Restoring the defaults changes the controls only.
    defaults().setInteger(1, WABDatesController::weekNumberModeKey);
    pane.defaultsActivated(nullptr);
    EXPECT_EQ(pane.firstDayPopUpButton()->currentIndex(), 0);
    EXPECT_EQ(pane.endHourPopUpButton()->currentIndex(), 6);
    EXPECT_EQ(defaults().integerForKey(WABDatesController::weekNumberModeKey), 1);
}

TEST_F(DatesPane, StoredValuesWithoutAnItemShowTheDefaults)
{
    defaults().setInteger(7, WABDatesController::weekNumberModeKey);
    defaults().setInteger(9, WABDatesController::firstDayKey);
    defaults().setInteger(7, WABDatesController::timeIntervalKey);
    defaults().setInteger(30, WABDatesController::startHourKey);
    defaults().setInteger(5, WABDatesController::endHourKey);
    WABDatesController pane;
    pane.setupPreferences();
    EXPECT_EQ(pane.weekNumberPopUpButton()->currentIndex(), 0);
    EXPECT_EQ(pane.firstDayPopUpButton()->currentIndex(), 0);
    EXPECT_EQ(pane.timeIntervalPopUpButton()->currentData().toInt(), 15);
    EXPECT_EQ(pane.startHourPopUpButton()->currentIndex(), 8);
    EXPECT_EQ(pane.endHourPopUpButton()->currentIndex(), 6);
}

} // namespace
