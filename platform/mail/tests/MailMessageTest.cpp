#include "MaildirFixture.h"

#include "platform/mail/MailMessage.h"
#include "platform/mail/MessageFile.h"
#include "platform/mail/MimeMessageReader.h"
#include "platform/mail/OutgoingMessage.h"

#include <QFile>

using platform::MailAddress;
using platform::MailMessage;
using platform::MessageFile;

namespace {

QByteArray latin1(const char *utf8)
{
    return QString::fromUtf8(utf8).toLatin1();
}

QByteArray calendarMessage()
{
    return "From: Organizer <org@example.org>\r\n"
           "To: alice@example.org\r\n"
           "Subject: Invitation: Review\r\n"
           "Date: Wed, 04 Mar 2026 08:00:00 +0000\r\n"
           "Message-ID: <invite-1@example.org>\r\n"
           "MIME-Version: 1.0\r\n"
           "Content-Type: multipart/mixed; boundary=\"outer\"\r\n"
           "\r\n"
           "--outer\r\n"
           "Content-Type: text/plain; charset=utf-8\r\n"
           "\r\n"
           "You are invited.\r\n"
           "--outer\r\n"
           "Content-Type: text/calendar; method=REQUEST; charset=utf-8\r\n"
           "Content-Disposition: attachment; filename=\"invite.ics\"\r\n"
           "Content-Transfer-Encoding: base64\r\n"
           "\r\n"
           + QByteArray("BEGIN:VCALENDAR\r\nMETHOD:REQUEST\r\nBEGIN:VEVENT\r\nSUMMARY:Review\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                 .toBase64()
           + "\r\n"
             "--outer--\r\n";
}

QByteArray emlxFile(const QByteArray &message)
{
    return QByteArray::number(message.size()) + "\n" + message
        + "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict><key>flags</key><integer>8590195717</integer></dict></plist>\n";
}

struct ParseCase
{
    const char *name;
    QString fileName;
    QByteArray bytes;
    QString messageId;
    QString subject;
    QString utcDate; // ISO, empty when the message has no date
    QList<MailAddress> from;
    QStringList recipients;
    QString body;
    MailMessage::Flags flags;
    QString uniqueId;
    QString mimeType;
    int calendarParts;
};

QList<ParseCase> parseCases()
{
    const QByteArray latinBody = latin1("Grüße aus Köln");
    return {
        {"plain", "1772529300.M1P1.host:2,S", MaildirFixture::simpleMessage(), "m1@example.org", "Hello",
         "2026-03-03T09:15:00Z", {{"Alice Martin", "alice@example.org"}}, {"bob@example.com"}, "Body text.",
         MailMessage::Seen, "1772529300.M1P1.host", "text/plain", 0},
        {"no from",
         "1772529301.M2P1.host",
         "To: Carol <carol@example.net>\r\nCc: dave@example.net\r\nSubject: Anonymous\r\n\r\nHi\r\n",
         {}, "Anonymous", {}, {}, {"carol@example.net", "dave@example.net"}, "Hi", {},
         "1772529301.M2P1.host", "text/plain", 0},
        {"no recipients",
         "1772529302.M3P1.host:2,",
         "From: eve@example.org\r\nSubject: Note to self\r\nDate: Thu, 05 Mar 2026 23:30:00 -0500\r\n\r\nRemember.\r\n",
         {}, "Note to self", "2026-03-06T04:30:00Z", {{"", "eve@example.org"}}, {}, "Remember.", {},
         "1772529302.M3P1.host", "text/plain", 0},
        {"calendar request", "1772529303.M4P1.host:2,FR", calendarMessage(), "invite-1@example.org",
         "Invitation: Review", "2026-03-04T08:00:00Z", {{"Organizer", "org@example.org"}}, {"alice@example.org"},
         "You are invited.", MailMessage::Replied | MailMessage::Flagged, "1772529303.M4P1.host", "multipart/mixed", 1},
        {"quoted-printable latin-1",
         "1772529304.M5P1.host:2,S",
         "From: =?iso-8859-1?q?Andr=E9?= <andre@example.fr>\r\n"
         "To: bob@example.com\r\n"
         "Subject: =?ISO-8859-1?Q?R=E9union_d=E9cal=E9e?=\r\n"
         "MIME-Version: 1.0\r\n"
         "Content-Type: text/plain; charset=ISO-8859-1\r\n"
         "Content-Transfer-Encoding: quoted-printable\r\n"
         "\r\n"
         "Caf=E9 cr=E8me, =\r\nd=E9j=E0.\r\n",
         {}, QString::fromUtf8("Réunion décalée"), {}, {{QString::fromUtf8("André"), "andre@example.fr"}},
         {"bob@example.com"}, QString::fromUtf8("Café crème, déjà."), MailMessage::Seen, "1772529304.M5P1.host",
         "text/plain", 0},
        {"base64 latin-1",
         "1772529305.M6P1.host",
         "From: bob@example.com\r\nTo: alice@example.org\r\nSubject: Gruss\r\nMIME-Version: 1.0\r\n"
         "Content-Type: text/plain; charset=\"iso-8859-1\"\r\nContent-Transfer-Encoding: base64\r\n\r\n"
             + latinBody.toBase64() + "\r\n",
         {}, "Gruss", {}, {{"", "bob@example.com"}}, {"alice@example.org"}, QString::fromUtf8("Grüße aus Köln"), {},
         "1772529305.M6P1.host", "text/plain", 0},
        {"emlx from a Mac", "123.emlx", emlxFile(MaildirFixture::simpleMessage("From the Mac")), "m1@example.org",
         "From the Mac", "2026-03-03T09:15:00Z", {{"Alice Martin", "alice@example.org"}}, {"bob@example.com"},
         "Body text.", {}, "123", "text/plain", 0},
        {"html only",
         "1772529306.M7P1.host",
         "From: news@example.org\r\nTo: alice@example.org\r\nSubject: News\r\nMIME-Version: 1.0\r\n"
         "Content-Type: text/html; charset=utf-8\r\n\r\n"
         "<html><head><style>p{}</style></head><body><p>Hello&nbsp;<b>World</b> &amp; co</p>"
         "<script>alert(1)</script><div>Bye</div></body></html>\r\n",
         {}, "News", {}, {{"", "news@example.org"}}, {"alice@example.org"}, "Hello World & co\nBye", {},
         "1772529306.M7P1.host", "text/html", 0},
        {"group and raw 8-bit header",
         "1772529307.M8P1.host",
         "From: Team Lead <lead@example.org>\r\nTo: Team: a@example.org, b@example.org;\r\nBcc: c@example.org\r\n"
         "Subject: " + latin1("Déjà vu") + "\r\n\r\nx\r\n",
         {}, QString::fromUtf8("Déjà vu"), {}, {{"Team Lead", "lead@example.org"}},
         {"a@example.org", "b@example.org", "c@example.org"}, "x", {}, "1772529307.M8P1.host", "text/plain", 0},
    };
}

} // namespace

TEST(MailMessage, ParsesTheFixtureMessages)
{
    MaildirFixture fixture;
    fixture.makeMaildir(QStringLiteral("box"));
    for (const ParseCase &c : parseCases()) {
        SCOPED_TRACE(c.name);
        const QString path = fixture.write(QStringLiteral("box/cur/") + c.fileName, c.bytes);
        QString error;
        const MailMessage m = MailMessage::fromFile(path, &error);
        ASSERT_TRUE(m.isValid()) << qPrintable(error);
        EXPECT_EQ(m.messageId(), c.messageId);
        EXPECT_EQ(m.subject(), c.subject);
        EXPECT_EQ(m.date().isValid() ? m.date().toUTC().toString(Qt::ISODate) : QString(), c.utcDate);
        EXPECT_EQ(m.from(), c.from);
        EXPECT_EQ(m.senderAddress(), c.from.isEmpty() ? QString() : c.from.first().address);
        EXPECT_EQ(m.recipientAddresses(), c.recipients);
        EXPECT_EQ(m.textBody().trimmed(), c.body);
        EXPECT_EQ(m.flags(), c.flags);
        EXPECT_EQ(m.uniqueId(), c.uniqueId);
        EXPECT_EQ(m.mimeType(), c.mimeType);
        EXPECT_EQ(m.calendarPartIndices().size(), c.calendarParts);
    }
}

TEST(MailMessage, CalendarPartKeepsItsTextTypeAndFileName)
{
    const MailMessage m = MailMessage::fromBytes(calendarMessage());
    ASSERT_TRUE(m.isValid());
    ASSERT_EQ(m.parts().size(), 3);
    EXPECT_TRUE(m.isMultipart());
    const QList<int> calendars = m.calendarPartIndices();
    ASSERT_EQ(calendars, QList<int>{2});
    const platform::MailPart part = m.parts().at(2);
    EXPECT_EQ(part.mimeType, "text/calendar");
    EXPECT_TRUE(part.contentType.contains("REQUEST"));
    EXPECT_EQ(part.fileName, "invite.ics");
    EXPECT_TRUE(part.isAttachment);
    EXPECT_EQ(part.parent, 0);
    EXPECT_EQ(part.depth, 1);
    EXPECT_TRUE(part.text.startsWith("BEGIN:VCALENDAR"));
    EXPECT_TRUE(part.text.contains("METHOD:REQUEST"));
    EXPECT_EQ(part.size, part.text.toUtf8().size());
    // Bytes alone carry no Maildir name.
    EXPECT_TRUE(m.uniqueId().isEmpty());
    EXPECT_EQ(m.flags(), MailMessage::Flags());
}

// A read of the header values and calendar parts gives what a whole read
// gives of them, and no body; reads one after another on a thread (a small
// message, a large one, the small one again) each see their own message only.
TEST(MailMessage, AReadOfHeadersAndCalendarsMatchesAWholeOneAndReadsDoNotMix)
{
    MaildirFixture fixture;
    const QString invitation = fixture.write("cur/1.M1P1.host:2,S", calendarMessage());
    QByteArray bytes = "From: Big <big@example.org>\r\nTo: bob@example.com\r\nSubject: Large\r\n"
                       "Message-ID: <large@example.org>\r\n\r\n";
    bytes += QByteArray(400 * 1024, 'x') + "\r\n";
    const QString large = fixture.write("cur/2.M2P1.host:2,S", bytes);

    const MailMessage whole = MailMessage::fromFile(invitation);
    ASSERT_TRUE(whole.isValid());
    ASSERT_FALSE(whole.textBody().isEmpty());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const MailMessage light = MailMessage::fromFile(invitation, nullptr, MailMessage::Reading::HeadersAndCalendars);
        ASSERT_TRUE(light.isValid());
        EXPECT_EQ(light.messageId(), whole.messageId());
        EXPECT_EQ(light.subject(), whole.subject());
        EXPECT_EQ(light.date(), whole.date());
        EXPECT_EQ(light.from(), whole.from());
        EXPECT_EQ(light.recipientAddresses(), whole.recipientAddresses());
        EXPECT_EQ(light.uniqueId(), whole.uniqueId());
        EXPECT_TRUE(light.textBody().isEmpty());
        ASSERT_EQ(light.parts().size(), whole.parts().size());
        EXPECT_EQ(light.calendarPartIndices(), whole.calendarPartIndices());
        for (int i : whole.calendarPartIndices()) {
            EXPECT_EQ(light.parts().at(i).text, whole.parts().at(i).text);
            EXPECT_EQ(light.parts().at(i).fileName, whole.parts().at(i).fileName);
        }
        EXPECT_EQ(light.parts().at(1).size, -1) << "the body is not read";

        const MailMessage big = MailMessage::fromFile(large, nullptr, round ? MailMessage::Reading::HeadersAndCalendars
                                                                              : MailMessage::Reading::Whole);
        ASSERT_TRUE(big.isValid());
        EXPECT_EQ(big.subject(), "Large");
        EXPECT_EQ(big.messageId(), "large@example.org");
        if (round)
            EXPECT_TRUE(big.textBody().isEmpty());
        else
            EXPECT_GE(big.textBody().size(), 400 * 1024);
    }
    const MailMessage again = MailMessage::fromFile(invitation);
    EXPECT_EQ(again.textBody(), whole.textBody());
    EXPECT_EQ(again.subject(), whole.subject());
}

