// Preference panes whose settings act elsewhere, followed to where they act:
// a title added on the Titles pane and a subject saved with a communication
// are both offered by the next communication's subject list, also after a
// restart; a custom type made on the Types pane is in the type pop-up of an
// event's details; a row size and a details width chosen on the Appearance
// pane change the module's list and pane at once and after a restart; hot keys chosen on the Hot Keys pane reach the helper's
// settings; a double-click action chosen on the Actions pane acts in the
// contacts list at once.

#include "ProgramFixture.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ipc/HelperHotKeys.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace programtest {
namespace {

const QString kPreferences = QStringLiteral("Preferences");

class PaneJourneys : public StartedProgramFixture
{
protected:
    // The titles the subject list of a new phone call offers; its window
    // is closed again without saving.
    QStringList offeredSubjects()
    {
        EXPECT_TRUE(menu(QStringLiteral("File > New > New Phone Call")));
        sync();
        QStringList offered;
        for (const QJsonValue &item :
             value({.cls = QStringLiteral("QComboBox"), .name = QStringLiteral("WCMKSubjectComboBox")})
                 .value(QLatin1String("items"))
                 .toArray())
            offered << item.toString();
        dismissWindows();
        if (!alerts().isEmpty())
            answer(QStringLiteral("Don't Save"));
        dismissWindows();
        return offered;
    }

    // The items of the type pop-up of today's event's quick edition.
    QStringList typeItems()
    {
        const Locator quickEdit{.window = QStringLiteral("WABMainWindow"), .text = QStringLiteral("Quick Edit Event")};
        click(quickEdit);
        sync();
        // The pop-up opens from its title.
        click({.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WTKDetailsPopUpButton"),
               .label = QStringLiteral("Type")},
              QPoint(8, 8));
        sync();
        QStringList texts;
        for (const QJsonValue &item : popupItems(true))
            texts << item.toObject().value(QLatin1String("text")).toString();
        dismissWindows();
        return texts;
    }

    // The Titles pane's table and its + and - buttons.
    const Locator titleTable{.window = kPreferences, .cls = QStringLiteral("QTableWidget")};
    const Locator titlePlus{.window = kPreferences, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("+")};
    const Locator titleMinus{.window = kPreferences, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("-")};

    bool disabled(const Locator &button) { return value(button).value(QLatin1String("disabled")).toBool(); }

    // The text of the Titles pane's row editor, "<no editor>" when none is open.
    QString titleEditorText()
    {
        for (const QJsonValue &widget : widgets(kPreferences, QStringLiteral("QLineEdit"))) {
            if (widget.toObject().value(QLatin1String("name")).toString() == QLatin1String("WABTitleEditor"))
                return widget.toObject().value(QLatin1String("texts")).toArray().first().toString();
        }
        return QStringLiteral("<no editor>");
    }

    // Opens the editor of the row showing title by a double-click.
    void editTitleRow(const Locator &table, const QString &title)
    {
        const QRect row = rowRect(table, title);
        ASSERT_TRUE(row.isValid()) << title.toStdString() << " not in " << rows(table).join(u'|').toStdString();
        doubleClick(table, row.center());
        sync();
    }

    // The count under the Titles pane's table ("%d elements").
    QString titleCount()
    {
        for (const QJsonValue &widget : widgets(kPreferences, QStringLiteral("QLabel"))) {
            const QString text = widget.toObject().value(QLatin1String("texts")).toArray().first().toString();
            if (text.endsWith(QLatin1String(" elements")))
                return text;
        }
        return QStringLiteral("<no count>");
    }

