// The contacts module as a person uses it: what an export writes, the
// multiple edition's country, the page numbers of a list printout, label
// sheets, an unreadable vCard file, the group outline's double click and
// menu, and the commands of the menu bar on the list.

#include "MapServer.h"
#include "PrintedPdf.h"
#include "ProgramFixture.h"
#include "WFKColorAdditions.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABValueCodec.h"
#include "platform/testmain/EventuallyChecks.h"
#include "platform/testmain/GalleryHelper.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QMap>
#include <QPainter>
#include <QPdfDocument>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <optional>
#include <tuple>

namespace programtest {
namespace {

class ContactsProgram : public StartedProgramFixture
{
protected:
    // After an import that met a contact already in the book: the review
    // opened, the named pair updated and the review closed.
    void updateInTheReview(const QString &name)
    {
        answer(QStringLiteral("Review Importing..."));
        sync();
        ASSERT_TRUE(windowTitles().contains(QStringLiteral("Review Panel"))) << windowTitles().join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(select(name, {.window = QStringLiteral("Review Panel")}));
        click({.window = QStringLiteral("Review Panel"), .text = QStringLiteral("Update")});
        click({.window = QStringLiteral("Review Panel"), .text = QStringLiteral("OK")});
        sync();
        dismissWindows();
    }

    // Anne Fleuri, of an address in Annecy, imported and kept; the map
    // services set to the test's server for the next start.
    template <typename Server> void keepAnneFleuriWithTheMapServices(const Server &server)
    {
        importContacts(QStringLiteral("A vCard file"),
                       writeHomeFile(QStringLiteral("annecy.vcf"),
                                     "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Fleuri;Anne;;;\r\nFN:Anne Fleuri\r\n"
                                     "ADR;TYPE=WORK:;;1 Quai Fleuri;Annecy;;74000;France\r\nEND:VCARD\r\n"));
        answer(QStringLiteral("OK"));
        sync();
        ASSERT_EQ(quit(), 0) << programOutput().toStdString();
        setStoredDefault(server.geocoderKey(), server.base());
        setStoredDefault(server.tilesKey(), server.tiles());
    }

    // A plain click on Anne Fleuri's address where a window shows it: the
    // geocoder is asked for it.
    template <typename Server> void clickTheAddressAndExpectItLookedUp(Server &server, const QString &window)
    {
        QString address;
        for (const QJsonValue &label : widgets(window, QStringLiteral("WABKValueLabel")))
            for (const QJsonValue &text : label.toObject().value(QLatin1String("texts")).toArray())
                if (text.toString().contains(QLatin1String("Quai Fleuri")))
                    address = text.toString();
        ASSERT_FALSE(address.isEmpty());
        click({.window = window, .cls = QStringLiteral("WABKValueLabel"), .text = address});
        const QByteArray said = server.waitForRequests({QStringLiteral("/maps/geo")}, [this] { sync(); });
        EXPECT_TRUE(said.contains("/maps/geo") && said.contains("Quai")) << said.toStdString();
    }

    // The program started on Anne Fleuri, with the map services set and the
    // tab under the list chosen.
    template <typename Server> void selectAnneFleuriWithTheMapServices(const Server &server, const QString &tab)
    {
        ASSERT_NO_FATAL_FAILURE(keepAnneFleuriWithTheMapServices(server));
        setStoredDefault(QStringLiteral("ContactTabIdentifier"), tab);
        ASSERT_TRUE(startAndDismissQuestions());
        chooseModule(QStringLiteral("Contacts"));
        ASSERT_TRUE(select(QStringLiteral("Anne Fleuri"), {.window = QStringLiteral("WABMainWindow")}));
    }

    void SetUp() override
    {
        StartedProgramFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        chooseModule(QStringLiteral("Contacts"));
    }

    // As many numbered contacts ("Person00 Sample", ...) imported, all of
    // them chosen in the list.
    void importAndSelectNumbered(const QString &prefix, int count)
    {
        QList<std::pair<QString, QString>> names;
        for (int i = 0; i < count; ++i)
            names.append({prefix + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Sample")});
        importPeople(names);
        selectRow(0);
        ASSERT_TRUE(menu(QStringLiteral("Edit > Select All")));
    }

    QStringList listRows() { return rows({.window = QStringLiteral("WABMainWindow")}); }

    // The main window's search field.
    const Locator searchField{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("QLineEdit"),
                              .name = QStringLiteral("SearchModuleToolbarItem")};

    // Ada Lovelace and Alan Turing imported, and a search for "Tur" that
    // lists Alan alone.
    void searchTuringAmongTwo()
    {
        importPeople({{QStringLiteral("Ada"), QStringLiteral("Lovelace")}, {QStringLiteral("Alan"), QStringLiteral("Turing")}});
        focus(searchField);
        type(QStringLiteral("Tur"), searchField);
        sync();
        ASSERT_EQ(listedNames(QStringLiteral("Turing")) + listedNames(QStringLiteral("Lovelace")),
                  QStringList{QStringLiteral("Alan Turing")});
    }

    // "huge.vcf" in the home, larger than any vCard is let be (it holds no
    // data on disk); empty when it cannot be made.
    QString writeHugeHomeVCard()
    {
        const QString path = home() + QStringLiteral("/huge.vcf");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(65) * 1024 * 1024))
            return {};
        return path;
    }

