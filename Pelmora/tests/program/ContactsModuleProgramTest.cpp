// The contacts module of the assembled program, as a user meets it: the
// print window opened on the list, the details pane beside the list and the
// group outline's action menu.

#include "PrintedPdf.h"
#include "WABKCardPage.h"
#include "ProgramFixture.h"
#include "WFKDateFormatter.h"
#include "WTKButtonCellBase.h"
#include "WTKListArtwork.h"
#include "WTKOutlineView.h"
#include "WTKTriangleButtonCell.h"

#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/testmain/EventuallyChecks.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/testmain/PtyPhone.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QPdfDocument>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <functional>

namespace programtest {
namespace {

class ContactsModuleProgram : public StartedProgramFixture
{
protected:
    void SetUp() override
    {
        StartedProgramFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        showImportedCards(QStringLiteral("people.vcf"),
                          "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lovelace;Ada;;;\r\nFN:Ada Lovelace\r\n"
                          "TITLE:Mathematician\r\nTEL;TYPE=WORK:+44 20 7946 0001\r\nEMAIL:ada@example.org\r\nEND:VCARD\r\n"
                          "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Turing;Alan;;;\r\nFN:Alan Turing\r\n"
                          "EMAIL:alan@example.com\r\nEND:VCARD\r\n");
    }

    // Selects the contact of that name in the list (its details show).
    void show(const QString &name)
    {
        const QStringList shown = rows({.window = main});
        for (int row = 0; row < shown.size(); ++row)
            if (shown.at(row).contains(name))
                ASSERT_TRUE(selectRow(row, {}, {.window = main, .cls = QStringLiteral("WABContactTableView")}));
        sync();
    }

    // The add pull-down of the attachments pane shown: the file attached to
    // the contact shown.
    void attachFile(const QString &path)
    {
        click({.window = main, .text = QStringLiteral("Add File Attachment")});
        sync();
        choosePopupItem(QStringLiteral("Add an File"));
        sync();
        chooseFile(path);
        sync();
    }

    // The formats of the user's phone formats, as the program stored them.
    QStringList storedPhoneFormats() const
    {
        QStringList stored;
        for (const QVariant &record : storedDefault(QStringLiteral("phoneFormatters")).toList())
            stored << record.toMap().value(QStringLiteral("FORMAT_FORMATTERS_COLUMN")).toString();
        return stored;
    }

    // The list's row of that contact.
    QString rowOf(const QString &name)
    {
        for (const QString &row : rows({.window = main}))
            if (row.contains(name))
                return row;
        return {};
    }

    // Chooses an item of the context menu of that contact's row of the list.
    void chooseOnContactRow(const QString &name, const QString &item)
    {
        const Locator list{.window = main, .cls = QStringLiteral("WABContactTableView")};
        const qsizetype row = rows(list).indexOf(rowOf(name));
        ASSERT_GE(row, 0);
        ASSERT_NO_FATAL_FAILURE(show(name));
        ASSERT_TRUE(rightClickRow(int(row), list));
        choosePopupItem(item);
        sync();
    }

    // Call Contact... on Ada's row: the call panel "Call Ada Lovelace".
    void openAdasCallPanel()
    {
        ASSERT_NO_FATAL_FAILURE(chooseOnContactRow(QStringLiteral("Ada"), QStringLiteral("Call Contact...")));
        ASSERT_TRUE(windowTitles().contains(QStringLiteral("Call Ada Lovelace"))) << windowTitles().join(u'|').toStdString();
    }

    // Ada's card opened in a window of its own (the list's first row), and
    // its Print Contact... command.
    void openAdasCardPrintWindow()
    {
        ASSERT_TRUE(rowOf(QStringLiteral("Ada")) == rows({.window = main}).value(0));
        ASSERT_TRUE(rightClickRow(0, {.window = main, .cls = QStringLiteral("WABContactTableView")}));
        choosePopupItem(QStringLiteral("Open in Separate Window"));
        const QString card = QStringLiteral("Ada Lovelace");
        ASSERT_TRUE(eventually([&] {
            const QStringList titles = windowTitles();
            return std::any_of(titles.cbegin(), titles.cend(), [&card](const QString &title) { return title.contains(card); });
        })) << windowTitles().join(QLatin1Char('|')).toStdString();
        click({.window = card, .cls = QStringLiteral("WTKPopUpButton"), .text = QStringLiteral("Actions")});
        sync();
        choosePopupItem(QStringLiteral("Print Contact..."));
        sync();
        ASSERT_TRUE(windowTitles().contains(print));
    }

    // A command of the print window's template pop-up chosen as a person
    // does from the keyboard: its first letter typed ("S" is "Save As…").
    void chooseTemplateItem(const QString &item)
    {
        const Locator popup{.window = print, .name = QStringLiteral("templatePopUpButton")};
        focus(popup);
        type(item.left(1), popup);
        sync();
    }
    QJsonObject templatePopUp() { return value({.window = print, .name = QStringLiteral("templatePopUpButton")}); }
    // Save As… with a name typed into its sheet and OK.
    void saveTemplateAs(const QString &name)
    {
        chooseTemplateItem(QStringLiteral("Save As…"));
        type(name);
        answer(QStringLiteral("OK"));
        sync();
    }

    QString previewFile() { return contactPrintPreviewFile(home()); }

    // Opens the print window on the contact chosen in the list.
    bool openPrintWindowFor(const QString &contact)
    {
        show(contact);
        if (!menu(QStringLiteral("File > Print...")))
            return false;
        sync();
        return windowTitles().contains(print);
    }

    // The print window's style pop-up on a style, typed as a person does.
    void choosePrintStyle(const QString &name)
    {
        const Locator style{.window = print, .name = QStringLiteral("stylePopupButton")};
        focus(style);
        type(name, style);
        sync();
        ASSERT_EQ(text(style), name);
    }

    // Prints the open print window's contacts into a file of the home
    // folder; answers its path.
    QString printJobTo(const QString &name)
    {
        const QString path = home() + QLatin1Char('/') + name;
        click({.window = print, .name = QStringLiteral("printButton")});
        sync();
        printToFile(path);
        sync();
        return path;
    }

    // The text of every page of a PDF file, without white space.
    static QStringList pagesOf(const QString &path)
    {
        QPdfDocument document;
        if (document.load(path) != QPdfDocument::Error::None)
            return {};
        QStringList pages;
        for (int page = 0; page < document.pageCount(); ++page)
            pages << document.getAllText(page).text().remove(QRegularExpression(QStringLiteral("\\s")));
        return pages;
    }

    // A group holding Ada alone, made from the list's selection.
    void makeGroupOfAda()
    {
        ASSERT_NO_FATAL_FAILURE(show(QStringLiteral("Ada")));
        ASSERT_TRUE(menu(QStringLiteral("File > New > New Group")));
        sync();
        type(QStringLiteral("Analysts"));
        key(QStringLiteral("Return"));
        sync();
    }

