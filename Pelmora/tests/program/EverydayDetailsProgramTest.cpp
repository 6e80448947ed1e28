// Small things a person meets every day in the assembled program: the
// search field narrows every module's list while typing, names sort with
// their accented letters among the others under LANG=C.UTF-8 (the program's
// environment here), an event's window closes on Escape (from any of its
// fields) and is named, and editing a record's window leaves no complaint
// about its title on the program's standard error.

#include "PrintedPdf.h"
#include "ProgramFixture.h"

#include "WTKWindowAdditions.h"

#include "platform/testmain/GalleryHelper.h"

#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QRect>
#include <QRegularExpression>

#include <algorithm>

namespace programtest {
namespace {

const QString kEverydayMain = QStringLiteral("WABMainWindow");
const QString kEverydayCard = QStringLiteral("WTKIconWindow");
const char *const kEverydayNoPlaceholder = "The window title does not contain a '[*]' placeholder";

class EverydayDetails : public StartedProgramFixture
{
protected:
    // Which of these names the contact list shows, in its order.
    QStringList listed(const QStringList &names)
    {
        QStringList shown;
        for (const QString &row : rows({.window = kEverydayMain, .cls = QStringLiteral("WABContactTableView")}))
            for (const QString &name : names)
                if (row.split(u'\t').contains(name))
                    shown << name;
        return shown;
    }

    // Three contacts, imported and listed in the contacts module.
    const QStringList everyone{QStringLiteral("Ada Lovelace"), QStringLiteral("Alan Turing"),
                               QStringLiteral("Grace Hopper")};
    const Locator search{.window = kEverydayMain, .cls = QStringLiteral("QLineEdit"),
                         .name = QStringLiteral("SearchModuleToolbarItem")};
    void showEveryone()
    {
        chooseModule(QStringLiteral("Contacts"));
        importPeople({{QStringLiteral("Ada"), QStringLiteral("Lovelace")},
                      {QStringLiteral("Alan"), QStringLiteral("Turing")},
                      {QStringLiteral("Grace"), QStringLiteral("Hopper")}});
        ASSERT_EQ(listed(everyone), everyone);
    }