    // The names of the contact list's rows with the cards' last name (the
    // cell of the whole name among the row's), or of those of them chosen.
    QStringList listedNames(const QString &last, bool chosenOnly = false)
    {
        const Locator list{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABContactTableView")};
        QStringList names;
        for (const QJsonValue &row : call(QStringLiteral("rows"), {{QLatin1String("view"), list.toJson()}})
                                         .value(QLatin1String("rows"))
                                         .toArray()) {
            if (chosenOnly && !row.toObject().value(QLatin1String("selected")).toBool())
                continue;
            for (const QString &cell : row.toObject().value(QLatin1String("text")).toString().split(QLatin1Char('\t')))
                if (cell.endsWith(QLatin1Char(' ') + last))
                    names << cell;
        }
        return names;
    }

    static bool anyHas(const QStringList &texts, const QString &part)
    {
        return std::any_of(texts.begin(), texts.end(), [&part](const QString &text) { return text.contains(part); });
    }

    // These people imported and the program started again on the contacts,
    // the Communications tab below the list.
    void startOnTheCommunicationsTab(const QList<std::pair<QString, QString>> &people)
    {
        importPeople(people);
        EXPECT_EQ(quit(), 0);
        setStoredDefault(QStringLiteral("ContactTabIdentifier"), QStringLiteral("ComCenter"));
        EXPECT_TRUE(startAndDismissQuestions());
        chooseModule(QStringLiteral("Contacts"));
    }

    // Ada Lovelace imported and chosen in a program started again on the
    // Communications tab below the list; answers that tab's list.
    Locator showAdasCommunicationsPane()
    {
        startOnTheCommunicationsTab({{QStringLiteral("Ada"), QStringLiteral("Lovelace")}});
        const QString main = QStringLiteral("WABMainWindow");
        EXPECT_TRUE(select(QStringLiteral("Ada Lovelace"), {.window = main}));
        sync();
        return {.window = main, .name = QStringLiteral("WABComCenterResultTable")};
    }

    // A call made with the Add pop-up of the contact's Communications pane,
    // its subject typed and saved by leaving the edition, its window closed.
    void addCallFromCommunicationsPane(const QString &subject)
    {
        click({.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("addRecordButton")});
        choosePopupItem(QStringLiteral("New Call"));
        sync();
        saveNewCall(subject);
    }

    // The new call in edition given its subject and saved by leaving the
    // edition, its window closed.
    void saveNewCall(const QString &subject)
    {
        type(subject);
        // Leaving the edition saves the call.
        click({.window = subject, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Communication")});
        sync();
        closeWindow(subject);
        sync();
    }

    // The list's first two rows chosen and Edit Several Contacts opened on
    // them (its question answered when it asks).
    void editTheFirstTwoTogether()
    {
        selectRow(0);
        selectRow(1, QStringLiteral("ctrl"));
        ASSERT_TRUE(menu(QStringLiteral("Contacts > Edit Several Contacts...")));
        sync();
        if (anyHas(alerts(), QStringLiteral("Multiple Edition")))
            answer(QStringLiteral("Open"));
    }

    // The selected contacts exported as CSV into the file of that name in
    // the home folder: the file's lines.
    QStringList exportSelectionAsCsv(const QString &name)
    {
        if (!menu(QStringLiteral("File > Export > Selected Contact(s)...")))
            return {};
        sync();
        focus({.name = QStringLiteral("formatPopUpButton")});
        key(QStringLiteral("End"));
        const QString path = home() + QLatin1Char('/') + name;
        chooseFile(path);
        sync();
        QFile exported(path);
        if (!exported.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(exported.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
};

TEST_F(ContactsProgram, ExportsOfTheSelectionCarryTheContactsCategories)
{
    importPeople({{QStringLiteral("Ada"), QStringLiteral("Lovelace")}});
    ASSERT_TRUE(select(QStringLiteral("Ada Lovelace"), {.window = QStringLiteral("WABMainWindow")}));
    // The first category the menu offers after "No Category".
    QString category;
    for (const QJsonValue &top : menus()) {
        if (top.toObject().value(QLatin1String("text")).toString() != QLatin1String("Contacts"))
            continue;
        for (const QJsonValue &item : top.toObject().value(QLatin1String("items")).toArray())
            if (item.toObject().value(QLatin1String("text")).toString() == QLatin1String("Categories"))
                for (const QJsonValue &entry : item.toObject().value(QLatin1String("items")).toArray()) {
                    const QString text = entry.toObject().value(QLatin1String("text")).toString();
                    if (category.isEmpty() && !text.isEmpty() && text != QLatin1String("No Category"))
                        category = text;
                }
    }
    ASSERT_FALSE(category.isEmpty());
    ASSERT_TRUE(menu(QStringLiteral("Contacts > Categories > ") + category));
    sync();

    struct Case
    {
        const char *file;
        const char *key; // moves the format pop-up from vCard to the format
        QChar separator;
    };
    for (const Case &c : {Case{"ada.csv", "End", QLatin1Char(',')}, Case{"ada.tsv", "Down", QLatin1Char('\t')}}) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(select(QStringLiteral("Ada Lovelace"), {.window = QStringLiteral("WABMainWindow")}));
        ASSERT_TRUE(menu(QStringLiteral("File > Export > Selected Contact(s)...")));
        sync();
        // The panel says which formats keep the most.
        EXPECT_TRUE(text({.cls = QStringLiteral("QLabel"), .name = QStringLiteral("exportMessage")})
                        .contains(QLatin1String("fragile format")));
        focus({.name = QStringLiteral("formatPopUpButton")});
        key(QLatin1String(c.key));
        const QString path = home() + QLatin1Char('/') + QLatin1String(c.file);
        chooseFile(path);
        sync();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 2);
        const QStringList head = lines.at(0).split(c.separator);
        const QStringList values = lines.at(1).split(c.separator);
        const qsizetype column = head.indexOf(QStringLiteral("categories"));
        ASSERT_GE(column, 0) << lines.at(0).toStdString();
        ASSERT_LT(column, values.size());
        EXPECT_EQ(values.at(column), category) << lines.at(1).toStdString();
    }
}

// Cards imported into a book that already lists contacts take their places
// in the sorted list among the others, either way round, and are the rows
// chosen; Last Import lists them alone, in the same order. The second
// import's cards sort before, between and after the first one's.
// The focused contact list's selected row is one band: no focus frame is
// drawn round the cell last clicked (the style's frame would darken it).
TEST_F(ContactsProgram, TheFocusedListsSelectedRowIsOneBand)
{
    importPeople({{QStringLiteral("Ada"), QStringLiteral("Lovelace")}, {QStringLiteral("Alan"), QStringLiteral("Turing")}});
    const Locator list{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABContactTableView")};
    ASSERT_TRUE(select(QStringLiteral("Ada Lovelace"), list));
    focus(list);
    sync();
    const QString path = galleryDirectory() + QStringLiteral("/program/contacts-focused-list.png");
    screenshot(path, QStringLiteral("WABMainWindow"));
    const QImage picture = QImage(path).copy(rectOf(value(list)));
    ASSERT_FALSE(picture.isNull());
    // The band's rows, down the list beside its scroll bar, clear of text.
    const auto blue = [](const QColor &c) { return c.blue() > 150 && c.blue() - c.red() > 80; };
    const int x = picture.width() - 24;
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < picture.height(); ++y) {
        if (blue(picture.pixelColor(x, y))) {
            if (top < 0)
                top = y;
            bottom = y;
        } else if (top >= 0) {
            break;
        }
    }
    ASSERT_GE(top, 0) << "a focused blue band";
    const QColor band = picture.pixelColor(x, (top + bottom) / 2);
    const auto sum = [](const QColor &c) { return c.red() + c.green() + c.blue(); };
    // The selected text is lighter than the band; a frame's lines are darker.
    int darker = 0;
    for (int y = top; y <= bottom; ++y)
        for (int column = 0; column <= x; ++column)
            darker += sum(picture.pixelColor(column, y)) < sum(band) - 40 ? 1 : 0;
    EXPECT_EQ(darker, 0);
}

TEST_F(ContactsProgram, CardsImportedIntoAListedBookTakeTheirSortedPlacesAndAreChosen)
{
    const Locator outline{.cls = QStringLiteral("WABGroupOutlineView")};
    const auto listed = [this](const QString &last, bool chosenOnly) { return listedNames(last, chosenOnly); };
    const auto named = [](const QStringList &firsts, const QString &last) {
        QStringList names;
        for (const QString &first : firsts)
            names << first + QLatin1Char(' ') + last;
        return names;
    };
    const auto cards = [](const QStringList &firsts, const QString &last) {
        QList<std::pair<QString, QString>> names;
        for (const QString &first : firsts)
            names.append({first, last});
        return names;
    };
    const QStringList first = {QStringLiteral("Bea"), QStringLiteral("Fay"), QStringLiteral("Kit")};
    const QStringList second = {QStringLiteral("Zed"), QStringLiteral("Dot"), QStringLiteral("Ann"), QStringLiteral("Gus")};
    const QStringList secondSorted = {QStringLiteral("Ann"), QStringLiteral("Dot"), QStringLiteral("Gus"), QStringLiteral("Zed")};
    const QStringList all = {QStringLiteral("Ann"), QStringLiteral("Bea"), QStringLiteral("Dot"), QStringLiteral("Fay"),
                             QStringLiteral("Gus"), QStringLiteral("Kit"), QStringLiteral("Zed")};
    const auto reversed = [](QStringList names) {
        std::reverse(names.begin(), names.end());
        return names;
    };
    const struct
    {
        const char *last;
        bool descending;
    } cases[] = {{"Ascender", false}, {"Descender", true}};
    for (const auto &c : cases) {
        const QString last = QLatin1String(c.last);
        SCOPED_TRACE(c.last);
        if (c.descending) {
            ASSERT_EQ(quit(), 0);
            setStoredDefault(QStringLiteral("ContactTableViewOrder"), QStringLiteral("Descending"));
            ASSERT_TRUE(startAndDismissQuestions());
            chooseModule(QStringLiteral("Contacts"));
        }
        const auto inOrder = [&](const QStringList &names) { return c.descending ? reversed(names) : names; };
        ASSERT_TRUE(select(QStringLiteral("All contacts"), outline));
        importPeople(cards(first, last));
        ASSERT_EQ(listed(last, false), named(inOrder(first), last));
        importPeople(cards(second, last));
        EXPECT_EQ(listed(last, false), named(inOrder(all), last));
        EXPECT_EQ(listed(last, true), named(inOrder(secondSorted), last));
        ASSERT_TRUE(select(QStringLiteral("Last Import"), outline));
        EXPECT_EQ(listed(last, false), named(inOrder(secondSorted), last));
    }
}

// A start lists the book in the order the user left, either way round (the
// book is sorted on a worker while the window is built, and the list shows
// that order as soon as it is filled); a card imported afterwards takes its
// sorted place among them, and the next start lists it there too.
TEST_F(ContactsProgram, AStartListsTheBookInTheOrderLeft)
{
    const QString last = QStringLiteral("Starter");
    const auto names = [&last](QStringList firsts, bool descending) {
        std::sort(firsts.begin(), firsts.end());
        if (descending)
            std::reverse(firsts.begin(), firsts.end());
        for (QString &first : firsts)
            first += QLatin1Char(' ') + last;
        return firsts;
    };
    QStringList firsts = {QStringLiteral("Zed"), QStringLiteral("Dot"), QStringLiteral("Ann"), QStringLiteral("Gus")};
    QList<std::pair<QString, QString>> cards;
    for (const QString &first : firsts)
        cards.append({first, last});
    importPeople(cards);
    const struct
    {
        bool descending;
        const char *added;
    } cases[] = {{false, "Fay"}, {true, "Bea"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.descending ? "descending" : "ascending");
        ASSERT_EQ(quit(), 0);
        if (c.descending)
            setStoredDefault(QStringLiteral("ContactTableViewOrder"), QStringLiteral("Descending"));
        ASSERT_TRUE(startAndDismissQuestions());
        EXPECT_TRUE(eventually([&] { return listedNames(last).size() == firsts.size(); }));
        EXPECT_EQ(listedNames(last), names(firsts, c.descending));
        importPeople({{QLatin1String(c.added), last}});
        firsts << QLatin1String(c.added);
        EXPECT_EQ(listedNames(last), names(firsts, c.descending));
    }
}

TEST_F(ContactsProgram, AStartShowsTheColumnsAsLeftAndKeepsThatLayout)
{
    const QString last = QStringLiteral("Columns");
    importPeople({{QStringLiteral("Ann"), last}, {QStringLiteral("Bob"), last}});
    ASSERT_EQ(quit(), 0);
    setStoredDefault(QStringLiteral("3.0_ContactTableViewColumns"),
                     QVariantList{QStringLiteral("displayName"), QStringLiteral("Organization"), QStringLiteral("Email")});
    setStoredDefault(QStringLiteral("3.0_ContactTableViewColumnsSize"), QVariantList{150, 90, 170});
    const Locator list{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABContactTableView")};
    const auto layout = [&] {
        int viewportWidth = 0;
        QList<int> lefts, widths;
        for (const TableColumn &column : tableColumns(list, &viewportWidth)) {
            lefts << column.left;
            widths << column.width;
        }
        return std::tuple{lefts, widths, viewportWidth};
    };
    std::tuple<QList<int>, QList<int>, int> first;
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "the start after the columns were stored" : "the start after it");
        if (start == 0)
            ASSERT_TRUE(startAndDismissQuestions());
        else
            ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
        EXPECT_TRUE(eventually([&] { return listedNames(last).size() == 2; }));
        const auto shown = layout();
        const auto &[lefts, widths, viewportWidth] = shown;
        ASSERT_GE(widths.size(), 3);
        EXPECT_EQ(widths.at(0), 150);
        EXPECT_EQ(widths.at(1), 90);
        for (qsizetype i = 1; i < widths.size(); ++i)
            EXPECT_EQ(lefts.at(i), lefts.at(i - 1) + widths.at(i - 1));
        // What the start laid out is what the list keeps once the program is idle.
        sync();
        EXPECT_EQ(layout(), shown);
        if (start == 0)
            first = shown;
        else
            EXPECT_EQ(shown, first) << "a quit keeps the layout the start showed";
    }
}

// Letters typed in the list choose the next contact whose full name (the
// sort column) begins with them, from the chosen row on: up the list from
// a name that sorts after the letters.
TEST_F(ContactsProgram, TypingInTheListChoosesTheNextNameThatBeginsWithIt)
{
    const QString last = QStringLiteral("Typed");
    importPeople({{QStringLiteral("Albert"), last}, {QStringLiteral("Bernard"), last}, {QStringLiteral("Bert"), last},
                  {QStringLiteral("Carl"), last}});
    const Locator list{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABContactTableView")};
    ASSERT_TRUE(select(QStringLiteral("Carl Typed"), list));
    type(QStringLiteral("b"), list);
    EXPECT_TRUE(eventually([&] { return listedNames(last, true) == QStringList{QStringLiteral("Bert Typed")}; }))
        << listedNames(last, true).join(QLatin1Char(',')).toStdString();
}

TEST_F(ContactsProgram, EditSeveralContactsOffersTheDefaultCountry)
{
    importPeople({{QStringLiteral("Ada"), QStringLiteral("Lovelace")}, {QStringLiteral("Alan"), QStringLiteral("Turing")}});
    // The default country of new addresses, chosen in the preferences.
    ASSERT_TRUE(menu(QStringLiteral("Pelmora > Preferences...")));
    sync();
    click({.window = QStringLiteral("Preferences"), .cls = QStringLiteral("WPKIconbarPrefItem"), .text = QStringLiteral("Contacts")});
    focus({.window = QStringLiteral("Preferences"), .name = QStringLiteral("prefAddressPopupButton")});
    type(QStringLiteral("France"));
    click({.window = QStringLiteral("Preferences"), .text = QStringLiteral("Apply")});
    dismissWindows();

    ASSERT_NO_FATAL_FAILURE(editTheFirstTwoTogether());
    EXPECT_EQ(value({.cls = QStringLiteral("QComboBox"), .name = QStringLiteral("countryCodePopUp")})
                  .value(QLatin1String("text"))
                  .toString(),
              QStringLiteral("France"));
}

// Edit Several Contacts lists the contact categories with their pictures;
// the category chosen there and ticked becomes every chosen contact's.
TEST_F(ContactsProgram, EditSeveralContactsGivesTheTickedCategoryToEveryChosenContact)
{
    importPeople({{QStringLiteral("Ada"), QStringLiteral("Lovelace")}, {QStringLiteral("Alan"), QStringLiteral("Turing")}});
    ASSERT_NO_FATAL_FAILURE(editTheFirstTwoTogether());
    const Locator popUp{.cls = QStringLiteral("QComboBox"), .name = QStringLiteral("editGroupLabelPopupButton")};
    const QJsonObject offered = value(popUp);
    const QJsonArray items = offered.value(QLatin1String("items")).toArray();
    const QJsonArray pictures = offered.value(QLatin1String("itemPictures")).toArray();
    ASSERT_GE(items.size(), 2);
    ASSERT_EQ(pictures.size(), items.size());
    for (int i = 0; i < items.size(); ++i)
        EXPECT_FALSE(pictures.at(i).toString().isEmpty()) << items.at(i).toString().toStdString();
    // The second category, chosen from the keyboard: the box ticks itself.
    focus(popUp);
    key(QStringLiteral("Down"));
    const QString category = value(popUp).value(QLatin1String("current")).toString();
    ASSERT_EQ(category, items.at(1).toString());
    EXPECT_TRUE(value({.cls = QStringLiteral("QCheckBox"), .name = QStringLiteral("editGroupLabelButton")})
                    .value(QLatin1String("checked"))
                    .toBool());
    click({.cls = QStringLiteral("QPushButton"), .text = QStringLiteral("OK")});
    sync();

    const QStringList lines = exportSelectionAsCsv(QStringLiteral("both.csv"));
    ASSERT_EQ(lines.size(), 3);
    const qsizetype column = lines.at(0).split(QLatin1Char(',')).indexOf(QStringLiteral("categories"));
    ASSERT_GE(column, 0) << lines.at(0).toStdString();
    for (int line = 1; line < 3; ++line)
        EXPECT_EQ(lines.at(line).split(QLatin1Char(',')).value(column), category) << lines.at(line).toStdString();
}

// Edit Several Contacts: a value typed in a field ticks its box and OK
// writes it into every chosen contact; a field typed in and emptied again
// unticks its box, so OK does not wipe that property from the contacts.
TEST_F(ContactsProgram, EditSeveralContactsWritesTypedValuesAndLeavesAnEmptiedFieldAlone)
{
    importPeople({{QStringLiteral("Ada"), QStringLiteral("Lovelace")}, {QStringLiteral("Alan"), QStringLiteral("Turing")}});
    ASSERT_NO_FATAL_FAILURE(editTheFirstTwoTogether());
    const Locator organization{.cls = QStringLiteral("QComboBox"), .name = QStringLiteral("editGroupOrgTextField")};
    const Locator lastName{.cls = QStringLiteral("QComboBox"), .name = QStringLiteral("editGroupLastNameTextField")};
    const auto ticked = [this](const char *box) {
        return value({.cls = QStringLiteral("QCheckBox"), .name = QString::fromLatin1(box)})
            .value(QLatin1String("checked"))
            .toBool();
    };
    focus(organization);
    type(QStringLiteral("Initech"));
    EXPECT_TRUE(ticked("editGroupOrgButton"));
    focus(lastName);
    type(QStringLiteral("Typo"));
    EXPECT_TRUE(ticked("editGroupLastNameButton"));
    key(QStringLiteral("Ctrl+A"), lastName);
    key(QStringLiteral("Backspace"), lastName);
    EXPECT_FALSE(ticked("editGroupLastNameButton"));
    click({.cls = QStringLiteral("QPushButton"), .text = QStringLiteral("OK")});
    sync();

    const QStringList lines = exportSelectionAsCsv(QStringLiteral("edited.csv"));
    ASSERT_EQ(lines.size(), 3);
    const QStringList head = lines.at(0).split(QLatin1Char(','));
    const auto column = [&head](const QString &part) {
        for (qsizetype i = 0; i < head.size(); ++i)
            if (head.at(i).contains(part, Qt::CaseInsensitive))
                return i;
        return qsizetype(-1);
    };
    const qsizetype org = column(QStringLiteral("organi"));
    const qsizetype last = column(QStringLiteral("last"));
    ASSERT_GE(org, 0) << lines.at(0).toStdString();
    ASSERT_GE(last, 0) << lines.at(0).toStdString();
    QStringList lastNames;
    for (int line = 1; line < 3; ++line) {
        const QStringList values = lines.at(line).split(QLatin1Char(','));
        EXPECT_EQ(values.value(org), QStringLiteral("Initech")) << lines.at(line).toStdString();
        lastNames << values.value(last);
    }
    lastNames.sort();
    EXPECT_EQ(lastNames, (QStringList{QStringLiteral("Lovelace"), QStringLiteral("Turing")}));
}

// Edit Several Contacts closed with Escape ends like Cancel: nothing is
// written and the next Edit Several Contacts opens its sheet again.
TEST_F(ContactsProgram, EditSeveralContactsLeftWithEscapeOpensAgain)
{
    importPeople({{QStringLiteral("Ada"), QStringLiteral("Lovelace")}, {QStringLiteral("Alan"), QStringLiteral("Turing")}});
    const QString sheet = QStringLiteral("Multiple Edition Of Contacts");
    const auto open = [&] { return windowTitles().contains(sheet); };
    ASSERT_NO_FATAL_FAILURE(editTheFirstTwoTogether());
    ASSERT_TRUE(eventually(open)) << windowTitles().join(QLatin1Char('|')).toStdString();
    const Locator organization{.cls = QStringLiteral("QComboBox"), .name = QStringLiteral("editGroupOrgTextField")};
    focus(organization);
    type(QStringLiteral("Initech"));
    key(QStringLiteral("Escape"), organization);
    ASSERT_TRUE(eventually([&] { return !open(); }));
    ASSERT_NO_FATAL_FAILURE(editTheFirstTwoTogether());
    EXPECT_TRUE(eventually(open)) << "a second edition after Escape";
    click({.cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Cancel")});
    sync();
    for (const QString &line : exportSelectionAsCsv(QStringLiteral("untouched.csv")))
        EXPECT_FALSE(line.contains(QLatin1String("Initech"))) << line.toStdString();
}

// The custom-label sheet of Edit Several Contacts has a Help button that
// opens the program's page on custom fields.
TEST_F(ContactsProgram, EditSeveralContactsCustomLabelSheetOpensItsHelpPage)
{
    importPeople({{QStringLiteral("Ada"), QStringLiteral("Lovelace")}, {QStringLiteral("Alan"), QStringLiteral("Turing")}});
    ASSERT_NO_FATAL_FAILURE(editTheFirstTwoTogether());
    // The custom field's action "Add" enables its labels; the last one asks
    // for a new label.
    focus({.cls = QStringLiteral("QComboBox"), .name = QStringLiteral("editGroupCustomActionPopUp")});
    key(QStringLiteral("Down"));
    key(QStringLiteral("Down"));
    const Locator labels{.cls = QStringLiteral("QComboBox"), .name = QStringLiteral("editGroupCustomLabelPopUp")};
    ASSERT_TRUE(value(labels).value(QLatin1String("enabled")).toBool());
    focus(labels);
    key(QStringLiteral("End"));
    const QString sheet = QStringLiteral("Add Custom Label");
    ASSERT_TRUE(eventually([&] { return windowTitles().contains(sheet); })) << windowTitles().join(u'|').toStdString();
    click({.window = sheet, .name = QStringLiteral("customLabelHelpButton")});
    sync();
    EXPECT_TRUE(anyHas(launches(), QStringLiteral("https://www.norvale.com/pelmora/help/custom-fields.html")))
        << launches().join(u'|').toStdString();
}

TEST_F(ContactsProgram, AListPrintoutNumbersItsPagesOutOfTheirCount)
{
    // Two pages and one row: a page of the list holds 40 contacts on A4.
    ASSERT_NO_FATAL_FAILURE(importAndSelectNumbered(QStringLiteral("Person"), 81));
    ASSERT_TRUE(menuEnabled(QStringLiteral("File > Print...")));
    ASSERT_TRUE(menu(QStringLiteral("File > Print...")));
    sync();
    // Cards come first in the style pop-up, Lists second.
    focus({.window = QStringLiteral("Print"), .name = QStringLiteral("stylePopupButton")});
    key(QStringLiteral("Down"));
    sync();
    EXPECT_EQ(text({.window = QStringLiteral("Print"), .name = QStringLiteral("stylePopupButton")}), QStringLiteral("Lists"));
    // The preview shows the first page alone, without paging.
    const QString preview = contactPrintPreviewFile(home());
    ASSERT_FALSE(preview.isEmpty());
    {
        QPdfDocument shown;
        ASSERT_EQ(shown.load(preview), QPdfDocument::Error::None);
        EXPECT_EQ(shown.pageCount(), 1);
    }
    EXPECT_TRUE(value({.window = QStringLiteral("Print"), .name = QStringLiteral("pageStepper")})
                    .value(QLatin1String("disabled"))
                    .toBool());
    // The printout has every page.
    const QString printed = home() + QStringLiteral("/list.pdf");
    click({.window = QStringLiteral("Print"), .name = QStringLiteral("printButton")});
    sync();
    printToFile(printed);
    sync();
    QPdfDocument document;
    ASSERT_EQ(document.load(printed), QPdfDocument::Error::None);
    const int pages = document.pageCount();
    EXPECT_EQ(pages, 3);
    for (int page = 0; page < pages; ++page) {
        // The text comes out a glyph a line where the layout has no words.
        const QString shown = document.getAllText(page).text().remove(QRegularExpression(QStringLiteral("\\s")));
        EXPECT_TRUE(shown.contains(QStringLiteral("%1/%2").arg(page + 1).arg(pages))) << "page " << page + 1;
        EXPECT_FALSE(shown.contains(QStringLiteral("%1/%2").arg(page + 1).arg(pages - 1))) << "page " << page + 1;
    }
    // The window's Help opens the page on printing contacts.
    click({.window = QStringLiteral("Print"), .name = QStringLiteral("helpButton")});
    sync();
    EXPECT_TRUE(anyHas(launches(), QStringLiteral("printing-contacts"))) << launches().join(QLatin1Char('|')).toStdString();
}

// Where a page rendered at four pixels a point has a light-grey line across
// the middle row, left of the content: at the left margin (x in points), or
// -1 when there is none.
double contactsPrintMarginLine(const QString &pdf)
{
    QPdfDocument document;
    if (document.load(pdf) != QPdfDocument::Error::None || document.pageCount() < 1)
        return -2;
    const QSizeF points = document.pagePointSize(0);
    const QImage image = document.render(0, (points * 4).toSize());
    QImage onWhite(image.size(), QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    QPainter(&onWhite).drawImage(0, 0, image);
    const int y = onWhite.height() / 2;
    for (int x = 0; x < 60 * 4 && x < onWhite.width(); ++x) {
        const int gray = qGray(onWhite.pixel(x, y));
        if (gray < 245)
            return gray > 100 ? x / 4.0 : -1; // ink of the page itself: no outline
    }
    return -1;
}

// The preview of cards and of a list outlines the area inside the margins
// in light grey; the printout carries no outline.
TEST_F(ContactsProgram, ThePreviewOutlinesTheMarginsOfCardsAndLists)
{
    ASSERT_NO_FATAL_FAILURE(importAndSelectNumbered(QStringLiteral("Margin"), 3));
    ASSERT_TRUE(menu(QStringLiteral("File > Print...")));
    sync();
    const Locator style{.window = QStringLiteral("Print"), .name = QStringLiteral("stylePopupButton")};
    auto previewPath = [this] { return contactPrintPreviewFile(home()); };
    for (const char *name : {"Lists", "Cards"}) {
        SCOPED_TRACE(name);
        focus(style);
        type(QLatin1String(name), style);
        sync();
        ASSERT_EQ(text(style), QLatin1String(name));
        const QString preview = previewPath();
        ASSERT_FALSE(preview.isEmpty());
        // At the left margin of 36 points, within the line's width.
        EXPECT_NEAR(contactsPrintMarginLine(preview), 36, 1);
        const QString printed = home() + QStringLiteral("/%1.pdf").arg(QLatin1String(name));
        click({.window = QStringLiteral("Print"), .name = QStringLiteral("printButton")});
        sync();
        printToFile(printed);
        sync();
        EXPECT_EQ(contactsPrintMarginLine(printed), -1);
    }
}

// Labels fill a sheet cell by cell and the contacts left over begin the next
// sheet at its first cell: 25 contacts on sheets of 3 by 8 labels.
TEST_F(ContactsProgram, LabelsFillASheetAndTheRestBeginTheNextSheet)
{
    ASSERT_NO_FATAL_FAILURE(importAndSelectNumbered(QStringLiteral("Label"), 25));
    ASSERT_TRUE(menu(QStringLiteral("File > Print...")));
    sync();
    const Locator style{.window = QStringLiteral("Print"), .name = QStringLiteral("stylePopupButton")};
    focus(style);
    type(QStringLiteral("Labels"), style);
    sync();
    ASSERT_EQ(text(style), QStringLiteral("Labels"));
    const QString layout = text({.window = QStringLiteral("Print"), .cls = QStringLiteral("QComboBox"), .label = QStringLiteral("Layout")});
    ASSERT_TRUE(layout.startsWith(QLatin1String("3 x 8"))) << layout.toStdString();

    const QString path = home() + QStringLiteral("/labels.pdf");
    click({.window = QStringLiteral("Print"), .name = QStringLiteral("printButton")});
    sync();
    printToFile(path);
    sync();
    QPdfDocument document;
    ASSERT_EQ(document.load(path), QPdfDocument::Error::None);
    ASSERT_EQ(document.pageCount(), 2);
    const QRegularExpression label(QStringLiteral("Label\\d\\d"));
    QStringList first, second;
    for (auto it = label.globalMatch(document.getAllText(0).text()); it.hasNext();)
        first << it.next().captured();
    for (auto it = label.globalMatch(document.getAllText(1).text()); it.hasNext();)
        second << it.next().captured();
    EXPECT_EQ(first.size(), 24) << first.join(u'|').toStdString();
    EXPECT_EQ(second, QStringList{QStringLiteral("Label24")});
    // The lone label sits in the sheet's first cell, 70 by 37 mm at the top left.
    const QImage page = document.render(1, document.pagePointSize(1).toSize());
    QRect ink;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qAlpha(page.pixel(x, y)) > 0 && qGray(page.pixel(x, y)) < 160)
                ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isNull());
    EXPECT_LT(ink.right(), 70 * 72 / 25.4) << ink.right();
    EXPECT_LT(ink.bottom(), 37 * 72 / 25.4) << ink.bottom();
}

// The duplicate check of an import: the sheet counts the cards that have a
// namesake among the contacts (a namesake twice in the file counts twice,
// names compare exactly), and Add adds every card.
TEST_F(ContactsProgram, AnImportCountsItsNamesakesAndAddAddsEveryCard)
{
    importPeople({{QStringLiteral("Ada"), QStringLiteral("Lovelace")}, {QStringLiteral("Alan"), QStringLiteral("Turing")}});
    QByteArray text;
    for (const char *name : {"Lovelace;Ada", "Hopper;Grace", "Lovelace;Ada", "Turing;alan"})
        text += QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nN:") + name + ";;;\r\nEND:VCARD\r\n";
    importContacts(QStringLiteral("A vCard file"), writeHomeFile(QStringLiteral("more.vcf"), text));
    const QString said = alerts().join(QLatin1Char('\n'));
    EXPECT_TRUE(said.contains(QLatin1String("Importation of 4 contacts"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("2 cards are duplicates and will be added"))) << said.toStdString();
    answer(QStringLiteral("Add"));
    sync();
    // The two contacts and the four cards.
    const QStringList shown = listRows();
    EXPECT_EQ(shown.size(), 6) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(shown.filter(QStringLiteral("Ada Lovelace")).size(), 3);
    EXPECT_TRUE(anyHas(shown, QStringLiteral("Grace Hopper")));
    EXPECT_TRUE(anyHas(shown, QStringLiteral("alan Turing")));
}

// Update in the import review merges the card into the contact: the card's
// addresses that are none of the contact's follow the contact's own, in the
// card's order, one the card holds twice coming twice.
TEST_F(ContactsProgram, UpdateInTheImportReviewAddsTheCardsOtherAddressesInItsOrder)
{
    const QByteArray ours = "ADR;TYPE=HOME:;;1 Main;Town;;111;\r\n";
    showImportedCards(QStringLiteral("ada.vcf"),
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lovelace;Ada;;;\r\nFN:Ada Lovelace\r\n" + ours + "END:VCARD\r\n");
    importContacts(QStringLiteral("A vCard file"),
                   writeHomeFile(QStringLiteral("ada-again.vcf"),
                                 "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lovelace;Ada;;;\r\nFN:Ada Lovelace\r\n"
                                 "ADR;TYPE=WORK:;;9 Side;;;999;\r\n" + ours
                                 + "ADR;TYPE=WORK:;;5 Loop;;;555;\r\nADR;TYPE=WORK:;;9 Side;;;999;\r\nEND:VCARD\r\n"));
    ASSERT_NO_FATAL_FAILURE(updateInTheReview(QStringLiteral("Ada Lovelace")));

    ASSERT_TRUE(select(QStringLiteral("Ada Lovelace"), {.window = QStringLiteral("WABMainWindow")}));
    ASSERT_TRUE(menu(QStringLiteral("File > Export > Selected Contact(s)...")));
    sync();
    const QString path = home() + QStringLiteral("/merged.vcf");
    chooseFile(path);
    sync();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList streets;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n")))
        if (line.startsWith(QLatin1String("ADR")) || line.contains(QLatin1String(".ADR")))
            streets << line.section(QLatin1Char(':'), 1).section(QLatin1Char(';'), 2, 2);
    EXPECT_EQ(streets, (QStringList{"1 Main", "9 Side", "5 Loop", "9 Side"})) << streets.join(QLatin1Char('|')).toStdString();
}

// Update in the import review changes the contact, not the date it was
// created.
TEST_F(ContactsProgram, UpdateInTheImportReviewKeepsTheDateTheContactWasCreated)
{
    const QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lovelace;Ada;;;\r\nFN:Ada Lovelace\r\n";
    showImportedCards(QStringLiteral("ada.vcf"), card + "END:VCARD\r\n");
    // The values of the one person the book stores.
    const auto stored = [this](const QString &property) {
        const QList<QVariantList> rows = storeRows(Store::AddressBook, QStringLiteral("SELECT data FROM records WHERE kind = ?"),
                                                   {QStringLiteral("ABPerson")});
        const auto values = rows.size() == 1 ? platform::ABValueCodec::decodeMap(rows.first().value(0).toByteArray())
                                             : std::nullopt;
        return values ? values->value(QStringLiteral("p")).toMap().value(property) : QVariant();
    };
    const QVariant created = stored(platform::kABCreationDateProperty);
    ASSERT_TRUE(created.isValid());
    importContacts(QStringLiteral("A vCard file"),
                   writeHomeFile(QStringLiteral("ada-again.vcf"), card + "TITLE:Countess\r\nEND:VCARD\r\n"));
    ASSERT_NO_FATAL_FAILURE(updateInTheReview(QStringLiteral("Ada Lovelace")));
    EXPECT_EQ(stored(platform::kABJobTitleProperty).toString(), QStringLiteral("Countess"));
    EXPECT_EQ(stored(platform::kABCreationDateProperty), created);
}

// Update in the import review gives the contact the picture the imported
// card brings, as Add would.
TEST_F(ContactsProgram, UpdateInTheImportReviewTakesTheCardsPicture)
{
    const QByteArray png =
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";
    const QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lovelace;Ada;;;\r\nFN:Ada Lovelace\r\n";
    showImportedCards(QStringLiteral("ada.vcf"), card + "END:VCARD\r\n");
    const auto pictures = [this] { return storeRows(Store::AddressBook, QStringLiteral("SELECT data FROM images")); };
    ASSERT_TRUE(pictures().isEmpty());
    importContacts(QStringLiteral("A vCard file"),
                   writeHomeFile(QStringLiteral("ada-again.vcf"),
                                 card + "PHOTO;VALUE=uri:data:image/png;base64\\," + png + "\r\nEND:VCARD\r\n"));
    ASSERT_NO_FATAL_FAILURE(updateInTheReview(QStringLiteral("Ada Lovelace")));
    EXPECT_EQ(pictures(), (QList<QVariantList>{{QByteArray::fromBase64(png)}}));
    EXPECT_EQ(listRows().filter(QStringLiteral("Ada Lovelace")).size(), 1) << "updated, not added";
}

// The import review shows a card's e-mails as the card holds them, but its
// preferred address on top.
TEST_F(ContactsProgram, TheImportReviewShowsTheCardsPreferredAddressOnTop)
{
    showImportedCards(QStringLiteral("ada.vcf"),
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lovelace;Ada;;;\r\nFN:Ada Lovelace\r\nEND:VCARD\r\n");
    importContacts(QStringLiteral("A vCard file"),
                   writeHomeFile(QStringLiteral("ada-again.vcf"),
                                 "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lovelace;Ada;;;\r\nFN:Ada Lovelace\r\n"
                                 "EMAIL;TYPE=INTERNET;TYPE=WORK:first@example.org\r\n"
                                 "EMAIL;TYPE=INTERNET;TYPE=HOME;TYPE=PREF:second@example.org\r\n"
                                 "EMAIL;TYPE=INTERNET;TYPE=HOME:third@example.org\r\nEND:VCARD\r\n"));
    answer(QStringLiteral("Review Importing..."));
    sync();
    const QString review = QStringLiteral("Review Panel");
    ASSERT_TRUE(windowTitles().contains(review)) << windowTitles().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(select(QStringLiteral("Ada Lovelace"), {.window = review}));
    click({.window = review, .text = QStringLiteral("Update")});
    sync();
    const auto shownTop = [&] {
        QStringList texts = textsFromTop(review, QStringLiteral("WABKValueLabel"));
        texts.removeIf([](const QString &text) { return !text.endsWith(QLatin1String("@example.org")); });
        return texts;
    };
    EXPECT_EVENTUALLY_EQ(shownTop(), (QStringList{QStringLiteral("second@example.org"), QStringLiteral("third@example.org"),
                                                  QStringLiteral("first@example.org")}));
    dismissWindows();
}

// The import review shows the rating of the existing card only: its stars
// are on the Keep Old and Update pages and above on Keep Both, never on the
// imported card's Keep New page nor below on Keep Both.
TEST_F(ContactsProgram, TheImportReviewShowsARatingOnlyForTheExistingCard)
{
    const QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lovelace;Ada;;;\r\nFN:Ada Lovelace\r\nEND:VCARD\r\n";
    showImportedCards(QStringLiteral("ada.vcf"), card);
    importContacts(QStringLiteral("A vCard file"), writeHomeFile(QStringLiteral("ada-again.vcf"), card));
    answer(QStringLiteral("Review Importing..."));
    sync();
    const QString review = QStringLiteral("Review Panel");
    ASSERT_TRUE(windowTitles().contains(review)) << windowTitles().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(select(QStringLiteral("Ada Lovelace"), {.window = review}));
    const struct
    {
        const char *button;
        qsizetype stars;
    } pages[] = {{"Keep New", 0}, {"Keep Both", 1}, {"Update", 1}, {"Keep Old", 1}};
    for (const auto &page : pages) {
        SCOPED_TRACE(page.button);
        click({.window = review, .text = QString::fromLatin1(page.button)});
        sync();
        EXPECT_EVENTUALLY_EQ(widgets(review, QStringLiteral("WTKStarSlider")).size(), page.stars);
    }
    dismissWindows();
}

// Exporting the shown group writes all of its members, also those a search
// hides, and empties the search field first: the list shows them all again.
TEST_F(ContactsProgram, ExportingTheShownGroupResetsTheSearchAndWritesEveryMember)
{
    ASSERT_NO_FATAL_FAILURE(searchTuringAmongTwo());
    const QStringList both{QStringLiteral("Ada Lovelace"), QStringLiteral("Alan Turing")};
    const Locator &search = searchField;
    ASSERT_TRUE(menu(QStringLiteral("File > Export Group\u2026")));
    sync();
    const QString path = home() + QStringLiteral("/group.vcf");
    chooseFile(path);
    sync();
    // The field shows its placeholder again, not the search.
    EXPECT_FALSE(text(search).contains(QLatin1String("Tur"))) << text(search).toStdString();
    EXPECT_EQ(listedNames(QStringLiteral("Lovelace")) + listedNames(QStringLiteral("Turing")), both);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    EXPECT_EQ(written.count(QLatin1String("BEGIN:VCARD")), 2) << written.toStdString();
    EXPECT_TRUE(written.contains(QLatin1String("Lovelace")));
}

// While the list is sorted by rating, rating the selected contact in the
// details pane moves its row to its new place, and it stays the one
// selected there.
TEST_F(ContactsProgram, ARatingGivenWhileSortedByRatingKeepsTheContactSelectedAtItsNewRow)
{
    const QString last = QStringLiteral("Stars");
    importPeople({{QStringLiteral("Ann"), last}, {QStringLiteral("Bob"), last}, {QStringLiteral("Cid"), last}});
    ASSERT_EQ(quit(), 0);
    setStoredDefault(QStringLiteral("3.0_ContactTableViewColumns"),
                     QVariantList{QStringLiteral("displayName"), QStringLiteral("kWCKRatingProperty")});
    setStoredDefault(QStringLiteral("3.0_ContactTableViewHighlightedColumn"), QStringLiteral("kWCKRatingProperty"));
    setStoredDefault(QStringLiteral("ContactTableViewOrder"), QStringLiteral("NSAscendingSortIndicator"));
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_TRUE(eventually([&] { return listedNames(last).size() == 3; })) << listRows().join(QLatin1Char('|')).toStdString();
    // The first of the unrated, rated best, goes last.
    const QString rated = listedNames(last).first();
    ASSERT_TRUE(select(rated, {.window = QStringLiteral("WABMainWindow")}));
    sync();
    const Locator stars{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WTKStarSlider")};
    const QRect shown = rectOf(value(stars));
    ASSERT_GT(shown.width(), 10);
    click(stars, QPoint(shown.width() - 3, shown.height() / 2));
    EXPECT_TRUE(eventually([&] { return listedNames(last).value(2) == rated; }))
        << listedNames(last).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(listedNames(last, true), QStringList{rated});
}

// Exporting all contacts as Tabulated Text writes every contact of the book
// with tabs between the values, whatever the selection and the search; the
// search stays as it was.
TEST_F(ContactsProgram, ExportingAllContactsAsTabulatedTextWritesTheWholeBook)
{
    ASSERT_NO_FATAL_FAILURE(searchTuringAmongTwo());
    const Locator &search = searchField;
    ASSERT_TRUE(select(QStringLiteral("Alan Turing"), {.window = QStringLiteral("WABMainWindow")}));
    ASSERT_TRUE(menu(QStringLiteral("File > Export > All Contact(s)...")));
    sync();
    // vCard first, then Tabulated Text.
    focus({.name = QStringLiteral("formatPopUpButton")});
    key(QStringLiteral("Down"));
    const QString path = home() + QStringLiteral("/everyone.tsv");
    chooseFile(path);
    sync();
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(QLatin1Char('|')).toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(written.contains(QLatin1String("Lovelace")) && written.contains(QLatin1String("Turing")))
        << written.toStdString();
    EXPECT_TRUE(written.contains(QLatin1Char('\t')));
    EXPECT_FALSE(written.contains(QLatin1String("BEGIN:VCARD")));
    EXPECT_TRUE(text(search).contains(QLatin1String("Tur"))) << text(search).toStdString();
}

TEST_F(ContactsProgram, AVCardFileThatCannotBeReadIsNamedInAnAlert)
{
    const QString large = writeHugeHomeVCard();
    ASSERT_FALSE(large.isEmpty());
    importContacts(QStringLiteral("A vCard file"), large);
    const QString said = alerts().join(QLatin1Char('\n'));
    EXPECT_TRUE(said.contains(QLatin1String("No contact could be read"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("huge.vcf")));
    EXPECT_TRUE(said.contains(QLatin1String("larger than"))) << said.toStdString();
}

// Two vCard files handed over together, as the desktop opens them, of which
// the second cannot be read: the alert names the second and does not claim
// that nothing was read, and the first one's card is still offered and added.
TEST_F(ContactsProgram, OfTwoVCardFilesOpenedTheReadableOnesCardsAreOfferedAndTheOtherNamed)
{
    const QString good = writeHomeFile(QStringLiteral("good.vcf"),
                                       "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Quarrel;Nell;;;\r\nFN:Nell Quarrel\r\nEND:VCARD\r\n");
    const QString huge = writeHugeHomeVCard();
    ASSERT_FALSE(huge.isEmpty());
    ASSERT_EQ(secondLaunch({good, huge}), 0);
    const auto said = [this] { return alerts().join(QLatin1Char('\n')); };
    ASSERT_TRUE(eventually([&] { return said().contains(QLatin1String("huge.vcf")) && said().contains(QLatin1String("Adding 1 contact")); }))
        << said().toStdString();
    EXPECT_TRUE(said().contains(QLatin1String("Some files could not be read"))) << said().toStdString();
    EXPECT_FALSE(said().contains(QLatin1String("No contact could be read"))) << said().toStdString();
    EXPECT_FALSE(said().contains(QLatin1String("good.vcf"))) << said().toStdString();
    // The failure's alert and the sheet both answer OK; the sheet's adds.
    while (!alerts().isEmpty() && isRunning())
        answer(QStringLiteral("OK"));
    EXPECT_TRUE(eventually([&] { return listedNames(QStringLiteral("Quarrel")) == QStringList{QStringLiteral("Nell Quarrel")}; }))
        << listRows().join(QLatin1Char('|')).toStdString();
}

// A card of more values than a contact keeps is imported with the values it
// can keep, and the user is told which card lost how many.
TEST_F(ContactsProgram, ACardOfMoreValuesThanAContactKeepsIsImportedAndTheLossSaid)
{
    QByteArray text = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Values;Many;;;\r\nFN:Many Values\r\n";
    for (int i = 0; i < 5020; ++i)
        text += "EMAIL;TYPE=INTERNET:m" + QByteArray::number(i) + "@example.com\r\n";
    text += "END:VCARD\r\n";
    importContacts(QStringLiteral("A vCard file"), writeHomeFile(QStringLiteral("many.vcf"), text));
    const QString said = alerts().join(QLatin1Char('\n'));
    EXPECT_TRUE(said.contains(QLatin1String("Some values could not be imported"))) << said.toStdString();
    // VERSION, N, FN and 4,997 addresses are kept: 23 lines are not.
    EXPECT_TRUE(said.contains(QStringLiteral("\u201cMany Values\u201d has more values than a contact keeps: its last 23 were not imported.")))
        << said.toStdString();
    answer(QStringLiteral("OK"));
    sync();
    EXPECT_TRUE(anyHas(listRows(), QStringLiteral("Many Values"))) << listRows().join(QLatin1Char('|')).toStdString();
}

// A card of as many e-mail addresses as a card keeps, chosen in the list
// while another card is shown, shows a row for each beside it: its label
// and its address, in the card's order; the card shown before leaves no row.
TEST_F(ContactsProgram, ACardOfThousandsOfValuesShowsARowForEachInTheDetails)
{
    constexpr int kMany = 4997; // with VERSION, N and FN, the lines a card keeps
    QByteArray text = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Few;Ada;;;\r\nFN:Ada Few\r\n"
                      "EMAIL;TYPE=INTERNET;TYPE=HOME:ada@example.org\r\nEND:VCARD\r\n"
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Values;Many;;;\r\nFN:Many Values\r\n";
    for (int i = 0; i < kMany; ++i)
        text += "EMAIL;TYPE=INTERNET;TYPE=" + QByteArray(i % 2 ? "WORK" : "HOME") + ":m" + QByteArray::number(i)
            + "@example.com\r\n";
    text += "END:VCARD\r\n";
    showImportedCards(QStringLiteral("many.vcf"), text);
    const QString main = QStringLiteral("WABMainWindow");
    ASSERT_TRUE(select(QStringLiteral("Ada Few"), {.window = main}));
    sync();
    ASSERT_TRUE(select(QStringLiteral("Many Values"), {.window = main}));
    sync();

    // The texts inside each row, the rows from the top.
    QList<QRect> rows;
    for (const QJsonValue &row : widgets(main, QStringLiteral("WABKRolloverLabelEditableRowView")))
        rows << rectOf(row.toObject());
    std::sort(rows.begin(), rows.end(), [](const QRect &a, const QRect &b) { return a.y() < b.y(); });
    QList<QStringList> shown(rows.size());
    for (const QJsonValue &widget : widgets(main)) {
        const QRect at = rectOf(widget.toObject());
        const auto row = std::upper_bound(rows.begin(), rows.end(), at.y(),
                                          [](int y, const QRect &r) { return y < r.y(); });
        if (row != rows.begin() && std::prev(row)->contains(at) && *std::prev(row) != at)
            shown[std::prev(row) - rows.begin()] << widget.toObject().value(QLatin1String("texts")).toVariant().toStringList();
    }
    ASSERT_EQ(rows.size(), kMany);
    // One address a row, every address of the card once, none of Ada's.
    QSet<QString> addresses;
    for (const QStringList &texts : std::as_const(shown)) {
        ASSERT_EQ(texts.size(), 1) << texts.join(u'|').toStdString();
        addresses.insert(texts.first());
    }
    EXPECT_EQ(addresses.size(), kMany);
    for (int i : {0, 1, kMany / 2, kMany - 1})
        EXPECT_TRUE(addresses.contains(QStringLiteral("m%1@example.com").arg(i))) << i;
    // The rows follow one another down the pane, none over another.
    for (qsizetype i = 1; i < rows.size(); ++i)
        ASSERT_GE(rows[i].top(), rows[i - 1].bottom()) << i;
}

// With the group outline focused, File > Print prints what the list shows.
TEST_F(ContactsProgram, PrintFromTheGroupOutlinePrintsTheListsContacts)
{
    importPeople({{QStringLiteral("Ann"), QStringLiteral("Outlined")}});
    const Locator outline{.cls = QStringLiteral("WABGroupOutlineView")};
    ASSERT_TRUE(select(QStringLiteral("All contacts"), outline));
    focus(outline);
    sync();
    ASSERT_TRUE(menuEnabled(QStringLiteral("File > Print...")));
    ASSERT_TRUE(menu(QStringLiteral("File > Print...")));
    sync();
    EXPECT_TRUE(anyHas(windowTitles(), QStringLiteral("Print"))) << windowTitles().join(QLatin1Char('|')).toStdString();
}

TEST_F(ContactsProgram, DoubleClickOnAGroupOpensItsEditor)
{
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Group")));
    sync();
    type(QStringLiteral("Friends"));
    key(QStringLiteral("Return"));
    sync();
    const Locator outline{.cls = QStringLiteral("WABGroupOutlineView")};
    ASSERT_TRUE(anyHas(rows(outline), QStringLiteral("Friends")));
    ASSERT_TRUE(select(QStringLiteral("Friends"), outline));
    ASSERT_TRUE(select(QStringLiteral("Friends"), outline, true));
    sync();
    EXPECT_TRUE(anyHas(windowTitles(), QStringLiteral("Rename the Group"))) << windowTitles().join(QLatin1Char('|')).toStdString();
    dismissWindows();

    // Its context menu offers the same edit, and no window of its own.
    ASSERT_TRUE(select(QStringLiteral("Friends"), outline));
    rightClick(outline, QPoint(40, 300));
    QMap<QString, bool> items;
    for (const QJsonValue &item : popupItems())
        items.insert(item.toObject().value(QLatin1String("text")).toString(),
                     item.toObject().value(QLatin1String("enabled")).toBool());
    EXPECT_TRUE(items.value(QStringLiteral("Edit Group..."))) << items.keys().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(items.value(QStringLiteral("Export Group")));
    EXPECT_TRUE(items.contains(QStringLiteral("Open in Separate Window")));
    EXPECT_FALSE(items.value(QStringLiteral("Open in Separate Window")));
    choosePopupItem(QStringLiteral("Edit Group..."));
    sync();
    EXPECT_TRUE(anyHas(windowTitles(), QStringLiteral("Rename the Group")));
}

// The category panel first opens centred on the screen, wherever the main
// window stands.
TEST_F(ContactsProgram, TheCategoryPanelOpensCentredOnTheScreen)
{
    call(QStringLiteral("resize"), {{QLatin1String("window"), QStringLiteral("WABMainWindow")},
                                    {QLatin1String("width"), 720}, {QLatin1String("height"), 450},
                                    {QLatin1String("x"), 20}, {QLatin1String("y"), 40}});
    sync();
    ASSERT_TRUE(menu(QStringLiteral("Window > Categories")));
    const auto panel = [this] {
        for (const QJsonValue &window : windows())
            if (window.toObject().value(QLatin1String("title")).toString() == QLatin1String("Categories"))
                return window.toObject();
        return QJsonObject();
    };
    ASSERT_TRUE(eventually([&] { return !panel().isEmpty(); }));
    sync();
    const auto rectIn = [](const QJsonObject &entry, const char *key) {
        const QJsonArray r = entry.value(QLatin1String(key)).toArray();
        return QRect(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt());
    };
    const QRect shown = rectIn(panel(), "frame");
    const QRect free = rectIn(panel(), "screen");
    ASSERT_FALSE(free.isEmpty());
    // (A window's frame is not known before its first show: a few points.)
    EXPECT_LE((shown.center() - free.center()).manhattanLength(), 12)
        << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height() << " on " << free.x()
        << "," << free.y() << " " << free.width() << "x" << free.height();
}

// A category ticked in the category panel for the group selected in the
// outline is the group's, after a restart too, and the outline keeps the
// group selected meanwhile.
TEST_F(ContactsProgram, ACategoryTickedInThePanelForAGroupIsKeptAndTheGroupStaysSelected)
{
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Group")));
    sync();
    type(QStringLiteral("Team"));
    key(QStringLiteral("Return"));
    sync();
    const Locator outline{.cls = QStringLiteral("WABGroupOutlineView")};
    const auto selectedRows = [this, &outline] {
        QStringList selected;
        for (const QJsonValue &row : call(QStringLiteral("rows"), {{QLatin1String("view"), outline.toJson()}})
                                         .value(QLatin1String("rows"))
                                         .toArray())
            if (row.toObject().value(QLatin1String("selected")).toBool())
                selected << row.toObject().value(QLatin1String("text")).toString();
        return selected;
    };
    ASSERT_TRUE(select(QStringLiteral("Team"), outline));
    focus(outline);
    ASSERT_TRUE(tickInCategoriesPanel(QStringLiteral("Work")));
    EXPECT_EQ(selectedRows(), QStringList{QStringLiteral("Team")});

    EXPECT_EQ(groupCategory(QStringLiteral("Team")), QStringLiteral("Work"));
    dismissWindows();
    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    chooseModule(QStringLiteral("Contacts"));
    EXPECT_EQ(groupCategory(QStringLiteral("Team")), QStringLiteral("Work"));
}

// The category panel draws each row's box in its category's colour ("No
// Category" in none), and the name of the selected contact's primary
// category on a rounded ground of that colour.
TEST_F(ContactsProgram, TheCategoryPanelColoursItsBoxesAndThePrimaryCategorysGround)
{
    importContacts(QStringLiteral("A vCard file"),
                   writeHomeFile(QStringLiteral("one.vcf"),
                                 "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Alder;Ann;;;\r\nFN:Ann Alder\r\nEND:VCARD\r\n"));
    answer(QStringLiteral("OK"));
    sync();
    const Locator list{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABContactTableView")};
    const Locator panel{.window = QStringLiteral("Categories"), .cls = QStringLiteral("QTableWidget")};
    ASSERT_TRUE(select(QStringLiteral("Ann Alder"), list));
    focus(list);
    ASSERT_TRUE(menu(QStringLiteral("Window > Categories")));
    sync();
    EXPECT_TRUE(rowColors(QStringLiteral("\tNo Category"), panel).isEmpty()) << "no colour of its own";
    const QStringList work = rowColors(QStringLiteral("\tWork"), panel);
    ASSERT_FALSE(work.isEmpty()) << "Work's box in its colour";
    const QColor workColour(work.first());

    // The pixels of the panel in Work's hue.
    const QString shot = galleryDirectory() + QStringLiteral("/program/category-panel-primary.png");
    const auto workPixels = [&] {
        screenshot(shot, QStringLiteral("Categories"));
        const QImage image(shot);
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                const int apart = std::abs(pixel.hsvHue() - workColour.hsvHue());
                if (pixel.hsvSaturation() * pixel.value() / 255 >= 40 && std::min(apart, 360 - apart) <= 12)
                    ++count;
            }
        return count;
    };
    const int boxOnly = workPixels();
    EXPECT_GT(boxOnly, 0);
    // Ticking Work chooses its row; "Set Primary" makes it Ann's primary category.
    ASSERT_TRUE(tickInCategoriesPanel(QStringLiteral("Work")));
    click({.window = QStringLiteral("Categories"), .cls = QStringLiteral("WTKHUDButton"),
           .text = QStringLiteral("Set Primary")});
    sync();
    // Chosen, the row shows the selection; once another row is chosen, the
    // whole name lies on the ground.
    call(QStringLiteral("select"), {{QLatin1String("title"), QStringLiteral("\tNo Category")},
                                    {QLatin1String("window"), QStringLiteral("Categories")},
                                    {QLatin1String("column"), 1}});
    sync();
    EXPECT_GT(workPixels(), boxOnly + 1000) << "Work's name on a ground of its colour";
}

// The category panel follows the contact chosen in the list: moving the
// selection with the arrow keys shows the categories of the contact reached.
TEST_F(ContactsProgram, TheCategoryPanelFollowsTheContactChosenWithTheArrowKeys)
{
    importContacts(QStringLiteral("A vCard file"),
                   writeHomeFile(QStringLiteral("two.vcf"),
                                 "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Alder;Ann;;;\r\nFN:Ann Alder\r\nEND:VCARD\r\n"
                                 "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Birch;Bob;;;\r\nFN:Bob Birch\r\nEND:VCARD\r\n"));
    answer(QStringLiteral("OK"));
    sync();
    const Locator list{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABContactTableView")};
    const Locator panel{.window = QStringLiteral("Categories"), .cls = QStringLiteral("QTableWidget")};
    const auto workTicked = [&] {
        const QStringList ticked = checkedRows(panel);
        return std::any_of(ticked.begin(), ticked.end(),
                           [](const QString &row) { return row.endsWith(QLatin1String("Work")); });
    };
    ASSERT_TRUE(select(QStringLiteral("Ann Alder"), list));
    focus(list);
    ASSERT_TRUE(tickInCategoriesPanel(QStringLiteral("Work")));
    focus(list);
    sync();
    EXPECT_TRUE(workTicked()) << checkedRows(panel).join(QLatin1Char('|')).toStdString();

    key(QStringLiteral("Down"), list);
    sync();
    EXPECT_FALSE(workTicked()) << "Bob has no category";
    key(QStringLiteral("Up"), list);
    sync();
    EXPECT_TRUE(workTicked()) << "Ann's category again";

    // A category given from the menu bar reaches the panel as well.
    const auto ticked = [&](const char *name) {
        const QStringList rows = checkedRows(panel);
        return std::any_of(rows.begin(), rows.end(),
                           [name](const QString &row) { return row.endsWith(QLatin1String(name)); });
    };
    ASSERT_TRUE(menu(QStringLiteral("Contacts > Categories > Family")));
    sync();
    EXPECT_TRUE(ticked("Family")) << checkedRows(panel).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(menu(QStringLiteral("Contacts > Categories > Work")));
    sync();
    EXPECT_TRUE(workTicked()) << checkedRows(panel).join(QLatin1Char('|')).toStdString();

    // Shown as covers, the panel follows the cover chosen.
    ASSERT_TRUE(menu(QStringLiteral("Contacts > Show as Cover Flow View")));
    sync();
    const Locator covers{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("platform::ImageFlowView")};
    focus(covers);
    sync();
    EXPECT_TRUE(workTicked()) << "Ann's cover";
    key(QStringLiteral("Right"), covers);
    sync();
    EXPECT_FALSE(workTicked()) << "Bob's cover";
    key(QStringLiteral("Left"), covers);
    sync();
    EXPECT_TRUE(workTicked()) << "Ann's cover again";

    // The menu bar's contact commands act on the chosen cover.
    key(QStringLiteral("Right"), covers);
    sync();
    ASSERT_FALSE(ticked("Family")) << "Bob has no category";
    ASSERT_TRUE(menuEnabled(QStringLiteral("Contacts > Categories > Family")));
    ASSERT_TRUE(menu(QStringLiteral("Contacts > Categories > Family")));
    sync();
    EXPECT_TRUE(ticked("Family")) << checkedRows(panel).join(QLatin1Char('|')).toStdString();
}

// A geocoder that takes the connection and never answers.
struct SilentMapServer
{
    QTcpServer tcp;
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(tcp.serverPort()); }
    QString geocoderKey() const { return QStringLiteral("MapGoogleGeocoderURL"); }
    QString tilesKey() const { return QStringLiteral("MapTileServerURL"); }
    QString tiles() const { return base() + QStringLiteral("/tiles/{z}/{x}/{y}.png"); }
    // Drops every connection waiting to be taken.
    void dropConnections()
    {
        while (tcp.waitForNewConnection(0))
            std::unique_ptr<QTcpSocket>(tcp.nextPendingConnection())->abort();
    }
};

// The Maps tab under the list, once the engine's geocoder and the tiles are
// set (here to a server of the test): the contact's address is looked up
// and its map drawn from the server's tiles.
TEST_F(ContactsProgram, TheMapsTabDrawsAContactsMapOnceTheServicesAreSet)
{
    MapServer server(QStringLiteral("45.899"), QStringLiteral("6.129"));
    ASSERT_FALSE(server.base().isEmpty()) << server.errors().toStdString();
    ASSERT_NO_FATAL_FAILURE(selectAnneFleuriWithTheMapServices(server, QStringLiteral("Map")));

    // The geocoder is asked, then tiles.
    const QByteArray said =
        server.waitForRequests({QStringLiteral("/maps/geo"), QStringLiteral("/tiles/")}, [this] { sync(); });
    EXPECT_TRUE(said.contains("/maps/geo")) << said.toStdString();
    ASSERT_TRUE(said.contains("/tiles/")) << said.toStdString();
    // The pane shows the tiles' green.
    const QString shot = home() + QStringLiteral("/maps.png");
    int green = 0;
    waitUntil([&] {
        screenshot(shot, QStringLiteral("WABMainWindow"));
        const QImage image(shot);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                green += image.pixelColor(x, y) == QColor(0, 160, 0) ? 1 : 0;
        return green > 0;
    });
    EXPECT_GT(green, 0);
    // The pane's address list lists the address on its mail-like background:
    // the list's lowest line, below the one row, shows that colour.
    const QRect list = rectOf(value({.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("mapAddressNavigView")}));
    ASSERT_FALSE(list.isEmpty());
    const QImage image(shot);
    EXPECT_EQ(image.pixelColor(list.center().x(), list.bottom() - 3), WFKColorAdditions::mailLikeBackgroundColor());
    // A light gray (2/3) line at the right of the list's view parts it from the map.
    const QRect left = rectOf(value({.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("mapLeftView")}));
    ASSERT_FALSE(left.isEmpty());
    EXPECT_EQ(image.pixelColor(left.right(), left.center().y()), QColor(170, 170, 170));
    // The list and the map stand on the border view: a white line over a gray one shows under them.
    const QRect border = rectOf(value({.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("borderView")}));
    ASSERT_FALSE(border.isEmpty());
    EXPECT_EQ(image.pixelColor(border.center().x(), border.bottom() - 2), QColor(128, 128, 128));
    EXPECT_EQ(image.pixelColor(border.center().x(), border.bottom() - 1), QColor(Qt::white));
}

// The Maps tab's address list is the toolkit's table: while the geocoder
// has not answered, the address row spins its progress square at its right
// end; the square stops once the request ends (here with the connection
// dropped).
TEST_F(ContactsProgram, TheMapsTabsAddressRowSpinsWhileItsMapIsAsked)
{
    SilentMapServer silent;
    ASSERT_TRUE(silent.tcp.listen(QHostAddress::LocalHost));
    setStoredDefault(QStringLiteral("MapNetworkTimeout"), 120000);
    ASSERT_NO_FATAL_FAILURE(keepAnneFleuriWithTheMapServices(silent));
    setStoredDefault(QStringLiteral("ContactTabIdentifier"), QStringLiteral("Map"));
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Contacts"));
    // The map's request runs on until the connection drops.
    const auto acting = actingDuringWork();
    ASSERT_TRUE(select(QStringLiteral("Anne Fleuri"), {.window = QStringLiteral("WABMainWindow")}));
    ASSERT_TRUE(silent.tcp.waitForNewConnection(10000));
    std::unique_ptr<QTcpSocket> asked(silent.tcp.nextPendingConnection());
    ASSERT_TRUE(asked);

    const Locator list{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WTKTableView"),
                       .name = QStringLiteral("mapAddressNavigView")};
    const QStringList shown = rows(list);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("1 Quai Fleuri"))) << shown.first().toStdString();
    // The row's right end, the square's 24 points, with 4 points of the row
    // left of it: the pixels there that differ from the row's ground.
    const QRect table = rectOf(value(list));
    ASSERT_FALSE(table.isEmpty());
    const QRect end(table.right() + 1 - 28, table.top(), 28, 40);
    const QString shot = home() + QStringLiteral("/address-row.png");
    const auto spokes = [&] {
        screenshot(shot, QStringLiteral("WABMainWindow"));
        const QImage image = QImage(shot).copy(end);
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 4; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y), ground = image.pixelColor(0, y);
                count += std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green())
                                 + std::abs(c.blue() - ground.blue()) > 30 ? 1 : 0;
            }
        return count;
    };
    EXPECT_TRUE(waitUntil([&] { return spokes() > 0; })) << "the asked row spins";

    // Every connection dropped, a later one too.
    asked->abort();
    const bool stopped = waitUntil([&] {
        silent.dropConnections();
        return spokes() == 0;
    });
    EXPECT_TRUE(stopped) << "the square stops with the request";
}

// A map request that fails (the geocoder's connection dropped) ends with the
// error page; its "Show Map with Web Browser" link, taken from the keyboard,
// opens the address's map in the user's browser.
TEST_F(ContactsProgram, TheMapsTabsErrorPageLinkOpensTheAddressInTheBrowser)
{
    SilentMapServer silent;
    ASSERT_TRUE(silent.tcp.listen(QHostAddress::LocalHost));
    ASSERT_NO_FATAL_FAILURE(keepAnneFleuriWithTheMapServices(silent));
    setStoredDefault(QStringLiteral("MapGoogleWebMapURL"), QStringLiteral("https://maps.example.invalid"));
    setStoredDefault(QStringLiteral("ContactTabIdentifier"), QStringLiteral("Map"));
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Contacts"));
    // The map's request runs until its connection is dropped.
    const auto acting = actingDuringWork();
    ASSERT_TRUE(select(QStringLiteral("Anne Fleuri"), {.window = QStringLiteral("WABMainWindow")}));
    const Locator page{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("MapPageBrowser")};
    const auto html = [&] { return value(page).value(QLatin1String("html")).toString(); };
    ASSERT_TRUE(waitUntil([&] {
        silent.dropConnections();
        return html().contains(QLatin1String("Show Map with Web Browser"));
    })) << html().toStdString();

    const qsizetype before = launches().size();
    focus(page);
    key(QStringLiteral("Tab"), page);
    key(QStringLiteral("Return"), page);
    ASSERT_TRUE(waitUntil([&] { return launches().size() > before; })) << launches().join(u'|').toStdString();
    const QString opened = launches().mid(before).join(u'|');
    EXPECT_TRUE(opened.contains(QLatin1String("https://maps.example.invalid/maps?f=q&hl=en&q=1+Quai+Fleuri")))
        << opened.toStdString();
}

// Choosing neighbours in the Maps tab asks the geocoder again for the centre
// of the search, though the contact's point is already cached.
TEST_F(ContactsProgram, TheNeighboursMapAsksTheGeocoderForItsCentre)
{
    MapServer server(QStringLiteral("45.899"), QStringLiteral("6.129"));
    ASSERT_FALSE(server.base().isEmpty()) << server.errors().toStdString();
    ASSERT_NO_FATAL_FAILURE(selectAnneFleuriWithTheMapServices(server, QStringLiteral("Map")));
    const QByteArray first = server.waitForRequests({QStringLiteral("/maps/geo"), QStringLiteral("/tiles/")}, [this] { sync(); });
    ASSERT_EQ(first.count("/maps/geo"), 1) << first.toStdString();

    // "No neighbors" to the next number of neighbours.
    const Locator pulldown{.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("neighborsNumberPulldown")};
    focus(pulldown);
    key(QStringLiteral("Down"));
    const QByteArray said = server.waitForRequestCount(QStringLiteral("/maps/geo"), 2, [this] { sync(); });
    EXPECT_EQ(said.count("/maps/geo"), 2) << said.toStdString();
}

// A plain click on an address of the contact shown in the main window maps
// it ("AddressActionIndex" unset: "Map of..."): the Maps tab looks it up.
TEST_F(ContactsProgram, AClickOnAnAddressInTheMainWindowMapsIt)
{
    MapServer server(QStringLiteral("45.899"), QStringLiteral("6.129"));
    ASSERT_FALSE(server.base().isEmpty()) << server.errors().toStdString();
    // Another tab under the list: nothing maps the contact until the click.
    ASSERT_NO_FATAL_FAILURE(selectAnneFleuriWithTheMapServices(server, QStringLiteral("ComCenter")));
    const QString main = QStringLiteral("WABMainWindow");
    sync();
    ASSERT_NO_FATAL_FAILURE(clickTheAddressAndExpectItLookedUp(server, main));
}

// A plain click on an address in a contact's own card window maps it in
// that card ("AddressActionIndex" unset: "Map of..."): the card's Maps pane
// looks the address up.
TEST_F(ContactsProgram, AClickOnAnAddressInACardWindowMapsItInTheCard)
{
    MapServer server(QStringLiteral("45.899"), QStringLiteral("6.129"));
    ASSERT_FALSE(server.base().isEmpty()) << server.errors().toStdString();
    ASSERT_NO_FATAL_FAILURE(selectAnneFleuriWithTheMapServices(server, QStringLiteral("ComCenter")));
    ASSERT_TRUE(select(QStringLiteral("Anne Fleuri"), {.window = QStringLiteral("WABMainWindow")}, true));
    sync();
    QString card;
    for (const QString &title : windowTitles())
        if (title.startsWith(QLatin1String("Anne Fleuri")))
            card = title;
    ASSERT_FALSE(card.isEmpty()) << windowTitles().join(QLatin1Char('|')).toStdString();
    // The card opens ready to edit; out of editing it reads its details.
    click({.window = card, .text = QStringLiteral("Edit Contact")});
    sync();
    ASSERT_NO_FATAL_FAILURE(clickTheAddressAndExpectItLookedUp(server, card));
    dismissWindows();
}

// A contact's Communications pane: a call added with the pane's "+" concerns
// the contact shown, is listed in its pane at once and after a restart, and
// not in another contact's pane.
TEST_F(ContactsProgram, ACallAddedFromAContactsCommunicationsPaneIsLinkedToIt)
{
    // The Communications tab below the list, as the user left it last time.
    ASSERT_NO_FATAL_FAILURE(startOnTheCommunicationsTab(
        {{QStringLiteral("Ada"), QStringLiteral("Lovelace")}, {QStringLiteral("Grace"), QStringLiteral("Hopper")}}));
    const QString main = QStringLiteral("WABMainWindow");
    const Locator pane{.window = main, .name = QStringLiteral("WABComCenterResultTable")};
    const auto showPaneOf = [&](const QString &contact) {
        EXPECT_TRUE(select(contact, {.window = main}));
        sync();
    };
    showPaneOf(QStringLiteral("Ada Lovelace"));
    EXPECT_TRUE(rows(pane).isEmpty()) << rows(pane).join(QLatin1Char('|')).toStdString();

    const auto addCall = [&](const QString &subject) { addCallFromCommunicationsPane(subject); };
    addCall(QStringLiteral("Budget for the engine"));
    const auto lists = [&](const QString &subject) {
        const QStringList listed = rows(pane);
        return std::any_of(listed.begin(), listed.end(), [&](const QString &row) { return row.contains(subject); });
    };
    const auto listsTheCall = [&] { return lists(QStringLiteral("Budget for the engine")); };
    EXPECT_TRUE(listsTheCall()) << rows(pane).join(QLatin1Char('|')).toStdString();
    showPaneOf(QStringLiteral("Grace Hopper"));
    EXPECT_FALSE(listsTheCall());

    // After a restart that opens on the contacts: the call is still Ada's,
    // and one added for Grace is hers alone.
    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    showPaneOf(QStringLiteral("Ada Lovelace"));
    EXPECT_TRUE(listsTheCall()) << rows(pane).join(QLatin1Char('|')).toStdString();
    showPaneOf(QStringLiteral("Grace Hopper"));
    EXPECT_FALSE(listsTheCall());
    addCall(QStringLiteral("Compiler review"));
    EXPECT_TRUE(lists(QStringLiteral("Compiler review"))) << rows(pane).join(QLatin1Char('|')).toStdString();
    showPaneOf(QStringLiteral("Ada Lovelace"));
    EXPECT_FALSE(lists(QStringLiteral("Compiler review")));
}

// A call made with the main menu while the Communications tab is hidden
// concerns the contact chosen then, not the one the tab listed before it was
// hidden; the tab, chosen again, lists it for that contact alone.
TEST_F(ContactsProgram, ACallMadeWhileTheCommunicationsTabIsHiddenConcernsTheContactChosen)
{
    ASSERT_NO_FATAL_FAILURE(startOnTheCommunicationsTab(
        {{QStringLiteral("Ada"), QStringLiteral("Lovelace")}, {QStringLiteral("Grace"), QStringLiteral("Hopper")}}));
    const QString main = QStringLiteral("WABMainWindow");
    const Locator pane{.window = main, .name = QStringLiteral("WABComCenterResultTable")};
    ASSERT_TRUE(select(QStringLiteral("Ada Lovelace"), {.window = main}));
    sync();
    // The tabs under the list share the bar's width: Tasks, Events,
    // Communications, File Attachments, Map.
    const auto chooseRelatedTab = [&](int index) {
        const QJsonArray bars = widgets(main, QStringLiteral("WTKNMNavigationBar"));
        ASSERT_FALSE(bars.isEmpty());
        const int barWidth = bars.first().toObject().value(QLatin1String("rect")).toArray().at(2).toInt();
        click({.window = main, .cls = QStringLiteral("WTKNMNavigationBar")}, QPoint(barWidth * (2 * index + 1) / 10, 10));
        sync();
    };
    ASSERT_NO_FATAL_FAILURE(chooseRelatedTab(0));
    ASSERT_TRUE(select(QStringLiteral("Grace Hopper"), {.window = main}));
    sync();

    const QString subject = QStringLiteral("Compiler review");
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Phone Call")));
    sync();
    saveNewCall(subject);

    const auto listsTheCall = [&] {
        const QStringList listed = rows(pane);
        return std::any_of(listed.begin(), listed.end(), [&](const QString &row) { return row.contains(subject); });
    };
    ASSERT_NO_FATAL_FAILURE(chooseRelatedTab(2));
    EXPECT_EVENTUALLY(listsTheCall()) << rows(pane).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(select(QStringLiteral("Ada Lovelace"), {.window = main}));
    sync();
    EXPECT_FALSE(listsTheCall()) << rows(pane).join(QLatin1Char('|')).toStdString();
}

// A row of a contact's Communications pane opened to three lines with the
// right arrow key closes again when the pane lists its records anew (here
// because a new call of the contact was stored).
TEST_F(ContactsProgram, ARowOfAContactsCommunicationsOpenedWithTheArrowClosesWhenThePaneLoadsAgain)
{
    const Locator pane = showAdasCommunicationsPane();
    ASSERT_FALSE(HasFailure());
    const QString first = QStringLiteral("Analytical engine budget");
    addCallFromCommunicationsPane(first);
    const auto heightOf = [&](const QString &subject) {
        for (const QString &row : rows(pane))
            if (row.contains(subject))
                return rowRect(pane, row).height();
        return -1;
    };
    ASSERT_GT(heightOf(first), 0) << rows(pane).join(QLatin1Char('|')).toStdString();
    const int oneLine = heightOf(first);

    ASSERT_TRUE(select(first, pane));
    key(QStringLiteral("Right"), pane);
    sync();
    EXPECT_EVENTUALLY(heightOf(first) > oneLine) << heightOf(first);

    const QString second = QStringLiteral("Bernoulli numbers");
    addCallFromCommunicationsPane(second);
    EXPECT_EVENTUALLY(heightOf(second) > 0) << rows(pane).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(heightOf(first), oneLine);
    EXPECT_EQ(heightOf(second), oneLine);
}

// A contact's Communications pane acts on its records as the communication
// center's lists do: the Actions pop-up and the context menu offer the
// commands (no new event or task, no quick edit: the pane has no details
// pane), a double click opens the record in its window, and the Delete key
// and the menu's "Delete" delete a call after asking.
TEST_F(ContactsProgram, AContactsCommunicationsPaneOffersTheCommandsOnItsRecords)
{
    importPeople({{QStringLiteral("Ada"), QStringLiteral("Lovelace")}});
    const QString main = QStringLiteral("WABMainWindow");
    const Locator pane{.window = main, .name = QStringLiteral("WABComCenterResultTable")};
    ASSERT_EQ(quit(), 0);
    setStoredDefault(QStringLiteral("ContactTabIdentifier"), QStringLiteral("ComCenter"));
    // Quick edit (2) is not offered by the pane: a double click edits in a window.
    setStoredDefault(QStringLiteral("CommunicationDoubleActionIndex"), 2);
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_TRUE(select(QStringLiteral("Ada Lovelace"), {.window = main}));
    sync();
    const auto addCall = [&](const QString &subject) { addCallFromCommunicationsPane(subject); };
    const QString first = QStringLiteral("Analytical engine budget");
    const QString second = QStringLiteral("Bernoulli numbers");
    addCall(first);
    addCall(second);
    const auto listed = [&](const QString &subject) {
        const QStringList shown = rows(pane);
        return std::any_of(shown.begin(), shown.end(), [&](const QString &row) { return row.contains(subject); });
    };
    ASSERT_TRUE(listed(first) && listed(second)) << rows(pane).join(QLatin1Char('|')).toStdString();
    const auto enabledItems = [&] {
        QMap<QString, bool> items;
        for (const QJsonValue &item : popupItems())
            items.insert(item.toObject().value(QLatin1String("text")).toString(),
                         item.toObject().value(QLatin1String("enabled")).toBool(true));
        return items;
    };

    // The context menu of a row: the commands on it, those the pane does not
    // carry out switched off.
    ASSERT_TRUE(select(first, pane));
    ASSERT_TRUE(rightClickRow(selectedRows(pane).value(0), pane));
    QMap<QString, bool> items = enabledItems();
    // "Open" is for records opened in their own application (not calls).
    EXPECT_FALSE(items.value(QStringLiteral("Open"), true));
    for (const char *on : {"Edit", "Open in Separate Window", "New Call", "Print...", "Delete"})
        EXPECT_TRUE(items.value(QLatin1String(on))) << on << ": " << QStringList(items.keys()).join(u'|').toStdString();
    for (const char *off : {"Quick Edit", "Create Event", "Create Task"})
        EXPECT_FALSE(items.value(QLatin1String(off), true)) << off;
    EXPECT_TRUE(items.contains(QStringLiteral("Categories")) && items.contains(QStringLiteral("Add to Project")))
        << QStringList(items.keys()).join(u'|').toStdString();
    choosePopupItem(QStringLiteral("Open in Separate Window"));
    sync();
    EXPECT_EVENTUALLY(windowTitles().contains(first)) << windowTitles().join(u'|').toStdString();
    closeWindow(first);
    sync();

    // The double click with the quick edit preference: the record in its window.
    {
        const QStringList shown = rows(pane);
        const auto row = std::find_if(shown.begin(), shown.end(), [&](const QString &cells) { return cells.contains(second); });
        ASSERT_NE(row, shown.end());
        const QRect rect = rowRect(pane, *row);
        ASSERT_TRUE(rect.isValid());
        doubleClick(pane, QPoint(rect.left() + 120, rect.center().y()));
        sync();
    }
    EXPECT_EVENTUALLY(windowTitles().contains(second)) << windowTitles().join(u'|').toStdString();
    closeWindow(second);
    sync();

    // The Actions pop-up below the list offers the same; "Delete" asks first.
    ASSERT_TRUE(select(first, pane));
    click({.window = main, .name = QStringLiteral("actionsRecordButton")});
    items = enabledItems();
    EXPECT_TRUE(items.value(QStringLiteral("Delete"))) << QStringList(items.keys()).join(u'|').toStdString();
    EXPECT_FALSE(items.value(QStringLiteral("Create Event"), true));
    choosePopupItem(QStringLiteral("Delete"));
    sync();
    ASSERT_FALSE(alerts().isEmpty()) << "deleting asks first";
    answer(QStringLiteral("Delete"));
    sync();
    EXPECT_EVENTUALLY(!listed(first)) << rows(pane).join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(listed(second));

    // The Delete key deletes a call too.
    ASSERT_TRUE(select(second, pane));
    key(QStringLiteral("Delete"), pane);
    sync();
    ASSERT_FALSE(alerts().isEmpty()) << "deleting asks first";
    answer(QStringLiteral("Delete"));
    sync();
    EXPECT_EVENTUALLY(!listed(second)) << rows(pane).join(QLatin1Char('|')).toStdString();
}

// The Delete key of a contact's Communications pane beeps, asking nothing
// and deleting nothing, while the Communications module has its "Emails"
// source chosen (e-mails would take their messages to the mail client's
// trash); with another source chosen it deletes after asking.
TEST_F(ContactsProgram, TheDeleteKeyOfAContactsCommunicationsPaneHoldsBackWhileTheCenterShowsEmails)
{
    const Locator pane = showAdasCommunicationsPane();
    ASSERT_FALSE(HasFailure());
    const QString subject = QStringLiteral("Engine budget");
    addCallFromCommunicationsPane(subject);
    const auto listed = [&] {
        const QStringList shown = rows(pane);
        return std::any_of(shown.begin(), shown.end(), [&](const QString &row) { return row.contains(subject); });
    };
    ASSERT_TRUE(listed()) << rows(pane).join(QLatin1Char('|')).toStdString();
    const Locator sources{.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("WABComPluginOutlineView")};
    const auto pressDeleteWhileTheCenterShows = [&](const QString &source) {
        chooseModule(QStringLiteral("Communications"));
        EXPECT_TRUE(select(source, sources)) << source.toStdString();
        sync();
        chooseModule(QStringLiteral("Contacts"));
        sync();
        EXPECT_TRUE(select(subject, pane)) << rows(pane).join(QLatin1Char('|')).toStdString();
        key(QStringLiteral("Delete"), pane);
        sync();
    };

    pressDeleteWhileTheCenterShows(QStringLiteral("Emails"));
    EXPECT_TRUE(alerts().isEmpty()) << "nothing is asked";
    EXPECT_TRUE(listed()) << rows(pane).join(QLatin1Char('|')).toStdString();

    pressDeleteWhileTheCenterShows(QStringLiteral("Phone Calls"));
    ASSERT_FALSE(alerts().isEmpty()) << "deleting asks first";
    answer(QStringLiteral("Delete"));
    sync();
    EXPECT_EVENTUALLY(!listed()) << rows(pane).join(QLatin1Char('|')).toStdString();
}

// A contact's Communications pane places the columns of its saved layout
// that it can, in their saved order, and logs nothing about those that
// cannot take their place.
TEST_F(ContactsProgram, AContactsCommunicationsPanePlacesItsSavedColumnsWithoutLogging)
{
    importPeople({{QStringLiteral("Ada"), QStringLiteral("Lovelace")}});
    ASSERT_EQ(quit(), 0);
    setStoredDefault(QStringLiteral("ContactTabIdentifier"), QStringLiteral("ComCenter"));
    setStoredDefault(QStringLiteral("3.8_ComResultForContactTableViewColumns"),
                     QStringList{QStringLiteral("summary"), QStringLiteral("gone1"), QStringLiteral("gone2"),
                                 QStringLiteral("gone3"), QStringLiteral("gone4"), QStringLiteral("gone5"),
                                 QStringLiteral("gone6"), QStringLiteral("date")});
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_TRUE(select(QStringLiteral("Ada Lovelace"), {.window = QStringLiteral("WABMainWindow")}));
    sync();
    const Locator pane{.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("WABComCenterResultTable")};
    const QStringList shown = value(pane).value(QLatin1String("columns")).toVariant().toStringList();
    EXPECT_EQ(shown.value(0), QStringLiteral("Summary")) << shown.join(u',').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Date"))) << shown.join(u',').toStdString();
    EXPECT_FALSE(programOutput().contains("List of columns are")) << programOutput().right(2000).toStdString();
}

// While a contact's Communications pane has the focus, the menu bar's
// File > Print… prints the pane's selected call (not the contacts), and the
// Comm. > Categories items (the Communications menu) label it, the item of its category
// ticked.
TEST_F(ContactsProgram, AContactsCommunicationsPaneTakesTheMenuBarsPrintAndCategories)
{
    const Locator pane = showAdasCommunicationsPane();
    ASSERT_FALSE(HasFailure());
    const QString subject = QStringLiteral("Engine budget");
    addCallFromCommunicationsPane(subject);
    ASSERT_TRUE(select(subject, pane)) << rows(pane).join(QLatin1Char('|')).toStdString();
    focus(pane);

    ASSERT_TRUE(menu(QStringLiteral("File > Print...")));
    ASSERT_TRUE(eventually([this] { return windowTitles().contains(QStringLiteral("Print")); }))
        << windowTitles().join(u'|').toStdString();
    EXPECT_EQ(text({.window = QStringLiteral("Print"), .cls = QStringLiteral("QLabel"), .text = QStringLiteral("1 Communication")}),
              QStringLiteral("1 Communication"));
    closeWindow(QStringLiteral("Print"));
    sync();

    const auto category = [&] {
        return storeRows(Store::Communications, QStringLiteral("SELECT a_primaryCategoryId FROM t_CoreRecord WHERE a_subject = ?"),
                         {subject})
            .value(0)
            .value(0)
            .toString();
    };
    const QString customers = QStringLiteral("Comm. > Categories > Customers");
    focus(pane);
    ASSERT_TRUE(menuEnabled(customers));
    ASSERT_TRUE(menu(customers));
    EXPECT_EVENTUALLY_EQ(category(), QStringLiteral("3"));
    focus(pane);
    EXPECT_TRUE(call(QStringLiteral("menu"), {{QLatin1String("path"), customers}, {QLatin1String("dry"), true}})
                    .value(QLatin1String("checked"))
                    .toBool());
}

TEST_F(ContactsProgram, EditDeleteRemovesTheContactChosenInTheList)
{
    // A contact made in its window: its first name is also in a column the
    // list hides, and a click lands on the row as shown.
    makeSampleRecords({QStringLiteral("Ada"), QStringLiteral("Grace")}, 0);
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_TRUE(select(QStringLiteral("Ada"), {.window = QStringLiteral("WABMainWindow")}));
    sync();
    ASSERT_TRUE(menuEnabled(QStringLiteral("Edit > Delete")));
    ASSERT_TRUE(menu(QStringLiteral("Edit > Delete")));
    sync();
    ASSERT_FALSE(alerts().isEmpty()) << "deleting from all contacts asks first";
    answer(QStringLiteral("Delete"));
    sync();
    EXPECT_FALSE(anyHas(listRows(), QStringLiteral("Ada"))) << listRows().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(anyHas(listRows(), QStringLiteral("Grace")));
    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    chooseModule(QStringLiteral("Contacts"));
    EXPECT_FALSE(anyHas(listRows(), QStringLiteral("Ada")));
    EXPECT_TRUE(anyHas(listRows(), QStringLiteral("Grace")));
}

TEST_F(ContactsProgram, TheListsProjectMenuMakesTheContactAResourceOfTheProject)
{
    importPeople({{QStringLiteral("Ada"), QStringLiteral("Lovelace")}});
    chooseModule(QStringLiteral("Projects"));
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("New Project")));
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_TRUE(select(QStringLiteral("Ada Lovelace"), {.window = QStringLiteral("WABMainWindow")}));
    ASSERT_TRUE(rightClickRow(0));
    choosePopupItem(QStringLiteral("Add to Project > New Project"));
    sync();
    const auto resources = [this] {
        return storeRows(Store::Projects, QStringLiteral("SELECT count(*) FROM t_Resource WHERE a_uniqueId LIKE ?"),
                         {QStringLiteral("%:ABPerson")})
            .value(0)
            .value(0)
            .toInt();
    };
    EXPECT_EQ(resources(), 1);
    // Once a resource, the same contact is not added twice.
    ASSERT_TRUE(rightClickRow(0));
    choosePopupItem(QStringLiteral("Add to Project > New Project"));
    sync();
    EXPECT_EQ(resources(), 1);
}

TEST_F(ContactsProgram, TheCsvImportSheetOffersWhatALineCanGive)
{
    importContacts(QStringLiteral("A comma-separated text file"),
                   writeHomeFile(QStringLiteral("people.csv"), QByteArray("Ada,Lovelace,12/10/15\r\n")));
    sync();
    const QString sheet = QStringLiteral("Import Contacts");
    // The preview offers neither categories nor a rating: a line has none.
    QStringList shown;
    for (const QJsonValue &widget :
         call(QStringLiteral("widgets"), {{QLatin1String("window"), sheet}}).value(QLatin1String("widgets")).toArray())
        for (const QJsonValue &text : widget.toObject().value(QLatin1String("texts")).toArray())
            shown << text.toString();
    ASSERT_TRUE(anyHas(shown, QStringLiteral("Do not import"))) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(anyHas(shown, QStringLiteral("Categor"))) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(anyHas(shown, QStringLiteral("Rating"))) << shown.join(QLatin1Char('|')).toStdString();

    // The third column as the birthday: its formats start with "Do not
    // format", which leaves the column's format as it was.
    focus({.window = sheet, .cls = QStringLiteral("QComboBox"), .text = QStringLiteral("Do not import"), .index = 2});
    type(QStringLiteral("Birthday"));
    sync();
    const Locator format{.window = sheet, .cls = QStringLiteral("QComboBox"), .text = QStringLiteral("Default")};
    const QJsonObject formats = value(format);
    ASSERT_FALSE(formats.isEmpty());
    EXPECT_EQ(formats.value(QLatin1String("items")).toArray().at(0).toString(), QStringLiteral("Do not format"));
    focus(format);
    key(QStringLiteral("Home")); // the first item
    sync();
    EXPECT_EQ(value(format).value(QLatin1String("current")).toString(), QStringLiteral("Default"));
    // A format chosen for the birthday does not follow the column to the
    // other dates: a date property starts from the default format.
    focus(format);
    type(QStringLiteral("DD/MM/YY"));
    sync();
    const Locator dayFirst{.window = sheet, .cls = QStringLiteral("QComboBox"), .text = QStringLiteral("DD/MM/YY")};
    ASSERT_EQ(value(dayFirst).value(QLatin1String("current")).toString(), QStringLiteral("DD/MM/YY"));
    focus({.window = sheet, .cls = QStringLiteral("QComboBox"), .text = QStringLiteral("Birthday")});
    key(QStringLiteral("Down")); // the other dates, next to the birthday
    sync();
    ASSERT_FALSE(value({.window = sheet, .cls = QStringLiteral("QComboBox"), .text = QStringLiteral("Date")}).isEmpty());
    // (The pop-up that showed the day-first format now shows the default.)
    EXPECT_EQ(value(format).value(QLatin1String("current")).toString(), QStringLiteral("Default"));

    // The first column as a custom field, and a new field asked for: the
    // field's sheet has Help, which opens the page on custom fields.
    focus({.window = sheet, .cls = QStringLiteral("QComboBox"), .text = QStringLiteral("Do not import")});
    key(QStringLiteral("End")); // the custom field, last of the properties
    sync();
    focus({.window = sheet, .cls = QStringLiteral("QComboBox"), .text = QStringLiteral("Select or create a custom field")});
    key(QStringLiteral("End")); // "Create Custom Field..."
    sync();
    click({.name = QStringLiteral("customLabelHelpButton")});
    sync();
    EXPECT_TRUE(anyHas(launches(), QStringLiteral("custom-fields"))) << launches().join(QLatin1Char('|')).toStdString();
    dismissWindows();
}

// A custom field named in the CSV import sheet is kept among the custom
// labels: the next import offers it again.
TEST_F(ContactsProgram, ACustomFieldNamedInTheCsvImportIsOfferedByTheNextImport)
{
    const QString sheet = QStringLiteral("Import Contacts");
    const Locator fields{.window = sheet, .cls = QStringLiteral("QComboBox"), .text = QStringLiteral("Select or create a custom field")};
    const auto offered = [&] {
        importContacts(QStringLiteral("A comma-separated text file"),
                       writeHomeFile(QStringLiteral("people.csv"), QByteArray("Ada,Lovelace,A-113\r\n")));
        sync();
        focus({.window = sheet, .cls = QStringLiteral("QComboBox"), .text = QStringLiteral("Do not import"), .index = 2});
        key(QStringLiteral("End")); // the custom field, last of the properties
        sync();
        QStringList items;
        for (const QJsonValue &item : value(fields).value(QLatin1String("items")).toArray())
            items << item.toString();
        return items;
    };
    ASSERT_FALSE(offered().contains(QStringLiteral("Badge")));
    focus(fields);
    key(QStringLiteral("End")); // "Create Custom Field..."
    sync();
    type(QStringLiteral("Badge"), {.name = QStringLiteral("customLabelTextField")});
    click({.name = QStringLiteral("customLabelValidateButton")});
    sync();
    dismissWindows();

    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    chooseModule(QStringLiteral("Contacts"));
    EXPECT_TRUE(offered().contains(QStringLiteral("Badge")));
    dismissWindows();
}

// The program has no fax and no print deposit plug-in: their commands are
// disabled for a contact with a number, not enabled doing nothing, while
// the commands the program carries out itself stay enabled.
TEST_F(ContactsProgram, CommandsOfPlugInsTheProgramLacksAreDisabled)
{
    importContacts(QStringLiteral("A vCard file"),
                   writeHomeFile(QStringLiteral("fax.vcf"), "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Faxer;Flo;;;\r\nFN:Flo Faxer\r\n"
                                                            "TEL;TYPE=WORK,FAX:020 7946 0000\r\n"
                                                            "TEL;TYPE=WORK:020 7946 0001\r\nEND:VCARD\r\n"));
    answer(QStringLiteral("OK"));
    sync();
    ASSERT_TRUE(select(QStringLiteral("Flo Faxer"), {.window = QStringLiteral("WABMainWindow")}));
    ASSERT_TRUE(rightClickRow(0, {.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABContactTableView")}));
    QMap<QString, bool> items;
    for (const QJsonValue &item : popupItems())
        items.insert(item.toObject().value(QLatin1String("text")).toString(),
                     item.toObject().value(QLatin1String("enabled")).toBool());
    const struct
    {
        const char *item;
        bool enabled;
    } cases[] = {
        {"Fax...", false},
        {"Send to Print Deposit", false},
        {"Merge Document...", true},
        {"Open in Separate Window", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        ASSERT_TRUE(items.contains(QLatin1String(c.item))) << items.keys().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(items.value(QLatin1String(c.item)), c.enabled);
    }
    key(QStringLiteral("Escape"));
}

// Large Type on the list's context menu: enabled for the one contact
// chosen when it has a number, and it shows that contact's primary number
// big in a window of its own; disabled for a contact without a number.
TEST_F(ContactsProgram, LargeTypeShowsTheChosenContactsPrimaryNumber)
{
    importContacts(QStringLiteral("A vCard file"),
                   writeHomeFile(QStringLiteral("large.vcf"),
                                 "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Caller;Cleo;;;\r\nFN:Cleo Caller\r\n"
                                 "TEL;TYPE=HOME:01 11 11 11 11\r\nTEL;TYPE=WORK,PREF:02 22 22 22 22\r\nEND:VCARD\r\n"
                                 "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Silent;Sam;;;\r\nFN:Sam Silent\r\nEND:VCARD\r\n"));
    answer(QStringLiteral("OK"));
    sync();
    const Locator list{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABContactTableView")};
    const auto largeTypeEnabled = [&](const QString &name) {
        const QStringList shown = listRows();
        const auto at = std::find_if(shown.begin(), shown.end(), [&name](const QString &row) { return row.contains(name); });
        EXPECT_NE(at, shown.end()) << name.toStdString();
        const int row = int(at - shown.begin());
        EXPECT_TRUE(selectRow(row, {}, list));
        EXPECT_TRUE(rightClickRow(row, list));
        std::optional<bool> enabled;
        for (const QJsonValue &item : popupItems())
            if (item.toObject().value(QLatin1String("text")).toString() == QLatin1String("Large Type"))
                enabled = item.toObject().value(QLatin1String("enabled")).toBool();
        return enabled;
    };
    const auto numbersShown = [this] {
        QStringList numbers;
        for (const QJsonValue &window : windows())
            for (const QJsonValue &text : window.toObject().value(QLatin1String("texts")).toArray())
                if (text.toString().contains(QLatin1String("22 22")) || text.toString().contains(QLatin1String("11 11")))
                    numbers << text.toString();
        return numbers;
    };

    EXPECT_EQ(largeTypeEnabled(QStringLiteral("Sam")), std::optional<bool>(false));
    key(QStringLiteral("Escape"));
    sync();

    ASSERT_EQ(largeTypeEnabled(QStringLiteral("Cleo")), std::optional<bool>(true));
    choosePopupItem(QStringLiteral("Large Type"));
    sync();
    EXPECT_EQ(numbersShown(), QStringList{QStringLiteral("02 22 22 22 22")}) << "the primary number, once";
    // It is the big-type window, which goes away at a click.
    const auto bigTypeWindows = [this] {
        int count = 0;
        for (const QJsonValue &window : windows())
            count += window.toObject().value(QLatin1String("class")).toString()
                     == QLatin1String("WTKBigStringStatusWindow");
        return count;
    };
    EXPECT_EQ(bigTypeWindows(), 1);
    click({.window = QStringLiteral("WTKBigStringStatusWindow"), .cls = QStringLiteral("WTKBigStringStatusWindow")});
    EXPECT_EVENTUALLY_EQ(bigTypeWindows(), 0);
    dismissWindows();
}

// A card with a full name and a company but no structured name, words for
// a birthday, categories and a picture in a data URI: imported from the
// File menu, it is a person; its export carries all of it, and a second
// program that imports the export shows the same person with the picture.
TEST_F(ContactsProgram, ACardsNameBirthdayCategoriesAndPictureComeBackFromAnExport)
{
    const QByteArray png =
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";
    importContacts(QStringLiteral("A vCard file"),
                   writeHomeFile(QStringLiteral("nora.vcf"),
                                 "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Nora Quill\r\nORG:Quill Press\r\n"
                                 "CATEGORIES:Book club,Printers\r\nBDAY;VALUE=text:circa 1800\r\n"
                                 "PHOTO;VALUE=uri:data:image/png;base64\\,"
                                     + png + "\r\nEND:VCARD\r\n"));
    answer(QStringLiteral("OK"));
    sync();
    const auto pictures = [this] {
        return storeRows(Store::AddressBook, QStringLiteral("SELECT data FROM images"));
    };
    EXPECT_EQ(pictures(), (QList<QVariantList>{{QByteArray::fromBase64(png)}}));

    ASSERT_TRUE(select(QStringLiteral("Nora Quill"), {.window = QStringLiteral("WABMainWindow")}));
    ASSERT_TRUE(menu(QStringLiteral("File > Export > Selected Contact(s)...")));
    sync();
    const QString exported = home() + QStringLiteral("/exported.vcf");
    chooseFile(exported);
    sync();
    QFile file(exported);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString card = QString::fromUtf8(file.readAll()).replace(QLatin1String("\r\n "), QString());
    for (const QString &line : {QStringLiteral("FN:Nora Quill"), QStringLiteral("ORG:Quill Press"),
                                QStringLiteral("BDAY;VALUE=text:circa 1800"),
                                QStringLiteral("CATEGORIES:Book club,Printers"),
                                QStringLiteral("PHOTO;ENCODING=b;TYPE=PNG:") + QString::fromLatin1(png)})
        EXPECT_TRUE(card.contains(line + QLatin1String("\r\n"))) << line.toStdString() << "\n" << card.toStdString();
    EXPECT_FALSE(card.contains(QLatin1String("X-ABSHOWAS"))) << "a person, not the company";

    useInstance(addInstance());
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Contacts"));
    importContacts(QStringLiteral("A vCard file"), exported);
    answer(QStringLiteral("OK"));
    sync();
    const QStringList shown = listRows();
    EXPECT_TRUE(anyHas(shown, QStringLiteral("Nora Quill"))) << shown.join(u'|').toStdString();
    EXPECT_EQ(pictures(), (QList<QVariantList>{{QByteArray::fromBase64(png)}}));
    EXPECT_TRUE(storesHold(QStringLiteral("circa 1800")));
}

// The chosen contact's photo lies in its well with the reflection of its
// lower part under it; a contact without a photo shows no reflection.
TEST_F(ContactsProgram, TheChosenContactsPhotoHasItsReflectionUnderIt)
{
    QImage photo(32, 32, QImage::Format_RGB32);
    photo.fill(QColor(220, 20, 20));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "PNG");
    importContacts(QStringLiteral("A vCard file"),
                   writeHomeFile(QStringLiteral("pictured.vcf"),
                                 "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Quill;Nora;;;\r\nFN:Nora Quill\r\n"
                                 "PHOTO;ENCODING=b;TYPE=PNG:" + png.toBase64() + "\r\nEND:VCARD\r\n"
                                 "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Plain;Paul;;;\r\nFN:Paul Plain\r\nEND:VCARD\r\n"));
    answer(QStringLiteral("OK"));
    sync();
    const QString window = QStringLiteral("WABMainWindow");
    const auto redUnderTheWell = [&](const QString &name) {
        const QJsonArray reflections = widgets(window, QStringLiteral("WTKReflectImageView"));
        if (reflections.isEmpty())
            return -1;
        const QRect rect = rectOf(reflections.first().toObject());
        EXPECT_EQ(rect.size(), QSize(56, 19));
        const QString path = galleryDirectory() + QStringLiteral("/program/contact-reflection-") + name + ".png";
        screenshot(path, window);
        const QImage shot(path);
        int red = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                red += c.red() > c.green() + 8 && c.red() > c.blue() + 8;
            }
        return red;
    };
    ASSERT_TRUE(select(QStringLiteral("Nora Quill"), {.window = window}));
    sync();
    EXPECT_EVENTUALLY(redUnderTheWell(QStringLiteral("photo")) > 60);
    ASSERT_TRUE(select(QStringLiteral("Paul Plain"), {.window = window}));
    sync();
    EXPECT_EVENTUALLY_EQ(redUnderTheWell(QStringLiteral("none")), 0);
}

// The contacts list's pane ends its title row in a dark grey line over the
// strip under it.
TEST_F(ContactsProgram, TheListPanesTitleRowEndsInADarkGreyLine)
{
    importPeople({{QStringLiteral("Ada"), QStringLiteral("Lovelace")}});
    sync();
    const QString path = galleryDirectory() + QStringLiteral("/program/contacts-list-pane.png");
    screenshot(path, QStringLiteral("WABMainWindow"));
    const QImage picture(path);
    ASSERT_FALSE(picture.isNull());
    int checked = 0;
    for (const QJsonValue &value : widgets(QStringLiteral("WABMainWindow"), QStringLiteral("WABNMGroupView"))) {
        const QRect pane = rectOf(value.toObject());
        if (pane.width() < 40 || pane.height() < 40 || !picture.rect().contains(pane.topLeft() + QPoint(4, 16)))
            continue;
        EXPECT_EQ(picture.pixelColor(pane.left() + 4, pane.top() + 16), QColor(85, 85, 85));
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

} // namespace
} // namespace programtest