// Whatever the top of a message is, a read without the bodies finds the same
// headers, parts and calendar text as a whole read: only a plain message's
// body may be left unread.
TEST(MailMessage, AReadWithoutBodiesKeepsWhatTheTopPartHolds)
{
    const QByteArray head = "From: Ann <ann@example.org>\r\nTo: bob@example.com\r\nSubject: s\r\n";
    const QByteArray event = "BEGIN:VCALENDAR\r\nMETHOD:REQUEST\r\nEND:VCALENDAR\r\n";
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"plain", head + "\r\nHello\r\n"},
        {"plain with bare line feeds", "From: ann@example.org\nSubject: s\n\nHello\n\nBye\n"},
        {"no body", head},
        {"calendar on top", head + "Content-Type: text/calendar; method=REQUEST\r\n\r\n" + event},
        {"calendar on top, folded and in capitals",
         head + "Content-Type:\r\n TEXT/CALENDAR; charset=utf-8\r\n\r\n" + event},
        {"old calendar type on top", head + "Content-Type: text/x-vCalendar\r\n\r\n" + event},
        {"enclosed message", head + "Content-Type: message/rfc822\r\n\r\n" + head + "\r\ninner\r\n"},
        {"multipart", head + "Content-Type: Multipart/Mixed; Boundary=b\r\n\r\n--b\r\n"
                      "Content-Type: text/calendar\r\n\r\n" + event + "--b--\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const MailMessage whole = platform::MimeMessageReader::read(c.bytes.constData(), c.bytes.size(), nullptr,
                                                          MailMessage::Reading::Whole);
        const MailMessage light = platform::MimeMessageReader::read(c.bytes.constData(), c.bytes.size(), nullptr,
                                                          MailMessage::Reading::HeadersAndCalendars);
        ASSERT_TRUE(whole.isValid());
        ASSERT_TRUE(light.isValid());
        EXPECT_EQ(light.subject(), whole.subject());
        EXPECT_EQ(light.from(), whole.from());
        EXPECT_EQ(light.recipientAddresses(), whole.recipientAddresses());
        EXPECT_EQ(light.isMultipart(), whole.isMultipart());
        ASSERT_EQ(light.parts().size(), whole.parts().size());
        for (qsizetype i = 0; i < whole.parts().size(); ++i) {
            EXPECT_EQ(light.parts().at(i).mimeType, whole.parts().at(i).mimeType);
            EXPECT_EQ(light.parts().at(i).text, whole.parts().at(i).text);
        }
        EXPECT_EQ(light.calendarPartIndices(), whole.calendarPartIndices());
    }
}