    // The titles of the record windows (cards) shown.
    QStringList cardTitles()
    {
        QStringList titles;
        for (const QJsonValue &window : windows()) {
            const QJsonObject entry = window.toObject();
            if (entry.value(QLatin1String("class")).toString().endsWith(QLatin1String("IconWindow")))
                titles << entry.value(QLatin1String("title")).toString();
        }
        return titles;
    }
};

TEST_F(EverydayDetails, TheSearchFieldNarrowsTheContactsWhileTyping)
{
    ASSERT_NO_FATAL_FAILURE(showEveryone());
    focus(search);
    // No Return: each letter typed narrows the list.
    type(QStringLiteral("Tur"), search);
    sync();
    EXPECT_EQ(listed(everyone), QStringList{QStringLiteral("Alan Turing")});
    type(QStringLiteral("x"), search);
    sync();
    EXPECT_EQ(listed(everyone), QStringList());
    // Deleting a letter widens it again, deleting all shows everyone.
    key(QStringLiteral("Backspace"), search);
    sync();
    EXPECT_EQ(listed(everyone), QStringList{QStringLiteral("Alan Turing")});
    for (int i = 0; i < 3; ++i)
        key(QStringLiteral("Backspace"), search);
    sync();
    EXPECT_EQ(listed(everyone), everyone);
}

// Contacts > Show My Card lists every contact under an empty search field
// and selects the user's own card, also when the search showed it already.
TEST_F(EverydayDetails, ShowMyCardClearsTheSearchAndSelectsTheOwnCard)
{
    ASSERT_NO_FATAL_FAILURE(showEveryone());
    const Locator cards{.window = kEverydayMain, .cls = QStringLiteral("WABContactTableView")};
    const int alan = int(rows(cards).indexOf(QRegularExpression(QStringLiteral(".*Alan Turing.*"))));
    ASSERT_GE(alan, 0) << rows(cards).join(u'|').toStdString();
    ASSERT_TRUE(selectRow(alan, {}, cards));
    ASSERT_TRUE(rightClickRow(alan, cards));
    choosePopupItem(QStringLiteral("Make This My Card"));
    sync();

    focus(search);
    type(QStringLiteral("Tur"), search);
    sync();
    ASSERT_EQ(listed(everyone), QStringList{QStringLiteral("Alan Turing")});
    ASSERT_TRUE(menu(QStringLiteral("Contacts > Show My Card")));
    sync();
    // The empty field shows its placeholder only.
    EXPECT_FALSE(text(search).contains(QStringLiteral("Tur"))) << text(search).toStdString();
    EXPECT_EQ(listed(everyone), everyone);
    const QList<int> chosen = selectedRows(cards);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_TRUE(rows(cards).value(chosen.first()).contains(QStringLiteral("Alan Turing")))
        << rows(cards).join(u'|').toStdString();
}

// The program runs under LANG=C.UTF-8, a locale without a collation of its
// own: names still sort as a person reads them, an accented initial with its
// letter and small and capital letters together.
TEST_F(EverydayDetails, NamesSortWithTheirAccentedLettersInTheCLocale)
{
    chooseModule(QStringLiteral("Contacts"));
    importPeople({{QStringLiteral("root"), QStringLiteral("Admin")},
                  {QStringLiteral("Élodie"), QStringLiteral("Moreau")},
                  {QStringLiteral("Zoé"), QStringLiteral("Fabre")},
                  {QStringLiteral("Émile"), QStringLiteral("Zola")},
                  {QStringLiteral("anna"), QStringLiteral("Berg")}});
    const QStringList sorted{QStringLiteral("anna Berg"), QStringLiteral("Élodie Moreau"), QStringLiteral("Émile Zola"),
                             QStringLiteral("root Admin"), QStringLiteral("Zoé Fabre")};
    EXPECT_EQ(listed(sorted), sorted);
}

// In a wide window the contact list's spare room goes to the names and
// companies its columns cut, not to the rating's stars at the end.
TEST_F(EverydayDetails, TheContactListsRoomGoesToTheTextItsColumnsCut)
{
    chooseModule(QStringLiteral("Contacts"));
    call(QStringLiteral("resize"), {{QLatin1String("window"), kEverydayMain}, {QLatin1String("width"), 1600}, {QLatin1String("height"), 900}});
    showImportedCards(QStringLiteral("long.vcf"),
                      QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Moreau-Lindqvist;Marie-Élodie;;;\r\n"
                                     "FN:Marie-Élodie Moreau-Lindqvist\r\n"
                                     "ORG:Compagnie Générale des Eaux de Montréal;\r\n"
                                     "EMAIL;TYPE=INTERNET:m.moreau@example.test\r\nEND:VCARD\r\n")
                          .toUtf8());
    sync();
    int viewport = 0;
    const QList<TableColumn> columns
        = tableColumns({.window = kEverydayMain, .cls = QStringLiteral("WABContactTableView")}, &viewport);
    int used = 0;
    for (const TableColumn &column : columns)
        used += column.width;
    ASSERT_GT(viewport, 0);
    for (const TableColumn &column : columns) {
        SCOPED_TRACE(column.title.toStdString());
        if (column.title == QLatin1String("Rating"))
            EXPECT_LE(column.width, 94 + 2) << "the stars' column keeps its width";
        else if (used <= viewport)
            EXPECT_GE(column.width, column.contentWidth) << "a column cut while the list has room";
    }
    EXPECT_LE(used, viewport) << "the columns fit the maximized list";

