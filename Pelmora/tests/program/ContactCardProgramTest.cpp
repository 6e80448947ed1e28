// A contact's card window in the assembled program: its action menu and
// panes, the preview of a file from its Activities, and what closing an
// edited card asks and keeps.

#include "ProgramFixture.h"

#include "WFKDateFormatter.h"
#include "platform/testmain/GalleryHelper.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace programtest {
namespace {

const QString ada = QStringLiteral("Ada Lovelace");

class ContactCardProgram : public StartedProgramFixture
{
protected:
    void SetUp() override
    {
        StartedProgramFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        showImportedCards(QStringLiteral("ada.vcf"),
                          "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lovelace;Ada;;;\r\nFN:Ada Lovelace\r\n"
                          "TEL;TYPE=WORK:+44 20 7946 0000\r\nEND:VCARD\r\n");
    }

    // A double click on the contact's row opens its card, ready to edit.
    void openCard()
    {
        const Locator list{.window = QStringLiteral("WABMainWindow")};
        ASSERT_TRUE(select(ada, list));
        ASSERT_TRUE(select(ada, list, true));
        sync();
        ASSERT_TRUE(cardShown()) << windowTitles().join(QLatin1Char('|')).toStdString();
    }

    // The card in its editor, and the identity page's Category pop-up's
    // last item: the sheet of categories.
    const QString sheet = QStringLiteral("Assign categories...");
    const Locator table{.window = sheet, .cls = QStringLiteral("QTableWidget")};
    void openCategorySheet()
    {
        ASSERT_NO_FATAL_FAILURE(openCard());
        focus({.window = ada, .cls = QStringLiteral("QComboBox"), .text = QStringLiteral("No Category")});
        key(QStringLiteral("End"));
        sync();
        ASSERT_TRUE(windowTitles().contains(sheet)) << windowTitles().join(QLatin1Char('|')).toStdString();
    }

    bool cardShown()
    {
        const QStringList titles = windowTitles();
        return std::any_of(titles.begin(), titles.end(), [](const QString &title) { return title.startsWith(ada); });
    }

    // The edit button of the card's bottom bar: in and out of the editor.
    void toggleEditing()
    {
        click({.window = ada, .text = QStringLiteral("Edit Contact")});
        sync();
    }

    // The n-th of the buttons of a navigation bar of the card that shares
    // its width among `count` buttons.
    void chooseInBar(int index, int count, const QString &window = ada)
    {
        const Locator bar{.window = window, .cls = QStringLiteral("WTKTRNavigationBar")};
        const QJsonArray shown = widgets(window, bar.cls);
        ASSERT_FALSE(shown.isEmpty());
        const QJsonArray rect = shown.first().toObject().value(QLatin1String("rect")).toArray();
        click(bar, QPoint(rect.at(2).toInt() * (2 * index + 1) / (2 * count), rect.at(3).toInt() / 2));
        sync();
    }

    // The label pop-up of the first row of a list in the editor, opened by
    // a double click on the row's label (the first column).
    QJsonObject openLabelPopUp(const QString &window)
    {
        doubleClick({.window = window, .cls = QStringLiteral("WTKTableView")}, QPoint(40, 8));
        sync();
        // The pop-up the double click opened is the one with the focus.
        const QJsonArray popUps = widgets(window, QStringLiteral("QComboBox"));
        for (qsizetype i = 0; i < popUps.size(); ++i)
            if (popUps.at(i).toObject().value(QLatin1String("focus")).toBool())
                return value({.window = window, .cls = QStringLiteral("QComboBox"), .index = int(i)});
        return {};
    }

    static QStringList itemsOf(const QJsonObject &popUp)
    {
        QStringList items;
        for (const QJsonValue &item : popUp.value(QLatin1String("items")).toArray())
            items << item.toString();
        return items;
    }

