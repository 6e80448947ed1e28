// The preference panes in the assembled program: a setting changed on its
// pane and applied is in the stored user defaults after a quit, and the pane
// shows it again after a start.

#include "ProgramFixture.h"

#include <QDir>
#include <QJsonObject>

namespace programtest {
namespace {

const QString kWindow = QStringLiteral("Preferences");

// One control of one pane: a check box (ticked on its box) or, with
// `choose`, a pop-up given that item by typing its text.
struct PaneSetting
{
    QString pane;
    Locator control;
    QString key;
    QString choose;
    QVariant stored; // what a pop-up's choice stores
};

PaneSetting tick(const QString &pane, const QString &text, const QString &key)
{
    return {pane, {.window = kWindow, .cls = QStringLiteral("QCheckBox"), .text = text}, key, {}, {}};
}

PaneSetting pick(const QString &pane, const QString &name, const QString &key, const QString &choose, int stored)
{
    return {pane, {.window = kWindow, .cls = QStringLiteral("QComboBox"), .name = name}, key, choose, stored};
}

const QList<PaneSetting> kSettings{
    tick(QStringLiteral("Main"), QStringLiteral("Empty the trashes when Pelmora quits"), QStringLiteral("PO_emptyTrashAtQuit")),
    tick(QStringLiteral("Appearance"), QStringLiteral("Color the background of rows"), QStringLiteral("WABLabelControllerColorBackground")),
    tick(QStringLiteral("Ent. Group"), QStringLiteral("Copy the enterprise data into the members' cards when a group is saved"),
         QStringLiteral("AddEnterpriseValues")),
    tick(QStringLiteral("Tasks"), QStringLiteral("Colour the status box with the task's label"), QStringLiteral("ColorWithLabel")),
    tick(QStringLiteral("Events"), QStringLiteral("Strike out cancelled events"), QStringLiteral("3.8_EventCancelledStriked")),
    tick(QStringLiteral("Reminders"), QStringLiteral("Ask for attention while a reminder shows"), QStringLiteral("BounceIconReminder")),
    tick(QStringLiteral("Reminders"), QStringLiteral("Attach the task or event as an iCalendar file"), QStringLiteral("ReminderTemplateWithFile")),
    tick(QStringLiteral("iChat logs"), QStringLiteral("Make chat communications of the transcripts saved in the folder"),
         QStringLiteral("PO_ichatScannerActivated")),
    pick(QStringLiteral("Dates"), QStringLiteral("firstDayPopUpButton"), QStringLiteral("3_FirstDay"), QStringLiteral("Wednesday"), 3),
    pick(QStringLiteral("Dates"), QStringLiteral("startHourPopUpButton"), QStringLiteral("3_StartHour"), QStringLiteral("10:00"), 10),
};

class PreferencePanes : public StartedProgramFixture
{
protected:
    void openPane(const QString &pane)
    {
        bool shown = false;
        for (const QString &title : windowTitles())
            shown = shown || title.contains(kWindow);
        if (!shown)
            ASSERT_TRUE(menu(QStringLiteral("Pelmora > Preferences...")));
        sync(300);
        click({.window = kWindow, .text = QStringLiteral("Show All")});
        click({.window = kWindow, .cls = QStringLiteral("WPKIconbarPrefItem"), .text = pane});
        sync(400);
    }

    bool isCheckBox(const PaneSetting &setting) const { return setting.choose.isEmpty(); }

