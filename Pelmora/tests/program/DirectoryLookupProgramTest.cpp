// The directory lookup as a person uses it in the program: the contacts
// module's "Yellow/White Pages" source against a directory service of the
// test's own. The form offers the countries the service covers, refuses a
// search that lacks what the service needs, lists what a search finds,
// copies a result into the address book, and keeps the past search.

#include "ProgramFixture.h"

#include "Listfinder/tests/DirectoryServer.h"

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
        sync(300);
    }

    // The form's field beside its label, filled as typed.
    void fill(const QString &label, const QString &text)
    {
        focus({.window = main, .cls = QStringLiteral("QLineEdit"), .label = label});
        key(QStringLiteral("Ctrl+A"));
        type(text);
    }

    void search()
    {
        click({.window = main, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Search")});
        sync(300);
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

    const QString main = QStringLiteral("WABMainWindow");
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

    // The chosen result is copied into the address book; the others stay out.
    ASSERT_TRUE(select(QStringLiteral("Alice"), {.window = main, .cls = QStringLiteral("QTableView")}));
    sync(300);
    click({.window = main, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Import Contacts Into your Address Book")});
    sync(500);
    ASSERT_TRUE(anyHas(alerts(), QStringLiteral("Adding 1 contact"))) << alerts().join(QLatin1Char('|')).toStdString();
    answer(QStringLiteral("OK"));
    sync(500);
    showSource(QStringLiteral("AddressBook"));
    const QStringList book = rows({.window = main});
    EXPECT_TRUE(anyHas(book, QStringLiteral("Alice Martin"))) << book.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(anyHas(book, QStringLiteral("Bruno")));
    EXPECT_TRUE(storesHold(QStringLiteral("01 45 00 00 07")));

    // The past search is kept, with its count, after a restart.
    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    chooseModule(QStringLiteral("Contacts"));
    showSource(QStringLiteral("Yellow/White Pages"));
    const QStringList history = rows({.window = main, .cls = QStringLiteral("QListView")});
    EXPECT_TRUE(anyHas(history, QStringLiteral("Martin"))) << history.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace programtest