TEST(MailMessage, EmptyOrBrokenPartsDoNotStopTheOthers)
{
    const QByteArray bytes =
        "From: a@example.org\r\nTo: b@example.org\r\nSubject: Broken\r\nMIME-Version: 1.0\r\n"
        "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n"
        "--b\r\n"
        "Content-Type: text/plain\r\n"
        "\r\n"
        "--b\r\n"
        "Content-Type: application/octet-stream; name=\"junk.bin\"\r\n"
        "Content-Transfer-Encoding: base64\r\n\r\n"
        "!!!*** not base64 at all ***\r\n"
        "--b\r\n"
        "Content-Type: text/plain; charset=x-no-such-charset\r\n\r\n"
        + latin1("Ünknown charset") + "\r\n"
        "--b\r\n"
        "Content-Type: multipart/alternative\r\n\r\n"
        "a multipart without a boundary\r\n"
        "--b\r\n"
        "Content-Type: text/calendar; method=REPLY\r\n\r\n"
        "BEGIN:VCALENDAR\r\nMETHOD:REPLY\r\nEND:VCALENDAR\r\n"
        "--b--\r\n";
    const MailMessage m = MailMessage::fromBytes(bytes);
    ASSERT_TRUE(m.isValid());
    QStringList types;
    for (const platform::MailPart &p : m.parts())
        types << p.mimeType;
    EXPECT_EQ(types, (QStringList{"multipart/mixed", "text/plain", "application/octet-stream", "text/plain",
                                  "multipart/alternative", "text/calendar"}));
    EXPECT_EQ(m.parts().at(1).size, 0);
    EXPECT_EQ(m.parts().at(2).fileName, "junk.bin");
    // The empty first text part does not hide the next one; an unknown charset reads as Latin-1.
    EXPECT_EQ(m.textBody().trimmed(), QString::fromUtf8("Ünknown charset"));
    ASSERT_EQ(m.calendarPartIndices(), QList<int>{5});
    EXPECT_TRUE(m.parts().at(5).text.contains("METHOD:REPLY"));
}