    // A new enterprise group of that name, saved from its card.
    void makeEnterpriseGroup(const QString &name)
    {
        ASSERT_TRUE(menu(QStringLiteral("Contacts > New Enterprise Group...")));
        sync();
        type(name);
        click({.window = QStringLiteral("WABEGroupKeyNoteWindow"), .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Enterprise Group")});
        sync();
        closeWindow(QStringLiteral("WABEGroupKeyNoteWindow"));
        sync();
    }

    // A new group of that name inside the outline's row of the parent's name.
    void makeSubgroup(const QString &parent, const QString &name)
    {
        ASSERT_TRUE(select(parent, outline));
        ASSERT_TRUE(menu(QStringLiteral("File > New > New Group")));
        sync();
        type(name);
        key(QStringLiteral("Return"));
        sync();
        ASSERT_TRUE(rows(outline).contains(name)) << rows(outline).join(u'|').toStdString();
    }

    // The enterprise groups' section shown, with the group of that name in it.
    void showEnterpriseGroup(const QString &name)
    {
        groupActions(QStringLiteral("Show Enterprise Groups"));
        // The outline shows the group once the book's change has reached it.
        ASSERT_TRUE(eventually([&] { return rows(outline).contains(name); })) << rows(outline).join(u'|').toStdString();
    }
    // The first line of the question shown ("" for none).
    QString question() { return alerts().value(0).section(u'\n', 0, 0); }

    // Chooses an item of the actions pull-down under the outline.
    void groupActions(const QString &item)
    {
        click({.window = main, .name = QStringLiteral("WABActionsGroupButton")});
        sync();
        choosePopupItem(item);
        sync();
    }

    // Chooses an item of the outline's context menu on the row of that name.
    void chooseOnOutlineRow(const QString &row, const QString &item)
    {
        const qsizetype at = rows(outline).indexOf(row);
        ASSERT_GE(at, 0) << rows(outline).join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(select(row, outline));
        ASSERT_TRUE(rightClickRow(int(at), outline));
        choosePopupItem(item);
        sync();
    }

    const QString main = QStringLiteral("WABMainWindow");
    const QString print = QStringLiteral("Print");
    const Locator categoryRow{.window = main, .cls = QStringLiteral("WTKDetailsPopUpButton"), .label = QStringLiteral("Categories")};
    const Locator outline{.window = main, .cls = QStringLiteral("WABGroupOutlineView")};
    const QString enterpriseCard = QStringLiteral("WABEGroupKeyNoteWindow");
    const QString enterpriseSaveQuestion = QStringLiteral("Do you want to save the changes you made to the enterprise group?");
    const QString enterpriseNotSaved = QStringLiteral("The enterprise group could not be saved.");
};

// A job prints the chosen contact, and the window stays open for the next
// one with its preview made again.
TEST_F(ContactsModuleProgram, APrintJobWritesTheCardsAndTheWindowStaysForTheNext)
{
    ASSERT_TRUE(openPrintWindowFor(QStringLiteral("Ada Lovelace")));
    EXPECT_EQ(text({.window = print, .name = QStringLiteral("stylePopupButton")}), QStringLiteral("Cards"));
    for (const QString &name : {QStringLiteral("first.pdf"), QStringLiteral("second.pdf")}) {
        SCOPED_TRACE(name.toStdString());
        const QStringList pages = pagesOf(printJobTo(name));
        ASSERT_EQ(pages.size(), 1);
        EXPECT_TRUE(pages.at(0).contains(QLatin1String("AdaLovelace"))) << pages.at(0).toStdString();
        EXPECT_TRUE(pages.at(0).contains(QLatin1String("Mathematician")));
        EXPECT_FALSE(pages.at(0).contains(QLatin1String("Turing")));
        ASSERT_TRUE(windowTitles().contains(print)) << windowTitles().join(QLatin1Char('|')).toStdString();
    }
    click({.window = print, .name = QStringLiteral("cancelButton")});
    sync();
    EXPECT_FALSE(windowTitles().contains(print));
}

// Each print has a window of its own: a second print leaves the first one
// open. Cancel ends one; the title bar's close button ends the other, and
// takes its preview file with it.
TEST_F(ContactsModuleProgram, EachPrintOpensItsOwnWindowUntilItIsClosed)
{
    ASSERT_TRUE(openPrintWindowFor(QStringLiteral("Ada Lovelace")));
    // Back in the main window, the next print.
    focus({.window = main, .cls = QStringLiteral("WABContactTableView")});
    ASSERT_TRUE(openPrintWindowFor(QStringLiteral("Alan Turing")));
    EXPECT_EQ(windowTitles().count(print), 2) << windowTitles().join(QLatin1Char('|')).toStdString();
    click({.window = print, .name = QStringLiteral("cancelButton")});
    sync();
    EXPECT_EQ(windowTitles().count(print), 1) << windowTitles().join(QLatin1Char('|')).toStdString();
    ASSERT_FALSE(previewFile().isEmpty());
    closeWindow(print);
    sync();
    EXPECT_FALSE(windowTitles().contains(print)) << windowTitles().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(eventually([&] { return previewFile().isEmpty(); })) << previewFile().toStdString();
}

// A search that finds nobody leaves the list empty; printing it still opens
// the print window, with nothing selected and nothing listed. Its preview is
// an empty page in every style (an envelope with no recipient), not an alert
// that it cannot be made.
TEST_F(ContactsModuleProgram, PrintingAListASearchEmptiedOpensThePrintWindow)
{
    const Locator field{.window = main, .cls = QStringLiteral("QLineEdit"), .name = QStringLiteral("SearchModuleToolbarItem")};
    focus(field);
    type(QStringLiteral("nobody by that name"), field);
    key(QStringLiteral("Return"), field);
    sync();
    ASSERT_TRUE(eventually([&] { return rows({.window = main, .cls = QStringLiteral("WABContactTableView")}).isEmpty(); }))
        << rows({.window = main, .cls = QStringLiteral("WABContactTableView")}).join(u'|').toStdString();
    ASSERT_TRUE(menu(QStringLiteral("File > Print...")));
    sync();
    ASSERT_TRUE(windowTitles().contains(print)) << windowTitles().join(QLatin1Char('|')).toStdString();
    const Locator style{.window = print, .name = QStringLiteral("stylePopupButton")};
    for (const QString &shown : {QStringLiteral("Cards"), QStringLiteral("Lists"), QStringLiteral("Envelopes"),
                                 QStringLiteral("Labels")}) {
        SCOPED_TRACE(shown.toStdString());
        if (text(style) != shown) {
            focus(style);
            key(QStringLiteral("Down"));
            sync();
        }
        ASSERT_EQ(text(style), shown);
        EXPECT_TRUE(alerts().isEmpty()) << alerts().join(QLatin1Char('|')).toStdString();
        QPdfDocument preview;
        ASSERT_EQ(preview.load(previewFile()), QPdfDocument::Error::None);
        EXPECT_EQ(preview.pageCount(), 1);
    }
}

// The line under the list counts what a search typed in the main window
// found beside what is selected; the emptied search counts the selection only.
TEST_F(ContactsModuleProgram, TheLineUnderTheListCountsTheFoundAndTheSelectedContacts)
{
    const Locator field{.window = main, .cls = QStringLiteral("QLineEdit"), .name = QStringLiteral("SearchModuleToolbarItem")};
    const Locator status{.window = main, .name = QStringLiteral("WABSearchFoundField")};
    const Locator table{.window = main, .cls = QStringLiteral("WABContactTableView")};
    ASSERT_NO_FATAL_FAILURE(show(QStringLiteral("Ada")));
    focus(field);
    type(QStringLiteral("@example"), field);
    key(QStringLiteral("Return"), field);
    sync();
    ASSERT_TRUE(eventually([&] { return rows(table).size() == 2; })) << rows(table).join(u'|').toStdString();
    // Ada stays selected; the line counts what was found.
    EXPECT_TRUE(eventually([&] { return text(status).startsWith(QLatin1String("2 contact(s) found")); }))
        << text(status).toStdString();
    ASSERT_TRUE(selectRow(0, {}, table));
    ASSERT_TRUE(selectRow(1, QStringLiteral("ctrl"), table));
    sync();
    EXPECT_TRUE(eventually([&] { return text(status) == QLatin1String("2 contact(s) found - 2 contacts selected"); }))
        << text(status).toStdString();
    ASSERT_TRUE(selectRow(1, {}, table));
    sync();
    EXPECT_TRUE(eventually([&] { return text(status) == QLatin1String("2 contact(s) found - 1 contact selected"); }))
        << text(status).toStdString();

    // The emptied search: the group is shown whole and the line counts the selection only.
    focus(field);
    key(QStringLiteral("Ctrl+A"), field);
    key(QStringLiteral("Backspace"), field);
    key(QStringLiteral("Return"), field);
    sync();
    ASSERT_TRUE(selectRow(0, {}, table));
    ASSERT_TRUE(selectRow(1, QStringLiteral("ctrl"), table));
    sync();
    EXPECT_TRUE(eventually([&] { return text(status) == QLatin1String("2 contacts selected"); }))
        << text(status).toStdString();
}

// Each group keeps the text last searched in it: another group shows its
// own text and list, the count of found contacts cleared, and coming back
// runs the kept search again.
TEST_F(ContactsModuleProgram, EachGroupComesBackWithItsOwnSearch)
{
    ASSERT_NO_FATAL_FAILURE(makeGroupOfAda());
    const Locator field{.window = main, .cls = QStringLiteral("QLineEdit"), .name = QStringLiteral("SearchModuleToolbarItem")};
    const Locator status{.window = main, .name = QStringLiteral("WABSearchFoundField")};
    const Locator table{.window = main, .cls = QStringLiteral("WABContactTableView")};
    const auto names = [&] {
        QStringList shown;
        for (const QString &row : rows(table))
            shown << (row.contains(QLatin1String("Ada")) ? QStringLiteral("Ada") : row.contains(QLatin1String("Alan")) ? QStringLiteral("Alan") : row);
        return shown;
    };
    ASSERT_TRUE(select(QStringLiteral("All contacts"), outline));
    sync();
    focus(field);
    key(QStringLiteral("Ctrl+A"), field);
    type(QStringLiteral("alan"), field);
    key(QStringLiteral("Return"), field);
    sync();
    ASSERT_TRUE(eventually([&] { return names() == QStringList{QStringLiteral("Alan")}; })) << names().join(u'|').toStdString();
    ASSERT_TRUE(eventually([&] { return text(status).startsWith(QLatin1String("1 contact(s) found")); }))
        << text(status).toStdString();

    const struct
    {
        QString row;
        QString search;
        QStringList listed;
        bool counted;
    } cases[] = {
        {QStringLiteral("Analysts"), QString(), {QStringLiteral("Ada")}, false},
        {QStringLiteral("All contacts"), QStringLiteral("alan"), {QStringLiteral("Alan")}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row.toStdString());
        ASSERT_TRUE(select(c.row, outline));
        sync();
        // An empty field reads as its placeholder.
        const QString seen = c.search.isEmpty() ? QStringLiteral("Search Contacts") : c.search;
        EXPECT_TRUE(eventually([&] { return text(field) == seen; })) << text(field).toStdString();
        EXPECT_TRUE(eventually([&] { return names() == c.listed; })) << names().join(u'|').toStdString();
        EXPECT_EQ(text(status).startsWith(QLatin1String("1 contact(s) found")), c.counted) << text(status).toStdString();
    }
}

// With the search field's "Case Sensitive" on, a text that extends the
// previous one only without regard to case searches the whole group again.
TEST_F(ContactsModuleProgram, ACaseSensitiveSearchSearchesTheGroupAgainForAnotherCase)
{
    const Locator field{.window = main, .cls = QStringLiteral("QLineEdit"), .name = QStringLiteral("SearchModuleToolbarItem")};
    const Locator table{.window = main, .cls = QStringLiteral("WABContactTableView")};
    click({.window = main, .cls = QStringLiteral("QLineEditIconButton")});
    sync();
    choosePopupItem(QStringLiteral("Case Sensitive"));
    sync();
    const auto search = [&](const QString &typed) {
        focus(field);
        key(QStringLiteral("Ctrl+A"), field);
        type(typed, field);
        key(QStringLiteral("Return"), field);
        sync();
    };
    // A lower-case t: Ada's title holds one, Alan's texts none.
    search(QStringLiteral("t"));
    ASSERT_TRUE(eventually([&] { return rows(table).size() == 1; })) << rows(table).join(u'|').toStdString();
    EXPECT_TRUE(rows(table).first().contains(QLatin1String("Ada")));
    search(QStringLiteral("Tu"));
    ASSERT_TRUE(eventually([&] { return rows(table).size() == 1 && rows(table).first().contains(QLatin1String("Alan")); }))
        << rows(table).join(u'|').toStdString();
}

// The cards' field list writes its names small; a click on a field's name
// ticks it, as a click on its box does, and the printed card then shows that field; a second
// click unticks it.
TEST_F(ContactsModuleProgram, AClickOnACardFieldsNameTicksIt)
{
    ASSERT_TRUE(openPrintWindowFor(QStringLiteral("Ada Lovelace")));
    const Locator fields{.window = print, .cls = QStringLiteral("QListWidget")};
    // The names are written in the 11-point system font.
    EXPECT_EQ(value(fields).value(QLatin1String("fontPixels")).toInt(),
              QFontInfo(WTKButtonCellBase::systemFont(11)).pixelSize());
    const QStringList shown = rows(fields);
    const auto email = std::find_if(shown.cbegin(), shown.cend(), [](const QString &row) {
        return row.contains(QLatin1String("mail"), Qt::CaseInsensitive);
    });
    ASSERT_NE(email, shown.cend()) << shown.join(QLatin1Char('|')).toStdString();
    ASSERT_FALSE(checkedRows(fields).contains(*email));
    const auto printed = [&](const QString &name) { return pagesOf(printJobTo(name)).join(QString()); };
    EXPECT_FALSE(printed(QStringLiteral("before.pdf")).contains(QLatin1String("ada@example.org")));

    ASSERT_TRUE(select(*email, fields));
    EXPECT_TRUE(checkedRows(fields).contains(*email)) << checkedRows(fields).join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(printed(QStringLiteral("ticked.pdf")).contains(QLatin1String("ada@example.org")));

    ASSERT_TRUE(select(*email, fields));
    EXPECT_FALSE(checkedRows(fields).contains(*email));
}

// A card's section rows are as tall as their own type: the phone row's
// e-mail section follows it by the row, its heading and their spaces, with
// no room for the taller gap line that single rows hold.
TEST_F(ContactsModuleProgram, ACardsSectionRowIsAsTallAsItsOwnType)
{
    ASSERT_TRUE(openPrintWindowFor(QStringLiteral("Ada Lovelace")));
    const Locator fields{.window = print, .cls = QStringLiteral("QListWidget")};
    const QStringList shown = rows(fields);
    const auto email = std::find_if(shown.cbegin(), shown.cend(), [](const QString &row) {
        return row.contains(QLatin1String("mail"), Qt::CaseInsensitive);
    });
    ASSERT_NE(email, shown.cend()) << shown.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(select(*email, fields));
    ASSERT_TRUE(checkedRows(fields).contains(*email));
    QPdfDocument document;
    ASSERT_EQ(document.load(printJobTo(QStringLiteral("rows.pdf"))), QPdfDocument::Error::None);
    const QString all = document.getAllText(0).text();
    const auto top = [&](const QString &text) {
        const int at = int(all.indexOf(text));
        EXPECT_GE(at, 0) << all.toStdString();
        return at < 0 ? 0.0 : document.getSelectionAtIndex(0, at, int(text.size())).boundingRectangle().top();
    };
    const qreal phone = top(QStringLiteral("7946")), mail = top(QStringLiteral("ada@example.org"));
    // The printed type: a point of its size a unit of the page.
    const WABKCardPage::Fonts fonts = WABKCardPage::Fonts::forSize(false);
    const qreal row = std::max(QFontMetricsF(fonts.normal).height(), QFontMetricsF(fonts.mainAttribute).height());
    const qreal heading = QFontMetricsF(fonts.label).height() + 2;
    // The row, a spacer and the heading, each with its 5 points below it.
    EXPECT_NEAR(mail - phone, row + heading + 3 * WABKCardPage::IntercellSpace, 1.0);
}

// The preview is at least 513 by 462; the buttons at the two ends of the
// zoom slider take it to its ends.
TEST_F(ContactsModuleProgram, TheZoomButtonsTakeTheSliderToItsEnds)
{
    ASSERT_TRUE(openPrintWindowFor(QStringLiteral("Ada Lovelace")));
    const QRect preview = rectOf(value({.window = print, .cls = QStringLiteral("WABKPDFView")}));
    EXPECT_GE(preview.width(), 513);
    EXPECT_GE(preview.height(), 462);
    const Locator slider{.window = print, .cls = QStringLiteral("QSlider")};
    const auto at = [&] { return value(slider).value(QLatin1String("value")).toInt(); };
    const int smallest = at();
    click({.window = print, .name = QStringLiteral("maxZoomButton")});
    sync();
    const int largest = at();
    EXPECT_GT(largest, smallest);
    click({.window = print, .name = QStringLiteral("minZoomButton")});
    sync();
    EXPECT_EQ(at(), smallest);
}

// Centring places the printed cards in the middle of the page, while their
// preview shows them at the margins; a list's preview is centred across as
// its printout is.
TEST_F(ContactsModuleProgram, CentringMovesThePrintoutWhileTheCardsPreviewStaysAtTheMargins)
{
    ASSERT_TRUE(openPrintWindowFor(QStringLiteral("Ada Lovelace")));
    // Where the contact's name begins across the first page of a PDF file.
    const auto nameLeft = [](const QString &path) {
        QPdfDocument document;
        if (document.load(path) != QPdfDocument::Error::None)
            return -1.0;
        const QString name = QStringLiteral("Ada Lovelace");
        const int at = int(document.getAllText(0).text().indexOf(name));
        if (at < 0)
            return -1.0;
        return document.getSelectionAtIndex(0, at, int(name.size())).boundingRectangle().left();
    };
    const Locator across{.window = print, .name = QStringLiteral("horizontalCenterButton")};
    for (const QString &style : {QStringLiteral("Cards"), QStringLiteral("Lists")}) {
        SCOPED_TRACE(style.toStdString());
        ASSERT_NO_FATAL_FAILURE(choosePrintStyle(style));
        const double previewed = nameLeft(previewFile());
        ASSERT_GT(previewed, 0);
        const double printed = nameLeft(printJobTo(style + QStringLiteral("-plain.pdf")));
        EXPECT_NEAR(printed, previewed, 1);
        // Ticked from the keyboard: the box is wider than its title.
        focus(across);
        key(QStringLiteral("Space"), across);
        sync();
        ASSERT_TRUE(value(across).value(QLatin1String("checked")).toBool()) << QJsonDocument(value(across)).toJson().toStdString();
        const double centred = nameLeft(printJobTo(style + QStringLiteral("-centred.pdf")));
        EXPECT_GT(centred, printed + 5);
        if (style == QLatin1String("Cards"))
            EXPECT_NEAR(nameLeft(previewFile()), previewed, 0.5);
        else
            EXPECT_NEAR(nameLeft(previewFile()), centred, 1);
        focus(across);
        key(QStringLiteral("Space"), across);
        sync();
    }
}

// The style pop-up shows a picture for each style; choosing Envelopes turns
// the margins, their units and the centring off, and the envelope bar comes
// only while the pointer is over the preview.
TEST_F(ContactsModuleProgram, EachPrintStyleTurnsOnItsOwnSettings)
{
    ASSERT_TRUE(openPrintWindowFor(QStringLiteral("Ada Lovelace")));
    const Locator style{.window = print, .name = QStringLiteral("stylePopupButton")};
    const QJsonArray pictures = value(style).value(QLatin1String("itemPictures")).toArray();
    ASSERT_EQ(pictures.size(), 4);
    QStringList seen;
    for (const QJsonValue &picture : pictures) {
        EXPECT_FALSE(picture.toString().isEmpty());
        EXPECT_FALSE(seen.contains(picture.toString()));
        seen << picture.toString();
    }
    const auto disabled = [&](const char *name) {
        return value({.window = print, .name = QLatin1String(name)}).value(QLatin1String("disabled")).toBool();
    };
    const struct
    {
        const char *style;
        bool margins, units, centring;
    } cases[] = {{"Envelopes", false, false, false}, {"Labels", false, true, false}, {"Cards", true, true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.style);
        focus(style);
        type(QLatin1String(c.style), style);
        sync();
        ASSERT_EQ(text(style), QLatin1String(c.style));
        EXPECT_EQ(!disabled("leftMargeTextField"), c.margins);
        EXPECT_EQ(!disabled("leftMargePopupButton"), c.units);
        EXPECT_EQ(!disabled("horizontalCenterButton"), c.centring);
        EXPECT_FALSE(disabled("pageStepper"));
    }
    // The envelope pane shows the chosen envelope's measures.
    focus(style);
    type(QStringLiteral("Envelopes"), style);
    sync();
    EXPECT_EQ(text({.window = print, .name = QStringLiteral("envelopWidthTextField")}), QStringLiteral("162.00"));
    EXPECT_EQ(text({.window = print, .name = QStringLiteral("envelopHeightTextField")}), QStringLiteral("114.00"));
    // Another size, chosen in its group's submenu.
    click({.window = print, .name = QStringLiteral("layoutPopUpButton")});
    sync();
    choosePopupItem(QStringLiteral("International Envelopes > ISO DL"));
    sync();
    EXPECT_EQ(text({.window = print, .name = QStringLiteral("layoutPopUpButton")}), QStringLiteral("ISO DL"));
    EXPECT_EQ(text({.window = print, .name = QStringLiteral("envelopWidthTextField")}), QStringLiteral("220.00"));
}

// The labels' alignment pop-up: each item prints the label's lines as it
// says (left against the label's left, right against its right, centred
// half-way between), at the size chosen.
TEST_F(ContactsModuleProgram, EachLabelAlignmentPrintsAsItSays)
{
    ASSERT_TRUE(openPrintWindowFor(QStringLiteral("Ada Lovelace")));
    ASSERT_NO_FATAL_FAILURE(choosePrintStyle(QStringLiteral("Labels")));
    const Locator alignment{.window = print, .name = QStringLiteral("labelsTextAlignementPopUpButton")};
    const QString name = QStringLiteral("Ada Lovelace");
    QMap<QString, QRectF> printed;
    for (const QString &item : {QStringLiteral("Left"), QStringLiteral("Centre"), QStringLiteral("Right")}) {
        SCOPED_TRACE(item.toStdString());
        focus(alignment);
        type(item, alignment);
        sync();
        ASSERT_EQ(text(alignment), item);
        QPdfDocument document;
        ASSERT_EQ(document.load(printJobTo(item + QStringLiteral(".pdf"))), QPdfDocument::Error::None);
        const QPdfSelection found = document.getSelectionAtIndex(0, 0, int(name.size()));
        ASSERT_EQ(found.text(), name);
        printed.insert(item, found.boundingRectangle());
    }
    const QRectF left = printed.value(QStringLiteral("Left")), centre = printed.value(QStringLiteral("Centre")),
                 right = printed.value(QStringLiteral("Right"));
    EXPECT_LT(left.left() + 20, centre.left());
    EXPECT_LT(centre.right() + 20, right.right());
    EXPECT_NEAR(centre.center().x(), (left.left() + right.right()) / 2, 1.5);
    // The labels' 13 points print as 13 points of the page: the name, with
    // no descender, stands about three quarters of that high.
    EXPECT_GT(left.height(), 0.6 * 13);
    EXPECT_LT(left.height(), 0.85 * 13);
}

// The label text is a template: typed into the labels' pane, each label
// fills in the contact's keys and the user's own card's, and the preview
// follows the typing. A chosen file that is no picture keeps its name in
// the picture field, and the remove button takes it away ("None").
TEST_F(ContactsModuleProgram, TheTypedLabelTextFillsInTheContactAndTheOwnCard)
{
    const Locator list{.window = main, .cls = QStringLiteral("WABContactTableView")};
    const int alan = int(rows(list).indexOf(QRegularExpression(QStringLiteral(".*Alan Turing.*"))));
    ASSERT_GE(alan, 0) << rows(list).join(u'|').toStdString();
    ASSERT_TRUE(selectRow(alan, {}, list));
    ASSERT_TRUE(rightClickRow(alan, list));
    choosePopupItem(QStringLiteral("Make This My Card"));
    sync();
    ASSERT_TRUE(openPrintWindowFor(QStringLiteral("Ada Lovelace")));
    ASSERT_NO_FATAL_FAILURE(choosePrintStyle(QStringLiteral("Labels")));

    const Locator labelText{.window = print, .name = QStringLiteral("labelTextView")};
    focus(labelText);
    key(QStringLiteral("Ctrl+A"), labelText);
    type(QStringLiteral("${contact.firstname} ${contact.lastname} for ${me.lastname}"), labelText);
    const auto previewText = [&] {
        QPdfDocument preview;
        return preview.load(previewFile()) == QPdfDocument::Error::None ? preview.getAllText(0).text() : QString();
    };
    EXPECT_TRUE(eventually([&] { return previewText().contains(QLatin1String("Ada Lovelace for Turing")); }))
        << previewText().toStdString();
    EXPECT_FALSE(previewText().contains(QLatin1String("${"))) << previewText().toStdString();

    const QString notAPicture = writeHomeFile(QStringLiteral("notes.png"), "not a picture");
    click({.window = print, .name = QStringLiteral("labelsSetImageButton")});
    sync();
    chooseFile(notAPicture);
    sync();
    const Locator field{.window = print, .name = QStringLiteral("labelsImagePathTextField")};
    const Locator remove{.window = print, .name = QStringLiteral("labelsRemoveImage")};
    EXPECT_EQ(text(field), QStringLiteral("notes.png"));
    EXPECT_FALSE(value(remove).value(QLatin1String("disabled")).toBool());
    click(remove);
    sync();
    EXPECT_EQ(text(field), QStringLiteral("None"));
    EXPECT_TRUE(value(remove).value(QLatin1String("disabled")).toBool());
}

// The labels' paper pop-up offers that paper's layouts; a paper or layout
// chosen shows the sheet's margins in the window, one contact per sheet
// fills every label of the sheet with the contact, and a saved template
// brings the paper, layout and check box back.
TEST_F(ContactsModuleProgram, ALabelSheetShowsItsMarginsFillsWithOneContactAndKeepsInATemplate)
{
    ASSERT_TRUE(openPrintWindowFor(QStringLiteral("Ada Lovelace")));
    ASSERT_NO_FATAL_FAILURE(choosePrintStyle(QStringLiteral("Labels")));
    const Locator paper{.window = print, .name = QStringLiteral("labelsPaperFormatPopUpButton")};
    const Locator layout{.window = print, .name = QStringLiteral("labelsLayoutNamePopUpButton")};
    const Locator onePerSheet{.window = print, .name = QStringLiteral("labels1PersonPerPageCheckBox")};
    const auto margin = [&](const char *side) {
        return text({.window = print, .name = QLatin1String(side) + QStringLiteral("MargeTextField")});
    };
    const auto choose = [&](const Locator &popup, const QString &item) {
        focus(popup);
        type(item, popup);
        sync();
        ASSERT_EQ(text(popup), item);
    };
    ASSERT_NO_FATAL_FAILURE(choose(paper, QStringLiteral("US Letter")));
    EXPECT_EQ(value(layout).value(QLatin1String("items")).toVariant().toStringList(),
              (QStringList{QStringLiteral("3 x 10 (2 5/8 x 1 in)"), QStringLiteral("2 x 10 (4 x 1 in)"),
                           QStringLiteral("2 x 5 (4 x 2 in)")}));
    EXPECT_EQ(text(layout), QStringLiteral("3 x 10 (2 5/8 x 1 in)"));
    // 3/16 and 1/2 inch, in points.
    EXPECT_EQ(margin("left"), QStringLiteral("13.50"));
    EXPECT_EQ(margin("top"), QStringLiteral("36.00"));
    // The third layout, two steps down from the first.
    focus(layout);
    key(QStringLiteral("Down"), layout);
    key(QStringLiteral("Down"), layout);
    sync();
    ASSERT_EQ(text(layout), QStringLiteral("2 x 5 (4 x 2 in)"));
    EXPECT_EQ(margin("left"), QStringLiteral("11.25"));
    EXPECT_EQ(margin("right"), QStringLiteral("11.25"));

    const auto printedNames = [&](const QString &file, QSizeF *pageSize) {
        QPdfDocument document;
        if (document.load(printJobTo(file)) != QPdfDocument::Error::None)
            return QList<int>();
        QList<int> perPage;
        for (int page = 0; page < document.pageCount(); ++page)
            perPage << int(document.getAllText(page).text().count(QStringLiteral("Ada Lovelace")));
        *pageSize = document.pagePointSize(0);
        return perPage;
    };
    QSizeF sheet;
    EXPECT_EQ(printedNames(QStringLiteral("one.pdf"), &sheet), QList<int>{1});
    focus(onePerSheet);
    key(QStringLiteral("Space"), onePerSheet);
    sync();
    ASSERT_TRUE(value(onePerSheet).value(QLatin1String("checked")).toBool());
    // Each of the sheet's 2 x 5 labels holds the one contact, on Letter paper.
    EXPECT_EQ(printedNames(QStringLiteral("sheet.pdf"), &sheet), QList<int>{10});
    EXPECT_NEAR(sheet.width(), 612, 0.5);
    EXPECT_NEAR(sheet.height(), 792, 0.5);

    saveTemplateAs(QStringLiteral("Letter sheet"));
    ASSERT_NO_FATAL_FAILURE(choose(paper, QStringLiteral("A4")));
    focus(onePerSheet);
    key(QStringLiteral("Space"), onePerSheet);
    sync();
    ASSERT_FALSE(value(onePerSheet).value(QLatin1String("checked")).toBool());
    chooseTemplateItem(QStringLiteral("No Settings"));
    chooseTemplateItem(QStringLiteral("Letter sheet"));
    ASSERT_EQ(templatePopUp().value(QLatin1String("current")).toString(), QStringLiteral("Letter sheet"));
    EXPECT_EQ(text(paper), QStringLiteral("US Letter"));
    EXPECT_EQ(text(layout), QStringLiteral("2 x 5 (4 x 2 in)"));
    EXPECT_TRUE(value(onePerSheet).value(QLatin1String("checked")).toBool());
    EXPECT_EQ(margin("left"), QStringLiteral("11.25"));
}

// The envelope bar of the preview: nowhere until the pointer comes over the
// preview of an envelope; its quarter turn turns the printed envelope, and
// its switch turns the three positions on, one of them at a time.
TEST_F(ContactsModuleProgram, TheEnvelopeBarTurnsAndPlacesTheEnvelope)
{
    ASSERT_TRUE(openPrintWindowFor(QStringLiteral("Ada Lovelace")));
    const Locator style{.window = print, .name = QStringLiteral("stylePopupButton")};
    focus(style);
    type(QStringLiteral("Envelopes"), style);
    sync();
    ASSERT_EQ(text(style), QStringLiteral("Envelopes"));
    const auto shown = [&](const char *name) {
        for (const QJsonValue &widget : widgets(print))
            if (widget.toObject().value(QLatin1String("name")).toString() == QLatin1String(name))
                return true;
        return false;
    };
    EXPECT_FALSE(shown("modeButton")) << "not before the pointer comes";
    hover({.window = print, .cls = QStringLiteral("WABKPDFView")});
    ASSERT_TRUE(shown("modeButton"));
    EXPECT_TRUE(shown("rotateCWButton"));
    EXPECT_TRUE(shown("middleModeButton"));

    // The printed envelope's ink, as wide as tall: a quarter turn swaps them.
    const auto inkAspect = [&](const QString &name) {
        const QImage page = programtest::readPrintedPdf(printJobTo(name)).first;
        QRect ink;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (page.pixelColor(x, y).value() < 128)
                    ink |= QRect(x, y, 1, 1);
        return ink.isEmpty() ? 0.0 : double(ink.width()) / ink.height();
    };
    const double upright = inkAspect(QStringLiteral("upright.pdf"));
    ASSERT_GT(upright, 1.0);
    {
        // The recipient's 13 points print as 13 points of the page: the
        // name, with no descender, about three quarters of that high.
        QPdfDocument document;
        ASSERT_EQ(document.load(home() + QStringLiteral("/upright.pdf")), QPdfDocument::Error::None);
        const QString name = QStringLiteral("Ada Lovelace");
        const int at = int(document.getAllText(0).text().indexOf(name));
        ASSERT_GE(at, 0) << document.getAllText(0).text().toStdString();
        const QPdfSelection found = document.getSelectionAtIndex(0, at, int(name.size()));
        ASSERT_EQ(found.text(), name);
        EXPECT_GT(found.boundingRectangle().height(), 0.6 * 13);
        EXPECT_LT(found.boundingRectangle().height(), 0.85 * 13);
    }
    hover({.window = print, .cls = QStringLiteral("WABKPDFView")});
    click({.window = print, .name = QStringLiteral("rotateCWButton")});
    EXPECT_LT(inkAspect(QStringLiteral("turned.pdf")), 1.0);

    hover({.window = print, .cls = QStringLiteral("WABKPDFView")});
    const auto state = [&](const char *name, const char *key) {
        return value({.window = print, .name = QLatin1String(name)}).value(QLatin1String(key)).toBool();
    };
    EXPECT_TRUE(state("leftModeButton", "disabled"));
    click({.window = print, .name = QStringLiteral("modeButton")});
    EXPECT_FALSE(state("leftModeButton", "disabled"));
    click({.window = print, .name = QStringLiteral("leftModeButton")});
    click({.window = print, .name = QStringLiteral("rightModeButton")});
    EXPECT_TRUE(state("rightModeButton", "checked"));
    EXPECT_FALSE(state("leftModeButton", "checked"));
    EXPECT_FALSE(state("middleModeButton", "checked"));
}

// The Lists style: "+" adds the first property no column shows, taking a
// tenth of each column's width; the chosen column row stays removable after
// its lock is ticked; the printed table has the new column's title and the
// contact's values.
TEST_F(ContactsModuleProgram, TheListsStyleAddsAColumnAndPrintsTheTable)
{
    ASSERT_TRUE(openPrintWindowFor(QStringLiteral("Ada Lovelace")));
    const Locator style{.window = print, .name = QStringLiteral("stylePopupButton")};
    focus(style);
    type(QStringLiteral("Lists"), style);
    sync();
    ASSERT_EQ(text(style), QStringLiteral("Lists"));
    const Locator table{.window = print, .name = QStringLiteral("attributesTableView")};
    const Locator remove{.window = print, .name = QStringLiteral("removeButton")};
    const auto removable = [&] { return !value(remove).value(QLatin1String("disabled")).toBool(); };
    ASSERT_EQ(rows(table).size(), 4) << rows(table).join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(removable());
    click({.window = print, .name = QStringLiteral("addColumnButton")});
    sync();
    const QStringList shown = rows(table);
    ASSERT_EQ(shown.size(), 5) << shown.join(QLatin1Char('|')).toStdString();
    QStringList widths;
    for (const QString &row : shown)
        widths << row.section(QLatin1Char('\t'), 1, 1);
    EXPECT_EQ(widths, (QStringList{"27", "27", "18", "18", "10"}));
    const QString added = shown.last().section(QLatin1Char('\t'), 0, 0);
    ASSERT_FALSE(added.isEmpty());
    ASSERT_TRUE(selectRow(4, {}, table));
    sync();
    EXPECT_TRUE(removable());
    ASSERT_TRUE(tickRow(added, table, 2));
    sync();
    EXPECT_EQ(selectedRows(table), QList<int>{4});
    EXPECT_TRUE(removable()) << "the chosen row stays removable once its lock is ticked";

    const QStringList pages = pagesOf(printJobTo(QStringLiteral("list.pdf")));
    ASSERT_EQ(pages.size(), 1);
    QString title = added;
    title.remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(pages.at(0).contains(title)) << pages.at(0).toStdString();
    EXPECT_TRUE(pages.at(0).contains(QLatin1String("Lovelace")));
    EXPECT_TRUE(pages.at(0).contains(QLatin1String("Mathematician")));
    EXPECT_FALSE(pages.at(0).contains(QLatin1String("Turing")));
}

// A width typed into the Lists style's column table takes its share from
// the other unlocked columns in proportion, the first or last of them making
// the total 100; a locked column keeps its width, and a width outside 1..99
// is refused, the table showing the widths it had.
TEST_F(ContactsModuleProgram, AWidthTypedIntoTheListsColumnsIsSharedByTheUnlockedOthers)
{
    ASSERT_TRUE(openPrintWindowFor(QStringLiteral("Ada Lovelace")));
    ASSERT_NO_FATAL_FAILURE(choosePrintStyle(QStringLiteral("Lists")));
    const Locator table{.window = print, .name = QStringLiteral("attributesTableView")};
    const auto widths = [&] {
        QStringList shown;
        for (const QString &row : rows(table))
            shown << row.section(QLatin1Char('\t'), 1, 1);
        return shown;
    };
    ASSERT_EQ(widths(), (QStringList{"30", "30", "20", "20"}));
    const struct
    {
        const char *what;
        int lockRow; // ticked before the width is typed, or -1
        int row;
        const char *typed;
        QStringList expected;
    } cases[] = {
        {"the first to 40", -1, 0, "40", {"40", "25", "17", "18"}},
        {"out of range", -1, 0, "100", {"40", "25", "17", "18"}},
        {"none", -1, 1, "0", {"40", "25", "17", "18"}},
        {"the second locked", 1, 0, "30", {"30", "25", "21", "24"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.lockRow >= 0) {
            const QString title = rows(table).at(c.lockRow).section(QLatin1Char('\t'), 0, 0);
            ASSERT_TRUE(tickRow(title, table, 2));
            sync();
        }
        const QRect first = rowRect(table, rows(table).at(c.row));
        ASSERT_TRUE(first.isValid());
        // The width cell's editor opens on its text, all chosen.
        doubleClick(table, QPoint(first.right() + 12, first.center().y()));
        type(QLatin1String(c.typed));
        key(QStringLiteral("Return"));
        sync();
        EXPECT_EQ(widths(), c.expected) << rows(table).join(QLatin1Char('|')).toStdString();
    }
}

// The pane's category row shows the contact's primary category and gives
// the one chosen there to the contact, for good; the other contact keeps
// its own. Once on the records the import made, once on those a start made
// while it read the book (on the thread that reads it).
TEST_F(ContactsModuleProgram, TheCategoryRowShowsAndSetsTheContactsPrimaryCategory)
{
    const struct
    {
        const char *chosen;
        const char *other;
        bool afterAStart;
    } cases[] = {{"Ada", "Alan", false}, {"Alan", "Ada", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen);
        const QString chosen = QLatin1String(c.chosen), other = QLatin1String(c.other);
        if (c.afterAStart) {
            ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
            chooseModule(QStringLiteral("Contacts"));
        }
        ASSERT_NO_FATAL_FAILURE(show(chosen));
        EXPECT_EQ(text(categoryRow), QStringLiteral("No Category"));
        click(categoryRow, QPoint(3, 8));
        QStringList offered;
        for (const QJsonValue &item : popupItems())
            offered << item.toObject().value(QLatin1String("text")).toString();
        ASSERT_TRUE(offered.contains(QStringLiteral("Friends"))) << offered.join(QLatin1Char('|')).toStdString();
        choosePopupItem(QStringLiteral("Friends"));
        sync();
        EXPECT_TRUE(rowOf(chosen).contains(QLatin1String("Friends"))) << rowOf(chosen).toStdString();
        if (!c.afterAStart)
            EXPECT_FALSE(rowOf(other).contains(QLatin1String("Friends")));

        ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
        chooseModule(QStringLiteral("Contacts"));
        ASSERT_NO_FATAL_FAILURE(show(chosen));
        EXPECT_EQ(text(categoryRow), QStringLiteral("Friends"));
        ASSERT_NO_FATAL_FAILURE(show(other));
        EXPECT_EQ(text(categoryRow), c.afterAStart ? QStringLiteral("Friends") : QStringLiteral("No Category"));
    }
}

// The stars of the details pane rate the contact shown without a quick
// edit; the rating is kept across a start.
TEST_F(ContactsModuleProgram, TheDetailsPanesStarsRateTheContactOutsideAQuickEdit)
{
    const Locator stars{.window = main, .cls = QStringLiteral("WTKStarSlider")};
    const auto rating = [&] { return value(stars).value(QLatin1String("value")).toInt(); };
    ASSERT_NO_FATAL_FAILURE(show(QStringLiteral("Ada")));
    ASSERT_EQ(rating(), 0);
    const QRect shown = rectOf(value(stars));
    ASSERT_GT(shown.width(), 10);
    click(stars, QPoint(shown.width() - 3, shown.height() / 2));
    EXPECT_EVENTUALLY(rating() > 0);
    const int given = rating();

    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_NO_FATAL_FAILURE(show(QStringLiteral("Ada")));
    EXPECT_EQ(rating(), given);
}

// A double click on the details pane's free space below its rows starts a
// quick edit as the Quick Edit button does: the empty rows show and the name
// field takes the typing. A single click there leaves the field but keeps
// the quick edit; another double click ends it and keeps what was typed.
TEST_F(ContactsModuleProgram, ADoubleClickOnTheDetailsFreeSpaceTogglesTheQuickEdit)
{
    const Locator inspector{.window = main, .cls = QStringLiteral("WABKOwnerDetailsView")};
    const auto shownRows = [&] { return widgets(main, QStringLiteral("WTKRowView")).size(); };
    // The lowest point of the pane's visible part, below the last row.
    const auto freeSpace = [&] {
        const QJsonArray shown = value(inspector).value(QLatin1String("shown")).toArray();
        return QPoint(shown.at(0).toInt() / 2, shown.at(1).toInt() - 3);
    };
    ASSERT_NO_FATAL_FAILURE(show(QStringLiteral("Alan")));
    const qsizetype readRows = shownRows();
    ASSERT_GT(readRows, 0);
    doubleClick(inspector, freeSpace());
    ASSERT_TRUE(eventually([&] { return shownRows() > readRows; }));
    const qsizetype editRows = shownRows();
    // The name field has the focus, its text selected: typing replaces it.
    type(QStringLiteral("Alonzo"));
    sync();
    click(inspector, freeSpace());
    sync();
    EXPECT_EQ(shownRows(), editRows);
    // No field has the focus any more: this goes nowhere.
    type(QStringLiteral("X"));
    sync();
    doubleClick(inspector, freeSpace());
    EXPECT_EVENTUALLY(shownRows() == readRows);
    EXPECT_EVENTUALLY(!rowOf(QStringLiteral("Alonzo")).isEmpty()) << rows({.window = main}).join(u'|').toStdString();
    EXPECT_TRUE(rowOf(QStringLiteral("AlonzoX")).isEmpty());
}

// A quick edit offers every row, those the contact template leaves out too;
// they go again when it ends.
TEST_F(ContactsModuleProgram, AQuickEditShowsTheRowsTheTemplateLeavesOut)
{
    ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Template")));
    const QString preferences = QStringLiteral("Preferences");
    click({.window = preferences, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("None")});
    closeWindow(preferences);
    sync();
    const Locator quickEdit{.window = main, .cls = QStringLiteral("WABMetalOnOffButton"),
                            .text = QStringLiteral("Quick Edit Contact")};
    const auto starsShown = [&] { return !widgets(main, QStringLiteral("WTKStarSlider")).isEmpty(); };
    ASSERT_NO_FATAL_FAILURE(show(QStringLiteral("Ada")));
    EXPECT_FALSE(starsShown());
    click(quickEdit);
    EXPECT_TRUE(starsShown());
    click(quickEdit);
    EXPECT_FALSE(starsShown());
}


// The group outline's actions pull-down turns its sections on and off and
// lays its groups out: a new enterprise group shows once its section is
// on, in a section of its own in the flat layout, and the choices last.
TEST_F(ContactsModuleProgram, TheGroupActionsChooseTheSectionsAndLayoutOfTheOutline)
{
    ASSERT_NO_FATAL_FAILURE(makeEnterpriseGroup(QStringLiteral("Acme Corp")));
    const auto outlineRows = [this] { return rows(outline); };
    ASSERT_FALSE(outlineRows().contains(QStringLiteral("Acme Corp"))) << "the section is off at first";

    groupActions(QStringLiteral("Show Enterprise Groups"));
    EXPECT_TRUE(outlineRows().contains(QStringLiteral("Acme Corp"))) << outlineRows().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(outlineRows().contains(QStringLiteral("ENTERPRISE GROUPS"))) << "nested among the groups";
    groupActions(QStringLiteral("Group Display > Flat Groups"));
    QStringList flat = outlineRows();
    const qsizetype header = flat.indexOf(QStringLiteral("ENTERPRISE GROUPS"));
    ASSERT_GE(header, 0) << flat.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(flat.value(header + 1), QStringLiteral("Acme Corp"));

    // The last import is this run's alone.
    flat.removeAll(QStringLiteral("Last Import"));
    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    chooseModule(QStringLiteral("Contacts"));
    EXPECT_EQ(outlineRows().join(QLatin1Char('|')), flat.join(QLatin1Char('|')));
    groupActions(QStringLiteral("Show Enterprise Groups"));
    EXPECT_FALSE(outlineRows().contains(QStringLiteral("Acme Corp"))) << outlineRows().join(QLatin1Char('|')).toStdString();
}

// Nested in the hierarchy, an enterprise group's subgroups leave the outline
// with it when its section is turned off, and come back with it.
TEST_F(ContactsModuleProgram, AnEnterpriseGroupsSubgroupsGoAndComeWithItsSection)
{
    ASSERT_NO_FATAL_FAILURE(makeEnterpriseGroup(QStringLiteral("Acme Corp")));
    const auto outlineRows = [this] { return rows(outline); };
    groupActions(QStringLiteral("Show Enterprise Groups"));
    ASSERT_NO_FATAL_FAILURE(makeSubgroup(QStringLiteral("Acme Corp"), QStringLiteral("Team")));

    groupActions(QStringLiteral("Show Enterprise Groups"));
    EXPECT_FALSE(outlineRows().contains(QStringLiteral("Acme Corp")));
    EXPECT_FALSE(outlineRows().contains(QStringLiteral("Team"))) << outlineRows().join(QLatin1Char('|')).toStdString();
    groupActions(QStringLiteral("Show Enterprise Groups"));
    // Back folded (a rebuild keeps no expansion): opened, it holds Team again.
    ASSERT_TRUE(select(QStringLiteral("Acme Corp"), outline));
    key(QStringLiteral("Right"), outline);
    sync();
    EXPECT_TRUE(outlineRows().contains(QStringLiteral("Team"))) << outlineRows().join(QLatin1Char('|')).toStdString();
}

// Whether the opaque pixels of a triangle picture show in a shot with
// their top-left corner within a few pixels of `origin` (the outline's
// viewport sits inside its frame).
bool showsTriangle(const QImage &shot, const QString &name, QPoint origin)
{
    const QImage picture = WTKListArtwork::image(name).convertToFormat(QImage::Format_ARGB32);
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            bool all = true;
            int compared = 0;
            for (int y = 0; y < picture.height() && all; ++y)
                for (int x = 0; x < picture.width() && all; ++x) {
                    const QColor want = picture.pixelColor(x, y);
                    if (want.alpha() < 255)
                        continue;
                    ++compared;
                    const QColor got = shot.pixelColor(origin.x() + dx + x, origin.y() + dy + y);
                    all = std::abs(got.red() - want.red()) + std::abs(got.green() - want.green())
                        + std::abs(got.blue() - want.blue()) <= 36;
                }
            if (all && compared > 0)
                return true;
        }
    return false;
}

// A group holding a subgroup opens and closes with the source lists'
// triangle, not the style's arrow: drawn plain while another row is
// selected, and in the selected look while its own row is.
TEST_F(ContactsModuleProgram, AGroupsTriangleTakesTheSelectedLookOnTheSelectedRowAlone)
{
    ASSERT_NO_FATAL_FAILURE(makeEnterpriseGroup(QStringLiteral("Acme Corp")));
    ASSERT_NO_FATAL_FAILURE(showEnterpriseGroup(QStringLiteral("Acme Corp")));
    ASSERT_NO_FATAL_FAILURE(makeSubgroup(QStringLiteral("Acme Corp"), QStringLiteral("Team")));

    const struct
    {
        const char *selected;
        const char *theme; // of the triangle on the "Acme Corp" row
    } cases[] = {{"All contacts", "sl-"}, {"Acme Corp", "hud-"}, {"Team", "sl-"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.selected);
        const QString path = QDir(galleryDirectory()).filePath(
            QStringLiteral("program/contacts-group-triangle-%1.png").arg(QString::fromLatin1(c.selected).replace(u' ', u'-')));
        ASSERT_TRUE(select(QLatin1String(c.selected), outline)) << rows(outline).join(u'|').toStdString();
        sync();
        screenshot(path, main);
        const QImage shot = QImage(path).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(shot.isNull());
        const QRect view = rectOf(value(outline));
        const QRect row = rowRect(outline, QStringLiteral("Acme Corp"));
        ASSERT_TRUE(row.isValid());
        const QPointF corner = WTKTriangleButtonCell::triangleOrigin(
            WTKOutlineView::disclosureTriangleRect(QRect(0, row.y(), row.left(), row.height())), 0, QSizeF(10, 10));
        const QPoint origin = view.topLeft() + corner.toPoint();
        const QString open = QStringLiteral("titleTriangle_open-N");
        EXPECT_TRUE(showsTriangle(shot, QLatin1String(c.theme) + open, origin));
        const QString other = QLatin1String(c.theme) == QLatin1String("sl-") ? QStringLiteral("hud-") : QStringLiteral("sl-");
        EXPECT_FALSE(showsTriangle(shot, other + open, origin));
    }
}

// A deleted enterprise group leaves the enterprise store with its Address
// Book group: the store's next save writes no card for it.
TEST_F(ContactsModuleProgram, ADeletedEnterpriseGroupLeavesTheEnterpriseStore)
{
    const auto storedGroups = [this] {
        QSet<QString> uids;
        QFile file(dataFolder() + QStringLiteral("/EnterpriseGroup.data"));
        if (file.open(QIODevice::ReadOnly))
            for (const QString &key : platform::KeyedUnarchiver::unarchiveObjectWithData(file.readAll(), {}).toMap().keys())
                if (!key.endsWith(QLatin1String("-Image")))
                    uids.insert(key);
        return uids;
    };
    ASSERT_NO_FATAL_FAILURE(makeEnterpriseGroup(QStringLiteral("Acme Corp")));
    const QSet<QString> acme = storedGroups();
    ASSERT_EQ(acme.size(), 1);
    ASSERT_NO_FATAL_FAILURE(showEnterpriseGroup(QStringLiteral("Acme Corp")));
    ASSERT_TRUE(select(QStringLiteral("Acme Corp"), outline));
    ASSERT_TRUE(menu(QStringLiteral("Contacts > Delete Group")));
    sync();
    answer(QStringLiteral("Delete Group"));
    sync();
    ASSERT_FALSE(rows(outline).contains(QStringLiteral("Acme Corp"))) << rows(outline).join(u'|').toStdString();

    ASSERT_NO_FATAL_FAILURE(makeEnterpriseGroup(QStringLiteral("Beta Inc")));
    const QSet<QString> stored = storedGroups();
    EXPECT_EQ(stored.size(), 1);
    EXPECT_FALSE(stored.contains(*acme.cbegin())) << "the deleted group's card is still stored";
}

// A card whose save fails says so and stays open in edit mode with its
// changes, whether left by its edit button or saved from the close
// question; once the store can be written, the next save stores the group.
TEST_F(ContactsModuleProgram, AnEnterpriseCardThatCannotBeSavedStaysOpenWithItsChanges)
{
    const QString &card = enterpriseCard;
    const Locator editButton{.window = card, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Enterprise Group")};
    const QString storePath = dataFolder() + QStringLiteral("/EnterpriseGroup.data");
    const auto cardOpen = [this] {
        const QStringList titles = windowTitles();
        return std::any_of(titles.cbegin(), titles.cend(), [](const QString &t) { return t.contains(QLatin1String("Acme Corp")); });
    };
    // A folder where the store's file goes: the store cannot be written.
    QFile::remove(storePath);
    ASSERT_TRUE(QDir().mkpath(storePath));
    ASSERT_TRUE(menu(QStringLiteral("Contacts > New Enterprise Group...")));
    sync();
    type(QStringLiteral("Acme Corp"));
    click(editButton);
    sync();
    EXPECT_EQ(question(), enterpriseNotSaved);
    answer(QStringLiteral("OK"));
    sync();
    ASSERT_TRUE(cardOpen()) << windowTitles().join(u'|').toStdString();

    closeWindow(card);
    sync();
    ASSERT_EQ(question(), enterpriseSaveQuestion);
    answer(QStringLiteral("Save"));
    sync();
    EXPECT_EQ(question(), enterpriseNotSaved);
    answer(QStringLiteral("OK"));
    sync();
    EXPECT_TRUE(cardOpen()) << "a card whose save failed closed: " << windowTitles().join(u'|').toStdString();

    ASSERT_TRUE(QDir(storePath).removeRecursively());
    click(editButton);
    sync();
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(u'|').toStdString();
    QFile file(storePath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(platform::KeyedUnarchiver::unarchiveObjectWithData(file.readAll(), {}).toMap().size(), 1);
    closeWindow(card);
    sync();
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(u'|').toStdString();
}

// Asking again to edit a group whose card is already editing brings that
// card forward with its changes still unsaved: closing it asks about them.
TEST_F(ContactsModuleProgram, EditingAnEnterpriseGroupAgainKeepsTheChangesOfItsOpenCard)
{
    const QString &card = enterpriseCard;
    ASSERT_NO_FATAL_FAILURE(makeEnterpriseGroup(QStringLiteral("Acme Corp")));
    ASSERT_NO_FATAL_FAILURE(showEnterpriseGroup(QStringLiteral("Acme Corp")));
    ASSERT_NO_FATAL_FAILURE(chooseOnOutlineRow(QStringLiteral("Acme Corp"), QStringLiteral("Edit Enterprise Group...")));
    // The name field is chosen whole on entering edit mode.
    type(QStringLiteral("Acme Works"));
    sync();
    ASSERT_NO_FATAL_FAILURE(chooseOnOutlineRow(QStringLiteral("Acme Corp"), QStringLiteral("Edit Enterprise Group...")));
    closeWindow(card);
    sync();
    EXPECT_EQ(question(), enterpriseSaveQuestion);
    answer(QStringLiteral("Save"));
    sync();
    EXPECT_TRUE(eventually([&] { return rows(outline).contains(QStringLiteral("Acme Works")); }))
        << rows(outline).join(u'|').toStdString();
}

// Saving an enterprise group from its card rebuilds the outline and selects
// the group under its new name; expansion is not kept, so a group closed
// beside it stays closed.
TEST_F(ContactsModuleProgram, SavingAnEnterpriseGroupOpensItsBranchAndSelectsIt)
{
    ASSERT_NO_FATAL_FAILURE(makeEnterpriseGroup(QStringLiteral("Acme Corp")));
    ASSERT_NO_FATAL_FAILURE(showEnterpriseGroup(QStringLiteral("Acme Corp")));
    ASSERT_NO_FATAL_FAILURE(makeGroupOfAda());
    ASSERT_NO_FATAL_FAILURE(makeSubgroup(QStringLiteral("Analysts"), QStringLiteral("Juniors")));
    ASSERT_TRUE(select(QStringLiteral("Analysts"), outline));
    key(QStringLiteral("Left"), outline);
    sync();
    ASSERT_FALSE(rows(outline).contains(QStringLiteral("Juniors"))) << rows(outline).join(u'|').toStdString();

    ASSERT_NO_FATAL_FAILURE(chooseOnOutlineRow(QStringLiteral("Acme Corp"), QStringLiteral("Edit Enterprise Group...")));
    type(QStringLiteral("Acme Works"));
    click({.window = enterpriseCard, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Enterprise Group")});
    sync();
    ASSERT_TRUE(eventually([&] { return rows(outline).contains(QStringLiteral("Acme Works")); }))
        << rows(outline).join(u'|').toStdString();
    EXPECT_FALSE(rows(outline).contains(QStringLiteral("Juniors"))) << rows(outline).join(u'|').toStdString();
    const QList<int> selected = selectedRows(outline);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(rows(outline).value(selected.first()), QStringLiteral("Acme Works"));
}

// The card's category pop-up ticks each of the group's categories, and
// "No Category" alone while it has none; a category chosen there joins the
// group's at once.
TEST_F(ContactsModuleProgram, TheEnterpriseCardsCategoryMenuTicksEachOfTheGroupsCategories)
{
    const QString &card = enterpriseCard;
    const Locator popUp{.window = card, .name = QStringLiteral("kWCKLabelProperty")};
    ASSERT_TRUE(menu(QStringLiteral("Contacts > New Enterprise Group...")));
    sync();
    type(QStringLiteral("Acme Corp"));
    click({.window = card, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Enterprise Group")});
    sync();
    const auto ticked = [&] {
        const QJsonObject shown = value(popUp);
        const QJsonArray items = shown.value(QLatin1String("items")).toArray();
        const QJsonArray ticks = shown.value(QLatin1String("itemTicks")).toArray();
        QStringList names;
        for (qsizetype i = 0; i < items.size(); ++i)
            if (ticks.at(i).toBool())
                names << items.at(i).toString();
        return names.join(u'|');
    };
    EXPECT_EQ(ticked(), QStringLiteral("No Category"));
    const struct
    {
        const char *typed;
        const char *current;
        const char *ticked;
    } steps[] = {
        {"Work", "Work", "Work"},
        {"Customers", "Customers", "Customers|Work"},
        {"No", "No Category", "No Category"},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.typed);
        focus(popUp);
        type(QString::fromLatin1(step.typed));
        sync();
        EXPECT_EQ(text(popUp), QString::fromLatin1(step.current));
        EXPECT_EQ(ticked(), QString::fromLatin1(step.ticked));
        EXPECT_FALSE(alerts().join(u'|').contains(enterpriseSaveQuestion));
    }
}

// A quit waits on an enterprise card being edited: Cancel in its question
// keeps the program and the card, and closing the card later quits
// nothing; Save in the question of the next quit saves the group and the
// quit goes on.
TEST_F(ContactsModuleProgram, AQuitAsksAboutAnEditedEnterpriseCardAndGoesOnOnlyOnceItClosed)
{
    const QString &card = enterpriseCard;
    const auto editAcme = [&](const QString &name) {
        ASSERT_NO_FATAL_FAILURE(chooseOnOutlineRow(QStringLiteral("Acme Corp"), QStringLiteral("Edit Enterprise Group...")));
        type(name);
        sync();
    };
    const auto quitAsks = [&] {
        call(QStringLiteral("menu"), {{QLatin1String("path"), QStringLiteral("Pelmora > Quit Pelmora")}});
        return waitUntil([&] { return alerts().join(u'|').contains(enterpriseSaveQuestion); });
    };
    ASSERT_NO_FATAL_FAILURE(makeEnterpriseGroup(QStringLiteral("Acme Corp")));
    ASSERT_NO_FATAL_FAILURE(showEnterpriseGroup(QStringLiteral("Acme Corp")));

    ASSERT_NO_FATAL_FAILURE(editAcme(QStringLiteral("Acme Works")));
    ASSERT_TRUE(quitAsks()) << alerts().join(u'|').toStdString();
    answer(QStringLiteral("Cancel"));
    sync();
    ASSERT_TRUE(isRunning());
    closeWindow(card);
    sync();
    ASSERT_TRUE(alerts().join(u'|').contains(enterpriseSaveQuestion)) << alerts().join(u'|').toStdString();
    answer(QStringLiteral("Don't Save"));
    sync();
    EXPECT_TRUE(isRunning()) << "closing the card after a cancelled quit quit the program";

    ASSERT_NO_FATAL_FAILURE(editAcme(QStringLiteral("Acme Works")));
    ASSERT_TRUE(quitAsks()) << alerts().join(u'|').toStdString();
    // The answer quits the program: no waiting on it afterwards.
    call(QStringLiteral("answer"), {{QLatin1String("button"), QStringLiteral("Save")}});
    EXPECT_EQ(waitForExit(30000), 0);
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Contacts"));
    EXPECT_TRUE(eventually([&] { return rows(outline).contains(QStringLiteral("Acme Works")); }))
        << rows(outline).join(u'|').toStdString();
}

// The outline's mail command writes to the contacts of the row it is
// opened on: a group's members, or everyone of the last import.
TEST_F(ContactsModuleProgram, TheGroupMailCommandWritesToTheContactsOfTheRow)
{
    ASSERT_NO_FATAL_FAILURE(makeGroupOfAda());
    const struct
    {
        QString row;
        bool toAlan;
    } cases[] = {{QStringLiteral("Analysts"), false}, {QStringLiteral("Last Import"), true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row.toStdString());
        const qsizetype before = launches().size();
        ASSERT_NO_FATAL_FAILURE(chooseOnOutlineRow(c.row, QStringLiteral("Send Mail > Without Template")));
        const QStringList sent = launches().mid(before);
        ASSERT_EQ(sent.size(), 1) << launches().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(sent.first().startsWith(QLatin1String("mailto:"))) << sent.first().toStdString();
        EXPECT_TRUE(sent.first().contains(QLatin1String("ada@example.org"))) << sent.first().toStdString();
        EXPECT_EQ(sent.first().contains(QLatin1String("alan@example.com")), c.toAlan) << sent.first().toStdString();
    }
    // A group without contacts still gets a message, to no one.
    const Locator table{.window = main, .cls = QStringLiteral("WABContactTableView")};
    ASSERT_TRUE(select(QStringLiteral("All contacts"), outline));
    sync();
    ASSERT_NO_FATAL_FAILURE(show(QStringLiteral("Ada")));
    const qsizetype ada = rows(table).indexOf(QStringLiteral("Ada Lovelace"));
    ASSERT_TRUE(selectRow(int(std::max<qsizetype>(ada, 0)), QStringLiteral("ctrl"), table));
    sync();
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Group")));
    sync();
    type(QStringLiteral("Nobody"));
    key(QStringLiteral("Return"));
    sync();
    ASSERT_TRUE(eventually([&] { return rows(outline).contains(QStringLiteral("Nobody")); }))
        << rows(outline).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(select(QStringLiteral("Nobody"), outline));
    sync();
    ASSERT_TRUE(eventually([&] { return rows(table).isEmpty(); })) << rows(table).join(u'|').toStdString();
    const qsizetype before = launches().size();
    ASSERT_NO_FATAL_FAILURE(chooseOnOutlineRow(QStringLiteral("Nobody"), QStringLiteral("Send Mail > Without Template")));
    const QStringList sent = launches().mid(before);
    ASSERT_EQ(sent.size(), 1) << launches().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sent.first(), QStringLiteral("mailto:"));
}

// "Edit Group Contacts..." of the outline's menu edits every contact of
// the row, also those a search hides: the search field empties, the list
// shows them all and the question counts them. Last Import offers it not.
TEST_F(ContactsModuleProgram, EditGroupContactsEditsEveryContactOfTheRowAfterEmptyingTheSearch)
{
    ASSERT_NO_FATAL_FAILURE(makeGroupOfAda());
    const Locator search{.window = main, .cls = QStringLiteral("QLineEdit"), .name = QStringLiteral("SearchModuleToolbarItem")};
    const QString item = QStringLiteral("Edit Group Contacts...");
    const struct
    {
        QString row;
        int count;
    } cases[] = {{QStringLiteral("Analysts"), 1}, {QStringLiteral("All contacts"), 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row.toStdString());
        ASSERT_TRUE(select(c.row, outline));
        sync();
        focus(search);
        type(QStringLiteral("zzz"), search);
        sync();
        ASSERT_TRUE(rows({.window = main, .cls = QStringLiteral("WABContactTableView")}).isEmpty());
        ASSERT_NO_FATAL_FAILURE(chooseOnOutlineRow(c.row, item));
        ASSERT_TRUE(eventually([&] { return alerts().join(QLatin1Char('|')).contains(QLatin1String("Multiple Edition")); }))
            << windowTitles().join(QLatin1Char('|')).toStdString();
        const QString question = alerts().join(QLatin1Char('|'));
        EXPECT_TRUE(question.contains(QStringLiteral("(%1)").arg(c.count))) << question.toStdString();
        EXPECT_FALSE(text(search).contains(QLatin1String("zzz"))) << text(search).toStdString();
        EXPECT_EQ(rows({.window = main, .cls = QStringLiteral("WABContactTableView")}).size(), c.count);
        answer(QStringLiteral("Cancel"));
        sync();
    }
    const qsizetype import = rows(outline).indexOf(QStringLiteral("Last Import"));
    ASSERT_GE(import, 0) << rows(outline).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(select(QStringLiteral("Last Import"), outline));
    ASSERT_TRUE(rightClickRow(int(import), outline));
    bool enabled = true;
    for (const QJsonValue &entry : popupItems())
        if (entry.toObject().value(QLatin1String("text")).toString() == item)
            enabled = entry.toObject().value(QLatin1String("enabled")).toBool();
    EXPECT_FALSE(enabled);
}

// A category chosen in the outline's context menu becomes the group's
// primary category for good; All contacts has none to take.
// The new-group sheet shows the address book's picture before its title, and
// its category pop-up each group category with its own picture.
TEST_F(ContactsModuleProgram, TheNewGroupSheetShowsItsPictureAndEachCategorysPicture)
{
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Group")));
    sync();
    const QString sheet = QStringLiteral("New Group");
    EXPECT_EQ(value({.window = sheet, .name = QStringLiteral("titleImage")}).value(QLatin1String("imageSize")).toArray(),
              (QJsonArray{32, 32}));
    const QJsonObject popUp = value({.window = sheet, .cls = QStringLiteral("QComboBox")});
    const QJsonArray items = popUp.value(QLatin1String("items")).toArray();
    const QJsonArray pictures = popUp.value(QLatin1String("itemPictures")).toArray();
    ASSERT_GE(items.size(), 2) << QJsonDocument(popUp).toJson().toStdString();
    ASSERT_EQ(pictures.size(), items.size());
    QSet<QString> distinct;
    for (qsizetype i = 0; i < items.size(); ++i) {
        EXPECT_FALSE(pictures.at(i).toString().isEmpty()) << items.at(i).toString().toStdString();
        distinct.insert(pictures.at(i).toString());
    }
    EXPECT_GT(distinct.size(), 1) << "each category shows its own colour";
    key(QStringLiteral("Escape"));
    sync();
}

TEST_F(ContactsModuleProgram, TheGroupCategoryMenuGivesTheGroupItsCategory)
{
    ASSERT_NO_FATAL_FAILURE(makeGroupOfAda());
    ASSERT_NO_FATAL_FAILURE(chooseOnOutlineRow(QStringLiteral("Analysts"), QStringLiteral("Categories > Work")));
    EXPECT_EQ(groupCategory(QStringLiteral("Analysts")), QStringLiteral("Work"));
    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    chooseModule(QStringLiteral("Contacts"));
    EXPECT_EQ(groupCategory(QStringLiteral("Analysts")), QStringLiteral("Work"));

    // All contacts has no category to take, but the category commands are
    // open to it.
    const qsizetype all = rows(outline).indexOf(QStringLiteral("All contacts"));
    ASSERT_GE(all, 0) << rows(outline).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(select(QStringLiteral("All contacts"), outline));
    ASSERT_TRUE(rightClickRow(int(all), outline));
    QMap<QString, bool> enabled;
    for (const QJsonValue &item : popupItems())
        if (item.toObject().value(QLatin1String("text")).toString() == QLatin1String("Categories")) {
            enabled.insert(QStringLiteral("Categories"), item.toObject().value(QLatin1String("enabled")).toBool());
            for (const QJsonValue &entry : item.toObject().value(QLatin1String("items")).toArray())
                enabled.insert(entry.toObject().value(QLatin1String("text")).toString(),
                               entry.toObject().value(QLatin1String("enabled")).toBool());
        }
    EXPECT_TRUE(enabled.value(QStringLiteral("Categories"))) << "the submenu opens";
    ASSERT_TRUE(enabled.contains(QStringLiteral("Work"))) << enabled.keys().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(enabled.value(QStringLiteral("Work")));
    EXPECT_TRUE(enabled.value(QStringLiteral("Edit Categories...")));
    EXPECT_TRUE(enabled.value(QStringLiteral("Show/Hide Category Inspector")));
}

// The Categories menus of a contact and of a group end with "Edit
// Categories..." and "Show/Hide Category Inspector", which shows the
// categories panel.
TEST_F(ContactsModuleProgram, TheCategoryMenusOfContactsAndGroupsShowTheCategoryInspector)
{
    ASSERT_NO_FATAL_FAILURE(makeGroupOfAda());
    const Locator table{.window = main, .cls = QStringLiteral("WABContactTableView")};
    const struct
    {
        const char *what;
        std::function<bool()> openMenu;
    } menus[] = {
        {"a contact's menu", [&] { return rightClickRow(0, table); }},
        {"a group's menu",
         [&] {
             const qsizetype at = rows(outline).indexOf(QStringLiteral("Analysts"));
             return at >= 0 && select(QStringLiteral("Analysts"), outline) && rightClickRow(int(at), outline);
         }},
    };
    for (const auto &m : menus) {
        SCOPED_TRACE(m.what);
        ASSERT_TRUE(m.openMenu());
        QStringList tail;
        for (const QJsonValue &item : popupItems())
            if (item.toObject().value(QLatin1String("text")).toString() == QLatin1String("Categories"))
                for (const QJsonValue &entry : item.toObject().value(QLatin1String("items")).toArray())
                    tail << entry.toObject().value(QLatin1String("text")).toString();
        ASSERT_GE(tail.size(), 2);
        EXPECT_EQ(tail.mid(tail.size() - 2),
                  (QStringList{QStringLiteral("Edit Categories..."), QStringLiteral("Show/Hide Category Inspector")}));
        choosePopupItem(QStringLiteral("Categories > Show/Hide Category Inspector"));
        EXPECT_EVENTUALLY(windowTitles().contains(QStringLiteral("Categories")));
        closeWindow(QStringLiteral("Categories"));
        EXPECT_EVENTUALLY(!windowTitles().contains(QStringLiteral("Categories")));
    }
}

// The outline's project menu makes the members of the group, and no one
// else, resources of the project chosen, an archived one too.
TEST_F(ContactsModuleProgram, TheGroupProjectMenuMakesTheMembersResources)
{
    ASSERT_NO_FATAL_FAILURE(makeGroupOfAda());
    chooseModule(QStringLiteral("Projects"));
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("Survey")));
    ASSERT_NO_FATAL_FAILURE(archiveFirstProject());
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_NO_FATAL_FAILURE(chooseOnOutlineRow(QStringLiteral("Analysts"), QStringLiteral("Add to Project > Survey")));
    const QList<QVariantList> resources = storeRows(Store::Projects, QStringLiteral("SELECT a_uniqueId FROM t_Resource WHERE a_uniqueId LIKE ?"),
                                                    {QStringLiteral("%:ABPerson")});
    ASSERT_EQ(resources.size(), 1) << alerts().join(QLatin1Char('|')).toStdString();
}

// Adding several contacts to a project where the first of them is already a
// resource still adds the others: one contact already there does not stop
// the rest, and none is added twice.
TEST_F(ContactsModuleProgram, ContactsAddedTogetherGoInEvenWhenTheFirstIsAlreadyAResource)
{
    chooseModule(QStringLiteral("Projects"));
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("Survey")));
    chooseModule(QStringLiteral("Contacts"));
    const auto resources = [this] {
        QStringList ids;
        for (const QVariantList &row : storeRows(Store::Projects,
                                                 QStringLiteral("SELECT a_uniqueId FROM t_Resource WHERE a_uniqueId LIKE ?"),
                                                 {QStringLiteral("%:ABPerson")}))
            ids << row.value(0).toString();
        return ids;
    };
    // Ada alone first, from her row of the list.
    ASSERT_NO_FATAL_FAILURE(chooseOnContactRow(QStringLiteral("Ada"), QStringLiteral("Add to Project > Survey")));
    ASSERT_EQ(resources().size(), 1) << alerts().join(QLatin1Char('|')).toStdString();

    // Then every contact, Ada (who comes first) and Alan, from the outline.
    ASSERT_NO_FATAL_FAILURE(chooseOnOutlineRow(QStringLiteral("All contacts"), QStringLiteral("Add to Project > Survey")));
    const QStringList both = resources();
    EXPECT_EQ(both.size(), 2) << both.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(QSet<QString>(both.cbegin(), both.cend()).size(), 2) << both.join(QLatin1Char('|')).toStdString();
}

// A group dragged in the outline and dropped on another group becomes its
// subgroup; dropped on All contacts it goes back to the top level; dropped
// on itself or on its own subgroup nothing moves. Each move is saved: the
// outline shows the same tree after a restart.
TEST_F(ContactsModuleProgram, AGroupDroppedInTheOutlineMovesToItsNewParentForGood)
{
    ASSERT_NO_FATAL_FAILURE(makeGroupOfAda());
    // Made with All contacts selected: a top-level group.
    ASSERT_NO_FATAL_FAILURE(makeSubgroup(QStringLiteral("All contacts"), QStringLiteral("Board")));
    ASSERT_NO_FATAL_FAILURE(makeSubgroup(QStringLiteral("Analysts"), QStringLiteral("Aces")));
    // The three groups in the order the outline shows them, each with the
    // group it is shown inside ("" at the top level; Board stays there).
    const auto tree = [this] {
        QStringList shown;
        const QStringList all = rows(outline);
        const int top = rowRect(outline, QStringLiteral("Board")).left();
        for (const QString &row : all)
            if (row == QLatin1String("Aces") || row == QLatin1String("Analysts") || row == QLatin1String("Board")) {
                QString parent;
                if (rowRect(outline, row).left() > top)
                    for (qsizetype i = all.indexOf(row) - 1; i >= 0 && parent.isEmpty(); --i)
                        if (rowRect(outline, all.at(i)).left() == top)
                            parent = all.at(i);
                shown << row + QLatin1Char('<') + parent;
            }
        return shown.join(QLatin1Char(' '));
    };
    ASSERT_EQ(tree(), QStringLiteral("Analysts< Aces<Analysts Board<")) << rows(outline).join(u'|').toStdString();
    const auto dropGroup = [this](const QString &group, const QString &onto) {
        const QRect target = rowRect(outline, onto);
        ASSERT_TRUE(target.isValid()) << onto.toStdString();
        drop({group}, outline, outline, target.center());
        sync();
    };
    // What the contact store holds of the groups: each move is saved at
    // once, a refused drop writes nothing.
    const auto storedGroups = [this] {
        QList<QByteArray> groups;
        for (const QVariantList &row : storeRows(Store::AddressBook, QStringLiteral("SELECT data FROM records WHERE kind = ? ORDER BY uid"),
                                                 {QStringLiteral("ABGroup")}))
            groups << row.value(0).toByteArray();
        return groups;
    };
    struct Case
    {
        const char *name;
        const char *group;
        const char *onto;
        const char *tree;
        bool moves;
    };
    const Case cases[] = {
        {"onto another group", "Aces", "Board", "Analysts< Board< Aces<Board", true},
        {"onto itself", "Board", "Board", "Analysts< Board< Aces<Board", false},
        {"onto its own subgroup", "Board", "Aces", "Analysts< Board< Aces<Board", false},
        {"onto All contacts", "Aces", "All contacts", "Aces< Analysts< Board<", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<QByteArray> before = storedGroups();
        ASSERT_NO_FATAL_FAILURE(dropGroup(QString::fromUtf8(c.group), QString::fromUtf8(c.onto)));
        EXPECT_TRUE(eventually([&] { return tree() == QString::fromUtf8(c.tree); }))
            << tree().toStdString() << " | " << rows(outline).join(u'|').toStdString();
        if (c.moves)
            EXPECT_TRUE(eventually([&] { return storedGroups() != before; }));
        else
            EXPECT_EQ(storedGroups(), before);
    }
    ASSERT_NO_FATAL_FAILURE(dropGroup(QStringLiteral("Analysts"), QStringLiteral("Board")));
    ASSERT_TRUE(eventually([&] { return tree() == QStringLiteral("Aces< Board< Analysts<Board"); })) << tree().toStdString();

    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    chooseModule(QStringLiteral("Contacts"));
    // A new run shows the groups folded: Board is opened to see inside it.
    ASSERT_TRUE(eventually([&] { return select(QStringLiteral("Board"), outline); }));
    key(QStringLiteral("Right"), outline);
    sync();
    EXPECT_TRUE(eventually([&] { return tree() == QStringLiteral("Aces< Board< Analysts<Board"); }))
        << rows(outline).join(u'|').toStdString();
}

// A role chosen in the role column of an enterprise group's member is the
// member's role in that group, for good; the other members keep none.
TEST_F(ContactsModuleProgram, ARoleChosenInTheRoleColumnIsTheMembersRole)
{
    ASSERT_NO_FATAL_FAILURE(makeEnterpriseGroup(QStringLiteral("Acme Corp")));
    groupActions(QStringLiteral("Show Enterprise Groups"));
    // Ada and Alan join the group, dropped from the list on its row.
    ASSERT_TRUE(select(QStringLiteral("All contacts"), outline));
    sync();
    const QJsonArray shown = call(QStringLiteral("rows"), {{QLatin1String("view"), outline.toJson()}}).value(QLatin1String("rows")).toArray();
    QJsonArray rect;
    for (const QJsonValue &row : shown)
        if (row.toObject().value(QLatin1String("text")).toString() == QLatin1String("Acme Corp"))
            rect = row.toObject().value(QLatin1String("rect")).toArray();
    ASSERT_EQ(rect.size(), 4) << rows(outline).join(QLatin1Char('|')).toStdString();
    const QPoint onGroup(rect.at(0).toInt() + rect.at(2).toInt() / 2, rect.at(1).toInt() + rect.at(3).toInt() / 2);
    drop({QStringLiteral("Ada Lovelace"), QStringLiteral("Alan Turing")}, {.window = main, .cls = QStringLiteral("WABContactTableView")},
         outline, onGroup);
    sync();
    ASSERT_TRUE(select(QStringLiteral("Acme Corp"), outline));
    sync();
    const Locator list{.window = main, .cls = QStringLiteral("WABContactTableView")};
    const auto roleOf = [&](const QString &name) {
        for (const QString &row : rows(list))
            if (row.contains(name))
                return row.section(QLatin1Char('\t'), -1);
        return QStringLiteral("(not listed)");
    };
    ASSERT_EQ(roleOf(QStringLiteral("Ada")), QString()) << rows(list).join(QLatin1Char('|')).toStdString();
    const int roleColumn = int(rows(list).value(0).count(QLatin1Char('\t')));
    ASSERT_TRUE(call(QStringLiteral("select"), {{QLatin1String("title"), QStringLiteral("Ada Lovelace")},
                                                {QLatin1String("view"), list.toJson()},
                                                {QLatin1String("column"), roleColumn}})
                    .value(QLatin1String("ok"))
                    .toBool());
    sync();
    QStringList offered;
    for (const QJsonValue &item : popupItems())
        offered << item.toObject().value(QLatin1String("text")).toString();
    ASSERT_TRUE(offered.contains(QStringLiteral("Sales"))) << offered.join(QLatin1Char('|')).toStdString();
    choosePopupItem(QStringLiteral("Sales"));
    sync();
    EXPECT_EQ(roleOf(QStringLiteral("Ada")), QStringLiteral("Sales")) << rows(list).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(roleOf(QStringLiteral("Alan")), QString());

    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_TRUE(select(QStringLiteral("Acme Corp"), outline)) << rows(outline).join(QLatin1Char('|')).toStdString();
    sync();
    EXPECT_EQ(roleOf(QStringLiteral("Ada")), QStringLiteral("Sales")) << rows(list).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(roleOf(QStringLiteral("Alan")), QString());
}

// The Contacts tab of a new enterprise group's editor shows the whole
// title of each column of its two tables at the window's size, with members
// and their role pop-ups listed and with none.
TEST_F(ContactsModuleProgram, TheEnterpriseGroupEditorsMemberTablesShowTheirWholeTitles)
{
    const QString card = QStringLiteral("WABEGroupKeyNoteWindow");
    ASSERT_TRUE(menu(QStringLiteral("Contacts > New Enterprise Group...")));
    sync();
    type(QStringLiteral("Acme Corp"));
    // The navigation bar's third button of four, 360 points wide.
    click({.window = card, .name = QStringLiteral("navigBar")}, QPoint(225, 11));
    sync();
    const Locator all{.window = card, .name = QStringLiteral("eGroupPeopleAllContactsTableView")};
    const Locator members{.window = card, .name = QStringLiteral("eGroupPeopleRelatedPeopleTableView")};
    const auto expectWholeTitles = [this, &all, &members](const char *when) {
        SCOPED_TRACE(when);
        for (const Locator &table : {all, members}) {
            const QList<TableColumn> columns = tableColumns(table);
            ASSERT_EQ(columns.size(), table.name == members.name ? 2 : 1);
            for (const TableColumn &column : columns) {
                EXPECT_FALSE(column.title.isEmpty());
                EXPECT_GE(column.width, column.titleWidth) << column.title.toStdString();
            }
        }
    };
    ASSERT_EQ(rows(all).size(), 2) << rows(all).join(QLatin1Char('|')).toStdString();
    expectWholeTitles("no members");
    ASSERT_TRUE(selectRow(0, {}, all));
    ASSERT_TRUE(selectRow(1, QStringLiteral("shift"), all));
    click({.window = card, .name = QStringLiteral("eGroupPeopleAddContactButton")});
    sync();
    ASSERT_EQ(rows(members).size(), 2) << rows(members).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(tableColumns(members).value(0).title, QStringLiteral("Selected Contacts (2)"));
    expectWholeTitles("two members, selected, with their role pop-ups");
}

// The web address typed on a new enterprise group's card is the one its
// card shows when the group is edited again.
TEST_F(ContactsModuleProgram, TheEnterpriseCardsWebAddressIsKeptForTheNextEdit)
{
    const QString card = QStringLiteral("WABEGroupKeyNoteWindow");
    const Locator web{.window = card, .cls = QStringLiteral("WTKCompletionTextField")};
    ASSERT_TRUE(menu(QStringLiteral("Contacts > New Enterprise Group...")));
    sync();
    type(QStringLiteral("Acme Corp"));
    focus(web);
    type(QStringLiteral("acme.example"));
    click({.window = card, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Enterprise Group")});
    sync();
    closeWindow(card);
    sync();

    groupActions(QStringLiteral("Show Enterprise Groups"));
    ASSERT_NO_FATAL_FAILURE(chooseOnOutlineRow(QStringLiteral("Acme Corp"), QStringLiteral("Edit Enterprise Group...")));
    ASSERT_TRUE(windowTitles().join(QLatin1Char('|')).contains(QLatin1String("Acme Corp")))
        << windowTitles().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(text(web), QStringLiteral("acme.example"));
    closeWindow(card);
    sync();
}

// An address added to an enterprise's card in its sheet is saved when the
// edit ends, though nothing else of the card changed.
TEST_F(ContactsModuleProgram, AnAddressAddedToAnEnterprisesCardIsSaved)
{
    const QString card = QStringLiteral("WABEGroupKeyNoteWindow");
    const QString sheet = QStringLiteral("Address");
    // The phones' table comes first on the card, then the addresses'.
    const Locator addresses{.window = card, .cls = QStringLiteral("WTKTableView"), .index = 1};
    const Locator editButton{.window = card, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Edit Enterprise Group")};
    const auto openGroup = [this] {
        if (!rows(outline).contains(QStringLiteral("Acme Corp")))
            groupActions(QStringLiteral("Show Enterprise Groups"));
        // The outline shows the group once the book's change has reached it.
        ASSERT_TRUE(eventually([&] { return rows(outline).contains(QStringLiteral("Acme Corp")); }))
            << rows(outline).join(u'|').toStdString();
        chooseOnOutlineRow(QStringLiteral("Acme Corp"), QStringLiteral("Edit Enterprise Group..."));
    };
    // A double click below the rows adds an address and opens its sheet.
    const auto addAddress = [&](const QString &city) {
        doubleClick(addresses, QPoint(60, 60));
        sync();
        ASSERT_TRUE(windowTitles().contains(sheet)) << windowTitles().join(QLatin1Char('|')).toStdString();
        focus({.window = sheet, .name = QStringLiteral("City")});
        type(city);
        click({.window = sheet, .text = QStringLiteral("OK")});
        sync();
    };
    ASSERT_TRUE(menu(QStringLiteral("Contacts > New Enterprise Group...")));
    sync();
    type(QStringLiteral("Acme Corp"));
    ASSERT_NO_FATAL_FAILURE(addAddress(QStringLiteral("Lyon")));
    click(editButton);
    sync();
    closeWindow(card);
    sync();

    ASSERT_NO_FATAL_FAILURE(openGroup());
    ASSERT_EQ(rows(addresses).size(), 1) << rows(addresses).join(QLatin1Char('|')).toStdString();
    ASSERT_NO_FATAL_FAILURE(addAddress(QStringLiteral("Nice")));
    click(editButton);
    sync();
    closeWindow(card);
    sync();
    if (!alerts().isEmpty())
        answer(QStringLiteral("Don't Save"));
    sync();

    ASSERT_NO_FATAL_FAILURE(openGroup());
    const QStringList shown = rows(addresses);
    ASSERT_EQ(shown.size(), 2) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shown.at(0).contains(QLatin1String("Lyon"))) << shown.at(0).toStdString();
    EXPECT_TRUE(shown.at(1).contains(QLatin1String("Nice"))) << shown.at(1).toStdString();
    closeWindow(card);
    sync();
}

// A phone format added on its preference pane and applied lays out the
// list's numbers that fit it, and is kept in the user's formats; the pane's
// tables show their formats and samples whole.
TEST_F(ContactsModuleProgram, APhoneFormatAddedOnItsPaneLaysOutTheListsNumbers)
{
    const QString window = QStringLiteral("Preferences");
    ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Phone Formats")));
    click({.window = window, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("+")});
    sync();
    type(QStringLiteral("+##-##-####-####"));
    key(QStringLiteral("Return"));
    sync();
    // The offered formats and the user's show each format and sample whole.
    for (int table = 0; table < 2; ++table)
        for (const TableColumn &column : tableColumns({.window = window, .cls = QStringLiteral("QTableView"), .index = table}))
            EXPECT_GE(column.width, std::max(column.titleWidth, column.contentWidth))
                << "table " << table << ": " << column.title.toStdString();
    click({.window = window, .text = QStringLiteral("Apply")});
    sync();
    EXPECT_TRUE(rowOf(QStringLiteral("Ada")).contains(QLatin1String("+44-20-7946-0001"))) << rowOf(QStringLiteral("Ada")).toStdString();

    ASSERT_EQ(quit(), 0);
    const QVariantList stored = storedDefault(QStringLiteral("phoneFormatters")).toList();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().toMap().value(QStringLiteral("FORMAT_FORMATTERS_COLUMN")).toString(), QStringLiteral("+##-##-####-####"));
}

// The phone formats pane's gestures: offered formats dragged into the user's
// list land between its rows, a row dragged within the list moves, the delete
// key removes the selected formats, and a format typed in its cell keeps only
// what a format may hold and may be removed at once.
TEST_F(ContactsModuleProgram, PhoneFormatsAreDraggedMovedTypedAndDeletedOnTheirPane)
{
    const QString window = QStringLiteral("Preferences");
    ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Phone Formats")));
    const Locator offered{.window = window, .cls = QStringLiteral("QTableView"), .index = 0};
    const Locator mine{.window = window, .cls = QStringLiteral("QTableView"), .index = 1};
    const auto formats = [this, &mine] {
        QStringList shown;
        for (const QString &row : rows(mine))
            shown << row.section(u'\t', 0, 0);
        return shown;
    };
    const QString frenchTen = QStringLiteral("## ## ## ## ##");
    const QString frenchZero = QStringLiteral("0# ## ## ## ##");
    const QString frenchPlus = QStringLiteral("+33 # ## ## ## ##");

    drop({frenchTen, frenchZero}, offered, mine);
    EXPECT_EVENTUALLY_EQ(formats(), (QStringList{frenchTen, frenchZero}));
    // Onto the top half of the first row: before it.
    drop({frenchPlus}, offered, mine, QPoint(20, 4));
    EXPECT_EVENTUALLY_EQ(formats(), (QStringList{frenchPlus, frenchTen, frenchZero}));
    // The last row dragged to the top moves there; the others shift down.
    drop({frenchZero}, mine, mine, QPoint(20, 4));
    EXPECT_EVENTUALLY_EQ(formats(), (QStringList{frenchZero, frenchPlus, frenchTen}));

    ASSERT_TRUE(selectRow(1, {}, mine));
    key(QStringLiteral("Delete"), mine);
    EXPECT_EVENTUALLY_EQ(formats(), (QStringList{frenchZero, frenchTen}));

    const Locator remove{.window = window, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("-")};
    ASSERT_TRUE(selectRow(0, {}, mine));
    key(QStringLiteral("F2"), mine);
    sync();
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("(0#) x##abc"));
    key(QStringLiteral("Return"));
    EXPECT_EVENTUALLY_EQ(rows(mine).value(0), QStringLiteral("(0#) ##\t(00) 12"));
    EXPECT_EVENTUALLY(value(remove).value(QLatin1String("enabled")).toBool()) << "the edited row may be removed";

    click({.window = window, .text = QStringLiteral("Apply")});
    sync();
    ASSERT_EQ(quit(), 0);
    EXPECT_EQ(storedPhoneFormats(), (QStringList{QStringLiteral("(0#) ##"), frenchTen}));
}

// An offered phone format is never edited in place: the edit key on the
// selected one, or a double-click on one, adds it to the end of the user's
// list and leaves the offered list as it was.
TEST_F(ContactsModuleProgram, AnEditOfAnOfferedPhoneFormatAddsItToTheUsersFormats)
{
    const QString window = QStringLiteral("Preferences");
    ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Phone Formats")));
    const Locator offered{.window = window, .cls = QStringLiteral("QTableView"), .index = 0};
    const Locator mine{.window = window, .cls = QStringLiteral("QTableView"), .index = 1};
    const QStringList shown = rows(offered);
    ASSERT_GE(shown.size(), 2);
    ASSERT_TRUE(rows(mine).isEmpty());

    ASSERT_TRUE(selectRow(1, {}, offered));
    key(QStringLiteral("F2"), offered);
    EXPECT_EVENTUALLY_EQ(rows(mine), (QStringList{shown.at(1)}));
    EXPECT_EQ(rows(offered), shown);

    const QRect first = rowRect(offered, shown.at(0));
    ASSERT_TRUE(first.isValid());
    doubleClick(offered, first.center());
    EXPECT_EVENTUALLY_EQ(rows(mine), (QStringList{shown.at(1), shown.at(0)}));
    EXPECT_EQ(rows(offered), shown);

    click({.window = window, .text = QStringLiteral("Apply")});
    sync();
    ASSERT_EQ(quit(), 0);
    EXPECT_EQ(storedPhoneFormats(), (QStringList{shown.at(1).section(u'\t', 0, 0), shown.at(0).section(u'\t', 0, 0)}));
}

// The phone plug-ins are opened by the first call, not at start: Call
// Contact... on a contact's row is offered all the same, and opens the call
// panel on every phone plug-in of the installation.
TEST_F(ContactsModuleProgram, CallContactOpensThePhonePlugInsOnFirstUse)
{
    const auto mappedPhonePlugIns = [this] {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(call(QStringLiteral("ping")).value(QLatin1String("pid")).toInteger()));
        if (!maps.open(QIODevice::ReadOnly))
            return QStringList{QStringLiteral("(no memory map)")};
        const QByteArray mapped = maps.readAll();
        QStringList found;
        for (const char *plugIn : {"/Cassobel.so", "/Fenwarde.so", "/Manual.so"})
            if (mapped.contains(plugIn))
                found << QLatin1String(plugIn);
        return found;
    };
    EXPECT_EQ(mappedPhonePlugIns(), QStringList()) << "opened at start";

    const Locator list{.window = main, .cls = QStringLiteral("WABContactTableView")};
    const qsizetype row = rows(list).indexOf(rowOf(QStringLiteral("Ada")));
    ASSERT_GE(row, 0);
    ASSERT_NO_FATAL_FAILURE(show(QStringLiteral("Ada")));
    ASSERT_TRUE(rightClickRow(int(row), list));
    const QJsonArray items = popupItems();
    const auto callItem = std::find_if(items.begin(), items.end(), [](const QJsonValue &item) {
        return item.toObject().value(QLatin1String("text")).toString() == QLatin1String("Call Contact...");
    });
    ASSERT_NE(callItem, items.end());
    EXPECT_TRUE(callItem->toObject().value(QLatin1String("enabled")).toBool());
    choosePopupItem(QStringLiteral("Call Contact..."));
    sync();

    const QString panel = QStringLiteral("Call Ada Lovelace");
    ASSERT_TRUE(windowTitles().contains(panel)) << windowTitles().join(u'|').toStdString();
    QStringList phones;
    for (const QJsonValue &item : value({.window = panel, .name = QStringLiteral("phones")}).value(QLatin1String("items")).toArray())
        phones << item.toString().section(QStringLiteral(" — "), 0, 0);
    EXPECT_EQ(phones, (QStringList{QStringLiteral("Internal Modem"), QStringLiteral("Generic SIP"),
                                   QStringLiteral("Manual Dialing")}));
    EXPECT_EQ(mappedPhonePlugIns().size(), 3) << mappedPhonePlugIns().join(u' ').toStdString();
    EXPECT_EQ(quit(), 0);
}

// Call Contact... through the internal modem (a modem on the far side of a
// pseudo-terminal): Call resets the modem, dials the prefix and the number
// with tone dialling and a trailing ";", and hangs the modem up once it
// answered; Hang Up lets the device go and the panel says the call ended.
TEST_F(ContactsModuleProgram, CallContactDialsThroughTheModemAndHangUpEndsTheCall)
{
    PtyPhone modem;
    ASSERT_TRUE(modem.isOpen());
    ASSERT_EQ(quit(), 0);
    setStoredDefault(QStringLiteral("WABCassobelDevice"), modem.slavePath);
    setStoredDefault(QStringLiteral("WABCassobelPrefix"), QStringLiteral("0,"));
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_NO_FATAL_FAILURE(openAdasCallPanel());
    const QString panel = QStringLiteral("Call Ada Lovelace");
    ASSERT_TRUE(value({.window = panel, .name = QStringLiteral("phones")})
                    .value(QLatin1String("current"))
                    .toString()
                    .startsWith(QLatin1String("Internal Modem")));
    const Locator status{.window = panel, .name = QStringLiteral("status")};
    const auto said = [&] { return value(status).value(QLatin1String("text")).toString(); };

    click({.window = panel, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Call")});
    ASSERT_TRUE(waitUntil([&] { return modem.commands.size() >= 3 && said().startsWith(QLatin1String("Calling")); }))
        << modem.commands.join(u'|').toStdString() << " / " << said().toStdString();
    EXPECT_EQ(modem.commands, (QStringList{QStringLiteral("AT&FE0S7=45S0=0L2"), QStringLiteral("ATDT0,+442079460001;"),
                                           QStringLiteral("ATH")}));
    EXPECT_EQ(said(), QStringLiteral("Calling 0,+44 20 7946 0001"));

    click({.window = panel, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Hang Up")});
    EXPECT_TRUE(waitUntil([&] { return said() == QLatin1String("Call ended."); })) << said().toStdString();
    EXPECT_TRUE(waitUntil([&] { return modem.commands.size() >= 4; }));
    EXPECT_EQ(modem.commands.value(3), QStringLiteral("ATH"));
    EXPECT_EQ(quit(), 0);
}

// Call Contact... through the SIP plug-in and the manual one. Without an
// application for "sip:" addresses the call fails, the panel says why and
// nothing is opened or logged; with one, the "sip:" address of the prefix and
// the number (spaces escaped) goes to it and the call is logged. Manual
// dialling opens nothing and shows what the user is to dial.
TEST_F(ContactsModuleProgram, CallContactThroughSipOpensTheAddressAndManualDialingOnlyLogsTheCall)
{
    ASSERT_EQ(quit(), 0);
    setStoredDefault(QStringLiteral("WABPhoneFenwardePluginPrefix"), QStringLiteral("0 "));
    setStoredDefault(QStringLiteral("WABPhoneManualPluginPrefix"), QStringLiteral("9,"));
    setStoredDefault(QStringLiteral("WABPhoneCurrentPlugin"), QStringLiteral("CB84261A-65A0-452E-94D2-68828C792AA1"));
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_NO_FATAL_FAILURE(openAdasCallPanel());
    const QString panel = QStringLiteral("Call Ada Lovelace");
    const Locator phones{.window = panel, .name = QStringLiteral("phones")};
    ASSERT_TRUE(value(phones).value(QLatin1String("current")).toString().startsWith(QLatin1String("Generic SIP")));
    const Locator status{.window = panel, .name = QStringLiteral("status")};
    const auto said = [&] { return value(status).value(QLatin1String("text")).toString(); };
    const auto sipOpened = [&] {
        QStringList opened;
        for (const QString &url : launches())
            if (url.startsWith(QLatin1String("sip:")))
                opened << QString::fromLatin1(QUrl(url).toEncoded());
        return opened;
    };
    const Locator callButton{.window = panel, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Call")};
    const Locator hangUp{.window = panel, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Hang Up")};

    // The desktop names no application for "sip:" (the stand-in xdg-mime
    // answers nothing).
    const QString failure = QStringLiteral("Unable to use Fenwarde to call: sip:0 +44 20 7946 0001");
    click(callButton);
    ASSERT_TRUE(waitUntil([&] { return said() == failure; })) << said().toStdString();
    EXPECT_TRUE(waitUntil([&] { return alerts().join(u'|').contains(failure); })) << alerts().join(u'|').toStdString();
    answer(QStringLiteral("OK"));
    EXPECT_EQ(sipOpened(), QStringList());
    EXPECT_FALSE(value(hangUp).value(QLatin1String("enabled")).toBool()) << "a failed call has nothing to hang up";

    // Now it names one.
    writeHomeFile(QStringLiteral("fake-bin/xdg-mime"),
                  "#!/bin/sh\n[ \"$1 $2 $3\" = \"query default x-scheme-handler/sip\" ] && echo softphone.desktop\nexit 0\n");
    click(callButton);
    ASSERT_TRUE(waitUntil([&] { return said().startsWith(QLatin1String("Calling")); })) << said().toStdString();
    EXPECT_EQ(said(), QStringLiteral("Calling 0 +44 20 7946 0001"));
    EXPECT_EQ(sipOpened(), QStringList{QStringLiteral("sip:0%20+44%2020%207946%200001")});
    click(hangUp);
    EXPECT_TRUE(waitUntil([&] { return said() == QLatin1String("Call ended."); })) << said().toStdString();

    // Manual dialling.
    focus(phones);
    type(QStringLiteral("Manual"), phones);
    sync();
    ASSERT_TRUE(value(phones).value(QLatin1String("current")).toString().startsWith(QLatin1String("Manual Dialing")));
    EXPECT_EQ(value({.window = panel, .name = QStringLiteral("dialed")}).value(QLatin1String("text")).toString(),
              QStringLiteral("9,+44 20 7946 0001"));
    click(callButton);
    ASSERT_TRUE(waitUntil([&] { return said().startsWith(QLatin1String("Calling")); })) << said().toStdString();
    EXPECT_EQ(said(), QStringLiteral("Calling 9,+44 20 7946 0001"));
    click(hangUp);
    EXPECT_TRUE(waitUntil([&] { return said() == QLatin1String("Call ended."); })) << said().toStdString();
    EXPECT_EQ(sipOpened().size(), 1);
    EXPECT_EQ(quit(), 0);
}

// The panes under the list (tasks, events, communications, attachments,
// maps) open on a first start tall enough to show what a tab lists; a
// height their divider is dragged to is theirs again at the next start,
// which lays them out in the window it shows (before its first paint) and
// keeps them so when the module is chosen again.
TEST_F(ContactsModuleProgram, ThePanesUnderTheListOpenAtAUsefulHeightAndKeepADraggedOne)
{
    const Locator panes{.window = main, .name = QStringLiteral("WABContactRelatedTabs")};
    const auto height = [&] { return value(panes).value(QLatin1String("rect")).toArray().at(3).toInt(); };
    EXPECT_EQ(height(), 150);
    // The attachments tab shows rows of its file list, not only its buttons.
    showLowerTab(3, 5);
    const QJsonObject files = value({.window = main, .cls = QStringLiteral("WTKOutlineView")});
    EXPECT_GE(files.value(QLatin1String("shown")).toArray().at(1).toInt(), 60) << QJsonDocument(files).toJson().toStdString();

    const Locator divider{.window = main, .name = QStringLiteral("qt_splithandle_WABContactRelatedTabs")};
    drag(divider, QPoint(100, 4), QPoint(100, 4 - 100));
    sync();
    EXPECT_EQ(height(), 250);
    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    EXPECT_EQ(height(), 250);
    chooseModule(QStringLiteral("Contacts"));
    EXPECT_EQ(height(), 250);
}

// A file added in the attachments tab is the chosen contact's, for good.
TEST_F(ContactsModuleProgram, AFileAddedInTheAttachmentsTabIsTheContactsForGood)
{
    const QString file = writeHomeFile(QStringLiteral("minutes.txt"), "notes of the meeting\n");
    const auto attached = [this] {
        return rows({.window = main, .cls = QStringLiteral("WTKOutlineView")}).join(QLatin1Char('|'));
    };
    // The list's tabs open on the attachments.
    ASSERT_EQ(quit(), 0);
    setStoredDefault(QStringLiteral("ContactTabIdentifier"), QStringLiteral("WABContactAttachmentController"));
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_NO_FATAL_FAILURE(show(QStringLiteral("Ada")));
    attachFile(file);
    EXPECT_TRUE(attached().contains(QLatin1String("minutes.txt"))) << attached().toStdString();
    ASSERT_NO_FATAL_FAILURE(show(QStringLiteral("Alan")));
    EXPECT_FALSE(attached().contains(QLatin1String("minutes.txt"))) << attached().toStdString();

    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_NO_FATAL_FAILURE(show(QStringLiteral("Ada")));
    sync();
    EXPECT_TRUE(attached().contains(QLatin1String("minutes.txt"))) << attached().toStdString();
}

// The attachments pane shown while several contacts are chosen lists the
// first of them; choosing several empties it.
TEST_F(ContactsModuleProgram, TheAttachmentsPaneShownForSeveralContactsListsTheFirst)
{
    const QString file = writeHomeFile(QStringLiteral("minutes.txt"), "notes of the meeting\n");
    const Locator bar{.window = main, .cls = QStringLiteral("WTKNMNavigationBar")};
    // A pane of the bar under the list, by tenths of its width (its five
    // buttons: tasks, events, communications, attachments, map).
    const auto showPane = [&](int tenths) {
        const QJsonArray rect = value(bar).value(QLatin1String("rect")).toArray();
        click(bar, QPoint(rect.at(2).toInt() * tenths / 10, rect.at(3).toInt() / 2));
        sync();
    };
    const auto attached = [this] {
        return rows({.window = main, .cls = QStringLiteral("WTKOutlineView")}).join(QLatin1Char('|'));
    };
    ASSERT_NO_FATAL_FAILURE(show(QStringLiteral("Ada")));
    showPane(7);
    attachFile(file);
    ASSERT_TRUE(attached().contains(QLatin1String("minutes.txt"))) << attached().toStdString();

    const QStringList listed = rows({.window = main});
    int alan = -1;
    for (int row = 0; row < listed.size(); ++row)
        if (listed.at(row).contains(QLatin1String("Alan")))
            alan = row;
    ASSERT_GE(alan, 0);
    ASSERT_TRUE(selectRow(alan, QStringLiteral("ctrl"), {.window = main, .cls = QStringLiteral("WABContactTableView")}));
    sync();
    EXPECT_FALSE(attached().contains(QLatin1String("minutes.txt"))) << attached().toStdString();

    // The tasks pane, then the attachments again: Ada's file.
    showPane(1);
    showPane(7);
    EXPECT_TRUE(attached().contains(QLatin1String("minutes.txt"))) << attached().toStdString();
}

// A print template saved in the list's print window is offered again by
// the print window of a contact's card.
TEST_F(ContactsModuleProgram, TheCardsPrintWindowOffersTheSavedPrintTemplates)
{
    ASSERT_TRUE(openPrintWindowFor(QStringLiteral("Ada Lovelace")));
    saveTemplateAs(QStringLiteral("Wide cards"));
    click({.window = print, .name = QStringLiteral("cancelButton")});
    sync();
    ASSERT_FALSE(windowTitles().contains(print));

    ASSERT_NO_FATAL_FAILURE(openAdasCardPrintWindow());
    const QJsonObject templates = value({.window = print, .cls = QStringLiteral("QComboBox"), .text = QStringLiteral("No Settings")});
    EXPECT_FALSE(templates.value(QLatin1String("disabled")).toBool());
    EXPECT_TRUE(templates.value(QLatin1String("items")).toArray().contains(QStringLiteral("Wide cards")))
        << QJsonDocument(templates).toJson().toStdString();
}

// Save As asks for the name in a sheet that says what is wrong with it: no
// name yet, or one a template has; OK only once it is a new one.
// A Lists template loaded puts its title field and its separator and row
// colour wells in step with its boxes: a ticked title stays editable and a
// ticked separator's colour choosable, an unticked one's not, whatever the
// boxes showed before.
TEST_F(ContactsModuleProgram, ALoadedListsTemplateLeavesItsTickedTitleAndColoursUsable)
{
    ASSERT_TRUE(openPrintWindowFor(QStringLiteral("Ada Lovelace")));
    ASSERT_NO_FATAL_FAILURE(choosePrintStyle(QStringLiteral("Lists")));
    const Locator showTitle{.window = print, .name = QStringLiteral("showTitleButton")};
    const Locator vertical{.window = print, .name = QStringLiteral("verticalButton")};
    const auto usable = [&](const char *name) {
        return !value({.window = print, .name = QLatin1String(name)}).value(QLatin1String("disabled")).toBool();
    };
    const auto ticked = [&](const Locator &box) { return value(box).value(QLatin1String("checked")).toBool(); };
    // A box ticked or unticked from the keyboard, as the pane's boxes are
    // wider than what a click on them reaches.
    const auto toggle = [&](const Locator &box) {
        focus(box);
        key(QStringLiteral("Space"));
    };
    ASSERT_FALSE(ticked(showTitle));
    ASSERT_TRUE(ticked(vertical));
    toggle(showTitle);
    sync();
    ASSERT_TRUE(usable("titleTextField"));
    saveTemplateAs(QStringLiteral("Headed"));
    toggle(showTitle);
    toggle(vertical);
    sync();
    ASSERT_FALSE(usable("titleTextField"));
    ASSERT_FALSE(usable("verticalSeparatorColorWell"));
    saveTemplateAs(QStringLiteral("Plain"));

    const struct
    {
        QString chosen;
        bool on; // the chosen template's title and vertical separators
    } cases[] = {{QStringLiteral("Headed"), true}, {QStringLiteral("Plain"), false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        // The boxes first show the other way round.
        chooseTemplateItem(QStringLiteral("No Settings"));
        if (ticked(showTitle) == c.on)
            toggle(showTitle);
        if (ticked(vertical) == c.on)
            toggle(vertical);
        sync();
        ASSERT_EQ(usable("titleTextField"), !c.on);
        chooseTemplateItem(c.chosen);
        ASSERT_EQ(templatePopUp().value(QLatin1String("current")).toString(), c.chosen);
        EXPECT_EQ(ticked(showTitle), c.on);
        EXPECT_EQ(ticked(vertical), c.on);
        EXPECT_EQ(usable("titleTextField"), c.on);
        EXPECT_EQ(usable("verticalSeparatorColorWell"), c.on);
    }
}

TEST_F(ContactsModuleProgram, SaveAsAsksForANewTemplateName)
{
    ASSERT_TRUE(openPrintWindowFor(QStringLiteral("Ada Lovelace")));
    chooseTemplateItem(QStringLiteral("Save As…"));
    const Locator message{.name = QStringLiteral("templateMessageTextField")};
    const Locator ok{.name = QStringLiteral("templateOkButton")};
    EXPECT_EQ(text(message), QStringLiteral("Please, enter a name for the template"));
    EXPECT_TRUE(value(ok).value(QLatin1String("disabled")).toBool());
    type(QStringLiteral("Wide"));
    sync();
    EXPECT_FALSE(value(ok).value(QLatin1String("disabled")).toBool());
    answer(QStringLiteral("OK"));
    sync();
    chooseTemplateItem(QStringLiteral("Save As…"));
    type(QStringLiteral("Wide"));
    sync();
    EXPECT_EQ(text(message), QStringLiteral("Please, enter another name for the template"));
    EXPECT_TRUE(value(ok).value(QLatin1String("disabled")).toBool());
    answer(QStringLiteral("Cancel"));
    sync();
    const QJsonArray items =
        value({.window = print, .cls = QStringLiteral("QComboBox"), .text = QStringLiteral("Wide")}).value(QLatin1String("items")).toArray();
    EXPECT_EQ(std::count(items.begin(), items.end(), QJsonValue(QStringLiteral("Wide"))), 1) << QJsonDocument(items).toJson().toStdString();
}

// A card's print window is a sheet of the card (modal to it), and the Save
// key there saves the chosen print template with the settings shown.
TEST_F(ContactsModuleProgram, TheCardsPrintSheetSavesItsTemplate)
{
    ASSERT_NO_FATAL_FAILURE(openAdasCardPrintWindow());
    bool sheet = false;
    for (const QJsonValue &window : windows())
        if (window.toObject().value(QLatin1String("title")).toString() == print)
            sheet = window.toObject().value(QLatin1String("modal")).toBool();
    EXPECT_TRUE(sheet) << QJsonDocument(windows()).toJson().toStdString();

    saveTemplateAs(QStringLiteral("Centred cards"));
    // The template's picture in the pop-up: another one while it has changes.
    const auto picture = [&] {
        const QJsonObject popup = templatePopUp();
        const qsizetype at = popup.value(QLatin1String("items")).toVariant().toStringList().indexOf(QStringLiteral("Centred cards"));
        return popup.value(QLatin1String("itemPictures")).toArray().at(at).toString();
    };
    const QString saved = picture();
    ASSERT_FALSE(saved.isEmpty());
    const Locator centre{.window = print, .cls = QStringLiteral("QCheckBox"), .text = QStringLiteral("Centre horizontally")};
    focus(centre);
    key(QStringLiteral("Space"));
    sync();
    ASSERT_TRUE(value(centre).value(QLatin1String("checked")).toBool()) << QJsonDocument(value(centre)).toJson().toStdString();
    // Changed since saved: the template is marked.
    EXPECT_NE(picture(), saved);
    key(QStringLiteral("Ctrl+S"));
    sync();
    EXPECT_EQ(picture(), saved);
}

// The Save key is the Save command's: while the chosen template has no
// changes it keeps nothing. A unit shown in another unit is no change, so
// the template still holds its points when it is loaded again.
TEST_F(ContactsModuleProgram, TheSaveKeyKeepsNothingWhileTheTemplateHasNoChanges)
{
    ASSERT_TRUE(openPrintWindowFor(QStringLiteral("Ada Lovelace")));
    saveTemplateAs(QStringLiteral("Points"));
    ASSERT_EQ(templatePopUp().value(QLatin1String("current")).toString(), QStringLiteral("Points"));
    const Locator leftUnit{.window = print, .name = QStringLiteral("leftMargePopupButton")};
    ASSERT_EQ(text(leftUnit), QStringLiteral("pts"));
    focus(leftUnit);
    type(QStringLiteral("c"), leftUnit);
    sync();
    ASSERT_EQ(text(leftUnit), QStringLiteral("cm"));
    key(QStringLiteral("Ctrl+S"));
    sync();

    chooseTemplateItem(QStringLiteral("No Settings"));
    ASSERT_EQ(templatePopUp().value(QLatin1String("current")).toString(), QStringLiteral("No Settings"));
    EXPECT_EQ(text(leftUnit), QStringLiteral("cm")) << "no template leaves the settings as they are";
    chooseTemplateItem(QStringLiteral("Points"));
    ASSERT_EQ(templatePopUp().value(QLatin1String("current")).toString(), QStringLiteral("Points"));
    EXPECT_EQ(text(leftUnit), QStringLiteral("pts"));
}

// The template pop-up lists no template, the templates newest first, then
// its commands; Delete asks, and OK removes the template for good.
TEST_F(ContactsModuleProgram, ThePrintTemplatePopUpListsTheTemplatesAndItsCommands)
{
    ASSERT_TRUE(openPrintWindowFor(QStringLiteral("Ada Lovelace")));
    const Locator slider{.window = print, .cls = QStringLiteral("QSlider")};
    const auto zoom = [&] { return value(slider).value(QLatin1String("value")).toInt(); };
    const int smallest = zoom();
    for (const QString &name : {QStringLiteral("Older"), QStringLiteral("Newer")}) {
        SCOPED_TRACE(name.toStdString());
        click({.window = print, .name = QStringLiteral("maxZoomButton")});
        sync();
        ASSERT_GT(zoom(), smallest);
        saveTemplateAs(name);
        // The new template is loaded as if picked: its style fixed, its
        // preview from the smallest zoom.
        EXPECT_EQ(templatePopUp().value(QLatin1String("current")).toString(), name);
        EXPECT_EQ(zoom(), smallest);
        EXPECT_TRUE(value({.window = print, .name = QStringLiteral("stylePopupButton")})
                        .value(QLatin1String("disabled")).toBool());
    }
    const QStringList listed{QStringLiteral("No Settings"), QString(), QStringLiteral("Newer"), QStringLiteral("Older"),
                             QString(), QStringLiteral("Save As…"), QStringLiteral("Save"), QString(),
                             QStringLiteral("Delete")};
    EXPECT_EQ(templatePopUp().value(QLatin1String("items")).toVariant().toStringList(), listed);
    EXPECT_EQ(templatePopUp().value(QLatin1String("current")).toString(), QStringLiteral("Newer"));

    chooseTemplateItem(QStringLiteral("Delete"));
    answer(QStringLiteral("OK"));
    sync();
    EXPECT_EQ(templatePopUp().value(QLatin1String("items")).toVariant().toStringList(),
              (QStringList{QStringLiteral("No Settings"), QString(), QStringLiteral("Older"), QString(),
                           QStringLiteral("Save As…"), QStringLiteral("Save"), QString(), QStringLiteral("Delete")}));
    EXPECT_EQ(templatePopUp().value(QLatin1String("current")).toString(), QStringLiteral("No Settings"));
}

// The Contacts preferences show how dragged contacts become files from the
// first start: one file for them all until the user chooses otherwise.
TEST_F(ContactsModuleProgram, ThePreferencesShowTheDraggedContactsFileChoice)
{
    ASSERT_TRUE(menu(QStringLiteral("Pelmora > Preferences...")));
    sync();
    const QString preferences = QStringLiteral("Preferences");
    click({.window = preferences, .cls = QStringLiteral("WPKIconbarPrefItem"), .text = QStringLiteral("Contacts")});
    sync();
    const Locator single{.window = preferences, .cls = QStringLiteral("QRadioButton"),
                         .text = QStringLiteral("One vCard file for all contacts")};
    const Locator each{.window = preferences, .cls = QStringLiteral("QRadioButton"),
                       .text = QStringLiteral("One vCard file per contact")};
    EXPECT_TRUE(value(single).value(QLatin1String("checked")).toBool());
    EXPECT_FALSE(value(each).value(QLatin1String("checked")).toBool());
}

// A contact copied and pasted in the list comes back whole under Last
// Import, its note too (the clipboard's vCard text leaves notes out while
// the preferences say so).
TEST_F(ContactsModuleProgram, AContactPastedInTheListKeepsItsNote)
{
    importContacts(QStringLiteral("A vCard file"),
                   writeHomeFile(QStringLiteral("noted.vcf"), "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Hopper;Grace;;;\r\n"
                                                             "FN:Grace Hopper\r\nNOTE:Found the first bug\r\nEND:VCARD\r\n"));
    answer(QStringLiteral("OK"));
    sync();
    ASSERT_TRUE(select(QStringLiteral("All contacts"), outline));
    ASSERT_NO_FATAL_FAILURE(show(QStringLiteral("Grace")));
    ASSERT_TRUE(menu(QStringLiteral("Edit > Copy")));
    ASSERT_TRUE(menu(QStringLiteral("Edit > Paste")));
    sync();
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(QLatin1Char('|')).toStdString();
    // Last Import lists the pasted copy alone.
    ASSERT_TRUE(select(QStringLiteral("Last Import"), outline));
    sync();
    const QStringList pasted = rows({.window = main});
    ASSERT_EQ(pasted.size(), 1) << pasted.join(QLatin1Char('|')).toStdString();
    ASSERT_NO_FATAL_FAILURE(show(QStringLiteral("Grace")));
    const Locator note{.window = main, .cls = QStringLiteral("WTKARNoteTextField")};
    EXPECT_TRUE(text(note).contains(QLatin1String("Found the first bug"))) << text(note).toStdString();
}

// At each start the program registers the contact records' own fields with
// the book, under their stored names and types (the book keeps what it was
// told in its file): among them the bank, VAT and customer numbers, the two
// misspelt stored names, the relation labels, and the groups' categories.
// The enterprise role labels are not fields and stay out.
using ContactFieldsProgram = StartedProgramFixture;

TEST_F(ContactFieldsProgram, TheStartRegistersTheContactRecordsOwnFieldsWithTheBook)
{
    const struct
    {
        const char *kind;
        const char *name;
        int type; // 0: not registered
    } cases[] = {
        {"ABPerson", "WCKBankNumberProperty", 1},
        {"ABPerson", "WCKVATNumberProperty", 1},
        {"ABPerson", "WCKCustomerNumberProperty", 1},
        {"ABPerson", "WCKIndutsryProperty", 1},
        {"ABPerson", "WCKTerritortyProperty", 1},
        {"ABPerson", "work mobile", 1},
        {"ABPerson", "kWCKRatingProperty", 2},
        {"ABPerson", "kWCKLabelProperty", 257},
        {"ABPerson", "kWCKIMSkypeProperty", 257},
        {"ABPerson", "kWCKCustomFieldProperty", 257},
        {"ABPerson", "_$!<Father>!$_", 1},
        {"ABPerson", "ABRelatedNames", 257},
        {"ABPerson", "kWCKSalesRoleLabel", 0},
        {"ABGroup", "kWCKLabelProperty", 257},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<QVariantList> rows = storeRows(Store::AddressBook,
                                                   QStringLiteral("SELECT type FROM property_types WHERE kind = ? AND name = ?"),
                                                   {QString::fromLatin1(c.kind), QString::fromUtf8(c.name)});
        EXPECT_EQ(rows.isEmpty() ? 0 : rows.first().value(0).toInt(), c.type);
    }
}

// The header above the list of an enterprise group names the enterprise and
// its primary address on one line, or says it has none.
TEST_F(ContactsModuleProgram, TheEnterpriseHeaderSaysWhenTheEnterpriseHasNoAddress)
{
    ASSERT_NO_FATAL_FAILURE(makeEnterpriseGroup(QStringLiteral("Acme Corp")));
    groupActions(QStringLiteral("Show Enterprise Groups"));
    ASSERT_TRUE(select(QStringLiteral("Acme Corp"), outline)) << rows(outline).join(QLatin1Char('|')).toStdString();
    sync();
    QStringList labels;
    for (const QJsonValue &label : widgets(main, QStringLiteral("QLabel")))
        for (const QJsonValue &text : label.toObject().value(QLatin1String("texts")).toArray())
            labels << text.toString();
    EXPECT_TRUE(labels.contains(QStringLiteral("Acme Corp"))) << labels.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral("No Address"))) << labels.join(QLatin1Char('|')).toStdString();
}

// The birthday of a quick edit: ticked and typed it is the contact's once
// the edit ends (it goes out in an export as the day typed); a right click
// on the date opens the birthday menu; unticked it is gone.
TEST_F(ContactsModuleProgram, ABirthdayTypedInAQuickEditIsKeptAndUntickingItRemovesIt)
{
    const Locator quickEdit{.window = main, .cls = QStringLiteral("WABMetalOnOffButton"),
                            .text = QStringLiteral("Quick Edit Contact")};
    const Locator tick{.window = main, .cls = QStringLiteral("WTKCheckBoxDateButton")};
    const auto unitField = [this](int index) {
        return Locator{.window = main, .cls = QStringLiteral("WTKARUnitTextField"), .index = index};
    };
    const auto exportedBirthday = [this](const QString &name) {
        const QString path = home() + QLatin1Char('/') + name;
        if (!menu(QStringLiteral("File > Export > Selected Contact(s)...")))
            return QStringLiteral("no export");
        sync();
        chooseFile(path);
        sync();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("no file");
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n")))
            if (line.startsWith(QLatin1String("BDAY")))
                return line;
        return QString();
    };
    ASSERT_NO_FATAL_FAILURE(show(QStringLiteral("Ada")));
    click(quickEdit);
    click(tick);
    // The fields are made day, month, year whatever order the date format shows them in.
    type(QStringLiteral("17"), unitField(0));
    type(QStringLiteral("05"), unitField(1));
    type(QStringLiteral("1980"), unitField(2));
    click(quickEdit);
    EXPECT_EQ(exportedBirthday(QStringLiteral("ada.vcf")), QStringLiteral("BDAY:1980-05-17"));

    QString date;
    for (const QJsonValue &button : widgets(main, QStringLiteral("WTKRolloverValueButton")))
        for (const QJsonValue &shown : button.toObject().value(QLatin1String("texts")).toArray())
            if (shown.toString().contains(QLatin1String("years old")))
                date = shown.toString();
    ASSERT_FALSE(date.isEmpty());
    rightClick({.window = main, .cls = QStringLiteral("WTKRolloverValueButton"), .text = date});
    QStringList offered;
    for (const QJsonValue &item : popupItems())
        offered << item.toObject().value(QLatin1String("text")).toString();
    EXPECT_TRUE(offered.contains(QStringLiteral("Copy Date into Clipboard"))) << offered.join(u'|').toStdString();
    // The date copied is the long date without time or day of the week.
    choosePopupItem(QStringLiteral("Copy Date into Clipboard"));
    sync();
    const QString copied = state().value(QLatin1String("clipboardText")).toString();
    EXPECT_TRUE(copied.contains(
        WFKDateFormatter::noTimeAndLongDateFormatter()->stringFromDate(QDateTime(QDate(1980, 5, 17), QTime(12, 0)))))
        << copied.toStdString();
    EXPECT_FALSE(copied.contains(QLatin1String("Saturday"))) << copied.toStdString();

    // The next quick edit shows the day kept in its fields.
    click(quickEdit);
    QStringList shownFields;
    for (int index = 0; index < 3; ++index)
        shownFields << text(unitField(index));
    EXPECT_EQ(shownFields, (QStringList{QStringLiteral("17"), QStringLiteral("05"), QStringLiteral("1980")}));
    click(tick);
    click(quickEdit);
    EXPECT_EQ(exportedBirthday(QStringLiteral("ada-again.vcf")), QString());
}

// A quick edit of the details pane shows every empty name row under the
// property's own name: the maiden name reads "Maiden Name".
TEST_F(ContactsModuleProgram, AQuickEditShowsEmptyNameRowsUnderThePropertysName)
{
    const Locator quickEdit{.window = main, .cls = QStringLiteral("WABMetalOnOffButton"),
                            .text = QStringLiteral("Quick Edit Contact")};
    ASSERT_NO_FATAL_FAILURE(show(QStringLiteral("Ada")));
    click(quickEdit);
    sync();
    QStringList shown;
    for (const QJsonValue &field : widgets(main, QStringLiteral("WTKARTextField")))
        for (const QJsonValue &text : field.toObject().value(QLatin1String("texts")).toArray())
            shown << text.toString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Maiden Name"))) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Nickname"))) << shown.join(u'|').toStdString();
    click(quickEdit);
}

// The category pop-up of the details pane marks every category the contact
// has, or "No Category" alone for a contact without one.
TEST_F(ContactsModuleProgram, TheCategoryPopUpMarksEveryCategoryOfTheContact)
{
    const auto marked = [this] {
        click(categoryRow, QPoint(3, 8));
        QStringList on;
        for (const QJsonValue &item : popupItems())
            if (item.toObject().value(QLatin1String("checked")).toBool())
                on << item.toObject().value(QLatin1String("text")).toString();
        key(QStringLiteral("Escape"));
        return on;
    };
    ASSERT_NO_FATAL_FAILURE(show(QStringLiteral("Ada")));
    EXPECT_EQ(marked(), QStringList{QStringLiteral("No Category")});

    click(categoryRow, QPoint(3, 8));
    choosePopupItem(QStringLiteral("Friends"));
    sync();
    focus({.window = main, .cls = QStringLiteral("WABContactTableView")});
    ASSERT_TRUE(tickInCategoriesPanel(QStringLiteral("Work")));
    closeWindow(QStringLiteral("Categories"));
    ASSERT_NO_FATAL_FAILURE(show(QStringLiteral("Alan")));
    ASSERT_NO_FATAL_FAILURE(show(QStringLiteral("Ada")));
    EXPECT_EQ(text(categoryRow), QStringLiteral("Friends"));
    QStringList both = marked();
    both.sort();
    EXPECT_EQ(both, (QStringList{QStringLiteral("Friends"), QStringLiteral("Work")}));
    ASSERT_NO_FATAL_FAILURE(show(QStringLiteral("Alan")));
    EXPECT_EQ(marked(), QStringList{QStringLiteral("No Category")});
}

// The Categories panel over the chosen contact: a category ticked and made
// primary there is the contact's primary category in its list row and its
// category pop-up; "Edit Categories..." opens the category preferences; the
// panel closed with its close button stays closed at the next start.
TEST_F(ContactsModuleProgram, TheCategoriesPanelMakesATickedCategoryPrimaryAndOpensTheCategoryPreferences)
{
    const QString panel = QStringLiteral("Categories");
    ASSERT_NO_FATAL_FAILURE(show(QStringLiteral("Ada")));
    focus({.window = main, .cls = QStringLiteral("WABContactTableView")});
    ASSERT_TRUE(tickInCategoriesPanel(QStringLiteral("Customers")));
    ASSERT_TRUE(tickInCategoriesPanel(QStringLiteral("Work")));
    EXPECT_EQ(text(categoryRow), QStringLiteral("Customers"));
    click({.window = panel, .text = QStringLiteral("Set Primary")});
    EXPECT_EQ(text(categoryRow), QStringLiteral("Work"));
    EXPECT_TRUE(rowOf(QStringLiteral("Ada")).contains(QLatin1String("Work"))) << rowOf(QStringLiteral("Ada")).toStdString();

    click({.window = panel, .text = QStringLiteral("Edit Categories...")});
    EXPECT_TRUE(eventually([this] { return windowTitles().contains(QStringLiteral("Categories Preferences")); }))
        << windowTitles().join(u'|').toStdString();
    closeWindow(QStringLiteral("Categories Preferences"));
    closeWindow(panel);
    EXPECT_TRUE(eventually([&] { return !windowTitles().contains(panel); })) << windowTitles().join(u'|').toStdString();
    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    syncPast(2000);
    EXPECT_FALSE(windowTitles().contains(panel)) << windowTitles().join(u'|').toStdString();
}


// Holding Option turns the group list's "+" into the smart group button,
// Option and Shift into the enterprise group button; letting go puts the
// plain group button back. The keys come as X11 reports them, each event
// with the modifiers held before it; the application tells the keys held
// after it.
TEST_F(ContactsModuleProgram, HeldModifierKeysChooseWhatTheGroupsPlusAdds)
{
    ASSERT_NO_FATAL_FAILURE(show(QStringLiteral("Ada")));
    const Locator plus{.window = main, .name = QStringLiteral("WABAddGroupButton")};
    const auto faces = [&] {
        QStringList texts;
        for (const QJsonValue &text : value(plus).value(QLatin1String("texts")).toArray())
            texts << text.toString();
        return texts;
    };
    ASSERT_TRUE(value(plus).value(QLatin1String("enabled")).toBool());
    ASSERT_TRUE(faces().contains(QStringLiteral("Add Group"))) << faces().join(u'|').toStdString();
    const struct
    {
        const char *what;
        bool press;
        const char *key;
        const char *heldBefore;
        const char *face;
    } steps[] = {
        {"Option down", true, "Alt", "", "Add Smart Group"},
        {"Shift down too", true, "Shift", "alt", "Add Enterprise Group"},
        {"Shift up", false, "Shift", "alt+shift", "Add Smart Group"},
        {"Option up", false, "Alt", "alt", "Add Group"},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        if (step.press)
            keyDown(QString::fromLatin1(step.key), QString::fromLatin1(step.heldBefore));
        else
            keyUp(QString::fromLatin1(step.key), QString::fromLatin1(step.heldBefore));
        EXPECT_TRUE(faces().contains(QString::fromLatin1(step.face))) << faces().join(u'|').toStdString();
    }
}

} // namespace

// A category taken from a contact in its category's group: the outline is
// built again and the group stays the one shown, its list without the
// contact; once the group's last contact has lost it the group is gone and
// all contacts are shown.
TEST_F(ContactsModuleProgram, ACategoryTakenInItsGroupRebuildsTheListOrFallsBackToAllContacts)
{
    const Locator list{.window = main, .cls = QStringLiteral("WABContactTableView")};
    const auto shownGroup = [this] {
        const QList<int> chosen = selectedRows(outline);
        return chosen.size() == 1 ? rows(outline).value(chosen.first()) : QString();
    };
    for (const QString &name : {QStringLiteral("Ada"), QStringLiteral("Alan")}) {
        ASSERT_NO_FATAL_FAILURE(show(name));
        ASSERT_TRUE(menu(QStringLiteral("Contacts > Categories > Friends")));
        sync();
    }
    groupActions(QStringLiteral("Show Categories"));
    ASSERT_TRUE(select(QStringLiteral("Friends"), outline)) << rows(outline).join(u'|').toStdString();
    sync();
    ASSERT_TRUE(eventually([&] { return rows(list).size() == 2; })) << rows(list).join(u'|').toStdString();

    ASSERT_NO_FATAL_FAILURE(show(QStringLiteral("Ada")));
    ASSERT_TRUE(menu(QStringLiteral("Contacts > Categories > No Category")));
    sync();
    EXPECT_TRUE(eventually([&] { return rows(list).size() == 1; })) << rows(list).join(u'|').toStdString();
    EXPECT_TRUE(rows(list).value(0).contains(QLatin1String("Alan"))) << rows(list).join(u'|').toStdString();
    EXPECT_EQ(shownGroup(), QStringLiteral("Friends"));

    ASSERT_NO_FATAL_FAILURE(show(QStringLiteral("Alan")));
    ASSERT_TRUE(menu(QStringLiteral("Contacts > Categories > No Category")));
    sync();
    EXPECT_FALSE(rows(outline).contains(QStringLiteral("Friends"))) << rows(outline).join(u'|').toStdString();
    EXPECT_EQ(shownGroup(), QStringLiteral("All contacts"));
    EXPECT_TRUE(eventually([&] { return rows(list).size() == 2; })) << rows(list).join(u'|').toStdString();
}

} // namespace programtest