    // The row chosen while the search field has the focus: its grey band
    // with dark text, beside columns that show their text whole.
    ASSERT_TRUE(selectRow(0, {}, {.window = kEverydayMain, .cls = QStringLiteral("WABContactTableView")}));
    focus({.window = kEverydayMain, .cls = QStringLiteral("QLineEdit"), .name = QStringLiteral("SearchModuleToolbarItem")});
    sync();
    const QString picture = galleryDirectory() + QStringLiteral("/program/contacts-wide-list-unfocused-selection.png");
    screenshot(picture, kEverydayMain);
    const QImage shot(picture);
    ASSERT_FALSE(shot.isNull());
    // The band is the lines of the list that one mid grey (not the white rows
    // nor the lighter header) fills most of; the name on it must show dark
    // (it was white on light grey).
    const QRect list = rectOf(value({.window = kEverydayMain, .cls = QStringLiteral("WABContactTableView")}));
    const auto name = std::find_if(columns.begin(), columns.end(),
                                   [](const TableColumn &column) { return column.title == QLatin1String("Full Name"); });
    ASSERT_NE(name, columns.end());
    const int nameLeft = list.left() + name->left + 4, nameRight = list.left() + name->left + name->width - 4;
    int bandLines = 0, darkPixels = 0;
    for (int y = list.top() + 1; y < std::min(list.bottom(), shot.height()); ++y) {
        QHash<QRgb, int> counts;
        for (int x = list.left() + 1; x < std::min(list.right(), shot.width()); ++x)
            ++counts[shot.pixel(x, y)];
        const auto most = std::max_element(counts.cbegin(), counts.cend());
        const QColor band = QColor::fromRgb(most.key());
        if (most.value() < list.width() / 2 || band.lightness() > 225 || band.lightness() < 170
            || band.hsvSaturation() > 40)
            continue;
        ++bandLines;
        for (int x = nameLeft; x < std::min(nameRight, shot.width()); ++x)
            darkPixels += QColor::fromRgb(shot.pixel(x, y)).lightness() < 100 ? 1 : 0;
    }
    EXPECT_GE(bandLines, 10) << "no grey selection band in " << picture.toStdString();
    EXPECT_GE(darkPixels, 20) << "the selected row's text does not read dark on its band";
}

TEST_F(EverydayDetails, AnEventWindowIsNamedAndClosesOnEscape)
{
    chooseModule(QStringLiteral("Events"));
    click({.window = kEverydayMain, .text = QStringLiteral("Add Event")});
    sync();
    // Named before the event has a title, not left to the desktop's
    // "Pelmora".
    ASSERT_EQ(cardTitles().size(), 1);
    EXPECT_TRUE(cardTitles().first().startsWith(QLatin1String("Event Title"))) << cardTitles().first().toStdString();
    const QString picture = galleryDirectory() + QStringLiteral("/program/event-window-new.png");
    screenshot(picture, kEverydayCard);
    EXPECT_TRUE(QFileInfo::exists(picture));

    titleNewEventAndFinish(QStringLiteral("Dentist"));
    ASSERT_EQ(cardTitles().size(), 1);
    EXPECT_TRUE(cardTitles().first().startsWith(QLatin1String("Dentist"))) << cardTitles().first().toStdString();
    key(QStringLiteral("Escape"), {.window = kEverydayCard});
    sync();
    EXPECT_TRUE(cardTitles().isEmpty()) << cardTitles().join(u'|').toStdString();
    EXPECT_EQ(storeRows(Store::Events, QStringLiteral("SELECT 1 FROM t_CalendarElement WHERE a_summary = ?"),
                        {QStringLiteral("Dentist")})
                  .size(),
              1);
}

// The template manager's action menu begins with its first command, not an
// empty row.
TEST_F(EverydayDetails, TheTemplateManagersActionMenuBeginsWithItsFirstCommand)
{
    ASSERT_TRUE(menu(QStringLiteral("Window > Email Templates")));
    sync();
    click({.window = QStringLiteral("Email Templates"), .name = QStringLiteral("actionButton")});
    QStringList texts;
    for (const QJsonValue &item : popupItems())
        texts << item.toObject().value(QLatin1String("text")).toString();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.first(), QStringLiteral("Use Template")) << texts.join(u'|').toStdString();
    EXPECT_FALSE(texts.contains(QString())) << texts.join(u'|').toStdString();
    key(QStringLiteral("Escape"));
}