TEST(MailMessage, RefusesWhatIsNoMessage)
{
    MaildirFixture fixture;
    QString error;
    EXPECT_FALSE(MailMessage::fromFile(fixture.path("missing"), &error).isValid());
    EXPECT_FALSE(error.isEmpty());

    // A folder under a message's name is refused, not read as an empty message.
    error.clear();
    fixture.makeMaildir(QStringLiteral("folder"));
    EXPECT_FALSE(MailMessage::fromFile(fixture.path("folder"), &error).isValid());
    EXPECT_TRUE(error.contains("cannot open")) << qPrintable(error);

    error.clear();
    EXPECT_FALSE(MailMessage::fromBytes({}, {}, &error).isValid());
    EXPECT_FALSE(error.isEmpty());

    error.clear();
    const QString noHeader = fixture.write("cur/1.x", QByteArray("\r\n\r\njust some text\r\n"));
    EXPECT_FALSE(MailMessage::fromFile(noHeader, &error).isValid());
    EXPECT_FALSE(error.isEmpty());

    error.clear();
    const QString noCountLine = fixture.write("cur/7.emlx", QByteArray("no line feed at all"));
    EXPECT_FALSE(MailMessage::fromFile(noCountLine, &error).isValid());
    EXPECT_FALSE(error.isEmpty());
}