    QVariant shown(const PaneSetting &setting)
    {
        const QJsonObject control = value(setting.control);
        return isCheckBox(setting) ? QVariant(control.value(QLatin1String("checked")).toBool())
                                   : QVariant(control.value(QLatin1String("current")).toString());
    }
};

TEST_F(PreferencePanes, ASettingAppliedOnItsPaneIsStoredAndShownAfterARestart)
{
    // Chats are made from the transcripts of a folder that is there.
    QDir().mkpath(home() + QStringLiteral("/Documents/iChats"));
    // Each control changed from what it shows and applied.
    QList<QVariant> wanted;
    for (const PaneSetting &setting : kSettings) {
        ASSERT_NO_FATAL_FAILURE(openPane(setting.pane));
        const QVariant before = shown(setting);
        ASSERT_TRUE(before.isValid()) << setting.pane.toStdString() << ": " << setting.control.text.toStdString();
        if (isCheckBox(setting)) {
            click(setting.control, QPoint(8, 10));
            wanted << QVariant(!before.toBool());
        } else {
            ASSERT_NE(before.toString(), setting.choose) << setting.key.toStdString();
            focus(setting.control);
            type(setting.choose);
            wanted << QVariant(setting.choose);
        }
        sync(200);
        EXPECT_EQ(shown(setting), wanted.last()) << setting.key.toStdString();
        click({.window = kWindow, .text = QStringLiteral("Apply")});
        sync(200);
    }

    ASSERT_EQ(quit(), 0);
    for (qsizetype i = 0; i < kSettings.size(); ++i) {
        const PaneSetting &setting = kSettings[i];
        const QVariant stored = storedDefault(setting.key);
        if (isCheckBox(setting))
            EXPECT_EQ(stored.toBool(), wanted[i].toBool()) << setting.key.toStdString() << " = " << stored.toString().toStdString();
        else
            EXPECT_EQ(stored.toInt(), setting.stored.toInt()) << setting.key.toStdString() << " = " << stored.toString().toStdString();
    }

    ASSERT_TRUE(startAndDismissQuestions());
    for (qsizetype i = 0; i < kSettings.size(); ++i) {
        const PaneSetting &setting = kSettings[i];
        ASSERT_NO_FATAL_FAILURE(openPane(setting.pane));
        EXPECT_EQ(shown(setting), wanted[i]) << setting.pane.toStdString() << ": " << setting.key.toStdString();
    }
}

// Restore Defaults on the events pane gives every box what a first start
// shows (the box that asks about time zones keeps its state): the quick day
// inspector, the current time and invitations from mail on, the rest off.
TEST_F(PreferencePanes, TheEventsPanesRestoredDefaultsAreThoseOfAFirstStart)
{
    const QStringList boxes{QStringLiteral("EventStripped"),
                            QStringLiteral("3.8_EventCancelledStriked"),
                            QStringLiteral("3_QuickDayInspector"),
                            QStringLiteral("3.2_ShowCurrentTimeWeekView"),
                            QStringLiteral("WCLKShowTimeInMonthView"),
                            QStringLiteral("3.8_AutomaticallyRetrieveInvitationsFromMail"),
                            QStringLiteral("3.8_EnableAutomaticBirthday")};
    const auto ticked = [&] {
        QStringList on;
        for (const QString &box : boxes)
            if (value({.window = kWindow, .cls = QStringLiteral("QCheckBox"), .name = box})
                    .value(QLatin1String("checked"))
                    .toBool())
                on << box;
        return on;
    };
    ASSERT_NO_FATAL_FAILURE(openPane(QStringLiteral("Events")));
    const QStringList first = ticked();
    EXPECT_EQ(first, (QStringList{QStringLiteral("3_QuickDayInspector"), QStringLiteral("3.2_ShowCurrentTimeWeekView"),
                                  QStringLiteral("3.8_AutomaticallyRetrieveInvitationsFromMail")}));
    for (const QString &box : boxes)
        click({.window = kWindow, .cls = QStringLiteral("QCheckBox"), .name = box}, QPoint(8, 10));
    sync(200);
    ASSERT_NE(ticked(), first);
    click({.window = kWindow, .text = QStringLiteral("Restore Defaults")});
    sync(300);
    answer(QStringLiteral("OK"));
    sync(300);
    EXPECT_EQ(ticked(), first);
}

} // namespace
} // namespace programtest