// The bar under the templates, where the manager's buttons sit, is the
// toolkit's blank white band with its light grey line down the right edge.
TEST_F(EverydayDetails, TheTemplatesBottomBarIsTheBlankBandWithItsRightLine)
{
    ASSERT_TRUE(menu(QStringLiteral("Window > Email Templates")));
    sync();
    const QString window = QStringLiteral("Email Templates");
    const QRect bar = rectOf(value({.window = window, .name = QStringLiteral("templateBottomBar")}));
    ASSERT_EQ(bar.height(), 22);
    ASSERT_GT(bar.width(), 10);
    const QString path = galleryDirectory() + QStringLiteral("/program/templates-bottom-bar.png");
    screenshot(path, window);
    const QImage shot(path);
    ASSERT_FALSE(shot.isNull());
    const int middle = bar.top() + bar.height() / 2;
    EXPECT_EQ(shot.pixelColor(bar.right(), middle).name(), QColor(198, 198, 198).name());
    for (const int x : {bar.left() + 1, bar.left() + bar.width() / 2, bar.right() - 2})
        EXPECT_GE(qGray(shot.pixel(x, middle)), 240) << x;
}

// File > Print… in a document window whose controller takes no print
// command prints the window itself: the print dialog comes up, and the page
// shows the window with its title.
TEST_F(EverydayDetails, PrintInTheTemplatesWindowPrintsTheWindowItself)
{
    ASSERT_TRUE(menu(QStringLiteral("Window > Email Templates")));
    sync();
    ASSERT_TRUE(menuEnabled(QStringLiteral("File > Print...")));
    ASSERT_TRUE(menu(QStringLiteral("File > Print...")));
    sync();
    const QString path = home() + QStringLiteral("/templates-window.pdf");
    printToFile(path);
    ASSERT_TRUE(eventually([&] { return QFileInfo(path).size() > 0; }));
    const PrintedPdf printed = readPrintedPdf(path);
    ASSERT_EQ(printed.pages, 1);
    saveGalleryImage(QStringLiteral("templates-window-printed"), printed.first);
    // The window, wider than tall, fills the page's width from its top: ink
    // in the top rows, across most of the width, and a blank lower half.
    const QImage &page = printed.first;
    const auto inked = [&page](int y) {
        int count = 0;
        for (int x = 0; x < page.width(); ++x)
            count += qGray(page.pixel(x, y)) < 200;
        return count;
    };
    int firstInkedRow = -1;
    for (int y = 0; y < page.height() && firstInkedRow < 0; ++y)
        if (inked(y) > page.width() / 2)
            firstInkedRow = y;
    EXPECT_GE(firstInkedRow, 0) << "a line across the page: the window's bars and panes";
    EXPECT_LT(firstInkedRow, page.height() / 4);
    for (int y = page.height() * 3 / 4; y < page.height(); y += 7)
        ASSERT_EQ(inked(y), 0) << y;
    EXPECT_TRUE(windowTitles().contains(QStringLiteral("Email Templates")));
}

// Editing an event, a task and a contact in their windows marks each window
// edited; none of them lacks the place in its title where the mark shows.
TEST_F(EverydayDetails, EditedRecordWindowsMarkTheirTitlesWithoutComplaint)
{
    chooseModule(QStringLiteral("Events"));
    click({.window = kEverydayMain, .text = QStringLiteral("Add Event")});
    sync();
    titleNewEventAndFinish(QStringLiteral("Board meeting"));
    closeWindow(QStringLiteral("Board meeting"));

    chooseModule(QStringLiteral("Tasks"));
    click({.window = kEverydayMain, .text = QStringLiteral("Add Task")});
    sync();
    // Named before the task has a title, as the event's window is.
    ASSERT_EQ(cardTitles().size(), 1);
    EXPECT_FALSE(cardTitles().first().isEmpty() || cardTitles().first().startsWith(QLatin1String("Pelmora")))
        << cardTitles().first().toStdString();
    click({.window = kEverydayCard, .cls = QStringLiteral("WTKARTitleTextField")});
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Water the plants"));
    key(QStringLiteral("Return"));
    sync();
    const QStringList titles = cardTitles();
    ASSERT_EQ(titles.size(), 1);
    EXPECT_TRUE(titles.first().contains(QLatin1String("[*]"))) << titles.first().toStdString();
    click({.window = kEverydayCard, .cls = QStringLiteral("WABMetalOnOffButton")});
    sync();
    closeWindow(QStringLiteral("Water the plants"));

    makeSampleRecords({QStringLiteral("Nora")}, 0);
    EXPECT_FALSE(programOutput().contains(kEverydayNoPlaceholder)) << programOutput().toStdString();
}