    QStringList popupTexts()
    {
        QStringList texts;
        for (const QJsonValue &item : popupItems())
            texts << item.toObject().value(QLatin1String("text")).toString();
        return texts;
    }
};

// The action pull-down offers the card's two commands; Print Contact...
// opens the print window, and the card still closes as usual afterwards.
TEST_F(ContactCardProgram, TheActionMenuPrintsTheContactAndTheCardStillCloses)
{
    ASSERT_NO_FATAL_FAILURE(openCard());
    toggleEditing();
    click({.window = ada, .text = QStringLiteral("⚙")});
    EXPECT_EQ(popupTexts(), (QStringList{QStringLiteral("Call Contact..."), QStringLiteral("Print Contact...")}));
    choosePopupItem(QStringLiteral("Print Contact..."));
    sync();
    const QStringList titles = windowTitles();
    EXPECT_TRUE(std::any_of(titles.begin(), titles.end(),
                            [](const QString &title) { return title.contains(QLatin1String("Print")); }))
        << titles.join(QLatin1Char('|')).toStdString();
    dismissWindows();

    ASSERT_NO_FATAL_FAILURE(openCard());
    toggleEditing();
    // The menu shown, then left with Escape: closing the card then is safe.
    click({.window = ada, .text = QStringLiteral("⚙")});
    key(QStringLiteral("Escape"));
    closeWindow(ada);
    sync();
    EXPECT_TRUE(isRunning()) << programOutput().toStdString();
    EXPECT_FALSE(cardShown());
}

// A file attached to the contact is listed in its card's Activities; the
// space bar on it shows its preview, and again hides it.
TEST_F(ContactCardProgram, TheSpaceBarPreviewsAFileOfTheActivities)
{
    const QString file = writeHomeFile(QStringLiteral("minutes.txt"), "Minutes of the engine meeting\n");
    const Locator list{.window = QStringLiteral("WABMainWindow")};
    ASSERT_TRUE(select(ada, list));
    // The File Attachments tab below the list, then its add pull-down.
    const QJsonArray bars = widgets(QStringLiteral("WABMainWindow"), QStringLiteral("WTKNMNavigationBar"));
    ASSERT_FALSE(bars.isEmpty());
    const int barWidth = bars.first().toObject().value(QLatin1String("rect")).toArray().at(2).toInt();
    click({.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WTKNMNavigationBar")},
          QPoint(barWidth * 7 / 10, 10));
    click({.window = QStringLiteral("WABMainWindow"), .text = QStringLiteral("Add File Attachment")});
    choosePopupItem(popupTexts().value(0));
    sync();
    chooseFile(file);
    sync();

    ASSERT_NO_FATAL_FAILURE(openCard());
    toggleEditing();
    ASSERT_NO_FATAL_FAILURE(chooseInBar(1, 3));
    const Locator outline{.window = ada, .cls = QStringLiteral("WABKActivitiesOutlineView")};
    ASSERT_TRUE(select(QStringLiteral("minutes.txt"), outline)) << rows(outline).join(QLatin1Char('|')).toStdString();
    key(QStringLiteral("Space"));
    sync();
    ASSERT_TRUE(windowTitles().contains(QStringLiteral("minutes.txt"))) << windowTitles().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(text({.window = QStringLiteral("minutes.txt"), .cls = QStringLiteral("QTextEdit")}).trimmed(),
              QStringLiteral("Minutes of the engine meeting"));
    focus(outline);
    key(QStringLiteral("Space"));
    sync();
    EXPECT_FALSE(windowTitles().contains(QStringLiteral("minutes.txt")));
}

// A date added in the card's editor, then the card closed: the question
// asked, and each answer's outcome in the details beside the list, and in
// the store after a restart.
TEST_F(ContactCardProgram, ClosingAnEditedCardAsksWhetherToSave)
{
    struct Case
    {
        const char *answer;
        bool stillOpen, kept;
    };
    const Case cases[] = {
        {"Cancel", true, false},
        {"Don't Save", false, false},
        {"Save", false, true},
    };
    const QString question = QStringLiteral("Do you want to save the changes you made to the contact?\n"
                                            "Your changes will be lost if you don't save them.");
    // The other dates the details beside the list show for the contact.
    const auto datesShown = [this] {
        return widgets(QStringLiteral("WABMainWindow"), QStringLiteral("WABKRolloverLabelDateRowView")).size();
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        ASSERT_NO_FATAL_FAILURE(openCard());
        // The Dates tab (the sixth of nine), then a new date.
        ASSERT_NO_FATAL_FAILURE(chooseInBar(5, 9));
        click({.window = ada, .text = QStringLiteral("+")});
        ASSERT_EQ(rows({.window = ada}).size(), 1);
        closeWindow(ada);
        sync();
        ASSERT_TRUE(alerts().contains(question)) << windowTitles().join(QLatin1Char('|')).toStdString();
        answer(QString::fromLatin1(c.answer));
        sync();
        EXPECT_EQ(cardShown(), c.stillOpen);
        if (c.stillOpen) {
            // Still in the editor, with the new date; closed without it.
            EXPECT_EQ(rows({.window = ada}).size(), 1);
            closeWindow(ada);
            sync();
            ASSERT_TRUE(alerts().contains(question)) << windowTitles().join(QLatin1Char('|')).toStdString();
            answer(QStringLiteral("Don't Save"));
            sync();
            ASSERT_FALSE(cardShown());
        }
        ASSERT_TRUE(select(ada, {.window = QStringLiteral("WABMainWindow")}));
        sync();
        EXPECT_EQ(datesShown(), c.kept ? 1 : 0);
    }
    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_TRUE(select(ada, {.window = QStringLiteral("WABMainWindow")}));
    sync();
    EXPECT_EQ(datesShown(), 1);
}

// Categories ticked in the editor's Assign categories... sheet, one of them
// made primary: the list shows the primary, and the contact keeps every
// one ticked after a restart.
TEST_F(ContactCardProgram, CategoriesAssignedInTheEditorsSheetAreKeptWithTheirPrimary)
{
    ASSERT_NO_FATAL_FAILURE(openCategorySheet());
    for (const QString &category : {QStringLiteral("Family"), QStringLiteral("Work")})
        ASSERT_TRUE(call(QStringLiteral("select"), {{QLatin1String("view"), table.toJson()},
                                                    {QLatin1String("title"), category},
                                                    {QLatin1String("column"), 0}})
                        .value(QLatin1String("queued"))
                        .toBool());
    ASSERT_TRUE(select(QStringLiteral("Work"), table));
    click({.window = sheet, .text = QStringLiteral("Set As Primary")});
    click({.window = sheet, .text = QStringLiteral("OK")});
    closeWindow(ada);
    answer(QStringLiteral("Save"));
    sync();

    const Locator list{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABContactTableView")};
    const auto adasRow = [this, &list] {
        const QStringList shown = rows(list);
        const auto row = std::find_if(shown.begin(), shown.end(),
                                      [](const QString &text) { return text.contains(ada); });
        return row == shown.end() ? QString() : *row;
    };
    EXPECT_TRUE(adasRow().split(QLatin1Char('\t')).contains(QStringLiteral("Work"))) << adasRow().toStdString();

    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_TRUE(select(ada, list));
    sync();
    EXPECT_TRUE(adasRow().split(QLatin1Char('\t')).contains(QStringLiteral("Work"))) << adasRow().toStdString();
    // The Contacts menu ticks the contact's categories.
    QStringList ticked;
    for (const QJsonValue &top : menus()) {
        if (top.toObject().value(QLatin1String("text")).toString() != QLatin1String("Contacts"))
            continue;
        for (const QJsonValue &item : top.toObject().value(QLatin1String("items")).toArray()) {
            if (item.toObject().value(QLatin1String("text")).toString() != QLatin1String("Categories"))
                continue;
            for (const QJsonValue &category : item.toObject().value(QLatin1String("items")).toArray())
                if (category.toObject().value(QLatin1String("checked")).toBool())
                    ticked << category.toObject().value(QLatin1String("text")).toString();
        }
    }
    EXPECT_EQ(ticked, (QStringList{QStringLiteral("Family"), QStringLiteral("Work")}));
}

// The sheet's tick boxes are drawn in their category's colour; "No
// Category", which has none, keeps a plain light box.
TEST_F(ContactCardProgram, TheAssignCategoriesSheetTicksInEachCategorysColour)
{
    ASSERT_NO_FATAL_FAILURE(openCategorySheet());
    ASSERT_TRUE(call(QStringLiteral("select"), {{QLatin1String("view"), table.toJson()},
                                                {QLatin1String("title"), QStringLiteral("Work")},
                                                {QLatin1String("column"), 0}})
                    .value(QLatin1String("queued"))
                    .toBool());
    sync();
    const QString path = galleryDirectory() + QStringLiteral("/program/contact-assign-categories.png");
    screenshot(path, sheet);
    const QImage picture(path);
    ASSERT_FALSE(picture.isNull()) << path.toStdString();
    // The most saturated pixel of a row's tick box (its first cell, in the
    // table's viewport, one frame point inside the table).
    const QPoint origin = rectOf(value(table)).topLeft() + QPoint(1, 1);
    const auto boxSaturation = [&](const QString &category) {
        for (const QJsonValue &row : call(QStringLiteral("rows"), {{QLatin1String("view"), table.toJson()}})
                                         .value(QLatin1String("rows"))
                                         .toArray()) {
            if (!row.toObject().value(QLatin1String("text")).toString().contains(category))
                continue;
            const QJsonArray r = row.toObject().value(QLatin1String("rect")).toArray();
            const QRect cell = QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()).translated(origin);
            int most = 0;
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x)
                    most = std::max(most, picture.pixelColor(x, y).hsvSaturation());
            return most;
        }
        ADD_FAILURE() << "no row of " << category.toStdString();
        return -1;
    };
    EXPECT_GT(boxSaturation(QStringLiteral("Work")), 100);
    EXPECT_GT(boxSaturation(QStringLiteral("Family")), 100);
    EXPECT_LT(boxSaturation(QStringLiteral("No Category")), 40);
    click({.window = sheet, .text = QStringLiteral("OK")});
}

// The contact made a member of an enterprise group in the editor's
// relations page: the group lists it once the card is saved, after a
// restart too.
TEST_F(ContactCardProgram, AMembershipTickedInTheRelationsPageIsTheEnterpriseGroups)
{
    ASSERT_TRUE(menu(QStringLiteral("Contacts > New Enterprise Group...")));
    sync();
    type(QStringLiteral("Acme Corp"));
    // The window takes the name typed as its title.
    click({.window = QStringLiteral("Acme Corp"), .text = QStringLiteral("Edit")});
    closeWindow(QStringLiteral("Acme Corp"));
    if (!alerts().isEmpty())
        answer(QStringLiteral("Save"));
    sync();

    ASSERT_NO_FATAL_FAILURE(openCard());
    // The Relations page (the seventh of nine): its table of enterprise
    // groups, whose Member column (60 wide) is before the Role column (150).
    ASSERT_NO_FATAL_FAILURE(chooseInBar(6, 9));
    const Locator groups{.window = ada, .cls = QStringLiteral("WABKMessageTableView")};
    ASSERT_EQ(rows(groups).size(), 1) << rows(groups).join(QLatin1Char('|')).toStdString();
    const QJsonArray table = widgets(ada, groups.cls);
    ASSERT_FALSE(table.isEmpty());
    const int width = table.first().toObject().value(QLatin1String("rect")).toArray().at(2).toInt() - 2;
    click(groups, QPoint(width - 150 - 60 + 10, 10));
    closeWindow(ada);
    answer(QStringLiteral("Save"));
    sync();

    // The outline lists enterprise groups; the group lists its members.
    ASSERT_EQ(quit(), 0);
    setStoredDefault(QStringLiteral("WABGroupViewFilter"), 2);
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_TRUE(select(QStringLiteral("Acme Corp"), {.cls = QStringLiteral("WABGroupOutlineView")}));
    sync();
    const QStringList members =
        rows({.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABContactTableView")});
    ASSERT_EQ(members.size(), 1) << members.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(members.first().contains(ada));
}

// A date of the card (its anniversary) reads as the program's long date
// without time, as the birthday and printed cards write dates.
TEST_F(ContactCardProgram, ADateOnTheCardReadsAsTheLongDate)
{
    const QString cleo = QStringLiteral("Cleo Vidal");
    showImportedCards(QStringLiteral("cleo.vcf"),
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Vidal;Cleo;;;\r\nFN:Cleo Vidal\r\n"
                      "item1.X-ABDATE:2015-06-20\r\nitem1.X-ABLabel:_$!<Anniversary>!$_\r\nEND:VCARD\r\n");
    const Locator list{.window = QStringLiteral("WABMainWindow")};
    ASSERT_TRUE(select(cleo, list));
    ASSERT_TRUE(select(cleo, list, true));
    sync();
    // The card's window, whichever order its title gives the names in.
    QString window;
    for (const QString &title : windowTitles())
        if (title.contains(QLatin1String("Cleo")) && title.contains(QLatin1String("Vidal")))
            window = title;
    ASSERT_FALSE(window.isEmpty()) << windowTitles().join(QLatin1Char('|')).toStdString();
    // The card opens ready to edit: out of the editor it shows its rows.
    click({.window = window, .text = QStringLiteral("Edit Contact")});
    sync();
    const QString expected =
        WFKDateFormatter::noTimeAndLongDateFormatter()->stringFromDate(QDateTime(QDate(2015, 6, 20), QTime(12, 0)));
    QStringList shown;
    for (const QJsonValue &label : widgets(window, QStringLiteral("WABKValueLabel")))
        shown << label.toObject().value(QLatin1String("texts")).toArray().at(0).toString();
    EXPECT_TRUE(shown.contains(expected)) << expected.toStdString() << " among " << shown.join(QLatin1Char('|')).toStdString();
    closeWindow(window);
    if (!alerts().isEmpty())
        answer(QStringLiteral("Don't Save"));
    sync();
}

// An address stored without a country opens, in the editor's address
// sheet, in the user's default country as the program knew it at start.
TEST_F(ContactCardProgram, AnAddressWithoutCountryOpensInTheDefaultCountry)
{
    const QString cleo = QStringLiteral("Cleo Vidal");
    showImportedCards(QStringLiteral("cleo.vcf"),
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Vidal;Cleo;;;\r\nFN:Cleo Vidal\r\n"
                      "ADR;TYPE=WORK:;;Hauptstrasse 1;Berlin;;10115;\r\nEND:VCARD\r\n");
    ASSERT_EQ(quit(), 0);
    setStoredDefault(QStringLiteral("DefaultAddressCountryCode"), QStringLiteral("de"));
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Contacts"));
    const Locator list{.window = QStringLiteral("WABMainWindow")};
    ASSERT_TRUE(select(cleo, list));
    ASSERT_TRUE(select(cleo, list, true));
    sync();
    QString window;
    for (const QString &title : windowTitles())
        if (title.contains(QLatin1String("Cleo")) && title.contains(QLatin1String("Vidal")))
            window = title;
    ASSERT_FALSE(window.isEmpty()) << windowTitles().join(QLatin1Char('|')).toStdString();
    ASSERT_NO_FATAL_FAILURE(chooseInBar(3, 9, window)); // Addresses
    doubleClick({.window = window, .cls = QStringLiteral("WTKTableView")}, QPoint(200, 8));
    sync();
    const QString sheet = QStringLiteral("Address");
    ASSERT_TRUE(windowTitles().contains(sheet)) << windowTitles().join(QLatin1Char('|')).toStdString();
    const QJsonObject country = value({.window = sheet, .cls = QStringLiteral("QComboBox")});
    EXPECT_EQ(country.value(QLatin1String("current")).toString(), QStringLiteral("Germany"));
    click({.window = sheet, .text = QStringLiteral("Cancel")});
    sync();
    dismissWindows();
}

// Remember as Task on a date of the card: a task due that day, with the
// contact as attendee, listed in the tasks module and beside the contact.
TEST_F(ContactCardProgram, RememberAsTaskOnADateMakesTheContactsTask)
{
    ASSERT_NO_FATAL_FAILURE(openCard());
    // A new date (today) in the Dates page, kept on leaving the editor.
    ASSERT_NO_FATAL_FAILURE(chooseInBar(5, 9));
    click({.window = ada, .text = QStringLiteral("+")});
    toggleEditing();
    // The date's value: the value label inside the date's row.
    const QJsonArray dateRows = widgets(ada, QStringLiteral("WABKRolloverLabelDateRowView"));
    ASSERT_EQ(dateRows.size(), 1);
    const QJsonArray row = dateRows.first().toObject().value(QLatin1String("rect")).toArray();
    QString date;
    for (const QJsonValue &label : widgets(ada, QStringLiteral("WABKValueLabel"))) {
        const QJsonArray at = label.toObject().value(QLatin1String("rect")).toArray();
        if (at.at(1).toInt() >= row.at(1).toInt() && at.at(1).toInt() < row.at(1).toInt() + row.at(3).toInt())
            date = label.toObject().value(QLatin1String("texts")).toArray().at(0).toString();
    }
    ASSERT_FALSE(date.isEmpty());
    rightClick({.window = ada, .text = date});
    const QStringList items = popupTexts();
    ASSERT_TRUE(items.contains(QStringLiteral("Remember as Task"))) << items.join(QLatin1Char('|')).toStdString();
    choosePopupItem(QStringLiteral("Remember as Task"));
    sync();
    closeWindow(ada);
    sync();

    const QString title = QStringLiteral("anniversary (Ada Lovelace)");
    const auto listed = [&title](const QStringList &shown) {
        return std::any_of(shown.begin(), shown.end(), [&title](const QString &row) { return row.contains(title); });
    };
    chooseModule(QStringLiteral("Tasks"));
    sync();
    EXPECT_TRUE(listed(rows({.window = QStringLiteral("WABMainWindow")})))
        << rows({.window = QStringLiteral("WABMainWindow")}).join(QLatin1Char('|')).toStdString();
    // The contact's Tasks tab below the contact list lists it too.
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_TRUE(select(ada, {.window = QStringLiteral("WABMainWindow")}));
    sync();
    const QStringList below =
        rows({.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("contactRecordsTable")});
    EXPECT_TRUE(listed(below)) << below.join(QLatin1Char('|')).toStdString();
}

// A label of the user's own, asked for with "Custom..." in a phone's label
// pop-up and saved there, is the phone's label after a restart, and the
// phone pop-up of another contact's editor offers it.
TEST_F(ContactCardProgram, ACustomLabelSavedInTheEditorIsKeptAndOfferedAgain)
{
    const QString label = QStringLiteral("Boat phone");
    const QString sheet = QStringLiteral("Custom Label");
    ASSERT_NO_FATAL_FAILURE(openCard());
    ASSERT_NO_FATAL_FAILURE(chooseInBar(2, 9)); // Phones
    const QJsonObject popUp = openLabelPopUp(ada);
    ASSERT_EQ(popUp.value(QLatin1String("current")).toString(), QStringLiteral("work"));
    ASSERT_EQ(itemsOf(popUp).last(), QStringLiteral("Custom..."));
    key(QStringLiteral("End"));
    sync();
    ASSERT_TRUE(windowTitles().contains(sheet)) << windowTitles().join(QLatin1Char('|')).toStdString();
    type(label, {.window = sheet, .cls = QStringLiteral("QLineEdit")});
    click({.window = sheet, .text = QStringLiteral("Save this label")}, QPoint(8, 10));
    click({.window = sheet, .text = QStringLiteral("OK")});
    sync();
    EXPECT_TRUE(rows({.window = ada, .cls = QStringLiteral("WTKTableView")}).first().startsWith(label));
    toggleEditing();
    closeWindow(ada);
    sync();

    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_NO_FATAL_FAILURE(openCard());
    ASSERT_NO_FATAL_FAILURE(chooseInBar(2, 9));
    const QStringList phones = rows({.window = ada, .cls = QStringLiteral("WTKTableView")});
    ASSERT_FALSE(phones.isEmpty());
    EXPECT_TRUE(phones.first().startsWith(label)) << phones.first().toStdString();
    closeWindow(ada);
    sync();

    // A new contact's first phone: the saved label among the choices.
    const QString editor = QStringLiteral("WTKIconWindow");
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Contact")));
    sync();
    ASSERT_NO_FATAL_FAILURE(chooseInBar(2, 9, editor));
    click({.window = editor, .text = QStringLiteral("+")});
    key(QStringLiteral("Escape"));
    sync();
    const QStringList offered = itemsOf(openLabelPopUp(editor));
    EXPECT_TRUE(offered.contains(label)) << offered.join(QLatin1Char('|')).toStdString();
    dismissWindows();
}

} // namespace
} // namespace programtest
