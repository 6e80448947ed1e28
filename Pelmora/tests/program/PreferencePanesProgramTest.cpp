// The preferences window as a person uses it: a setting changed on its pane
// and applied is in the stored user defaults after a quit, and the pane
// shows it again after a start; the Show All page, browsing and search.

#include "ProgramFixture.h"

#include "platform/testmain/EventuallyChecks.h"

#include "platform/testmain/GalleryHelper.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QRect>
#include <QRegularExpression>

#include <algorithm>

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
        ASSERT_NO_FATAL_FAILURE(openPreferencePane(setting.pane));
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
        sync();
        EXPECT_EQ(shown(setting), wanted.last()) << setting.key.toStdString();
        click({.window = kWindow, .text = QStringLiteral("Apply")});
        sync();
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
        ASSERT_NO_FATAL_FAILURE(openPreferencePane(setting.pane));
        EXPECT_EQ(shown(setting), wanted[i]) << setting.pane.toStdString() << ": " << setting.key.toStdString();
    }
}

// The preferences window still open when the program quits is closed by the
// quit, which saves its panes: a setting changed and not yet applied is kept.
TEST_F(PreferencePanes, AQuitWithThePreferencesOpenKeepsTheirUnappliedChanges)
{
    const auto setting = [](const char *key) {
        return *std::find_if(kSettings.cbegin(), kSettings.cend(),
                             [key](const PaneSetting &each) { return each.key == QLatin1String(key); });
    };
    // A box stored at once and a pop-up stored when its pane is saved.
    const PaneSetting strike = setting("3.8_EventCancelledStriked"), firstDay = setting("3_FirstDay");
    ASSERT_NO_FATAL_FAILURE(openPreferencePane(strike.pane));
    const bool struck = shown(strike).toBool();
    click(strike.control, QPoint(8, 10));
    sync();
    ASSERT_EQ(shown(strike).toBool(), !struck);
    ASSERT_NO_FATAL_FAILURE(openPreferencePane(firstDay.pane));
    focus(firstDay.control);
    type(firstDay.choose);
    sync();
    ASSERT_EQ(shown(firstDay).toString(), firstDay.choose);

    // Quit with the Dates pane shown and nothing applied.
    ASSERT_EQ(quit(), 0) << programOutput().toStdString();
    EXPECT_EQ(storedDefault(strike.key).toBool(), !struck) << strike.key.toStdString();
    EXPECT_EQ(storedDefault(firstDay.key).toInt(), firstDay.stored.toInt()) << firstDay.key.toStdString();
}

// The Tasks pane's deletion and file controls store their values as they
// change, before the pane is applied or closed: the period field takes
// digits only, and an emptied period becomes "1" when the box is set.
TEST_F(PreferencePanes, TheTasksPanesDeletionAndFileControlsStoreAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Tasks")));
    const Locator deleteBox{.window = kWindow, .text = QStringLiteral("Delete completed tasks after")};
    const Locator period{.window = kWindow, .name = QStringLiteral("taskPrefDeleteTextField")};
    const auto periodShown = [&] { return value(period).value(QLatin1String("text")).toString(); };
    EXPECT_EQ(periodShown(), QStringLiteral("7"));

    click({.window = kWindow, .text = QStringLiteral("One file per task")});
    sync();
    EXPECT_EVENTUALLY_EQ(storedDefault(QStringLiteral("DesktopSingleVCalFile")).toInt(), 1);

    click(deleteBox, QPoint(8, 10));
    sync();
    EXPECT_EVENTUALLY_EQ(storedDefault(QStringLiteral("TaskDeleteActivate")).toInt(), 1);
    focus(period);
    key(QStringLiteral("Ctrl+A"), period);
    type(QStringLiteral("3x"), period);
    sync();
    EXPECT_EQ(periodShown(), QStringLiteral("3")) << "the letter is taken out";
    key(QStringLiteral("Backspace"), period);
    sync();
    EXPECT_EQ(periodShown(), QString());
    // Off and on again: the empty period is shown and stored as "1".
    click(deleteBox, QPoint(8, 10));
    click(deleteBox, QPoint(8, 10));
    sync();
    EXPECT_EQ(periodShown(), QStringLiteral("1"));
    EXPECT_EVENTUALLY_EQ(storedDefault(QStringLiteral("TaskDeletePeriod")).toString(), QStringLiteral("1"));
}