// Every module's list narrows while the main window's search field is typed
// in, without Return, and shows everything again once the field is emptied.
TEST_F(EverydayDetails, TheSearchFieldNarrowsEveryModulesListWhileTyping)
{
    const QString roof = QStringLiteral("Roof repair"), garden = QStringLiteral("Garden plan");
    const QStringList both{garden, roof};
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Search//EN\r\n"
                                  "BEGIN:VTODO\r\nUID:search-t1\r\nSUMMARY:Roof repair\r\nEND:VTODO\r\n"
                                  "BEGIN:VTODO\r\nUID:search-t2\r\nSUMMARY:Garden plan\r\nEND:VTODO\r\n"
                                  "BEGIN:VEVENT\r\nUID:search-e1\r\nDTSTART:20260105T090000Z\r\n"
                                  "DTEND:20260105T100000Z\r\nSUMMARY:Roof repair\r\nEND:VEVENT\r\n"
                                  "BEGIN:VEVENT\r\nUID:search-e2\r\nDTSTART:20260106T090000Z\r\n"
                                  "DTEND:20260106T100000Z\r\nSUMMARY:Garden plan\r\nEND:VEVENT\r\n"
                                  "END:VCALENDAR\r\n"));
    chooseModule(QStringLiteral("Projects"));
    ASSERT_NO_FATAL_FAILURE(makeProject(roof));
    ASSERT_NO_FATAL_FAILURE(makeProject(garden));
    chooseModule(QStringLiteral("Communications"));
    ASSERT_NO_FATAL_FAILURE(logCommunication(QStringLiteral("File > New > New Phone Call"), roof));
    ASSERT_NO_FATAL_FAILURE(logCommunication(QStringLiteral("File > New > New Chat"), garden));

    struct Case
    {
        QString module, list, showAll; // showAll: the command that lists every record
    };
    const Case cases[] = {
        {QStringLiteral("Tasks"), QStringLiteral("WABTaskTableView"), {}},
        {QStringLiteral("Events"), QStringLiteral("WABEventTableView"), QStringLiteral("Events > All Events")},
        {QStringLiteral("Projects"), QStringLiteral("WABProjectTableView"), {}},
        {QStringLiteral("Communications"), QStringLiteral("WABComTableView"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.module.toStdString());
        chooseModule(c.module);
        if (!c.showAll.isEmpty())
            ASSERT_TRUE(menu(c.showAll));
        sync();
        const Locator list{.window = kEverydayMain, .cls = c.list};
        const auto shown = [&] {
            QStringList titles;
            for (const QString &row : rows(list))
                for (const QString &title : both)
                    if (row.contains(title))
                        titles << title;
            titles.sort();
            return titles;
        };
        ASSERT_EQ(shown(), both) << rows(list).join(u'|').toStdString();
        focus(search);
        type(QStringLiteral("roo"), search);
        sync();
        EXPECT_EQ(shown(), QStringList{roof}) << rows(list).join(u'|').toStdString();
        for (int i = 0; i < 3; ++i)
            key(QStringLiteral("Backspace"), search);
        sync();
        EXPECT_EQ(shown(), both) << rows(list).join(u'|').toStdString();
    }
}