TEST(MailMessage, RefusesFilesAboveTheSizeLimit)
{
    MaildirFixture fixture;
    const QString path = fixture.write("cur/big", MaildirFixture::simpleMessage());
    QFile file(path);
    ASSERT_TRUE(file.resize(MailMessage::MaximumFileSize + 1)); // sparse: no real disk use
    QString error;
    EXPECT_FALSE(MailMessage::fromFile(path, &error).isValid());
    EXPECT_TRUE(error.contains("larger")) << qPrintable(error);

}

// Files of every size are read whole, whether one read takes them or not:
// the body's last line is there, and nothing past it.
TEST(MailMessage, FilesOfAnySizeAreReadWhole)
{
    MaildirFixture fixture;
    const QByteArray head = "From: a@example.org\r\nSubject: Sizes\r\nContent-Type: text/plain\r\n\r\n";
    const QByteArray last = "the last line\r\n";
    for (const qsizetype size : { 200, 4095, 4096, 4097, 16383, 16384, 16385, 65536, 1000001 }) {
        SCOPED_TRACE(size);
        const QByteArray bytes = head
            + QByteArray(std::max<qsizetype>(size - head.size() - last.size() - 2, 0), 'x') + "\r\n" + last;
        const QString path = fixture.write(QStringLiteral("cur/%1.x").arg(size), bytes);
        QString error;
        const MailMessage m = MailMessage::fromFile(path, &error);
        ASSERT_TRUE(m.isValid()) << qPrintable(error);
        EXPECT_EQ(m.subject(), "Sizes");
        EXPECT_TRUE(m.textBody().endsWith("the last line\r\n") || m.textBody().endsWith("the last line\n"))
            << qPrintable(m.textBody().right(40));
        EXPECT_EQ(m.textBody().count(QLatin1String("the last line")), 1);
    }
}