// Restore Defaults on the events pane gives every box its default (the box
// that asks about time zones keeps its state): the quick day inspector, the
// current time and invitations from mail on, the rest off. A first start
// shows the same, but for cancelled events, which it strikes out.
TEST_F(PreferencePanes, TheEventsPanesRestoredDefaultsAreThoseOfAFirstStartButTheStrike)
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
    ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Events")));
    const QStringList first = ticked();
    const QStringList restored{QStringLiteral("3_QuickDayInspector"), QStringLiteral("3.2_ShowCurrentTimeWeekView"),
                               QStringLiteral("3.8_AutomaticallyRetrieveInvitationsFromMail")};
    EXPECT_EQ(first, QStringList{QStringLiteral("3.8_EventCancelledStriked")} + restored);
    for (const QString &box : boxes)
        click({.window = kWindow, .cls = QStringLiteral("QCheckBox"), .name = box}, QPoint(8, 10));
    sync();
    ASSERT_NE(ticked(), first);
    click({.window = kWindow, .text = QStringLiteral("Restore Defaults")});
    sync();
    answer(QStringLiteral("OK"));
    sync();
    EXPECT_EQ(ticked(), restored);
}

// The Appearance pane's example rows follow its label-dot switch at once:
// the person example wears a red dot while dots on icons are on.
TEST_F(PreferencePanes, TheAppearanceExampleWearsTheLabelDotWhileDotsAreOn)
{
    ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Appearance")));
    const Locator background{.window = kWindow, .cls = QStringLiteral("QCheckBox"),
                             .text = QStringLiteral("Color the background of rows")};
    const Locator dots{.window = kWindow, .cls = QStringLiteral("QCheckBox"),
                       .text = QStringLiteral("Show a colored dot on icons")};
    const Locator example{.window = kWindow, .name = QStringLiteral("colorExampleTableView")};
    const auto checked = [&](const Locator &box) { return value(box).value(QLatin1String("checked")).toBool(); };
    // Only the dot colours the row: no tinted background.
    if (checked(background))
        click(background, QPoint(8, 10));
    sync();
    ASSERT_FALSE(checked(background));
    ASSERT_TRUE(checked(dots)) << "dots on icons are on at a first start";
    const auto red = [&] { return rowColors(QStringLiteral("Person example"), example).contains(QStringLiteral("#ff0000")); };
    EXPECT_TRUE(red()) << rowColors(QStringLiteral("Person example"), example).join(u' ').toStdString();
    click(dots, QPoint(8, 10));
    sync();
    EXPECT_TRUE(eventually([&] { return !red(); })) << rowColors(QStringLiteral("Person example"), example).join(u' ').toStdString();
    EXPECT_TRUE(eventually([&] { return !storedDefault(QStringLiteral("WABLabelControllerColorIcon")).toBool(); }))
        << "stored at once";
}

// The Types pane's help button opens the page on custom types.
TEST_F(PreferencePanes, TheTypesPanesHelpOpensThePageOnCustomTypes)
{
    ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Types")));
    const Locator help{.window = kWindow, .text = QStringLiteral("?")};
    EXPECT_FALSE(value(help).value(QLatin1String("disabled")).toBool());
    click(help);
    sync();
    const QStringList opened = launches();
    EXPECT_TRUE(std::any_of(opened.begin(), opened.end(),
                            [](const QString &launch) { return launch.contains(QLatin1String("custom-types")); }))
        << opened.join(QLatin1Char('|')).toStdString();
}