// Escape closes an event's window whatever has the keys in it: an event
// opened from the list, and a new one whose title is being typed (its edit
// asked about on the way).
TEST_F(EverydayDetails, EscapeClosesAnEventWindowFromAnyOfItsFields)
{
    chooseModule(QStringLiteral("Events"));
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Event")));
    sync();
    titleNewEventAndFinish(QStringLiteral("Dentist"));
    closeWindow(QStringLiteral("Dentist"));
    sync();
    ASSERT_TRUE(cardTitles().isEmpty()) << cardTitles().join(u'|').toStdString();
    ASSERT_TRUE(menu(QStringLiteral("Events > All Events")));
    sync();
    const Locator list{.window = kEverydayMain, .cls = QStringLiteral("WABEventTableView")};
    const QStringList listed = rows(list);
    const auto row = std::find_if(listed.begin(), listed.end(),
                                  [](const QString &cells) { return cells.contains(QLatin1String("Dentist")); });
    ASSERT_NE(row, listed.end()) << listed.join(u'|').toStdString();
    const QRect cell = rowRect(list, *row);
    ASSERT_TRUE(cell.isValid());
    const QJsonArray area = value(list).value(QLatin1String("rect")).toArray();
    doubleClick(list, QPoint(area.at(2).toInt() * 3 / 10, cell.center().y()));
    sync();
    ASSERT_EQ(cardTitles().size(), 1) << windowTitles().join(u'|').toStdString();
    key(QStringLiteral("Escape"), {.window = kEverydayCard});
    sync();
    EXPECT_TRUE(cardTitles().isEmpty()) << cardTitles().join(u'|').toStdString();

    ASSERT_TRUE(menu(QStringLiteral("File > New > New Event")));
    sync();
    const Locator title{.window = kEverydayCard, .cls = QStringLiteral("WTKARTitleTextField")};
    click(title);
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Haircut"));
    key(QStringLiteral("Escape"));
    sync();
    // Escape in the title being typed: the window asks about the edit first.
    ASSERT_EQ(alerts().size(), 1) << cardTitles().join(u'|').toStdString();
    EXPECT_TRUE(alerts().first().startsWith(QLatin1String("Do you want to save the changes you made to this event?")))
        << alerts().first().toStdString();
    answer(QStringLiteral("Don't Save"));
    sync();
    EXPECT_TRUE(cardTitles().isEmpty()) << cardTitles().join(u'|').toStdString();
    EXPECT_TRUE(storeRows(Store::Events, QStringLiteral("SELECT 1 FROM t_CalendarElement WHERE a_summary = ?"),
                          {QStringLiteral("Haircut")})
                    .isEmpty());
}

// The data picker's task and event pages list what is made while the picker
// is open (each page had listed its records before), and share their room
// so that no column keeps space it does not need while another one cuts its
// text.
TEST_F(EverydayDetails, TheDataPickerListsRecordsMadeWhileItIsOpen)
{
    struct Page
    {
        QString tab, list, title;
    };
    const Page pages[] = {
        {QStringLiteral("Data Picker - Events"), QStringLiteral("pickerEventTableView"), QStringLiteral("Trip to the seaside")},
        {QStringLiteral("Data Picker - Tasks"), QStringLiteral("pickerTaskTableView"), QStringLiteral("Water the plants")},
    };
    const QString picker = QStringLiteral("Data Picker");
    const auto showPage = [&](const Page &page) {
        showDataPickerPage(page.tab);
        ASSERT_TRUE(windowTitles().contains(page.tab)) << windowTitles().join(u'|').toStdString();
    };
    ASSERT_TRUE(menu(QStringLiteral("Window > Data Picker")));
    sync();
    for (const Page &page : pages) {
        SCOPED_TRACE(page.tab.toStdString());
        ASSERT_NO_FATAL_FAILURE(showPage(page));
        EXPECT_TRUE(rows({.window = picker, .name = page.list}).isEmpty());
    }
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Picker//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:picker-e1\r\nDTSTART:20260130T090000Z\r\n"
                                  "DTEND:20260130T170000Z\r\nSUMMARY:Trip to the seaside\r\nEND:VEVENT\r\n"
                                  "BEGIN:VTODO\r\nUID:picker-t1\r\nDUE:20260130T090000Z\r\n"
                                  "SUMMARY:Water the plants\r\nEND:VTODO\r\nEND:VCALENDAR\r\n"));
    if (windowTitles().filter(picker).isEmpty()) {
        ASSERT_TRUE(menu(QStringLiteral("Window > Data Picker")));
        sync();
    }
    for (const Page &page : pages) {
        SCOPED_TRACE(page.tab.toStdString());
        ASSERT_NO_FATAL_FAILURE(showPage(page));
        const Locator list{.window = picker, .name = page.list};
        const QStringList listed = rows(list);
        ASSERT_EQ(listed.size(), 1) << listed.join(u'|').toStdString();
        EXPECT_TRUE(listed.first().startsWith(page.title)) << listed.first().toStdString();
        const QList<TableColumn> columns = tableColumns(list);
        ASSERT_EQ(columns.size(), 2);
        for (const TableColumn &roomy : columns)
            for (const TableColumn &cut : columns)
                if (roomy.width > std::max(roomy.contentWidth, roomy.titleWidth) + 2)
                    EXPECT_GE(cut.width, cut.contentWidth)
                        << roomy.title.toStdString() << " keeps room while " << cut.title.toStdString() << " is cut";
        EXPECT_GT(columns.first().contentWidth, 0);
    }
}