TEST(MailMessage, CapsTheNumberOfParts)
{
    QByteArray bytes = "From: a@example.org\r\nSubject: Many\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n";
    for (int i = 0; i < MailMessage::MaximumParts + 50; ++i)
        bytes += "--b\r\nContent-Type: text/plain\r\n\r\npart " + QByteArray::number(i) + "\r\n";
    bytes += "--b--\r\n";
    const MailMessage m = MailMessage::fromBytes(bytes);
    ASSERT_TRUE(m.isValid());
    EXPECT_EQ(m.parts().size(), MailMessage::MaximumParts);
    EXPECT_TRUE(m.partsTruncated());
    EXPECT_EQ(m.textBody().trimmed(), "part 0");
}

// A message built here carries a message id of the form left@right, its
// right part the sender's domain; an id given by the caller is kept.
TEST(MailMessage, ABuiltMessageHasAnIdWithADomain)
{
    const struct {
        QString from;
        QString given;
        QString right;
    } cases[] = {{QStringLiteral("alma@example.test"), QString(), QStringLiteral("example.test")},
                 {QString(), QString(), QString()},
                 {QStringLiteral("alma@example.test"), QStringLiteral("kept@elsewhere.test"), QStringLiteral("elsewhere.test")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from.toStdString());
        platform::OutgoingMessage outgoing;
        outgoing.from = {QStringLiteral("Alma Lindqvist"), c.from};
        outgoing.to = {{QString(), QStringLiteral("bob@example.org")}};
        outgoing.textBody = QStringLiteral("Hello");
        outgoing.messageId = c.given;
        QString error;
        const QByteArray bytes = outgoing.toBytes(&error);
        ASSERT_FALSE(bytes.isEmpty()) << error.toStdString();
        const MailMessage read = MailMessage::fromBytes(bytes, {}, &error);
        ASSERT_TRUE(read.isValid()) << error.toStdString();
        const QStringList parts = read.messageId().split(QLatin1Char('@'));
        ASSERT_EQ(parts.size(), 2) << read.messageId().toStdString();
        EXPECT_FALSE(parts.first().isEmpty());
        EXPECT_FALSE(parts.last().isEmpty());
        if (!c.right.isEmpty())
            EXPECT_EQ(parts.last(), c.right);
    }
}

TEST(MessageFile, NamesGiveUniqueIdsAndFlags)
{
    const struct
    {
        QString name;
        bool isMessage;
        QString uniqueId;
        MailMessage::Flags flags;
    } cases[] = {
        {"1700.M1P2.host:2,S", true, "1700.M1P2.host", MailMessage::Seen},
        {"1700.M1P2.host:2,DFPRST", true, "1700.M1P2.host",
         MailMessage::Draft | MailMessage::Flagged | MailMessage::Passed | MailMessage::Replied | MailMessage::Seen
             | MailMessage::Trashed},
        {"1700.M1P2.host", true, "1700.M1P2.host", {}},
        {"123.emlx", true, "123", {}},
        {"123.partial.emlx", true, "123.partial", {}},
        {"9.empty.emlx", false, "9.empty", {}},
        {".nfs0001", false, ".nfs0001", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.name));
        EXPECT_EQ(MessageFile::isMessageFileName(c.name), c.isMessage);
        EXPECT_EQ(MessageFile::uniqueIdForFileName(c.name), c.uniqueId);
        EXPECT_EQ(MessageFile::flagsForFileName(c.name), c.flags);
    }
}