// Every pane as a user opens it, kept in the gallery: it fills the window
// between the toolbar and the buttons under it, and each of its controls
// lies inside the window, none cut off at its right or bottom edge.
TEST_F(PreferencePanes, EachPaneKeepsItsControlsInsideTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Main")));
    click({.window = kWindow, .text = QStringLiteral("Show All")});
    sync();
    QStringList panes;
    for (const QJsonValue &item : widgets(kWindow, QStringLiteral("WPKIconbarPrefItem")))
        panes << item.toObject().value(QLatin1String("texts")).toArray().at(0).toString();
    ASSERT_GE(panes.size(), 10) << panes.join(QLatin1Char('|')).toStdString();

    const auto rectOf = [](const QJsonValue &widget) {
        const QJsonArray r = widget.toObject().value(QLatin1String("rect")).toArray();
        return QRect(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt());
    };
    QDir().mkpath(galleryDirectory() + QStringLiteral("/program/preferences"));
    for (const QString &pane : std::as_const(panes)) {
        SCOPED_TRACE(pane.toStdString());
        ASSERT_NO_FATAL_FAILURE(openPreferencePane(pane));
        QString file = pane;
        file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("-"));
        screenshot(galleryDirectory() + QStringLiteral("/program/preferences/%1.png").arg(file), kWindow);
        const QJsonArray all = widgets(kWindow);
        ASSERT_FALSE(all.isEmpty());
        const QRect window(QPoint(0, 0), rectOf(all.first()).size());
        // The pane: from the toolbar's foot to the top of the bar holding Apply.
        const QRect toolbar = rectOf(widgets(kWindow, QStringLiteral("QToolBar")).at(0));
        const QRect apply = rectOf(value({.window = kWindow, .text = QStringLiteral("Apply")}));
        int barTop = toolbar.bottom() + 1;
        for (const QJsonValue &widget : all)
            if (const QRect bar = rectOf(widget); bar.width() == window.width() && bar.contains(apply))
                barTop = std::max(barTop, bar.top()); // the innermost: the bar itself
        const QRect filled(0, toolbar.bottom() + 1, window.width(), barTop - toolbar.bottom() - 1);
        bool fills = false;
        for (const QJsonValue &widget : all)
            fills = fills || rectOf(widget) == filled;
        EXPECT_TRUE(fills) << "no pane fills " << filled.width() << "x" << filled.height();
        // What a scroll area holds may lie past its edges: scrolled to, not cut off.
        QList<QRect> scrolled;
        for (const QJsonValue &area : widgets(kWindow, QStringLiteral("QAbstractScrollArea")))
            scrolled << rectOf(area);
        const auto inScrollArea = [&scrolled](const QRect &at) {
            return std::any_of(scrolled.begin(), scrolled.end(), [&at](const QRect &area) {
                return area != at && at.left() >= area.left() && at.left() <= area.right() && at.top() >= area.top();
            });
        };
        for (const QString &cls : {QStringLiteral("QAbstractButton"), QStringLiteral("QComboBox"),
                                   QStringLiteral("QLineEdit"), QStringLiteral("QAbstractItemView")}) {
            for (const QJsonValue &control : widgets(kWindow, cls)) {
                const QRect at = rectOf(control);
                EXPECT_TRUE(window.contains(at) || inScrollArea(at))
                    << cls.toStdString() << " "
                    << control.toObject().value(QLatin1String("texts")).toArray().at(0).toString().toStdString() << " at "
                    << at.x() << "," << at.y() << " " << at.width() << "x" << at.height() << " in " << window.width()
                    << "x" << window.height();
            }
        }
    }
}