    // The windows a double click on Grace's row of the contacts list opens;
    // they are closed again (and so is the preferences window) without saving.
    int windowsAfterDoubleClickOnGrace()
    {
        const Locator list{.window = QStringLiteral("WABMainWindow")};
        const int before = int(windowTitles().size());
        // The row chosen, then double-clicked.
        EXPECT_TRUE(select(QStringLiteral("Grace"), list));
        sync();
        EXPECT_TRUE(select(QStringLiteral("Grace"), list, true));
        sync();
        const int after = int(windowTitles().size());
        dismissWindows();
        if (!alerts().isEmpty())
            answer(QStringLiteral("Don't Save"));
        dismissWindows();
        return after - before;
    }
};

TEST_F(PaneJourneys, TitlesOfThePaneAndOfSavedSubjectsAreOfferedAgainAfterARestart)
{
    const QString own = QStringLiteral("Quarterly review call");
    const QString learnt = QStringLiteral("Call about the roof repair");

    ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Titles")));
    click({.window = kPreferences, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("+")});
    sync();
    key(QStringLiteral("Ctrl+A"));
    type(own);
    key(QStringLiteral("Return"));
    sync();
    // Apply saves and closes the window.
    click({.window = kPreferences, .text = QStringLiteral("Apply")});
    sync();

    EXPECT_TRUE(offeredSubjects().contains(own));
    // Typing its beginning completes it, in the case typed.
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Phone Call")));
    sync();
    const Locator subject{.cls = QStringLiteral("QComboBox"), .name = QStringLiteral("WCMKSubjectComboBox")};
    type(QStringLiteral("quar"));
    sync();
    EXPECT_EQ(value(subject).value(QLatin1String("current")).toString(), QStringLiteral("quarterly review call"));
    dismissWindows();
    if (!alerts().isEmpty())
        answer(QStringLiteral("Don't Save"));
    dismissWindows();
    ASSERT_NO_FATAL_FAILURE(logCommunication(QStringLiteral("File > New > New Phone Call"), learnt));
    EXPECT_TRUE(offeredSubjects().contains(learnt));

    restartOnTheSameHome();
    const QStringList offered = offeredSubjects();
    EXPECT_TRUE(offered.contains(own)) << offered.join(u'|').toStdString();
    EXPECT_TRUE(offered.contains(learnt)) << offered.join(u'|').toStdString();
}

TEST_F(PaneJourneys, ATitleRowBeingEditedKeepsPlusAndMinusOffAndATitleTakenAlreadyDoesNotEndTheEdit)
{
    ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Titles")));
    const Locator &table = titleTable, &add = titlePlus, &remove = titleMinus;

    ASSERT_NO_FATAL_FAILURE(editTitleRow(table, QStringLiteral("Lunch")));
    EXPECT_TRUE(disabled(add));
    EXPECT_TRUE(disabled(remove));

    // Another row's title, in another case: refused, the editor keeps what was typed.
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("MEETING"));
    key(QStringLiteral("Return"));
    sync();
    EXPECT_EQ(titleEditorText(), QStringLiteral("MEETING"));
    EXPECT_TRUE(disabled(add));
    EXPECT_TRUE(rows(table).contains(QStringLiteral("Lunch"))) << rows(table).join(u'|').toStdString();

    // Mended, the edit ends: the row takes its sorted place, selected, and both buttons are back.
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Lunch with Ada"));
    key(QStringLiteral("Return"));
    sync();
    EXPECT_EQ(titleEditorText(), QStringLiteral("<no editor>"));
    const QStringList shown = rows(table);
    EXPECT_FALSE(shown.contains(QStringLiteral("Lunch"))) << shown.join(u'|').toStdString();
    ASSERT_TRUE(shown.contains(QStringLiteral("Lunch with Ada"))) << shown.join(u'|').toStdString();
    EXPECT_EQ(selectedRows(table), QList<int>{int(shown.indexOf(QStringLiteral("Lunch with Ada")))});
    EXPECT_FALSE(disabled(add));
    EXPECT_FALSE(disabled(remove));

    // An edit given up changes nothing and gives the buttons back.
    ASSERT_NO_FATAL_FAILURE(editTitleRow(table, QStringLiteral("Meeting")));
    EXPECT_TRUE(disabled(add));
    key(QStringLiteral("Escape"));
    sync();
    EXPECT_EQ(rows(table), shown);
    EXPECT_FALSE(disabled(add));
    EXPECT_FALSE(disabled(remove));
}

