// The directory lookup as a person uses it in the program: the contacts
// module's "Yellow/White Pages" source against a directory service of the
// test's own. The form offers the countries the service covers, refuses a
// search that lacks what the service needs, lists what a search finds,
// copies a result into the address book, and keeps the past search.

#include "ProgramFixture.h"

#include "Listfinder/tests/DirectoryServer.h"

#include <QFile>
#include <QPdfDocument>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>

namespace programtest {
namespace {

const QByteArray kCoveredCountries = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><array>"
                                     "<string>us</string><string>fr</string></array></plist>";

// Two people of the white pages, as the service answers.
QByteArray twoMartins()
{
    QByteArray out = "<?xml version=\"1.0\"?><result><total>2</total><count>2</count>";
    for (const char *first : {"Alice", "Bruno"})
        out += QByteArray("<anyType xsi:type=\"ResultItem\"><last>Martin</last><first>") + first
            + "</first><city>Paris</city><phone>01 45 00 00 07</phone></anyType>";
    return out + "</result>";
}

class DirectoryLookup : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // The program's calls wait without an event loop: the service
        // answers from a thread of its own.
        m_thread.start();
        m_context.moveToThread(&m_thread);
        QMetaObject::invokeMethod(&m_context, [this] {
            m_server = std::make_unique<DirectoryServer>();
            m_server->route("/dir/availableCountries.plist", kCoveredCountries);
            m_server->route("/dir/white.php", twoMartins());
        }, Qt::BlockingQueuedConnection);
        skipAssistant();
        setStoredDefault(QStringLiteral("PJDirectoryServiceAddress"), m_server->baseAddress().toString());
        ASSERT_TRUE(startAndDismissQuestions());
        chooseModule(QStringLiteral("Contacts"));
    }