// The Show All page, browsing and search: the icons stand in rows by
// category, and Previous and Next walk the panes in that order, each pane
// naming the window; the search veils every row but spares the icons whose
// descriptions hold the text; the window opens again on the pane it closed
// on, and closing it saves what a pane shows.
TEST_F(PreferencePanes, ShowAllBrowsingAndSearchFollowTheRowsOfIcons)
{
    ASSERT_TRUE(menu(QStringLiteral("Pelmora > Preferences...")));
    sync();
    click({.window = kWindow, .text = QStringLiteral("Show All")});
    sync();
    EXPECT_TRUE(windowTitles().contains(QStringLiteral("Pelmora Preferences"))) << windowTitles().join(u'|').toStdString();

    // The Show All order: the rows from the top, each row's icons from the left.
    struct Icon
    {
        QString title;
        QRect rect;
    };
    QList<Icon> icons;
    for (const QJsonValue &item : widgets(kWindow, QStringLiteral("WPKIconbarPrefItem")))
        icons.append({item.toObject().value(QLatin1String("texts")).toArray().at(0).toString(), rectOf(item.toObject())});
    ASSERT_GE(icons.size(), 3);
    std::stable_sort(icons.begin(), icons.end(), [](const Icon &a, const Icon &b) {
        return std::pair(a.rect.top(), a.rect.left()) < std::pair(b.rect.top(), b.rect.left());
    });
    int rows = 0;
    for (const QJsonValue &row : widgets(kWindow, QStringLiteral("WPKPreferencesIconBar"))) {
        ++rows;
        const QRect bar = rectOf(row.toObject());
        // A row's icons stand side by side from 15 points in, 6 points above its foot.
        int column = 0;
        for (const Icon &icon : std::as_const(icons)) {
            if (!bar.contains(icon.rect.center()) || icon.rect.bottom() != bar.bottom() - 6)
                continue;
            EXPECT_EQ(icon.rect.left() - bar.left(), 15 + 85 * column) << icon.title.toStdString();
            ++column;
        }
        EXPECT_GE(column, 1) << "a row without icons on its foot line";
    }
    EXPECT_GE(rows, 2);

    // Search: a text only the categories pane describes.
    const QString shot = home() + QStringLiteral("/preferences.png");
    const auto brightness = [&](const QRect &at) {
        screenshot(shot, kWindow);
        const QImage image(shot);
        qint64 sum = 0, count = 0;
        for (int y = at.top() + 4; y < at.bottom() - 4; ++y)
            for (int x = at.left() + 20; x < at.right() - 20; ++x, ++count)
                sum += qGray(image.pixel(x, y));
        return count ? double(sum) / double(count) : 0.0;
    };
    const auto found = std::find_if(icons.begin(), icons.end(), [](const Icon &icon) { return icon.title == QLatin1String("Categories"); });
    ASSERT_NE(found, icons.end());
    const Icon matching = *found;
    const Icon other = icons.first().title == matching.title ? icons.last() : icons.first();
    const double matchingBefore = brightness(matching.rect), otherBefore = brightness(other.rect);
    const Locator search{.window = kWindow, .cls = QStringLiteral("QLineEdit")};
    focus(search);
    type(QStringLiteral("Colors"), search);
    sync();
    EXPECT_LT(brightness(other.rect), otherBefore - 20) << "the rows are not veiled";
    EXPECT_NEAR(brightness(matching.rect), matchingBefore, 8) << "the icon found is veiled";
    // The search is case-sensitive, and an empty text lifts the veil.
    key(QStringLiteral("Ctrl+A"), search);
    type(QStringLiteral("colors"), search);
    sync();
    EXPECT_LT(brightness(matching.rect), matchingBefore - 20);
    key(QStringLiteral("Ctrl+A"), search);
    key(QStringLiteral("Backspace"), search);
    sync();
    EXPECT_NEAR(brightness(other.rect), otherBefore, 2);
    EXPECT_NEAR(brightness(matching.rect), matchingBefore, 2);

    // Browsing: from the first pane to the last through Next, and back one.
    // The pair stands over its label, as Show All stands over its own.
    bool labelled = false;
    for (const QJsonValue &label : widgets(kWindow, QStringLiteral("QLabel")))
        labelled = labelled || label.toObject().value(QLatin1String("texts")).toArray().contains(QStringLiteral("Browse"));
    EXPECT_TRUE(labelled) << "no \"Browse\" under the back/forward pair";
    const Locator previous{.window = kWindow, .cls = QStringLiteral("QToolButton"), .text = QStringLiteral("Browse"), .index = 0};
    const Locator next{.window = kWindow, .cls = QStringLiteral("QToolButton"), .text = QStringLiteral("Browse"), .index = 1};
    const auto enabled = [this](const Locator &button) { return !value(button).value(QLatin1String("disabled")).toBool(); };
    EXPECT_FALSE(enabled(previous));
    EXPECT_FALSE(enabled(next));
    click({.window = kWindow, .cls = QStringLiteral("WPKIconbarPrefItem"), .text = icons.first().title});
    sync();
    for (qsizetype i = 0; i < icons.size(); ++i) {
        SCOPED_TRACE(icons[i].title.toStdString());
        EXPECT_TRUE(windowTitles().contains(icons[i].title + QStringLiteral(" Preferences")))
            << windowTitles().join(u'|').toStdString();
        EXPECT_EQ(enabled(previous), i > 0);
        EXPECT_EQ(enabled(next), i + 1 < icons.size());
        if (i + 1 < icons.size()) {
            click(next);
            sync();
        }
    }
    click(previous);
    sync();
    const QString shownPane = icons.at(icons.size() - 2).title + QStringLiteral(" Preferences");
    EXPECT_TRUE(windowTitles().contains(shownPane));
    // Closed and opened again, the window shows the same pane.
    closeWindow(shownPane);
    sync();
    ASSERT_TRUE(menu(QStringLiteral("Pelmora > Preferences...")));
    sync();
    EXPECT_TRUE(windowTitles().contains(shownPane)) << windowTitles().join(u'|').toStdString();

    // A box ticked on a pane, then the window closed: the setting is kept.
    const PaneSetting &setting = kSettings.first();
    ASSERT_NO_FATAL_FAILURE(openPreferencePane(setting.pane));
    const bool before = shown(setting).toBool();
    click(setting.control, QPoint(8, 10));
    sync();
    closeWindow(kWindow);
    sync();
    ASSERT_EQ(quit(), 0);
    EXPECT_EQ(storedDefault(setting.key).toBool(), !before);
}

