// Printing and exporting contacts: every value escaped in HTML; delimited
// text quoted after RFC 4180 with formula cells guarded.

#include "WCKEditableCopyPerson.h"
#include "WCKPersonExport.h"
#include "WCKTestBook.h"

#include <QFile>
#include <QFileInfo>

using namespace wcktest;

namespace {

WCKPersonPtr card(const QVariantMap &values)
{
    QVariantMap dictionary = values;
    dictionary.insert(kABUIDProperty, abNewUniqueString() + QStringLiteral(":ABPerson"));
    return WCKEditableCopyPerson::personWithDictionary(dictionary);
}

} // namespace

TEST(WCKPersonExport, CsvFields)
{
    struct Case {
        const char *value;
        const char *separator;
        const char *expected;
    } cases[] = {
        {"plain", ";", "plain"},
        {"a;b", ";", "\"a;b\""},
        {"say \"hi\"", ",", "\"say \"\"hi\"\"\""},
        {"two\nlines", ",", "\"two\nlines\""},
        {"=1+2", ",", "'=1+2"},
        {"+33 1 23", ",", "'+33 1 23"},
        {"-x", ",", "'-x"},
        {"@SUM(A1)", ",", "'@SUM(A1)"},
        {"=a,b", ",", "\"'=a,b\""},
        {"", ",", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WCKPersonExport::csvField(QString::fromUtf8(c.value), QString::fromUtf8(c.separator)),
                  QString::fromUtf8(c.expected))
            << c.value;
}

TEST(WCKPersonExport, CsvLinesHaveAsManyFieldsAsTheHeader)
{
    QVariantMap home{{kABAddressStreetKey, "1 Rue; Haute"}, {kABAddressCityKey, "Paris"}};
    const QList<WCKRecordPtr> contacts = {
        card({{kABFirstNameProperty, "=cmd"}, {kABAddressProperty, multi({{kABHomeLabel, home}})},
              {kABNoteProperty, "line one\r\nline two"}}),
        card({{kABFirstNameProperty, "Bo"}}),
    };
    const QStringList templ = {kABFirstNameProperty, kABAddressProperty, kABNoteProperty};
    const QString text = WCKPersonExport::csvString(contacts, templ, QStringLiteral(";"));
    ASSERT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // header, two records (the first note holds a quoted CR LF), and the empty tail
    EXPECT_TRUE(lines[0].count(QLatin1Char(';')) == 6 && !lines[0].endsWith(QLatin1Char(';'))) << lines[0].toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("'=cmd;\"1 Rue; Haute\";;Paris;;;\"line one\r\nline two\"\r\n")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\nBo;;;;;;\r\n")));

    const QString target = QDir::temp().filePath(QStringLiteral("no-such-folder-%1/out.csv").arg(abNewUniqueString()));
    QString error;
    EXPECT_FALSE(WCKPersonExport::csvExportContacts(contacts, templ, QStringLiteral(";"), target, &error));
    EXPECT_FALSE(error.isEmpty()) << "a failed write is reported";
}

TEST(WCKPersonExport, HtmlEscapesEveryValue)
{
    const QString attack = QStringLiteral("<script>alert('x')</script>&");
    const auto p = card({{kABFirstNameProperty, attack},
                         {kABNicknameProperty, attack},
                         {kABNoteProperty, attack},
                         {kABEmailProperty, multi({{attack, attack}})},
                         {kABAddressProperty, multi({{kABHomeLabel, QVariantMap{{kABAddressStreetKey, attack}}}})},
                         {kABURLsProperty, multi({{kABHomePageLabel, attack}})}});
    const QStringList all = {kABEmailProperty, kABAddressProperty, kABURLsProperty, kABNoteProperty};
    const struct {
        const char *name;
        QString html;
    } outputs[] = {
        {"card", WCKPersonExport::htmlPrintString(*p, all, 1, false)},
        {"table", WCKPersonExport::htmlTableString({p}, {kABFirstNameProperty, kABEmailProperty, kABAddressProperty})},
    };
    for (const auto &o : outputs) {
        EXPECT_FALSE(o.html.contains(QStringLiteral("<script"))) << o.name;
        EXPECT_FALSE(o.html.contains(QStringLiteral("'x'"))) << o.name;
        EXPECT_TRUE(o.html.contains(QStringLiteral("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;&amp;"))) << o.name;
    }
    EXPECT_TRUE(outputs[0].html.contains(QStringLiteral("font-size:12px")));
}

TEST(WCKPersonExport, PrintedCardGoesToThePrivateFolder)
{
    const auto p = card({{kABFirstNameProperty, "Ann"}, {kABJobTitleProperty, "Chef"}, {kWCKUnitTwoProperty, "Ops"}});
    const QString page = WCKPersonExport::createHtmlPrint(*p, {}, 0, true);
    ASSERT_FALSE(page.isEmpty());
    EXPECT_TRUE(page.startsWith(WCKPersonExport::cacheFolder() + QLatin1Char('/')));
    EXPECT_FALSE(page.contains(QLatin1Char(':')));
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Chef - Ops<br>"));
    WCKPersonExport::cleanCache();
    EXPECT_FALSE(QFileInfo::exists(page));
}

// Each account section opens with its own head, lists its entries with
// their labels (a custom one as stored) and is left out without entries.
TEST(WCKPersonExport, PrintedCardAccountSections)
{
    const auto p = card({{kABFirstNameProperty, "Ann"},
                         {kABAIMInstantProperty, multi({{kABWorkLabel, "ann.aim"}})},
                         {kABICQInstantProperty, multi({{kABHomeLabel, "4711"}})},
                         {kABMSNInstantProperty, multi({{QStringLiteral("gaming"), "ann.msn"}})},
                         {kABYahooInstantProperty, multi({{kABOtherLabel, "ann.yahoo"}})},
                         {kABJabberInstantProperty, multi({{kABWorkLabel, "ann@jabber"}})}});
    const QStringList requested = {kABAIMInstantProperty, kABICQInstantProperty, kABMSNInstantProperty,
                                   kABYahooInstantProperty, kABJabberInstantProperty, kABPhoneProperty};
    const QString html = WCKPersonExport::htmlPrintString(*p, requested, 1, false);
    const struct {
        const char *title;
        const char *cell;
        const char *row;
    } sections[] = {
        {"AIM Accounts", "<td align='left'>", "ann.aim</b> (work)"},
        {"ICQ Accounts", "<td align='left'>", "4711</b> (home)"},
        {"MSN Accounts", "<td valign='left' align='left'>", "ann.msn</b> (gaming)"},
        {"Yahoo Accounts", "<td valign='left' align='left'>", "ann.yahoo</b> (other)"},
        {"Jabber Accounts", "<td valign='left' align='left'>", "ann@jabber</b> (work)"},
    };
    qsizetype previous = -1;
    for (const auto &s : sections) {
        const QString head = QStringLiteral("<table width='100%'><tr>") + QString::fromLatin1(s.cell)
            + QStringLiteral("<font color='#666666' ><b>") + WCKLocalizedString(QString::fromLatin1(s.title))
            + QStringLiteral("</b></font></td></tr></table><table width='100%'>\n");
        const qsizetype at = html.indexOf(head);
        EXPECT_GT(at, previous) << s.title << " head, in order";
        EXPECT_TRUE(html.indexOf(QString::fromUtf8(s.row), at) > at) << s.title;
        previous = at;
    }
    EXPECT_FALSE(html.contains(WCKLocalizedString(QStringLiteral("Phones")))) << "no phones, no section";
}