    void TearDown() override
    {
        ProgramFixture::TearDown();
        QMetaObject::invokeMethod(&m_context, [this] { m_server.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    // One more answer of the service, for requests beginning with prefix.
    void route(const QByteArray &prefix, const QByteArray &body)
    {
        QMetaObject::invokeMethod(&m_context, [this, prefix, body] { m_server->route(prefix, body); },
                                  Qt::BlockingQueuedConnection);
    }

    void route(const QByteArray &prefix, const DirectoryServer::Answer &answer)
    {
        QMetaObject::invokeMethod(&m_context, [this, prefix, answer] { m_server->route(prefix, answer); },
                                  Qt::BlockingQueuedConnection);
    }

    // Lets the held answers of a prefix go out.
    void release(const QByteArray &prefix)
    {
        QMetaObject::invokeMethod(&m_context, [this, prefix] { m_server->release(prefix); },
                                  Qt::BlockingQueuedConnection);
    }

    QStringList searches() const
    {
        QStringList found;
        for (const QByteArray &target : m_server->requests())
            if (target.contains("white.php") || target.contains("yellow.php"))
                found << QString::fromUtf8(target);
        return found;
    }

    void showSource(const QString &title)
    {
        ASSERT_TRUE(select(title, {.window = main, .name = QStringLiteral("contactPluginOutlineView")}));
        sync();
    }

    // The contacts module on the source, its search form shown (after a start).
    void showSearchForm()
    {
        chooseModule(QStringLiteral("Contacts"));
        showSource(QStringLiteral("Yellow/White Pages"));
        ASSERT_TRUE(select(QStringLiteral("Search"), {.window = main, .cls = QStringLiteral("QListView")}));
    }

    // The form's field beside its label, filled as typed (emptied for none).
    void fill(const QString &label, const QString &text)
    {
        focus({.window = main, .cls = QStringLiteral("QLineEdit"), .label = label});
        key(QStringLiteral("Ctrl+A"));
        if (text.isEmpty())
            key(QStringLiteral("Backspace"));
        else
            type(text);
    }

    void search()
    {
        click({.window = main, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Search")});
        sync();
    }

    QStringList comboItems(const QString &label)
    {
        QStringList items;
        const QJsonObject combo = value({.window = main, .cls = QStringLiteral("QComboBox"), .label = label});
        for (const QJsonValue &item : combo.value(QLatin1String("items")).toArray())
            items << item.toString();
        return items;
    }

    static bool anyHas(const QStringList &texts, const QString &part)
    {
        return std::any_of(texts.begin(), texts.end(), [&part](const QString &text) { return text.contains(part); });
    }

    QString shown(const Locator &widget) { return value(widget).value(QLatin1String("text")).toString(); }

    // The middle of a column's title in the results' header; null when no
    // column has that title.
    QPoint headerPoint(const QString &title)
    {
        for (const TableColumn &column : tableColumns(results))
            if (column.title == title)
                return QPoint(column.left + column.width / 2, 8);
        return QPoint();
    }

    const QString main = QStringLiteral("WABMainWindow");
    const Locator results{.window = main, .cls = QStringLiteral("QTableView")};
    QThread m_thread;
    QObject m_context;
    std::unique_ptr<DirectoryServer> m_server;
};

TEST_F(DirectoryLookup, ASearchListsWhatTheServiceFindsAndAResultJoinsTheAddressBook)
{
    ASSERT_TRUE(anyHas(rows({.window = main, .name = QStringLiteral("contactPluginOutlineView")}),
                       QStringLiteral("Yellow/White Pages")));
    showSource(QStringLiteral("Yellow/White Pages"));

    // Only the countries the service covers are offered.
    EXPECT_TRUE(eventually([this] { return comboItems(QStringLiteral("Country")) == QStringList{QStringLiteral("France"), QStringLiteral("United States")}; }))
        << comboItems(QStringLiteral("Country")).join(QLatin1Char('|')).toStdString();
    const QJsonObject country = value({.window = main, .cls = QStringLiteral("QComboBox"), .label = QStringLiteral("Country")});
    ASSERT_EQ(country.value(QLatin1String("text")).toString(), QStringLiteral("France"));

    // France has no states: without a city the search is refused, and
    // nothing is asked of the service.
    fill(QStringLiteral("Last Name"), QStringLiteral("Martin"));
    search();
    EXPECT_TRUE(searches().isEmpty()) << searches().join(QLatin1Char('\n')).toStdString();

    fill(QStringLiteral("City"), QStringLiteral("Paris"));
    search();
    ASSERT_TRUE(eventually([this] { return rows({.window = main, .cls = QStringLiteral("QTableView")}).size() == 2; }))
        << rows({.window = main, .cls = QStringLiteral("QTableView")}).join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(searches().size(), 1);
    EXPECT_EQ(searches().first(), QStringLiteral("/dir/white.php?firstName=&lastName=Martin&zip=&city=Paris&state=&country=fr"));
    const QStringList results = rows({.window = main, .cls = QStringLiteral("QTableView")});
    EXPECT_TRUE(anyHas(results, QStringLiteral("Alice\tMartin"))) << results.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(anyHas(results, QStringLiteral("Bruno\tMartin")));
    EXPECT_TRUE(anyHas(results, QStringLiteral("01 45 00 00 07")));
    // The type column is 24 points wide and shows the status flag for a
    // title; each text column has at least 90 points.
    const QList<TableColumn> columns = tableColumns({.window = main, .cls = QStringLiteral("QTableView")});
    ASSERT_EQ(columns.size(), 7);
    EXPECT_EQ(columns.first().width, 24);
    EXPECT_GT(columns.first().headerInk, 0);
    for (const TableColumn &column : columns.mid(1))
        EXPECT_GE(column.width, 90) << column.title.toStdString();

    // The chosen result is copied into the address book; the others stay out.
    ASSERT_TRUE(select(QStringLiteral("Alice"), {.window = main, .cls = QStringLiteral("QTableView")}));
    sync();
    click({.window = main, .cls = QStringLiteral("WABMetalButton"), .text = QStringLiteral("Import Contacts Into your Address Book")});
    sync();
    ASSERT_TRUE(anyHas(alerts(), QStringLiteral("Adding 1 contact"))) << alerts().join(QLatin1Char('|')).toStdString();
    answer(QStringLiteral("OK"));
    sync();
    showSource(QStringLiteral("AddressBook"));
    const QStringList book = rows({.window = main});
    EXPECT_TRUE(anyHas(book, QStringLiteral("Alice Martin"))) << book.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(anyHas(book, QStringLiteral("Bruno")));
    EXPECT_TRUE(storesHold(QStringLiteral("01 45 00 00 07")));

    // Return on a past search asks the service again.
    showSource(QStringLiteral("Yellow/White Pages"));
    const Locator history{.window = main, .cls = QStringLiteral("QListView")};
    ASSERT_TRUE(select(QStringLiteral("Search of  Martin"), history)) << rows(history).join(QLatin1Char('\n')).toStdString();
    key(QStringLiteral("Return"), history);
    EXPECT_TRUE(eventually([this] { return searches().size() == 2; })) << searches().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(eventually([this] { return rows({.window = main, .cls = QStringLiteral("QTableView")}).size() == 2; }));

    // The past search is kept after a restart.
    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    chooseModule(QStringLiteral("Contacts"));
    showSource(QStringLiteral("Yellow/White Pages"));
    EXPECT_TRUE(anyHas(rows(history), QStringLiteral("Martin"))) << rows(history).join(QLatin1Char('\n')).toStdString();
    // Removed with the Delete key: gone from the list, and for good.
    ASSERT_TRUE(select(QStringLiteral("Search of  Martin"), history));
    key(QStringLiteral("Delete"), history);
    sync();
    EXPECT_FALSE(anyHas(rows(history), QStringLiteral("Martin")));
    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    chooseModule(QStringLiteral("Contacts"));
    showSource(QStringLiteral("Yellow/White Pages"));
    EXPECT_FALSE(anyHas(rows(history), QStringLiteral("Martin"))) << rows(history).join(QLatin1Char('\n')).toStdString();
}

// A result dragged onto the address book's row of the sources list is
// imported into the address book; the others stay out.
TEST_F(DirectoryLookup, AResultDroppedOnTheAddressBookSourceJoinsTheAddressBook)
{
    const Locator sources{.window = main, .name = QStringLiteral("contactPluginOutlineView")};
    showSource(QStringLiteral("Yellow/White Pages"));
    ASSERT_TRUE(eventually([this] { return !comboItems(QStringLiteral("Country")).isEmpty(); }));
    fill(QStringLiteral("Last Name"), QStringLiteral("Martin"));
    fill(QStringLiteral("City"), QStringLiteral("Paris"));
    search();
    ASSERT_TRUE(eventually([this] { return rows(results).size() == 2; })) << rows(results).join(QLatin1Char('\n')).toStdString();
    QJsonArray bookRect;
    for (const QJsonValue &row : call(QStringLiteral("rows"), {{QLatin1String("view"), sources.toJson()}}).value(QLatin1String("rows")).toArray())
        if (row.toObject().value(QLatin1String("text")).toString().contains(QLatin1String("AddressBook")))
            bookRect = row.toObject().value(QLatin1String("rect")).toArray();
    ASSERT_EQ(bookRect.size(), 4) << rows(sources).join(QLatin1Char('|')).toStdString();
    const QPoint onBook(bookRect.at(0).toInt() + bookRect.at(2).toInt() / 2, bookRect.at(1).toInt() + bookRect.at(3).toInt() / 2);
    drop({QStringLiteral("Bruno")}, results, sources, onBook);
    sync();
    ASSERT_TRUE(eventually([this] { return anyHas(alerts(), QStringLiteral("Adding 1 contact")); }))
        << alerts().join(QLatin1Char('|')).toStdString();
    answer(QStringLiteral("OK"));
    sync();
    EXPECT_TRUE(eventually([this] { return storesHold(QStringLiteral("Bruno")); })) << alerts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(storesHold(QStringLiteral("Alice")));
}

// The service writes names with character references: the results and the
// imported contact hold the characters they stand for, one above U+FFFF
// written as its two UTF-16 units included.
TEST_F(DirectoryLookup, CharacterReferencesOfAnAnswerBecomeTheirCharacters)
{
    route("/dir/white.php?firstName=&lastName=Yoshino",
          "<?xml version=\"1.0\"?><result><total>1</total><count>1</count>"
          "<anyType xsi:type=\"ResultItem\"><last>&#xD842;&#xDFB7;&#x91CE;</last>"
          "<first>Ren&eacute; &amp; Zo&#235;</first><city>Paris</city><phone>01 45 00 00 08</phone></anyType>"
          "</result>");
    showSource(QStringLiteral("Yellow/White Pages"));
    ASSERT_TRUE(eventually([this] { return comboItems(QStringLiteral("Country")).size() == 2; }));
    fill(QStringLiteral("Last Name"), QStringLiteral("Yoshino"));
    fill(QStringLiteral("City"), QStringLiteral("Paris"));
    search();
    const QString first = QStringLiteral("Ren\u00e9 & Zo\u00eb");
    const QString last = QStringLiteral("\U00020BB7\u91ce");
    ASSERT_TRUE(eventually([&] { return anyHas(rows(results), first + QLatin1Char('\t') + last); }))
        << rows(results).join(QLatin1Char('\n')).toStdString();

    ASSERT_TRUE(select(first, results));
    sync();
    click({.window = main, .cls = QStringLiteral("WABMetalButton"), .text = QStringLiteral("Import Contacts Into your Address Book")});
    sync();
    ASSERT_TRUE(eventually([this] { return anyHas(alerts(), QStringLiteral("Adding 1 contact")); }))
        << alerts().join(QLatin1Char('|')).toStdString();
    answer(QStringLiteral("OK"));
    sync();
    EXPECT_TRUE(eventually([&] { return storesHold(last) && storesHold(first); }));
    EXPECT_FALSE(storesHold(QStringLiteral("&#x")));
}

// The round button at the right of a past search's row removes that
// search: gone from the list, and for good.
TEST_F(DirectoryLookup, ThePastSearchsCloseButtonRemovesIt)
{
    ASSERT_TRUE(anyHas(rows({.window = main, .name = QStringLiteral("contactPluginOutlineView")}),
                       QStringLiteral("Yellow/White Pages")));
    showSource(QStringLiteral("Yellow/White Pages"));
    ASSERT_TRUE(eventually([this] { return comboItems(QStringLiteral("Country")).size() == 2; }));
    fill(QStringLiteral("Last Name"), QStringLiteral("Martin"));
    fill(QStringLiteral("City"), QStringLiteral("Paris"));
    search();
    ASSERT_TRUE(eventually([this] { return rows(results).size() == 2; })) << rows(results).join(QLatin1Char('\n')).toStdString();
    const Locator history{.window = main, .cls = QStringLiteral("QListView")};
    const QString title = QStringLiteral("Search of  Martin");
    ASSERT_FALSE(rowRect(history, title).isNull()) << rows(history).join(QLatin1Char('\n')).toStdString();
    const QRect row = rowRect(history, title);
    // The button: 12 points across, 6 from the row's right end, centred in height.
    click(history, QPoint(row.right() - 12, row.top() + row.height() / 2));
    sync();
    EXPECT_FALSE(anyHas(rows(history), QStringLiteral("Martin"))) << rows(history).join(QLatin1Char('\n')).toStdString();
    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    chooseModule(QStringLiteral("Contacts"));
    showSource(QStringLiteral("Yellow/White Pages"));
    EXPECT_FALSE(anyHas(rows(history), QStringLiteral("Martin"))) << rows(history).join(QLatin1Char('\n')).toStdString();
}

// A country with states: its first state is chosen, the city may stay
// empty, and the choice of country is kept for the next start.
TEST_F(DirectoryLookup, ACountryWithStatesSearchesItsChosenStateWithoutACity)
{
    showSource(QStringLiteral("Yellow/White Pages"));
    ASSERT_TRUE(eventually([this] { return comboItems(QStringLiteral("Country")).size() == 2; }));
    const Locator country{.window = main, .cls = QStringLiteral("QComboBox"), .label = QStringLiteral("Country")};
    const Locator state{.window = main, .cls = QStringLiteral("QComboBox"), .label = QStringLiteral("State")};
    EXPECT_TRUE(value(state).value(QLatin1String("disabled")).toBool()) << "France has no states";
    focus(country);
    type(QStringLiteral("U"));
    sync();
    ASSERT_EQ(shown(country), QStringLiteral("United States"));
    EXPECT_FALSE(value(state).value(QLatin1String("disabled")).toBool());
    EXPECT_EQ(shown(state), QStringLiteral("Alabama"));
    focus(state);
    type(QStringLiteral("Alask"));
    sync();
    ASSERT_EQ(shown(state), QStringLiteral("Alaska"));

    fill(QStringLiteral("Last Name"), QStringLiteral("Martin"));
    search();
    ASSERT_TRUE(eventually([this] { return !searches().isEmpty(); }));
    EXPECT_EQ(searches().first(), QStringLiteral("/dir/white.php?firstName=&lastName=Martin&zip=&city=&state=AK&country=us"));

    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    ASSERT_NO_FATAL_FAILURE(showSearchForm());
    EXPECT_TRUE(eventually([&] { return shown(country) == QStringLiteral("United States"); })) << shown(country).toStdString();

    // A remembered country the service no longer covers: the first one
    // listed is chosen, and remembered in its place.
    ASSERT_EQ(quit(), 0);
    setStoredDefault(QStringLiteral("YPCountryCode"), QStringLiteral("de"));
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_NO_FATAL_FAILURE(showSearchForm());
    EXPECT_TRUE(eventually([&] { return shown(country) == QStringLiteral("France"); })) << shown(country).toStdString();
    ASSERT_EQ(quit(), 0);
    EXPECT_EQ(storedDefault(QStringLiteral("YPCountryCode")).toString(), QStringLiteral("fr"));
}

// A yellow pages search: the form follows the kind, a search of 45 found
// businesses fetches the three pages of the answer, the search field narrows
// what was found, and two chosen results are exported as one vCard file.
TEST_F(DirectoryLookup, AYellowPagesSearchFetchesEveryPageAndItsResultsAreNarrowedAndExported)
{
    const QByteArray request = "/dir/yellow.php?businessName=Bakery&activityName=&zip=&city=Paris&state=&country=fr";
    route(request, directoryAnswer(45, 20, 0, 20));
    route(request + "&RecordsFrom=20", directoryAnswer(45, 20, 20, 20));
    route(request + "&RecordsFrom=40", directoryAnswer(45, 20, 40, 5));
    showSource(QStringLiteral("Yellow/White Pages"));
    ASSERT_TRUE(eventually([this] { return !comboItems(QStringLiteral("Country")).isEmpty(); }));

    // The kind changes the labels; what was typed stays in its field.
    fill(QStringLiteral("Last Name"), QStringLiteral("Bakery"));
    focus({.window = main, .cls = QStringLiteral("QComboBox"), .label = QStringLiteral("Search in")});
    type(QStringLiteral("Y"));
    sync();
    const Locator activity{.window = main, .cls = QStringLiteral("QLineEdit"), .label = QStringLiteral("Activity")};
    EXPECT_EQ(shown(activity), QStringLiteral("Bakery"));
    // A yellow pages search needs the business: refused without asking the service.
    fill(QStringLiteral("City"), QStringLiteral("Paris"));
    search();
    EXPECT_TRUE(searches().isEmpty()) << searches().join(QLatin1Char('\n')).toStdString();

    fill(QStringLiteral("Activity"), QString());
    fill(QStringLiteral("Business"), QStringLiteral("Bakery"));
    search();
    ASSERT_TRUE(eventually([this] { return rows(results).size() == 45; })) << rows(results).size();
    EXPECT_EQ(searches(), (QStringList{QString::fromLatin1(request), QString::fromLatin1(request + "&RecordsFrom=20"),
                                       QString::fromLatin1(request + "&RecordsFrom=40")}));
    EXPECT_TRUE(anyHas(rows(results), QStringLiteral("Name44")));

    // Narrowing: more letters narrow further; an emptied field shows all again.
    const Locator filter{.window = main, .cls = QStringLiteral("QLineEdit"), .name = QStringLiteral("SearchModuleToolbarItem")};
    focus(filter);
    type(QStringLiteral("Name4"));
    key(QStringLiteral("Return"), filter);
    EXPECT_TRUE(eventually([this] { return rows(results).size() == 6; })) << rows(results).join(QLatin1Char('\n')).toStdString();
    type(QStringLiteral("2"), filter);
    key(QStringLiteral("Return"), filter);
    EXPECT_TRUE(eventually([this] { return rows(results).size() == 1; })) << rows(results).join(QLatin1Char('\n')).toStdString();
    key(QStringLiteral("Ctrl+A"), filter);
    key(QStringLiteral("Backspace"), filter);
    key(QStringLiteral("Return"), filter);
    EXPECT_TRUE(eventually([this] { return rows(results).size() == 45; })) << rows(results).size();

    // A column clicked twice: the list the other way round.
    const Locator header{.window = main, .cls = QStringLiteral("QHeaderView")};
    ASSERT_FALSE(headerPoint(QStringLiteral("Last Name")).isNull());
    click(header, headerPoint(QStringLiteral("Last Name")));
    sync();
    const QStringList once = rows(results);
    click(header, headerPoint(QStringLiteral("Last Name")));
    sync();
    QStringList twice = rows(results);
    std::reverse(twice.begin(), twice.end());
    EXPECT_EQ(twice, once);

    // Two results exported together: one file, both cards.
    ASSERT_TRUE(selectRow(0, {}, results));
    ASSERT_TRUE(selectRow(1, QStringLiteral("ctrl"), results));
    ASSERT_TRUE(rightClickRow(1, results));
    choosePopupItem(QStringLiteral("Export Contact(s)"));
    sync();
    // The panel says which formats keep the most.
    EXPECT_TRUE(text({.cls = QStringLiteral("QLabel"), .name = QStringLiteral("exportMessage")})
                    .contains(QLatin1String("fragile format")));
    const QString path = home() + QStringLiteral("/bakeries.vcf");
    chooseFile(path);
    sync();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray cards = file.readAll();
    EXPECT_EQ(cards.count("BEGIN:VCARD"), 2) << cards.constData();
    const QStringList firstTwo = rows(results).mid(0, 2);
    for (const QString &row : firstTwo) {
        const QString name = row.split(QLatin1Char('\t')).filter(QRegularExpression(QStringLiteral("^Name\\d+$"))).value(0);
        EXPECT_TRUE(cards.contains(name.toUtf8())) << name.toStdString() << "\n" << cards.constData();
    }

    // The File menu's exports: the selected results, and all of them.
    struct MenuExport
    {
        const char *command;
        const char *file;
        int cards;
    };
    for (const MenuExport &exported : {MenuExport{"File > Export > Selected Contact(s)...", "selected.vcf", 2},
                                       MenuExport{"File > Export > All Contact(s)...", "all.vcf", 45}}) {
        SCOPED_TRACE(exported.command);
        ASSERT_TRUE(menu(QLatin1String(exported.command)));
        sync();
        const QString target = home() + QLatin1Char('/') + QLatin1String(exported.file);
        chooseFile(target);
        sync();
        QFile written(target);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << target.toStdString();
        EXPECT_EQ(written.readAll().count("BEGIN:VCARD"), exported.cards);
    }

    // File > Print... prints the chosen results as contact cards.
    ASSERT_TRUE(menu(QStringLiteral("File > Print...")));
    ASSERT_TRUE(eventually([this] { return windowTitles().contains(QStringLiteral("Print")); }))
        << windowTitles().join(QLatin1Char('|')).toStdString();
    const QString printed = home() + QStringLiteral("/results.pdf");
    click({.window = QStringLiteral("Print"), .name = QStringLiteral("printButton")});
    sync();
    printToFile(printed);
    sync();
    QPdfDocument document;
    ASSERT_EQ(document.load(printed), QPdfDocument::Error::None);
    QString printedText;
    for (int page = 0; page < document.pageCount(); ++page)
        printedText += document.getAllText(page).text();
    for (const QString &row : firstTwo) {
        const QString name = row.split(QLatin1Char('\t')).filter(QRegularExpression(QStringLiteral("^Name\\d+$"))).value(0);
        EXPECT_TRUE(printedText.contains(name)) << name.toStdString() << "\n" << printedText.toStdString();
    }
    EXPECT_FALSE(printedText.contains(QLatin1String("Name44"))) << "only the chosen results";
    dismissWindows();

    // The whole search, exported from the history list's context menu.
    const Locator history{.window = main, .cls = QStringLiteral("QListView")};
    const QStringList searchRows = rows(history).filter(QStringLiteral("Search of Bakery"));
    ASSERT_EQ(searchRows.size(), 1) << rows(history).join(QLatin1Char('|')).toStdString();
    const QRect searchRow = rowRect(history, searchRows.first());
    ASSERT_TRUE(searchRow.isValid()) << rows(history).join(QLatin1Char('|')).toStdString();
    rightClick(history, searchRow.center());
    sync();
    choosePopupItem(QStringLiteral("Export Contact(s)"));
    sync();
    chooseFile(home() + QStringLiteral("/search.vcf"));
    sync();
    QFile search(home() + QStringLiteral("/search.vcf"));
    ASSERT_TRUE(search.open(QIODevice::ReadOnly));
    EXPECT_EQ(search.readAll().count("BEGIN:VCARD"), 45);

    // The whole search again, as tabulated text, while the search field
    // narrows the list: the field is emptied and the list shows all it wrote.
    focus(filter);
    type(QStringLiteral("Name4"));
    key(QStringLiteral("Return"), filter);
    ASSERT_TRUE(eventually([this] { return rows(results).size() == 6; })) << rows(results).size();
    rightClick(history, searchRow.center());
    sync();
    choosePopupItem(QStringLiteral("Export Contact(s)"));
    sync();
    EXPECT_TRUE(text({.cls = QStringLiteral("QLabel"), .name = QStringLiteral("exportMessage")})
                    .contains(QLatin1String("fragile format")));
    focus({.name = QStringLiteral("formatPopUpButton")});
    key(QStringLiteral("Down"));
    chooseFile(home() + QStringLiteral("/search.tsv"));
    sync();
    QFile tabulated(home() + QStringLiteral("/search.tsv"));
    ASSERT_TRUE(tabulated.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(tabulated.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).size(), 46);
    EXPECT_TRUE(eventually([this] { return rows(results).size() == 45; })) << rows(results).size();
    EXPECT_FALSE(shown(filter).contains(QLatin1String("Name4"))) << "the search field is emptied";

    // A column taken off through the header's menu stays off after a restart.
    rightClick(header, headerPoint(QStringLiteral("Main Phone")));
    sync();
    choosePopupItem(QStringLiteral("Main Phone"));
    sync();
    const auto titles = [this] {
        QStringList shown;
        for (const TableColumn &column : tableColumns(results))
            shown << column.title;
        return shown;
    };
    EXPECT_FALSE(titles().contains(QStringLiteral("Main Phone"))) << titles().join(QLatin1Char('|')).toStdString();
    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    chooseModule(QStringLiteral("Contacts"));
    showSource(QStringLiteral("Yellow/White Pages"));
    ASSERT_TRUE(select(QStringLiteral("Search of Bakery"), {.window = main, .cls = QStringLiteral("QListView")}))
        << rows({.window = main, .cls = QStringLiteral("QListView")}).join(QLatin1Char('\n')).toStdString();
    sync();
    EXPECT_TRUE(titles().contains(QStringLiteral("Last Name"))) << titles().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(titles().contains(QStringLiteral("Main Phone"))) << titles().join(QLatin1Char('|')).toStdString();
    // The kind of search chosen last is the form's kind again.
    ASSERT_TRUE(select(QStringLiteral("Search"), {.window = main, .cls = QStringLiteral("QListView")}));
    EXPECT_TRUE(eventually([this] {
        return shown({.window = main, .cls = QStringLiteral("QComboBox"), .label = QStringLiteral("Search in")})
            == QStringLiteral("Yellow Pages search");
    }));
}

// Results sorted while later pages are still coming keep that order; the
// later pages come behind them.
TEST_F(DirectoryLookup, ResultsSortedWhileLaterPagesComeKeepThatOrder)
{
    const QByteArray request = "/dir/white.php?firstName=&lastName=Name&zip=&city=Paris&state=&country=fr";
    route(request, directoryAnswer(45, 20, 0, 20));
    DirectoryServer::Answer second{directoryAnswer(45, 20, 20, 20)};
    second.held = true;
    route(request + "&RecordsFrom=20", second);
    route(request + "&RecordsFrom=40", directoryAnswer(45, 20, 40, 5));
    showSource(QStringLiteral("Yellow/White Pages"));
    ASSERT_TRUE(eventually([this] { return !comboItems(QStringLiteral("Country")).isEmpty(); }));
    fill(QStringLiteral("Last Name"), QStringLiteral("Name"));
    fill(QStringLiteral("City"), QStringLiteral("Paris"));
    search();
    ASSERT_TRUE(eventually([this] { return rows(results).size() == 20 && searches().size() == 2; }))
        << searches().join(QLatin1Char('\n')).toStdString();

    const auto names = [this] {
        static const QRegularExpression name(QStringLiteral("\\bName\\d+\\b"));
        QStringList out;
        for (const QString &row : rows(results))
            out << name.match(row).captured();
        return out;
    };
    QStringList arrived;
    for (int i = 0; i < 20; ++i)
        arrived << QStringLiteral("Name%1").arg(i);
    ASSERT_EQ(names().join(QLatin1Char(' ')), arrived.join(QLatin1Char(' ')));
    ASSERT_FALSE(headerPoint(QStringLiteral("Last Name")).isNull());
    click({.window = main, .cls = QStringLiteral("QHeaderView")}, headerPoint(QStringLiteral("Last Name")));
    sync();
    const QStringList sorted = names();
    ASSERT_NE(sorted, arrived);

    release(request + "&RecordsFrom=20");
    ASSERT_TRUE(eventually([this] { return rows(results).size() == 45; })) << rows(results).size();
    QStringList expected = sorted;
    for (int i = 20; i < 45; ++i)
        expected << QStringLiteral("Name%1").arg(i);
    EXPECT_EQ(names().join(QLatin1Char(' ')), expected.join(QLatin1Char(' ')));
}

// An answer the service cut short: its link to the service's own page of
// more results shows beside the header's count, under its short title, and
// opens that page; a search answered whole shows no link. The results list
// has the rows of the size the preferences keep for contact lists.
TEST_F(DirectoryLookup, AnAnswerCutShortOffersTheServicesPageOfMoreResults)
{
    const QByteArray request = "/dir/yellow.php?businessName=Bakery&activityName=&zip=&city=Paris&state=&country=fr";
    const QString more = QStringLiteral("https://dir.example.org/more?q=1");
    route(request, directoryAnswer(45, 20, 0, 20, "<restricted>true</restricted><rurl>" + more.toUtf8() + "</rurl>"));
    ASSERT_EQ(quit(), 0);
    setStoredDefault(QStringLiteral("ContactFontSizeIndex"), QStringLiteral("1"));
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Contacts"));
    showSource(QStringLiteral("Yellow/White Pages"));
    ASSERT_TRUE(eventually([this] { return comboItems(QStringLiteral("Country")).size() == 2; }));
    focus({.window = main, .cls = QStringLiteral("QComboBox"), .label = QStringLiteral("Search in")});
    type(QStringLiteral("Y"));
    sync();
    fill(QStringLiteral("Business"), QStringLiteral("Bakery"));
    fill(QStringLiteral("City"), QStringLiteral("Paris"));
    search();
    ASSERT_TRUE(eventually([this] { return rows(results).size() == 20; })) << rows(results).size();
    // The rows are of the contact lists' size chosen in the preferences.
    EXPECT_EQ(rowRect(results, rows(results).first()).height(), 20);

    // The texts of the shown toolkit links that read "More results".
    const auto moreLinks = [this] {
        QList<QStringList> links;
        for (const QJsonValue &widget : widgets(main, QStringLiteral("WTKURLButton"))) {
            QStringList texts;
            for (const QJsonValue &text : widget.toObject().value(QLatin1String("texts")).toArray())
                texts << text.toString();
            if (anyHas(texts, QStringLiteral("More results")))
                links << texts;
        }
        return links;
    };
    const auto labelsShown = [this] {
        QStringList texts;
        for (const QJsonValue &widget : widgets(main, QStringLiteral("QLabel")))
            for (const QJsonValue &text : widget.toObject().value(QLatin1String("texts")).toArray())
                texts << text.toString();
        return texts;
    };
    ASSERT_TRUE(eventually([&] { return moreLinks().size() == 1; })) << moreLinks().size();
    EXPECT_EQ(moreLinks().first().value(0), QStringLiteral("More results"))
        << moreLinks().first().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(moreLinks().first().contains(more)) << "where it leads shows on hovering it";
    EXPECT_TRUE(anyHas(labelsShown(), QStringLiteral(" - 20 contact(s) found(s)")))
        << labelsShown().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(anyHas(labelsShown(), QStringLiteral("Search of Bakery")));

    click({.window = main, .cls = QStringLiteral("WTKURLButton"), .text = QStringLiteral("More results")});
    sync();
    EXPECT_TRUE(eventually([&] { return launches().contains(more); })) << launches().join(QLatin1Char('|')).toStdString();

    // A white pages search answered whole: no link.
    ASSERT_TRUE(select(QStringLiteral("Search"), {.window = main, .cls = QStringLiteral("QListView")}));
    sync();
    focus({.window = main, .cls = QStringLiteral("QComboBox"), .label = QStringLiteral("Search in")});
    type(QStringLiteral("W"));
    sync();
    fill(QStringLiteral("Last Name"), QStringLiteral("Martin"));
    search();
    ASSERT_TRUE(eventually([this] { return rows(results).size() == 2; })) << rows(results).size();
    EXPECT_TRUE(moreLinks().isEmpty()) << moreLinks().value(0).join(QLatin1Char('|')).toStdString();
}

TEST_F(DirectoryLookup, AServiceThatMovedIsFollowedAndItsAnswerReadWhateverItsStatus)
{
    // The search page answers with a redirect whose own page looks like an
    // answer of its own; the people listed are those of the new address,
    // which answers in full with an error status.
    const QByteArray moved = m_server->baseAddress().toString(QUrl::RemovePath).toLatin1() + "/moved/white.php";
    route("/dir/white.php", DirectoryServer::Answer{directoryAnswer(9, 9, 0, 9), "text/xml", false, moved});
    route("/moved/white.php", DirectoryServer::Answer{twoMartins(), "text/xml", false, {}, "500 Internal Server Error"});
    showSource(QStringLiteral("Yellow/White Pages"));
    ASSERT_TRUE(eventually([this] { return comboItems(QStringLiteral("Country")).size() == 2; }));
    fill(QStringLiteral("Last Name"), QStringLiteral("Martin"));
    fill(QStringLiteral("City"), QStringLiteral("Paris"));
    search();
    ASSERT_TRUE(eventually([this] { return searches().size() == 2; })) << searches().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(searches().at(1), QStringLiteral("/moved/white.php"));
    ASSERT_TRUE(eventually([this] { return rows(results).size() == 2; })) << rows(results).join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(anyHas(rows(results), QStringLiteral("Alice\tMartin")));
}

// While the source is shown the group commands of the main menu stay off:
// a past search is no group to edit, label or add to. The commands on
// results follow the chosen results: exporting the selected ones waits for
// a choice, editing several contacts stays off; Large Type on a chosen
// result shows its number big.
TEST_F(DirectoryLookup, TheMenusFollowThePastSearchAndTheChosenResults)
{
    showSource(QStringLiteral("Yellow/White Pages"));
    ASSERT_TRUE(eventually([this] { return comboItems(QStringLiteral("Country")).size() == 2; }));
    fill(QStringLiteral("Last Name"), QStringLiteral("Martin"));
    fill(QStringLiteral("City"), QStringLiteral("Paris"));
    search();
    ASSERT_TRUE(eventually([this] { return rows(results).size() == 2; })) << rows(results).size();
    for (const char *path : {"Contacts > New Smart Group…", "Contacts > New Enterprise Group…",
                             "Contacts > Edit Group…", "Contacts > Delete Group", "File > Export Group…",
                             "File > New > New Group"})
        EXPECT_FALSE(menuEnabled(QString::fromUtf8(path))) << path;

    const QString exportSelected = QStringLiteral("File > Export > Selected Contact(s)...");
    EXPECT_FALSE(menuEnabled(exportSelected)) << "nothing chosen";
    EXPECT_FALSE(menuEnabled(QStringLiteral("File > Print…"))) << "nothing chosen";
    EXPECT_TRUE(menuEnabled(QStringLiteral("File > Export > All Contact(s)...")));
    ASSERT_TRUE(select(QStringLiteral("Alice"), results));
    sync();
    EXPECT_TRUE(menuEnabled(exportSelected));
    EXPECT_TRUE(menuEnabled(QStringLiteral("File > Print…")));
    EXPECT_FALSE(menuEnabled(QStringLiteral("Contacts > Edit Several Contacts…")));

    const auto bigTypeTexts = [this] { return windowTexts(QStringLiteral("WTKBigStringStatusWindow")); };
    const int alice = int(rows(results).indexOf(rows(results).filter(QStringLiteral("Alice")).value(0)));
    ASSERT_GE(alice, 0);
    ASSERT_TRUE(rightClickRow(alice, results));
    choosePopupItem(QStringLiteral("Large Type"));
    sync();
    EXPECT_TRUE(eventually([&] { return anyHas(bigTypeTexts(), QStringLiteral("01 45 00 00 07")); }))
        << bigTypeTexts().join(QLatin1Char('|')).toStdString();
    dismissWindows();
}

} // namespace
} // namespace programtest