TEST(MessageFile, FlagsAreRewrittenInOrderKeepingUnknownLetters)
{
    EXPECT_EQ(MessageFile::fileNameWithFlags("1.M:2,S", MailMessage::Seen | MailMessage::Trashed), "1.M:2,ST");
    EXPECT_EQ(MessageFile::fileNameWithFlags("1.M", MailMessage::Trashed), "1.M:2,T");
    EXPECT_EQ(MessageFile::fileNameWithFlags("1.M:2,Sa", MailMessage::Replied | MailMessage::Seen), "1.M:2,RSa");
    EXPECT_EQ(MessageFile::fileNameWithFlags("5.emlx", MailMessage::Trashed), "5.emlx");
}

namespace {

// Real-world messages that clients write slightly off the standard: each is
// read as its writer meant it.
TEST(MailMessage, ReadsMessagesWrittenOffTheStandard)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QString subject;
        QString utcDate; // ISO; empty: not checked
        QList<MailAddress> from;
        QStringList fileNames; // of the attachments
    };
    const QByteArray from = "From: Ann <ann@example.org>\r\n";
    const Case cases[] = {
        {"adjacent base64 words ending in padding",
         from + "Subject: =?UTF-8?B?w6k=?= =?UTF-8?B?w6k=?=\r\n\r\nx\r\n", QString::fromUtf8("éé"), {},
         {{"Ann", "ann@example.org"}}, {}},
        {"encoded words around plain text",
         from + "Subject: =?UTF-8?B?w6k=?= and\r\n =?UTF-8?Q?=C3=A9?= =?ISO-8859-1?Q?=E9?=\r\n\r\nx\r\n",
         QString::fromUtf8("é and éé"), {}, {{"Ann", "ann@example.org"}}, {}},
        {"ISO-2022-JP split over two words",
         from + "Subject: =?ISO-2022-JP?B?GyRCRnxLXDhsJE4bKEI=?=\r\n =?ISO-2022-JP?B?GyRCN29MPiRHJDkbKEI=?=\r\n\r\nx\r\n",
         QString::fromUtf8("日本語の件名です"), {}, {{"Ann", "ann@example.org"}}, {}},
        {"stray \"=?\" before an encoded word",
         from + "Subject: =?=?UTF-8?Q?a?= =?UTF-8?q?=C3=A9?=\r\n\r\nx\r\n", QString::fromUtf8("=?aé"), {},
         {{"Ann", "ann@example.org"}}, {}},
        {"words broken by white space stay text, an empty payload is a word",
         from + "Subject: =?UTF 8?Q?b?= =?UTF-8?Q?a b?= =?UTF-8?B?" "?=x\r\n\r\nx\r\n",
         "=?UTF 8?Q?b?= =?UTF-8?Q?a b?= x", {}, {{"Ann", "ann@example.org"}}, {}},
        {"\"=\" in a Q word not followed by two hex digits stays as written",
         from + "Subject: =?UTF-8?Q?a=-1b=+Fc=C3=A9=c3=a9=4?=\r\n\r\nx\r\n", QString::fromUtf8("a=-1b=+Fc\u00e9\u00e9=4"),
         {}, {{"Ann", "ann@example.org"}}, {}},
        {"military zone letter", from + "Subject: s\r\nDate: Tue, 03 Mar 2026 10:15:00 A\r\n\r\nx\r\n", "s",
         "2026-03-03T10:15:00Z", {{"Ann", "ann@example.org"}}, {}},
        {"military zone letter in lower case",
         from + "Subject: s\r\nDate: Tue, 03 Mar 2026 10:15:00 n\r\n\r\nx\r\n", "s", "2026-03-03T10:15:00Z",
         {{"Ann", "ann@example.org"}}, {}},
        {"blanks and comments around the time",
         from + "Subject: s\r\nDate: (sent by (a \\) client)) Tue, 03 Mar 2026 09 : 55 :\r\n 06 (local) +0100 (CET)\r\n\r\nx\r\n",
         "s", "2026-03-03T08:55:06Z", {{"Ann", "ann@example.org"}}, {}},
        {"lower-case zone name", from + "Subject: s\r\nDate: Tue, 03 Mar 2026 10:15:00 cst\r\n\r\nx\r\n", "s",
         "2026-03-03T16:15:00Z", {{"Ann", "ann@example.org"}}, {}},
        {"comment inside the time",
         from + "Subject: s\r\nDate: Tue, 03 Mar 2026 09(comment):55:06 +0100 (CET)\r\n\r\nx\r\n", "s",
         "2026-03-03T08:55:06Z", {{"Ann", "ann@example.org"}}, {}},
        {"part headers running into the body",
         from + "Subject: s\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n"
                "--b\r\nContent-Type: text/plain\r\n\r\nSee attached.\r\n"
                "--b\r\nContent-Type: application/pdf; name=\"a.pdf\"\r\n"
                "Content-Disposition: attachment; filename=\"a.pdf\"\r\n"
                "Content-Transfer-Encoding: base64\r\nJVBERi0xLjQK\r\n--b--\r\n",
         "s", {}, {{"Ann", "ann@example.org"}}, {"a.pdf"}},
        {"only a Content-Type header", "Content-Type: text/plain; charset=utf-8\r\n\r\nHello\r\n", {}, {}, {}, {}},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF" + from + "Subject: s\r\n\r\nx\r\n", "s", {},
         {{"Ann", "ann@example.org"}}, {}},
        {"address without angle brackets", "From: Big Bug bb@example.com\r\nSubject: s\r\n\r\nx\r\n", "s", {},
         {{"Big Bug", "bb@example.com"}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const MailMessage m = MailMessage::fromBytes(c.bytes, {}, &error);
        ASSERT_TRUE(m.isValid()) << qPrintable(error);
        EXPECT_EQ(m.subject(), c.subject);
        if (!c.utcDate.isEmpty()) {
            EXPECT_EQ(m.date().toUTC().toString(Qt::ISODate), c.utcDate);
        }
        ASSERT_EQ(m.from().size(), c.from.size());
        for (qsizetype i = 0; i < c.from.size(); ++i) {
            EXPECT_EQ(m.from().at(i).name, c.from.at(i).name);
            EXPECT_EQ(m.from().at(i).address, c.from.at(i).address);
        }
        QStringList fileNames;
        for (const platform::MailPart &part : m.parts())
            if (part.isAttachment)
                fileNames << part.fileName;
        EXPECT_EQ(fileNames, c.fileNames);
    }
}