TEST_F(PaneJourneys, ATitleEditEndedWithoutAChangeIsTakenAsTypedAndAnEmptiedRowGoes)
{
    ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Titles")));
    const Locator &table = titleTable, &add = titlePlus, &remove = titleMinus;
    const QStringList before = rows(table);
    const QString count = QStringLiteral("%1 elements").arg(before.size());
    ASSERT_EQ(titleCount(), count);

    // "Title" confirmed as Add left it: the row goes at once.
    click(add);
    sync();
    EXPECT_EQ(titleCount(), QStringLiteral("%1 elements").arg(before.size() + 1));
    key(QStringLiteral("Return"));
    sync();
    EXPECT_EQ(titleEditorText(), QStringLiteral("<no editor>"));
    EXPECT_EQ(rows(table), before) << rows(table).join(u'|').toStdString();
    EXPECT_EQ(titleCount(), count);
    EXPECT_FALSE(disabled(add));

    // Also when a row given up earlier still shows "Title": no beep, no editor kept open.
    click(add);
    sync();
    key(QStringLiteral("Escape"));
    sync();
    click(add);
    sync();
    key(QStringLiteral("Return"));
    sync();
    EXPECT_EQ(titleEditorText(), QStringLiteral("<no editor>"));
    EXPECT_EQ(rows(table).count(QStringLiteral("Title")), 1) << rows(table).join(u'|').toStdString();

    // An existing title confirmed unchanged stays, selected alone, with "-" back.
    ASSERT_NO_FATAL_FAILURE(editTitleRow(table, QStringLiteral("Lunch")));
    EXPECT_TRUE(disabled(remove));
    key(QStringLiteral("Return"));
    sync();
    const QStringList shown = rows(table);
    ASSERT_TRUE(shown.contains(QStringLiteral("Lunch"))) << shown.join(u'|').toStdString();
    EXPECT_EQ(selectedRows(table), QList<int>{int(shown.indexOf(QStringLiteral("Lunch")))});
    EXPECT_FALSE(disabled(remove));
    EXPECT_FALSE(disabled(add));

    // A row whose text is erased is removed, as "-" would.
    ASSERT_NO_FATAL_FAILURE(editTitleRow(table, QStringLiteral("Meeting")));
    key(QStringLiteral("Ctrl+A"));
    key(QStringLiteral("Backspace"));
    key(QStringLiteral("Return"));
    sync();
    EXPECT_FALSE(rows(table).contains(QStringLiteral("Meeting"))) << rows(table).join(u'|').toStdString();
    EXPECT_FALSE(rows(table).contains(QString())) << rows(table).join(u'|').toStdString();
    EXPECT_TRUE(selectedRows(table).isEmpty());

    // Add opens its row with "Title" selected: what is typed replaces it.
    click(add);
    sync();
    type(QStringLiteral("Zebra crossing"));
    key(QStringLiteral("Return"));
    sync();
    EXPECT_TRUE(rows(table).contains(QStringLiteral("Zebra crossing"))) << rows(table).join(u'|').toStdString();
}