// The print windows and the smart group's rules open over the middle of the
// main window they are asked from (they opened at the screen's top-left,
// under the menu bar, and then at the size they had before their contents
// sized them), kept on the part of the screen the panels leave free.
TEST_F(EverydayDetails, PrintWindowsAndTheSmartGroupRulesOpenOverTheirMainWindow)
{
    chooseModule(QStringLiteral("Contacts"));
    showImportedCards(QStringLiteral("one.vcf"),
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Moreau;Élodie;;;\r\nFN:Élodie Moreau\r\nEND:VCARD\r\n");
    ASSERT_TRUE(selectRow(0, {}, {.window = kEverydayMain, .cls = QStringLiteral("WABContactTableView")}));
    const auto rectIn = [](const QJsonObject &entry, const char *key) {
        const QJsonArray r = entry.value(QLatin1String(key)).toArray();
        return QRect(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt());
    };
    const auto windowNamed = [this](const QString &title) {
        for (const QJsonValue &window : windows()) {
            const QJsonObject entry = window.toObject();
            if (entry.value(QLatin1String("title")).toString() == title
                || entry.value(QLatin1String("class")).toString() == title)
                return entry;
        }
        return QJsonObject();
    };
    const struct
    {
        QString module, item, title;
    } cases[] = {
        {QStringLiteral("Contacts"), QStringLiteral("File > Print..."), QStringLiteral("Print")},
        {QStringLiteral("Contacts"), QStringLiteral("Contacts > New Smart Group..."), QStringLiteral("Smart List")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item.toStdString());
        chooseModule(c.module);
        // The main window away from the screen's corner.
        call(QStringLiteral("resize"), {{QLatin1String("window"), kEverydayMain}, {QLatin1String("width"), 720},
                                        {QLatin1String("height"), 450}, {QLatin1String("x"), 70}, {QLatin1String("y"), 130}});
        sync();
        const QRect main = rectIn(windowNamed(kEverydayMain), "frame");
        ASSERT_TRUE(menu(c.item));
        ASSERT_TRUE(eventually([&] { return !windowNamed(c.title).isEmpty(); }));
        sync();
        const QJsonObject entry = windowNamed(c.title);
        const QRect shown = rectIn(entry, "frame");
        const QRect free = rectIn(entry, "screen");
        // Centred on the main window, unless the free screen stops it.
        const QPoint expected = WTKWindowAdditions::centeredOnParentOrigin(main, shown.size(), free);
        // (A window's frame is not known before its first show: a few points.)
        EXPECT_LE((shown.topLeft() - expected).manhattanLength(), 12)
            << "main " << main.x() << "," << main.y() << " " << main.width() << "x" << main.height() << "; "
            << c.title.toStdString() << " " << shown.x() << "," << shown.y() << " " << shown.width() << "x"
            << shown.height() << "; free " << free.width() << "x" << free.height();
        closeWindow(c.title);
        ASSERT_TRUE(eventually([&] { return windowNamed(c.title).isEmpty(); }));
    }
}

} // namespace
} // namespace programtest
