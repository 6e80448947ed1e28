#include "WDVKCalendarCollection.h"
#include "WDVKError.h"
#include "WDVKPrincipal.h"
#include "WDVKResource.h"
#include "WDVKXMLBuilder_p.h"
#include "WDVKXMLNode.h"

#include <QColor>
#include <QStringEncoder>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

std::shared_ptr<const WDVKXMLNode> parseXml(const QByteArray &xml, WDVKError *error = nullptr)
{
    return WDVKXMLNode::parseDocument(xml, error);
}

// The answer's bytes as the network hands them on, in pieces of one size.
std::shared_ptr<const WDVKXMLNode> parseInPieces(const QByteArray &xml, qsizetype size, WDVKError *error)
{
    WDVKXMLBuilder builder;
    for (qsizetype at = 0; at < xml.size() && builder.addData(xml.mid(at, size)); at += size) { }
    return builder.finish(error);
}

QByteArray utf16(const QString &text)
{
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return encoder(text);
}

QStringList texts(const QList<const WDVKXMLNode *> &nodes)
{
    QStringList result;
    for (const WDVKXMLNode *node : nodes)
        result.append(node->stringValue());
    return result;
}

} // namespace

TEST(XMLNodeTest, FindsByLocalNameWhateverThePrefix)
{
    const auto document = parseXml("<a:multistatus xmlns:a=\"DAV:\" xmlns:b=\"DAV:\" xmlns=\"DAV:\">"
                                   "<a:response><a:href>1</a:href></a:response>"
                                   "<b:response><b:href>2</b:href></b:response>"
                                   "<response><href>3</href><x:href xmlns:x=\"other:\">4</x:href></response>"
                                   "</a:multistatus>");
    ASSERT_TRUE(document);
    EXPECT_EQ(document->nodesWithName(QStringLiteral("response")).size(), 3);
    EXPECT_EQ(texts(document->nodesWithName(QStringLiteral("href"))),
              (QStringList { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4") }));
    EXPECT_TRUE(document->nodesWithName(QStringLiteral("nothing")).isEmpty());
    EXPECT_EQ(document->firstNodeWithName(QStringLiteral("nothing")), nullptr);
    // Names are compared exactly.
    EXPECT_TRUE(document->nodesWithName(QStringLiteral("Response")).isEmpty());
}

// Each response right inside the multi-status is handed on as it is parsed
// and is not kept; the document keeps the rest, deeper responses included.
TEST(XMLNodeTest, ResponsesAreHandedOnOneByOneAndTheRestKept)
{
    QByteArray xml = "<d:multistatus xmlns:d=\"DAV:\"><d:sync-token>t</d:sync-token>";
    for (int i = 0; i < 3000; ++i) // more than one of the network's pieces
        xml += "<d:response><d:href>/c/" + QByteArray::number(i) + ".ics</d:href></d:response>";
    xml += "<d:other><d:response><d:href>deep</d:href></d:response></d:other></d:multistatus>";
    ASSERT_GT(xml.size(), 64 * 1024);
    QStringList hrefs;
    WDVKError error;
    const auto rest = WDVKXMLNode::parseDocument(xml, [&hrefs](const WDVKXMLNode &response) {
        hrefs.append(response.firstNodeWithName(QStringLiteral("href"))->stringValue());
    }, &error);
    ASSERT_TRUE(rest) << error.description.toStdString();
    ASSERT_EQ(hrefs.size(), 3000);
    EXPECT_EQ(hrefs.first(), QStringLiteral("/c/0.ics"));
    EXPECT_EQ(hrefs.last(), QStringLiteral("/c/2999.ics"));
    EXPECT_EQ(texts(rest->nodesWithName(QStringLiteral("href"))), QStringList{QStringLiteral("deep")});
    EXPECT_EQ(rest->firstNodeWithName(QStringLiteral("sync-token"))->stringValue(), QStringLiteral("t"));

    // Refused as the whole would be.
    QByteArray huge = "<d:multistatus xmlns:d=\"DAV:\">" + QByteArray(WDVKXMLNode::kMaximumDocumentSize, 'x') + "</d:multistatus>";
    EXPECT_FALSE(WDVKXMLNode::parseDocument(huge, [](const WDVKXMLNode &) {}, &error));
    EXPECT_TRUE(error.description.contains(QStringLiteral("above the limit")));
}

TEST(XMLNodeTest, FirstNodeIsTheReceiverWhenItMatches)
{
    const auto document = parseXml("<d:prop xmlns:d=\"DAV:\"><d:prop><d:prop>inner</d:prop></d:prop></d:prop>");
    ASSERT_TRUE(document);
    const WDVKXMLNode *outer = document->firstNodeWithName(QStringLiteral("prop"));
    ASSERT_TRUE(outer);
    EXPECT_EQ(outer->parent(), document.get());
    EXPECT_EQ(outer->firstNodeWithName(QStringLiteral("prop")), outer);
    EXPECT_EQ(outer->nodesWithName(QStringLiteral("prop")).size(), 3);
    EXPECT_EQ(outer->stringValue(), QStringLiteral("inner"));
}

TEST(XMLNodeTest, TextIsEverythingInsideWithoutBlankRuns)
{
    const auto document = parseXml("<r>\n  <a>one <b>two</b><![CDATA[ <three> ]]></a>\n  <c/>\n</r>");
    ASSERT_TRUE(document);
    const WDVKXMLNode *root = document->firstNodeWithName(QStringLiteral("r"));
    EXPECT_EQ(root->childCount(), 2); // a and c: the blank runs are not kept
    EXPECT_EQ(root->stringValue(), QStringLiteral("one two <three> "));
    EXPECT_EQ(document->firstNodeWithName(QStringLiteral("c"))->stringValue(), QString());
}

TEST(XMLNodeTest, CarriageReturnsOfCalendarDataAreKept)
{
    const auto document = parseXml("<d xmlns:c=\"urn:ietf:params:xml:ns:caldav\">\n  <c:calendar-data>&#13;\nBEGIN:VCALENDAR&#13;\n"
                                   "SUMMARY:A &amp; B&#13;\nEND:VCALENDAR&#13;\n</c:calendar-data>\n</d>");
    ASSERT_TRUE(document);
    const WDVKXMLNode *data = document->firstNodeWithName(QStringLiteral("calendar-data"));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->childCount(), 1);
    EXPECT_EQ(data->stringValue(), QStringLiteral("\r\nBEGIN:VCALENDAR\r\nSUMMARY:A & B\r\nEND:VCALENDAR\r\n"));
}

TEST(XMLNodeTest, RefusesWhatNoAnswerNeeds)
{
    WDVKError error;
    EXPECT_FALSE(parseXml("<!DOCTYPE r><r/>", &error));
    EXPECT_EQ(error.domain, WDVKXMLParserErrorDomain);

    QByteArray deep;
    for (int i = 0; i < 300; ++i)
        deep += "<n>";
    for (int i = 0; i < 300; ++i)
        deep += "</n>";
    error = {};
    EXPECT_FALSE(parseXml(deep, &error));
    EXPECT_EQ(error.domain, WDVKXMLParserErrorDomain);

    QByteArray huge = "<r>" + QByteArray(WDVKXMLNode::kMaximumDocumentSize, 'x') + "</r>";
    error = {};
    EXPECT_FALSE(parseXml(huge, &error));
    EXPECT_TRUE(error.description.contains(QStringLiteral("above the limit")));
}

// A document parsed whole and fed in pieces of several sizes, as the
// network may cut it: refused each way, or the same text each way.
struct WholeAndInPieces {
    const char *what;
    QByteArray xml;
    QString text; // null when the document is refused
};

void expectJudgedAlike(const WholeAndInPieces &c)
{
    for (const qsizetype size : { qsizetype(0), qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(5), qsizetype(7), qsizetype(31) }) {
        SCOPED_TRACE(std::string(c.what) + ", in pieces of " + std::to_string(size) + " bytes (0: whole)");
        WDVKError error;
        const auto document = size == 0 ? parseXml(c.xml, &error) : parseInPieces(c.xml, size, &error);
        if (c.text.isNull()) {
            EXPECT_FALSE(document) << document->stringValue().toStdString();
            EXPECT_EQ(error.domain, WDVKXMLParserErrorDomain);
            EXPECT_FALSE(error.description.isEmpty());
        } else {
            ASSERT_TRUE(document) << error.description.toStdString();
            EXPECT_EQ(document->stringValue(), c.text);
        }
    }
}

const QByteArray kHref = "<d:href xmlns:d=\"DAV:\">";
const QByteArray kHrefEnd = "</d:href>";

QByteArray utf16Href(const QString &text)
{
    return utf16(QString::fromLatin1(kHref) + text + QString::fromLatin1(kHrefEnd));
}

// No XML document holds a NUL character. "]]" itself is plain text, and a
// document in UTF-16 is full of zero bytes that are no NUL.
TEST(XMLNodeTest, NulCharactersAreRefusedWholeAndInPieces)
{
    const WholeAndInPieces cases[] = {
        { "after ]]", kHref + "/a]]" + QByteArray(1, '\0') + kHrefEnd, {} },
        { "a run after a run of ]", kHref + "]]]]" + QByteArray(40, '\0') + "]]]]" + kHrefEnd, {} },
        { "after ]] before more text", kHref + "/a]]" + QByteArray(1, '\0') + "b" + kHrefEnd, {} },
        { "in plain text", kHref + "/a" + QByteArray(1, '\0') + "b" + kHrefEnd, {} },
        { "after the root", kHref + "/a" + kHrefEnd + QByteArray(1, '\0'), {} },
        { "]] without NUL", kHref + "/a]]]]b" + kHrefEnd, QStringLiteral("/a]]]]b") },
        { "UTF-16 after ]]", utf16Href(QStringLiteral("/a]]") + QChar(0) + QStringLiteral("b")), {} },
        { "UTF-16 without NUL", utf16Href(QStringLiteral("/a]]\u0100b")), QStringLiteral("/a]]\u0100b") },
    };
    for (const auto &c : cases)
        expectJudgedAlike(c);
}

// "]]>" ends a character data section and may stand in no text; written
// with a reference, or inside a section, it is text.
TEST(XMLNodeTest, SectionEndsInTextAreRefusedWholeAndInPieces)
{
    const WholeAndInPieces cases[] = {
        { "in text", kHref + "/a]]>b" + kHrefEnd, {} },
        { "after a line end", kHref + "/a\n]]>b" + kHrefEnd, {} },
        { "after a run of ]", kHref + "/a]]]]]>b" + kHrefEnd, {} },
        { "right after an element", kHref + "<d:x/>]]>b" + kHrefEnd, {} },
        { "UTF-16", utf16Href(QStringLiteral("/a]]>b")), {} },
        { "written with a reference", kHref + "/a]]&gt;b" + kHrefEnd, QStringLiteral("/a]]>b") },
        { "a run of ] ending a section", kHref + "<![CDATA[/a]]]]]>b" + kHrefEnd, QStringLiteral("/a]]]b") },
        { "UTF-16 ] before >", utf16Href(QStringLiteral("/a]>]]b")), QStringLiteral("/a]>]]b") },
    };
    for (const auto &c : cases)
        expectJudgedAlike(c);
}

TEST(RecordDescriptionTest, MissingAddressPrintsNull)
{
    WDVKPrincipal principal;
    principal.setDisplayName(QStringLiteral("Ann"));
    principal.setPrincipalURL(QStringLiteral("/p/ann/"));
    const QString text = principal.description();
    EXPECT_TRUE(text.startsWith(QStringLiteral("<WDVKPrincipal: 0x")));
    EXPECT_TRUE(text.endsWith(QStringLiteral(" - displayName:Ann - principalURL:/p/ann/ - calendar home:(null)- email:(null)")))
        << text.toStdString();
}

// Each record names its class, then its fields in a fixed order; an empty
// record says so for every field rather than leaving pieces out.
TEST(RecordDescriptionTest, CalendarAndResourceListTheirFieldsInOrder)
{
    auto calendar = std::make_shared<WDVKCalendarCollection>();
    calendar->setPath(QStringLiteral("/cal/ann/work/"));
    calendar->setCtag(QStringLiteral("\"ct-1\""));
    calendar->setOrder(-1);
    calendar->setDisplayName(QStringLiteral("Work"));
    calendar->setCalendarDescription(QStringLiteral("Office"));
    calendar->setColor(QColor(0x11, 0x22, 0x33, 0x80));
    calendar->setSupportedCalendarComponents({ QStringLiteral("VEVENT"), QStringLiteral("VTODO") });
    calendar->setTimeZone(QTimeZone("UTC"));
    WDVKResource resource;
    resource.setPath(QStringLiteral("e1.ics"));
    resource.setEtag(QStringLiteral("\"7\""));
    resource.setData(QByteArrayLiteral("BEGIN:VCALENDAR"));
    resource.setCollection(calendar);

    const struct
    {
        QString text;
        const char *head;
        QString tail;
    } cases[] = {
        { calendar->description(), "<WDVKCalendarCollection: 0x",
          QStringLiteral(" - path:/cal/ann/work/ - ctag:\"ct-1\" - order:-1 - display name:Work - description:Office"
                         " - color:#80112233 - supported calendar components:VEVENT, VTODO - calendar timezone:UTC") },
        { WDVKCalendarCollection().description(), "<WDVKCalendarCollection: 0x",
          QStringLiteral(" - path:(null) - ctag:(null) - order:0 - display name:(null) - description:(null)"
                         " - color:(null) - supported calendar components: - calendar timezone:(null)") },
        { resource.description(), "<WDVKResource: 0x",
          QStringLiteral(" - path:e1.ics - etag:\"7\" - collection name:Work path:/cal/ann/work/ - data: 15 bytes") },
        { WDVKResource().description(), "<WDVKResource: 0x",
          QStringLiteral(" - path:(null) - etag:(null) - collection name:(null) path:(null) - data: 0 bytes") },
    };
    for (const auto &c : cases) {
        EXPECT_TRUE(c.text.startsWith(QLatin1String(c.head))) << c.text.toStdString();
        EXPECT_TRUE(c.text.endsWith(c.tail)) << c.text.toStdString();
    }
}
