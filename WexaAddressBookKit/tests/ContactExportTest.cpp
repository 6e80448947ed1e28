// Contact export: delimited text that reads back field for field, the
// template's columns, and an HTML document whose values stay text.

#include "MergeFixture.h"
#include "WCKPersonExportExtensions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mergetest;
namespace E = WCKPersonExportExtensions;

namespace {

// A reader after RFC 4180: quoted fields may hold separators, quotes
// (doubled) and line breaks; records end with CR LF.
QList<QStringList> readCsv(const QString &text, QChar separator)
{
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == separator) {
            record << field;
            field.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
            record << field;
            records << record;
            record.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    EXPECT_TRUE(field.isEmpty() && record.isEmpty()) << "unterminated record";
    return records;
}

} // namespace

TEST(ContactExport, DelimitedTextReadsBackFieldForField)
{
    const QStringList keys = {QStringLiteral("${contact.firstname}"), QStringLiteral("${contact.lastname}"),
                              QStringLiteral("${contact.organization}"), QStringLiteral("${contact.note}")};
    const QList<WCKPersonPtr> contacts = {
        card({{kWCKFirstNameProperty, QStringLiteral("=HYPERLINK(\"x\")")},
              {kWCKLastNameProperty, QStringLiteral("Smith, Jr")},
              {kWCKOrganizationProperty, QStringLiteral("${contact.note} & note}")},
              {kWCKNoteProperty, QStringLiteral("line one\r\nline two\nthree")}}),
        named(QStringLiteral("Bo")),
    };
    for (const QChar separator : {QLatin1Char(','), QLatin1Char('\t')}) {
        const QString text = E::csvString(contacts, keys, QString(separator));
        if (separator == QLatin1Char(',')) {
            EXPECT_EQ(text, QStringLiteral("firstname,lastname,organization,note\r\n"
                                           "\"'=HYPERLINK(\"\"x\"\")\",\"Smith, Jr\",${contact.note} & note},"
                                           "\"line one\r\nline two\nthree\"\r\n"
                                           "Bo,,,\r\n"));
        }
        const QList<QStringList> records = readCsv(text, separator);
        ASSERT_EQ(records.size(), 3);
        EXPECT_EQ(records[0], (QStringList{"firstname", "lastname", "organization", "note"}));
        // The formula guard is the only change a value undergoes.
        EXPECT_EQ(records[1], (QStringList{"'=HYPERLINK(\"x\")", "Smith, Jr", "${contact.note} & note}",
                                           "line one\r\nline two\nthree"}));
        EXPECT_EQ(records[2], (QStringList{"Bo", "", "", ""}));
    }
}

TEST(ContactExport, FileHasTheTemplatesColumnsAndFailsCleanly)
{
    const QStringList keys = E::csvTemplateKeys();
    ASSERT_FALSE(keys.isEmpty());
    EXPECT_EQ(keys.last(), QStringLiteral("${contact.note}"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("contacts.csv"));
    ASSERT_TRUE(E::csvExportContacts({named(QStringLiteral("Anna"), QStringLiteral("Berg"))}, QStringLiteral(","), path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QStringList> records = readCsv(QString::fromUtf8(file.readAll()), QLatin1Char(','));
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].size(), keys.size());
    EXPECT_EQ(records[1].size(), keys.size());
    EXPECT_EQ(records[0].first(), QStringLiteral("firstname"));
    EXPECT_EQ(records[1].mid(0, 2), (QStringList{"Anna", "Berg"}));
    EXPECT_FALSE(E::csvExportContacts({named(QStringLiteral("Anna"))}, QStringLiteral(","),
                                      dir.filePath(QStringLiteral("missing/contacts.csv"))));
}

TEST(ContactExport, HtmlIsAUtf8DocumentWhoseValuesStayText)
{
    const QList<WCKPersonPtr> contacts = {
        card({{kWCKFirstNameProperty, QStringLiteral("<script>alert('x')</script>")},
              {kWCKPhoneProperty, multi({{kWCKWorkLabel, QStringLiteral("01 & 02")}, {kWCKHomeLabel, QStringLiteral("03")}})}}),
        named(QStringLiteral("Zoé")),
    };
    const QString html = E::htmlString(contacts, {kWCKFirstNameProperty, kWCKPhoneProperty});
    EXPECT_TRUE(html.contains(QLatin1String("<meta charset=\"utf-8\">")));
    EXPECT_FALSE(html.contains(QLatin1String("<script>")));
    EXPECT_TRUE(html.contains(QLatin1String("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;")));
    EXPECT_TRUE(html.contains(QLatin1String("01 &amp; 02")));
    EXPECT_EQ(html.count(QLatin1String("<br>")), 2);
    EXPECT_TRUE(html.contains(QLatin1String("<td></td>\n"))); // Zoé has no phone
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("contacts.html"));
    ASSERT_TRUE(E::htmlExportContacts(contacts, {kWCKFirstNameProperty}, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("<td>Zoé</td>")));
}