// Messages read one after another keep each its own sender's offset, and of
// two Date headers the first counts.
TEST(MailMessage, DatesKeepTheirOwnOffsetFromMessageToMessage)
{
    struct Case
    {
        QByteArray dateHeaders;
        const char *utcDate;
        int offsetSeconds;
    };
    const Case cases[] = {
        {"Date: Tue, 03 Mar 2026 10:15:00 +0100\r\n", "2026-03-03T09:15:00Z", 3600},
        {"Date: Tue, 03 Mar 2026 10:15:00 +0100\r\n", "2026-03-03T09:15:00Z", 3600},
        {"Date: Tue, 03 Mar 2026 10:15:00 -0530\r\n", "2026-03-03T15:45:00Z", -19800},
        {"Date: Tue,  03 Mar 2026\t10:15:00  -0530\r\n", "2026-03-03T15:45:00Z", -19800},
        {"Date: Tue, 03 Mar 2026 10:15:00 +0000\r\n", "2026-03-03T10:15:00Z", 0},
        {"Date: Tue, 03 Mar 2026 10:15:00 +0200\r\nDate: Wed, 04 Mar 2026 11:00:00 +0000\r\n",
         "2026-03-03T08:15:00Z", 7200},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dateHeaders.constData());
        const MailMessage m = MailMessage::fromBytes(
            "From: Ann <ann@example.org>\r\nSubject: s\r\n" + c.dateHeaders + "\r\nx\r\n", {});
        ASSERT_TRUE(m.isValid());
        EXPECT_EQ(m.date().toUTC().toString(Qt::ISODate), QLatin1String(c.utcDate));
        EXPECT_EQ(m.date().offsetFromUtc(), c.offsetSeconds);
    }
}

} // namespace