// An overdue choice that the Tasks pane has no item for (another
// release's "none": neither ask nor move) shows no item, and closing the
// pane stores it back as it was rather than the first item, "ask".
class TasksPreferencePane : public ProgramFixture
{
};

TEST_F(TasksPreferencePane, AnOverdueChoiceWithoutItemIsKeptWhenThePaneIsApplied)
{
    skipAssistant();
    setStoredDefault(QStringLiteral("3.8_TaskOverDueActionPopupTag"), -1);
    setStoredDefault(QStringLiteral("TaskDeletePeriod"), QStringLiteral("7"));
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Tasks")));
    const Locator overdue{.window = kWindow, .cls = QStringLiteral("QComboBox"),
                          .name = QStringLiteral("taskPrefOverduePopUpButton")};
    EXPECT_EQ(value(overdue).value(QLatin1String("current")).toString(), QString());
    click({.window = kWindow, .text = QStringLiteral("Apply")});
    sync();
    ASSERT_EQ(quit(), 0);
    EXPECT_EQ(storedDefault(QStringLiteral("3.8_TaskOverDueActionPopupTag")).toInt(), -1);
}

// A completed-task marking stored as neither struck through nor lightened
// stays so when the pane is applied: only choosing a marking stores one.
TEST_F(TasksPreferencePane, AnUnmarkedCompletedMarkingIsKeptWhenThePaneIsApplied)
{
    skipAssistant();
    setStoredDefault(QStringLiteral("TaskDeletePeriod"), QStringLiteral("7"));
    setStoredDefault(QStringLiteral("TaskStripped"), false);
    setStoredDefault(QStringLiteral("TaskLightened"), false);
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Tasks")));
    click({.window = kWindow, .text = QStringLiteral("Apply")});
    sync();
    ASSERT_EQ(quit(), 0);
    EXPECT_FALSE(storedDefault(QStringLiteral("TaskStripped")).toBool());
    EXPECT_FALSE(storedDefault(QStringLiteral("TaskLightened")).toBool());
}

// An event template whose alarm lacks its unit and position (written by
// hand or by an older release) shows the units and position the editor
// offers first; applying the pane stores the alarm as shown, so that new
// events get the alarm the editor showed: 30 minutes before.
class EventTemplatesPane : public ProgramFixture
{
};

TEST_F(EventTemplatesPane, AnAlarmShownWithoutItsUnitIsStoredAsShown)
{
    skipAssistant();
    setStoredDefault(QStringLiteral("3.5_EventTemplateDictionary"),
                     QVariantMap{{QStringLiteral("eventStandard"),
                                  QVariantMap{{QStringLiteral("summary"), QStringLiteral("Call")},
                                              {QStringLiteral("alarm"),
                                               QVariantMap{{QStringLiteral("duration"), QStringLiteral("30")}}}}}});
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Events")));
    chooseTab(QStringLiteral("Templates"), kWindow);
    sync();
    EXPECT_TRUE(value({.window = kWindow, .cls = QStringLiteral("QCheckBox"), .text = QStringLiteral("Default alarm")})
                    .value(QLatin1String("checked"))
                    .toBool());
    click({.window = kWindow, .text = QStringLiteral("Apply")});
    sync();
    ASSERT_EQ(quit(), 0);
    const QVariantMap alarm = storedDefault(QStringLiteral("3.5_EventTemplateDictionary"))
                                  .toMap()
                                  .value(QStringLiteral("eventStandard"))
                                  .toMap()
                                  .value(QStringLiteral("alarm"))
                                  .toMap();
    EXPECT_EQ(alarm.value(QStringLiteral("duration")).toString(), QStringLiteral("30"));
    EXPECT_EQ(alarm.value(QStringLiteral("unit")).toString(), QStringLiteral("M"));
    EXPECT_EQ(alarm.value(QStringLiteral("position")).toString(), QStringLiteral("-P"));
    EXPECT_EQ(alarm.value(QStringLiteral("mode")).toInt(), 10002);
}

} // namespace
} // namespace programtest