TEST_F(PaneJourneys, ApplyDropsTheRowsPlusLeftUneditedButNotAStoredTitleSpelledLikeThem)
{
    // A list of the user's that holds a title "Title" itself.
    ASSERT_EQ(quit(), 0);
    const QByteArray store = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                             "<key>Preferences</key><array><string>Title</string><string>Zeta</string></array>"
                             "<key>All</key><array><string>Title</string><string>Zeta</string></array>"
                             "</dict></plist>";
    QFile file(dataFolder() + QStringLiteral("/WABTaskTitles.plist"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(store);
    file.close();
    ASSERT_TRUE(startAndDismissQuestions());

    ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Titles")));
    const Locator table{.window = kPreferences, .cls = QStringLiteral("QTableWidget")};
    ASSERT_EQ(rows(table), (QStringList{QStringLiteral("Title"), QStringLiteral("Zeta")}));
    // Two rows added and given up unedited.
    for (int i = 0; i < 2; ++i) {
        click({.window = kPreferences, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("+")});
        sync();
        key(QStringLiteral("Escape"));
        sync();
    }
    EXPECT_EQ(rows(table).count(QStringLiteral("Title")), 3) << rows(table).join(u'|').toStdString();
    click({.window = kPreferences, .text = QStringLiteral("Apply")});
    sync();

    ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Titles")));
    EXPECT_EQ(rows(table), (QStringList{QStringLiteral("Title"), QStringLiteral("Zeta")}))
        << rows(table).join(u'|').toStdString();
}

TEST_F(PaneJourneys, ACustomTypeMadeOnTheTypesPaneIsOfferedForAnEvent)
{
    const QString name = QStringLiteral("Site Visit");
    ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Types")));
    const Locator table{.window = kPreferences, .cls = QStringLiteral("QTableWidget")};
    QStringList names;
    for (const QString &row : rows(table))
        names << row.section(u'\t', 0, 0);
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Co-workers conference"), QStringLiteral("Expo"),
                                  QStringLiteral("Follow Up"), QStringLiteral("Get Thing Done Today"),
                                  QStringLiteral("New Idea")}));

    click({.window = kPreferences, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Add...")});
    sync();
    const Locator sheet{.window = QStringLiteral("Custom Type")};
    const Locator ok{.window = QStringLiteral("Custom Type"), .cls = QStringLiteral("QPushButton"),
                     .text = QStringLiteral("OK")};
    // A name of an existing type cannot be taken again.
    type(QStringLiteral("Expo"), {.window = sheet.window, .cls = QStringLiteral("QLineEdit")});
    sync();
    EXPECT_TRUE(value(ok).value(QLatin1String("disabled")).toBool());
    key(QStringLiteral("Ctrl+A"), {.window = sheet.window, .cls = QStringLiteral("QLineEdit")});
    type(name, {.window = sheet.window, .cls = QStringLiteral("QLineEdit")});
    sync();
    ASSERT_FALSE(value(ok).value(QLatin1String("disabled")).toBool());
    click(ok);
    sync();
    QStringList after;
    for (const QString &row : rows(table))
        after << row.section(u'\t', 0, 0);
    EXPECT_TRUE(after.contains(name)) << after.join(u'|').toStdString();
    closeWindow(kPreferences);
    sync();

    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:t-1\r\nDTSTART:%1T140000\r\nDTEND:%1T150000\r\n"
                                  "SUMMARY:Budget review\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                       .arg(today));
    call(QStringLiteral("resize"), {{QLatin1String("window"), QStringLiteral("WABMainWindow")},
                                    {QLatin1String("width"), 1400},
                                    {QLatin1String("height"), 900}});
    ASSERT_TRUE(menu(QStringLiteral("View > Week")));
    sync();
    ASSERT_TRUE(select(QStringLiteral("Budget review"), {.window = QStringLiteral("WABMainWindow")}));
    sync();
    const QStringList items = typeItems();
    for (const QString &offered : {name, QStringLiteral("Expo"), QStringLiteral("Follow Up")})
        EXPECT_TRUE(items.contains(offered)) << offered.toStdString() << " not in " << items.join(u'|').toStdString();

    // In the quick edition still going on, a type chosen in the pop-up is
    // the event's, and so is one made from the pop-up itself.
    const Locator typePopUp{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WTKDetailsPopUpButton"),
                            .label = QStringLiteral("Type")};
    click(typePopUp, QPoint(8, 8));
    sync();
    choosePopupItem(QStringLiteral("Expo"));
    sync();
    EXPECT_EQ(text(typePopUp), QStringLiteral("Expo"));
    click(typePopUp, QPoint(8, 8));
    sync();
    choosePopupItem(QStringLiteral("Add Custom Type..."));
    sync();
    const QString made = QStringLiteral("Client lunch");
    type(made, {.window = sheet.window, .cls = QStringLiteral("QLineEdit")});
    click(ok);
    sync();
    EXPECT_EQ(text(typePopUp), made);
    click({.window = QStringLiteral("WABMainWindow"), .text = QStringLiteral("Quick Edit Event")});
    sync();
    dismissWindows();
    EXPECT_TRUE(eventually([&] { return storesHold(QStringLiteral("_<?!None1!?>_") + made); }));
}

// Edit works on the selected custom type: the sheet opens on its family,
// icon and name, and OK puts the new name in its place, kept after a restart.
TEST_F(PaneJourneys, EditingACustomTypeOnTheTypesPaneRenamesItUnderItsType)
{
    ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Types")));
    const Locator table{.window = kPreferences, .cls = QStringLiteral("QTableWidget")};
    const Locator edit{.window = kPreferences, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Edit...")};
    const auto typeOf = [&](const QString &name) {
        for (const QString &row : rows(table))
            if (row.section(u'\t', 0, 0) == name)
                return row.section(u'\t', 1);
        return QString();
    };
    const QString expoType = typeOf(QStringLiteral("Expo"));
    ASSERT_FALSE(expoType.isEmpty()) << rows(table).join(u'|').toStdString();
    EXPECT_TRUE(value(edit).value(QLatin1String("disabled")).toBool()) << "Edit without a selected type";

    ASSERT_TRUE(select(QStringLiteral("Expo"), table));
    ASSERT_FALSE(value(edit).value(QLatin1String("disabled")).toBool());
    click(edit);
    sync();
    const QString sheet = QStringLiteral("Custom Type");
    const Locator name{.window = sheet, .cls = QStringLiteral("QLineEdit")};
    EXPECT_EQ(text({.window = sheet, .cls = QStringLiteral("QComboBox"), .index = 0}), QStringLiteral("Meeting"));
    EXPECT_TRUE(textsFromTop(sheet, QStringLiteral("QLabel")).contains(QStringLiteral("\u201CAll-day Icon\u201D")))
        << textsFromTop(sheet, QStringLiteral("QLabel")).join(u'|').toStdString();
    EXPECT_EQ(text(name), QStringLiteral("Expo"));
    const Locator ok{.window = sheet, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("OK")};
    EXPECT_FALSE(value(ok).value(QLatin1String("disabled")).toBool()) << "its own name keeps OK enabled";

    key(QStringLiteral("Ctrl+A"), name);
    type(QStringLiteral("Trade Fair"), name);
    sync();
    click(ok);
    sync();
    EXPECT_TRUE(typeOf(QStringLiteral("Expo")).isEmpty()) << rows(table).join(u'|').toStdString();
    EXPECT_EQ(typeOf(QStringLiteral("Trade Fair")), expoType);
    EXPECT_TRUE(value(edit).value(QLatin1String("disabled")).toBool()) << "the selection is cleared with the edit";
    closeWindow(kPreferences);
    sync();

    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Types")));
    EXPECT_TRUE(typeOf(QStringLiteral("Expo")).isEmpty());
    EXPECT_EQ(typeOf(QStringLiteral("Trade Fair")), expoType);
}

TEST_F(PaneJourneys, HotKeysChosenOnThePaneReachTheHelperAndNoTwoShareACombination)
{
    namespace hk = platform::hotkeys;
    ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Hot Keys")));
    const auto field = [](const char *label) {
        return Locator{.window = kPreferences, .cls = QStringLiteral("QLineEdit"), .label = QLatin1String(label)};
    };
    const Locator board = field("Show the day board:");
    const Locator task = field("New task:");
    const Locator event = field("New event:");
    EXPECT_EQ(text(board), QStringLiteral("Ctrl+Super+R"));
    EXPECT_EQ(text(task), QStringLiteral("Ctrl+Super+T"));
    EXPECT_EQ(text(event), QStringLiteral("Ctrl+Super+W"));

    click(task);
    key(QStringLiteral("Ctrl+Alt+K"), task);
    sync();
    EXPECT_EQ(text(task), QStringLiteral("Ctrl+Alt+K"));
    // The same keys pressed for events move there: the task field is cleared.
    click(event);
    key(QStringLiteral("Ctrl+Alt+K"), event);
    sync();
    EXPECT_EQ(text(event), QStringLiteral("Ctrl+Alt+K"));
    EXPECT_EQ(text(task), QStringLiteral("(None)"));
    click({.window = kPreferences, .text = QStringLiteral("Apply")});

    const hk::KeyCombo chosen{hk::macKeyCodeForQtKey(Qt::Key_K), hk::Command | hk::Option};
    const auto stored = [&](const char *key) {
        platform::UserDefaults helper(QString::fromLatin1(hk::helperDefaultsDomain), home() + QStringLiteral("/.config/Pelmora"));
        return hk::KeyCombo::fromPlist(helper.objectForKey(QString::fromLatin1(key)));
    };
    EXPECT_TRUE(eventually([&] { return stored(hk::eventQuickEntryKey) == chosen; }))
        << stored(hk::eventQuickEntryKey).displayString().toStdString();
    EXPECT_TRUE(stored(hk::taskQuickEntryKey).isClear()) << stored(hk::taskQuickEntryKey).displayString().toStdString();
    EXPECT_EQ(stored(hk::sunslateKey), hk::defaultSunslate());

    restartOnTheSameHome();
    ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Hot Keys")));
    EXPECT_EQ(text(event), QStringLiteral("Ctrl+Alt+K"));
    EXPECT_EQ(text(task), QStringLiteral("(None)"));
}

TEST_F(PaneJourneys, TheContactsDoubleClickActionActsAtOnce)
{
    makeSampleRecords({QStringLiteral("Grace")}, 0);
    chooseModule(QStringLiteral("Contacts"));
    // By default a double click opens the contact in a window of its own.
    EXPECT_EQ(windowsAfterDoubleClickOnGrace(), 1);

    ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Actions")));
    const Locator contacts{.window = kPreferences, .cls = QStringLiteral("QComboBox"), .label = QStringLiteral("Contacts:")};
    focus(contacts);
    type(QStringLiteral("Quick Edit"), contacts);
    sync();
    ASSERT_EQ(value(contacts).value(QLatin1String("current")).toString(), QStringLiteral("Quick Edit"));
    closeWindow(kPreferences);
    sync();
    EXPECT_TRUE(eventually([&] { return storedDefault(QStringLiteral("ContactDoubleActionIndex")).toInt() == 2; }));
    // Edited in place now, without a restart.
    EXPECT_EQ(windowsAfterDoubleClickOnGrace(), 0);
}

TEST_F(PaneJourneys, AStoredDoubleClickValueNoItemNamesEditsAsTheActionsPaneShows)
{
    makeSampleRecords({QStringLiteral("Grace")}, 0);
    // Written by another program: no item of the pane carries 7, so the pane
    // keeps showing "Edit", and a double click does what it shows.
    ASSERT_EQ(quit(), 0);
    setStoredDefault(QStringLiteral("ContactDoubleActionIndex"), 7);
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Contacts"));
    // Before the preferences window was first opened the list alone knows
    // no such value and does nothing.
    EXPECT_EQ(windowsAfterDoubleClickOnGrace(), 0);

    ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Actions")));
    const Locator contacts{.window = kPreferences, .cls = QStringLiteral("QComboBox"), .label = QStringLiteral("Contacts:")};
    EXPECT_EQ(value(contacts).value(QLatin1String("current")).toString(), QStringLiteral("Edit"));
    EXPECT_EQ(windowsAfterDoubleClickOnGrace(), 1);
}

TEST_F(PaneJourneys, TheAppearancePanesRowSizeAndDetailsWidthActAtOnceAndAfterARestart)
{
    makeSampleRecords({QStringLiteral("Grace")}, 1);
    // The height of the first row of each module's main list.
    const QList<std::pair<QString, Locator>> lists{
        {QStringLiteral("Tasks"), taskList()},
        {QStringLiteral("Contacts"), {.window = QStringLiteral("WABMainWindow")}},
    };
    const auto heights = [&] {
        QList<int> all;
        for (const auto &[module, list] : lists) {
            chooseModule(module);
            sync();
            const QStringList shown = rows(list);
            all << (shown.isEmpty() ? -1 : rowRect(list, shown.first()).height());
        }
        return all;
    };
    const QList<int> before = heights();
    ASSERT_FALSE(before.contains(-1)) << "a list without rows";

    // The width of each module's details pane.
    const auto widths = [&] {
        QList<int> all;
        for (const auto &[module, list] : lists) {
            chooseModule(module);
            sync();
            int width = -1;
            for (const QJsonValue &widget : widgets(QStringLiteral("WABMainWindow"), QStringLiteral("QWidget")))
                if (widget.toObject().value(QLatin1String("name")).toString() == QLatin1String("DetailsPane"))
                    width = rectOf(widget.toObject()).width();
            all << width;
        }
        return all;
    };
    call(QStringLiteral("resize"), {{QLatin1String("window"), QStringLiteral("WABMainWindow")},
                                    {QLatin1String("width"), 1400},
                                    {QLatin1String("height"), 900}});
    const QList<int> widthsBefore = widths();

    ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Appearance")));
    const auto choose = [&](const QString &label, const QString &item) {
        const Locator popUp{.window = kPreferences, .cls = QStringLiteral("QComboBox"), .label = label};
        focus(popUp);
        type(item, popUp);
        sync();
        EXPECT_EQ(value(popUp).value(QLatin1String("current")).toString(), item) << label.toStdString();
    };
    for (const auto &[module, list] : lists) {
        chooseTab(module, kPreferences);
        choose(QStringLiteral("Row size:"), QStringLiteral("Large"));
    }
    // Only the tasks' details pane is made wider.
    chooseTab(QStringLiteral("Tasks"), kPreferences);
    choose(QStringLiteral("Details width:"), QStringLiteral("Wide"));
    closeWindow(kPreferences);
    sync();
    const QList<int> applied = heights();
    for (qsizetype i = 0; i < lists.size(); ++i)
        EXPECT_GT(applied[i], before[i]) << lists[i].first.toStdString();
    const QList<int> widthsApplied = widths();
    EXPECT_GT(widthsApplied[0], widthsBefore[0]) << widthsBefore[0];
    EXPECT_EQ(widthsApplied[1], widthsBefore[1]);

    restartOnTheSameHome();
    call(QStringLiteral("resize"), {{QLatin1String("window"), QStringLiteral("WABMainWindow")},
                                    {QLatin1String("width"), 1400},
                                    {QLatin1String("height"), 900}});
    EXPECT_EQ(heights(), applied);
    EXPECT_EQ(widths(), widthsApplied);

    // The pane opened after the restart shows the choices kept, not the
    // factory values, and closing it keeps them.
    ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Appearance")));
    chooseTab(QStringLiteral("Tasks"), kPreferences);
    for (const auto &[label, item] : {std::pair{QStringLiteral("Row size:"), QStringLiteral("Large")},
                                      {QStringLiteral("Details width:"), QStringLiteral("Wide")}})
        EXPECT_EQ(value({.window = kPreferences, .cls = QStringLiteral("QComboBox"), .label = label})
                      .value(QLatin1String("current"))
                      .toString(),
                  item)
            << label.toStdString();
    closeWindow(kPreferences);
    sync();
    EXPECT_EQ(heights(), applied);
    EXPECT_EQ(widths(), widthsApplied);
}

} // namespace
} // namespace programtest
