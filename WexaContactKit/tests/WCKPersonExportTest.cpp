// Printing and exporting contacts: every value escaped in HTML; delimited
// text quoted after RFC 4180 with formula cells guarded.

#include "WCKEditableCopyPerson.h"
#include "WCKPersonExport.h"
#include "WCKTestBook.h"

#include "WCKLocalizedPropertyOrLabel.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>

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

namespace {

QByteArray pngOfWidth(int width)
{
    QImage image(width, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// The style's font size follows the index; the picture cell appears only
// with a picture and the photo flag, narrowed to 60 when it is wider.
TEST(WCKPersonExport, PrintedCardFontAndPicture)
{
    const struct {
        int indexFont;
        int pictureWidth; // 0: no picture
        bool withPhoto;
        const char *fontSize;
        bool image;
        bool narrowed;
    } cases[] = {
        {0, 0, true, "font-size:10px;", false, false},
        {1, 40, true, "font-size:12px;", true, false},
        {3, 100, true, "font-size:16px;", true, true},
        {1, 100, false, "font-size:12px;", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.pictureWidth << " photo " << c.withPhoto);
        auto p = card({{kABFirstNameProperty, "Ann"}});
        if (c.pictureWidth)
            p->setRawImageData(pngOfWidth(c.pictureWidth));
        const QString path = WCKPersonExport::createHtmlPrint(*p, {}, c.indexFont, c.withPhoto);
        ASSERT_FALSE(path.isEmpty());
        EXPECT_TRUE(path.endsWith(QStringLiteral("-ABPerson-PrintHtml.html"))) << path.toStdString();
        const QString html = readAll(path);
        EXPECT_TRUE(html.contains(QString::fromLatin1(c.fontSize)));
        const QString picture = path.chopped(QStringLiteral("-PrintHtml.html").size()) + QStringLiteral(".jpg");
        if (c.image) {
            EXPECT_TRUE(html.contains(QStringLiteral("<tr width='100%'><td width='64' align='center' valign='top'><img")));
            EXPECT_EQ(html.contains(QStringLiteral("<img width='60' src=")), c.narrowed);
            EXPECT_TRUE(html.contains(QStringLiteral(" src=\"%1\"></td><td valign='top'><p><font color='#000000' size='4'><b>")
                                          .arg(picture)));
            QFile written(picture);
            ASSERT_TRUE(written.open(QIODevice::ReadOnly));
            EXPECT_EQ(written.readAll(), p->imageData()) << "the picture is written as it is";
        } else {
            EXPECT_FALSE(html.contains(QStringLiteral("<img")));
            EXPECT_TRUE(html.contains(QStringLiteral("<table width='100%'><tr width='100%'><td valign='top'><p>"
                                                     "<font color='#000000' size='4'><b>")));
        }
    }
    WCKPersonExport::cleanCache();
}

// The name block of a person card (nickname, job line, organization unless
// it is the placeholder) and of a company card (organization first).
TEST(WCKPersonExport, PrintedCardNameBlock)
{
    const QString small = QStringLiteral("<font size='2' color='#000000'>");
    const QString end = QStringLiteral("</font><br></font></p></td>\n</tr></table>\n<br>\n");
    const struct {
        const char *name;
        QVariantMap values;
        bool company;
        QString expected; // after "<b>" and the first name line
    } cases[] = {
        {"nickname, job title and second unit, organization",
         {{kABNicknameProperty, "Annie"}, {kABJobTitleProperty, "Chef"}, {kWCKUnitTwoProperty, "Ops"},
          {kABOrganizationProperty, "Acme"}},
         false,
         small + QStringLiteral("<i>&quot;Annie&quot;</i><br>Chef - Ops<br><br>Acme") + end},
        {"three job parts need no break",
         {{kABJobTitleProperty, "Chef"}, {kWCKUnitTwoProperty, "Ops"}, {kWCKUnitThreeProperty, "Lab"}},
         false,
         small + QStringLiteral("Chef - Ops - Lab") + end},
        {"an organization named as the placeholder is none",
         {{kABJobTitleProperty, "Chef"}, {kABOrganizationProperty, WCKLocalizedString(QStringLiteral("No Organization Name")).toUpper()}},
         false,
         small + QStringLiteral("Chef<br>") + end},
        {"company",
         {{kABOrganizationProperty, "Acme"}, {kABJobTitleProperty, "Chef"}, {kABPersonFlags, qlonglong(kABShowAsCompany)}},
         true,
         small + QStringLiteral("Chef<br></font>") + small},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QVariantMap values = c.values;
        values.insert(kABFirstNameProperty, QStringLiteral("Ann"));
        values.insert(kABLastNameProperty, QStringLiteral("Lee"));
        const auto p = card(values);
        ASSERT_EQ(p->isCompany(), c.company);
        const QString html = WCKPersonExport::htmlPrintString(*p, {}, 1, false);
        const QString first = c.company ? QStringLiteral("Acme") : p->displayFullName();
        const QString expected = QStringLiteral("size='4'><b>") + first + QStringLiteral("</b></font><br>") + c.expected
            + (c.company ? p->displayFullName() + end : QString());
        EXPECT_TRUE(html.contains(expected)) << html.toStdString() << "\nwanted\n" << expected.toStdString();
    }
}

// Sections come only for requested properties that have values, the
// primary entry in bold; the web pages fall back on the home page; every
// kind of line break of the note becomes a break.
TEST(WCKPersonExport, PrintedCardSections)
{
    ABMutableMultiValue noPhones;
    const auto p = card({{kABFirstNameProperty, "Ann"},
                         {kABPhoneProperty, noPhones.toVariant()},
                         {kABEmailProperty, multi({{kABWorkLabel, "ann@work"}, {kABHomeLabel, "ann@home"}}, 1)},
                         {kABHomePageProperty, "https://ann.example"},
                         {kABNoteProperty, "one\r\ntwo\rthree\nfour"}});
    const QString html = WCKPersonExport::htmlPrintString(
        *p, {kABPhoneProperty, kABEmailProperty, kABHomePageProperty, kABNoteProperty}, 1, false);

    EXPECT_FALSE(html.contains(WCKLocalizedString(QStringLiteral("Phones")))) << "an empty list makes no section";
    EXPECT_TRUE(html.contains(QStringLiteral("<font color='#000000' >ann@work (%1)</font>").arg(WCKLocalizedString(QStringLiteral("work")))));
    EXPECT_TRUE(html.contains(QStringLiteral("<font color='#000000' ><b>ann@home</b> (%1)</font>").arg(WCKLocalizedString(QStringLiteral("home")))));
    EXPECT_TRUE(html.contains(QStringLiteral("<td align='left'><font >https://ann.example (%1)</font></td>\n</tr>\n</table>\n")
                                  .arg(WCKLocalizedPropertyOrLabel(kABHomeLabel))));
    EXPECT_TRUE(html.endsWith(QStringLiteral("<font color='#000000' ><br>one<br>two<br>three<br>four</font></p></body></html>")))
        << html.toStdString();
    const qsizetype mails = html.indexOf(WCKLocalizedString(QStringLiteral("Emails")));
    const qsizetype pages = html.indexOf(WCKLocalizedString(QStringLiteral("Web Pages")));
    const qsizetype note = html.indexOf(QStringLiteral("<hr size='1' width='100%'>"));
    EXPECT_TRUE(mails > 0 && mails < pages && pages < note);

    const QString unrequested = WCKPersonExport::htmlPrintString(*p, {kABURLsProperty}, 1, false);
    EXPECT_FALSE(unrequested.contains(WCKLocalizedString(QStringLiteral("Emails"))));
    EXPECT_FALSE(unrequested.contains(QStringLiteral("ann.example"))) << "the home page stands in only when requested";
}

// The exports read raw address-book persons as they read contact records.
TEST(WCKPersonExport, ExportsReadRawPersons)
{
    const ABPersonPtr raw = makeABPerson(QStringLiteral("Ann"), QStringLiteral("Lee"));
    raw->setValueForProperty(multi({{kABWorkLabel, "ann@work"}}), kABEmailProperty);
    raw->setValueForProperty(multi({{kABHomeLabel, QVariantMap{{kABAddressCityKey, "Paris"}}}}), kABAddressProperty);
    const auto record = card({{kABFirstNameProperty, "Ann"},
                              {kABLastNameProperty, "Lee"},
                              {kABEmailProperty, raw->valueForProperty(kABEmailProperty)},
                              {kABAddressProperty, raw->valueForProperty(kABAddressProperty)}});
    const QStringList templ = {kABFirstNameProperty, kABEmailProperty, kABAddressProperty};

    const QString csv = WCKPersonExport::csvString(QList<ABPersonPtr>{raw, nullptr}, templ, QStringLiteral(","));
    EXPECT_EQ(csv, WCKPersonExport::csvString(QList<WCKRecordPtr>{record}, templ, QStringLiteral(",")));
    EXPECT_TRUE(csv.endsWith(QStringLiteral("\r\nAnn,ann@work,,,Paris,,\r\n"))) << csv.toStdString();

    const QString table = WCKPersonExport::htmlTableString(QList<ABPersonPtr>{raw}, templ);
    EXPECT_EQ(table, WCKPersonExport::htmlTableString(QList<WCKRecordPtr>{record}, templ));
    EXPECT_TRUE(table.startsWith(QStringLiteral("<table border='1'>\n<tr><td>Ann</td>\n<td>ann@work (")));
    EXPECT_TRUE(table.contains(QStringLiteral("Paris")));
    EXPECT_TRUE(table.endsWith(QStringLiteral("<br></td>\n</tr>\n</table>\n")));

    const QString target = QDir::temp().filePath(QStringLiteral("no-such-folder-%1/out.html").arg(abNewUniqueString()));
    EXPECT_FALSE(WCKPersonExport::htmlExportContacts(QList<ABPersonPtr>{raw}, templ, target));
}
