// The RFC 822 text of communication e-mails, parsed back with GMime.

#include "WCMKConstants.h"
#include "WCMKEmail.h"
#include "WEMKRFC822.h"

#include "platform/mail/MailMessage.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Fixture
{
    QTemporaryDir dir;
    QString file(const QString &name, const QByteArray &content)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return path;
    }
};

WCMKEmail baseEmail()
{
    WCMKEmail email;
    email.setValueForProperty(QStringLiteral("me@example.org"), kWCMKEmailSenderProperty);
    email.setValueForProperty(QStringLiteral("Hello"), kWCMKEmailTitleProperty);
    email.setValueForProperty(QVariantList{QStringLiteral("ann@example.org")}, kWCMKEmailRecipientsProperty);
    return email;
}

QStringList tree(const platform::MailMessage &m)
{
    QStringList out;
    for (const platform::MailPart &p : m.parts())
        out << QString(p.depth, QLatin1Char('>')) + p.mimeType;
    return out;
}

platform::MailMessage parse(const WCMKEmail &email, QByteArray *raw = nullptr)
{
    QString error;
    const QByteArray bytes = WEMKRFC822::createRFC822(email, &error);
    EXPECT_FALSE(bytes.isEmpty()) << error.toStdString();
    if (raw)
        *raw = bytes;
    return platform::MailMessage::fromBytes(bytes);
}

struct StructureCase
{
    const char *name;
    QVariant text;
    QVariant html;
    int editionMode;
    QStringList attachments; // file names made in the fixture
    QString invitStatus;
    QStringList expectedTree;
};

} // namespace

TEST(RFC822, StructureFollowsBodiesAndAttachments)
{
    const QVariant none;
    const QList<StructureCase> cases = {
        {"plain only", QStringLiteral("Hi"), none, 0, {}, {}, {QStringLiteral("text/plain")}},
        {"enriched", QStringLiteral("Hi"), none, 1, {}, {}, {QStringLiteral("text/enriched")}},
        {"plain and HTML", QStringLiteral("Hi"), QStringLiteral("<p>Hi</p>"), 2, {}, {},
            {QStringLiteral("multipart/alternative"), QStringLiteral(">text/plain"), QStringLiteral(">text/html")}},
        {"HTML only", QString(), QStringLiteral("<b>Bold</b> text"), 2, {}, {},
            {QStringLiteral("multipart/alternative"), QStringLiteral(">text/plain"), QStringLiteral(">text/html")}},
        {"plain, empty HTML", QStringLiteral("a < b"), QString(), 0, {}, {},
            {QStringLiteral("multipart/alternative"), QStringLiteral(">text/plain"), QStringLiteral(">text/html")}},
        {"no body at all", none, none, 0, {}, {}, {QStringLiteral("text/plain")}},
        {"both bodies and an invitation", QStringLiteral("Hi"), QStringLiteral("<p>Hi</p>"), 2,
            {QStringLiteral("invite.ics")}, QStringLiteral("REQUEST"),
            {QStringLiteral("multipart/mixed"), QStringLiteral(">multipart/alternative"),
                QStringLiteral(">>text/plain"), QStringLiteral(">>text/html"), QStringLiteral(">text/calendar")}},
        {"plain and a vCalendar", QStringLiteral("Hi"), none, 0, {QStringLiteral("old.vcs")}, {},
            {QStringLiteral("multipart/mixed"), QStringLiteral(">text/plain"), QStringLiteral(">text/x-vcalendar")}},
        {"enriched and an image", QStringLiteral("Hi"), none, 1, {QStringLiteral("photo.png")}, {},
            {QStringLiteral("multipart/mixed"), QStringLiteral(">text/enriched"), QStringLiteral(">image/png")}},
        {"a folder in the file list is skipped", QStringLiteral("Hi"), none, 0, {QStringLiteral("folder")}, {},
            {QStringLiteral("text/plain")}},
    };
    for (const StructureCase &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture fx;
        WCMKEmail email = baseEmail();
        if (c.text.isValid())
            email.setValueForProperty(c.text, kWCMKEmailTextBodyProperty);
        if (c.html.isValid())
            email.setValueForProperty(c.html, kWCMKEmailHtmlBodyProperty);
        email.setValueForProperty(QString::number(c.editionMode), kWCMKEmailEditionTextModeProperty);
        if (!c.invitStatus.isEmpty())
            email.setValueForProperty(c.invitStatus, kWCMKEmailInvitStatusProperty);
        QVariantList files;
        for (const QString &name : c.attachments) {
            if (name == QLatin1String("folder")) {
                QDir(fx.dir.path()).mkdir(name);
                files << fx.dir.filePath(name);
            } else {
                files << fx.file(name, "BEGIN:VCALENDAR\r\nMETHOD:REQUEST\r\nSUMMARY:Caf\xc3\xa9 = meeting\r\nEND:VCALENDAR\r\n");
            }
        }
        if (!files.isEmpty())
            email.setValueForProperty(files, kWCMKEmailFilesProperty);
        const platform::MailMessage m = parse(email);
        ASSERT_TRUE(m.isValid());
        EXPECT_EQ(tree(m), c.expectedTree);
    }
}

TEST(RFC822, CalendarAttachmentCarriesMethodAndFileNameQuotedPrintable)
{
    for (const auto &[status, expected] : {std::pair{QStringLiteral("REQUEST"), QStringLiteral("REQUEST")},
             std::pair{QString(), QStringLiteral("PUBLISH")}, std::pair{QStringLiteral("REPLY"), QStringLiteral("REPLY")}}) {
        SCOPED_TRACE(expected.toStdString());
        Fixture fx;
        WCMKEmail email = baseEmail();
        email.setValueForProperty(QStringLiteral("See the invitation"), kWCMKEmailTextBodyProperty);
        if (!status.isEmpty())
            email.setValueForProperty(status, kWCMKEmailInvitStatusProperty);
        email.setValueForProperty(QVariantList{fx.file(QStringLiteral("invite.ics"),
                                      "BEGIN:VCALENDAR\r\nSUMMARY:Caf\xc3\xa9\r\nEND:VCALENDAR\r\n")},
            kWCMKEmailFilesProperty);
        QByteArray raw;
        const platform::MailMessage m = parse(email, &raw);
        const QList<int> calendars = m.calendarPartIndices();
        ASSERT_EQ(calendars.size(), 1);
        const platform::MailPart part = m.parts().at(calendars.first());
        EXPECT_TRUE(part.contentType.contains(QStringLiteral("method=") + expected)) << part.contentType.toStdString();
        EXPECT_TRUE(part.contentType.contains(QStringLiteral("filename=invite.ics"))) << part.contentType.toStdString();
        EXPECT_EQ(part.fileName, QStringLiteral("invite.ics"));
        EXPECT_TRUE(part.isAttachment);
        EXPECT_TRUE(part.text.contains(QStringLiteral("SUMMARY:Café")));
        EXPECT_TRUE(raw.contains("Content-Transfer-Encoding: quoted-printable"));
    }
}

TEST(RFC822, HeadersEncodeNamesAndCarryBlindCopiesOnlyForAMailClient)
{
    WCMKEmail email;
    email.setValueForProperty(QStringLiteral("me@example.org"), kWCMKEmailSenderProperty);
    email.setValueForProperty(QStringLiteral("Zoë\tMüller"), kWCMKEmailSenderNameProperty);
    email.setValueForProperty(QStringLiteral("Réunion\tdu lundi"), kWCMKEmailTitleProperty);
    email.setValueForProperty(QVariantList{QStringLiteral("ann@example.org (Ann O'Hara)"), QStringLiteral("bob@example.org")},
        kWCMKEmailRecipientsProperty);
    email.setValueForProperty(QVariantList{QStringLiteral("cat@example.org (Ça Va)")}, kWCMKEmailCcProperty);
    email.setValueForProperty(QVariantList{QStringLiteral("hidden@example.org (Secret)")}, kWCMKEmailBccProperty);
    email.setValueForProperty(QStringLiteral("Body"), kWCMKEmailTextBodyProperty);

    QByteArray raw;
    const platform::MailMessage m = parse(email, &raw);
    for (const char c : raw)
        ASSERT_LT(uchar(c), 0x80) << "the message is 7-bit";
    EXPECT_TRUE(raw.contains("=?")) << "RFC 2047 encoded words: " << raw.constData();
    // A mail client that sends the message on reads its blind copies in the
    // Bcc header; over the program's own SMTP they go into the envelope only.
    EXPECT_EQ(m.bcc(), (QList<platform::MailAddress>{{QStringLiteral("Secret"), QStringLiteral("hidden@example.org")}}));
    const QByteArray smtp = WEMKRFC822::smtpRFC822(email);
    ASSERT_FALSE(smtp.isEmpty());
    EXPECT_FALSE(smtp.contains("hidden@example.org")) << smtp.constData();
    EXPECT_FALSE(smtp.toLower().contains("\nbcc:"));
    EXPECT_TRUE(platform::MailMessage::fromBytes(smtp).bcc().isEmpty());
    EXPECT_EQ(WEMKRFC822::envelopeRecipients(email),
              (QStringList{QStringLiteral("ann@example.org"), QStringLiteral("bob@example.org"),
                           QStringLiteral("cat@example.org"), QStringLiteral("hidden@example.org")}));

    EXPECT_EQ(m.subject(), QStringLiteral("Réunion\tdu lundi")); // a subject keeps its tab
    ASSERT_EQ(m.from().size(), 1);
    EXPECT_EQ(m.from().first().name, QStringLiteral("ZoëMüller")); // a sender name loses it
    EXPECT_EQ(m.from().first().address, QStringLiteral("me@example.org"));
    ASSERT_EQ(m.to().size(), 2);
    EXPECT_EQ(m.to().at(0), (platform::MailAddress{QStringLiteral("Ann O'Hara"), QStringLiteral("ann@example.org")}));
    EXPECT_EQ(m.to().at(1).address, QStringLiteral("bob@example.org"));
    ASSERT_EQ(m.cc().size(), 1);
    EXPECT_EQ(m.cc().first(), (platform::MailAddress{QStringLiteral("Ça Va"), QStringLiteral("cat@example.org")}));
    // Its id is left@right, the sender's domain on the right.
    EXPECT_TRUE(m.messageId().endsWith(QLatin1String("@example.org"))) << m.messageId().toStdString();
    EXPECT_GT(m.messageId().indexOf(QLatin1Char('@')), 0) << m.messageId().toStdString();

    // The date in the mail form, in English.
    static const QRegularExpression date(QStringLiteral(
        "^Date: (Mon|Tue|Wed|Thu|Fri|Sat|Sun), \\d{1,2} (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) \\d{4} "
        "\\d\\d:\\d\\d:\\d\\d [+-]\\d{4}$"),
        QRegularExpression::MultilineOption);
    EXPECT_TRUE(date.match(QString::fromLatin1(raw)).hasMatch()) << raw.constData();
    EXPECT_TRUE(m.date().isValid());
}

// Texts that Latin-1 could hold still go as UTF-8: the bodies name that
// charset and the encoded names and subject are UTF-8 words.
TEST(RFC822, BodiesAndEncodedWordsAreUtf8)
{
    const QList<std::pair<const char *, QVariant>> htmlBodies = {{"plain only", QVariant()},
        {"plain and HTML", QStringLiteral("<p>Caf\u00e9 cr\u00e8me</p>")}};
    for (const auto &[name, html] : htmlBodies) {
        SCOPED_TRACE(name);
        WCMKEmail email = baseEmail();
        email.setValueForProperty(QStringLiteral("Zo\u00eb"), kWCMKEmailSenderNameProperty);
        email.setValueForProperty(QStringLiteral("R\u00e9union"), kWCMKEmailTitleProperty);
        email.setValueForProperty(QVariantList{QStringLiteral("ann@example.org (\u00c5sa)")}, kWCMKEmailRecipientsProperty);
        email.setValueForProperty(QStringLiteral("Caf\u00e9 cr\u00e8me"), kWCMKEmailTextBodyProperty);
        if (html.isValid())
            email.setValueForProperty(html, kWCMKEmailHtmlBodyProperty);
        QByteArray raw;
        const platform::MailMessage m = parse(email, &raw);
        EXPECT_EQ(m.textBody().trimmed(), QStringLiteral("Caf\u00e9 cr\u00e8me"));
        EXPECT_EQ(m.subject(), QStringLiteral("R\u00e9union"));
        const QString text = QString::fromLatin1(raw).toLower();
        static const QRegularExpression charset(QStringLiteral("charset=\"?([-a-z0-9_]+)"));
        int parts = 0;
        for (auto it = charset.globalMatch(text); it.hasNext(); ++parts)
            EXPECT_EQ(it.next().captured(1), QStringLiteral("utf-8")) << raw.constData();
        EXPECT_EQ(parts, html.isValid() ? 2 : 1) << raw.constData();
        static const QRegularExpression word(QStringLiteral("=\\?([^?\\s]+)\\?[bq]\\?[^?\\s]*\\?="));
        int words = 0;
        for (auto it = word.globalMatch(text); it.hasNext(); ++words)
            EXPECT_EQ(it.next().captured(1), QStringLiteral("utf-8")) << raw.constData();
        EXPECT_GE(words, 3) << "subject, sender and recipient names are encoded: " << raw.constData();
    }
}

TEST(RFC822, LineBreaksNeverStartAHeader)
{
    WCMKEmail email = baseEmail();
    email.setValueForProperty(QStringLiteral("Hi\r\nBcc: victim@example.org"), kWCMKEmailTitleProperty);
    email.setValueForProperty(QStringLiteral("Eve\nX-Injected: yes"), kWCMKEmailSenderNameProperty);
    email.setValueForProperty(QVariantList{QStringLiteral("ann@example.org (Ann\r\nX-Evil: 1)")}, kWCMKEmailRecipientsProperty);
    QByteArray raw;
    const platform::MailMessage m = parse(email, &raw);
    EXPECT_FALSE(raw.contains("\nBcc:"));
    EXPECT_FALSE(raw.contains("\nX-Injected:"));
    EXPECT_FALSE(raw.contains("\nX-Evil:"));
    EXPECT_TRUE(m.bcc().isEmpty());
    EXPECT_EQ(m.subject(), QStringLiteral("HiBcc: victim@example.org"));
}

// A recipient known by a name keeps it: its recipient text reads back as the
// same address and name, and the To header carries the name, quoted where
// the name holds specials and encoded beyond ASCII, which a reader decodes.
TEST(RFC822, ANamedRecipientKeepsItsNameInTheToHeader)
{
    const QString address = QStringLiteral("alma@example.test");
    const struct
    {
        QString name;
        QByteArray header; // the To line, as written
    } cases[] = {
        {QString(), "To: alma@example.test"},
        {QStringLiteral("Alma Lindqvist"), "To: Alma Lindqvist <alma@example.test>"},
        {QStringLiteral("Lindqvist, Alma"), "To: \"Lindqvist, Alma\" <alma@example.test>"},
        {QStringLiteral("Alma (work)"), "To: \"Alma (work)\" <alma@example.test>"},
        {QStringLiteral("Alma \"Al\" (L)"), "To: \"Alma \\\"Al\\\" (L)\" <alma@example.test>"},
        {QStringLiteral("\u00C5sa \u00D6berg"), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString text = WEMKRFC822::recipientText(address, c.name);
        const platform::MailAddress read = WEMKRFC822::parseRecipient(text);
        EXPECT_EQ(read.address, address) << text.toStdString();
        EXPECT_EQ(read.name, c.name) << text.toStdString();

        WCMKEmail email = baseEmail();
        email.setValueForProperty(QVariantList{text}, kWCMKEmailRecipientsProperty);
        QByteArray raw;
        const platform::MailMessage m = parse(email, &raw);
        if (!c.header.isEmpty())
            EXPECT_TRUE(raw.contains("\n" + c.header + "\r\n") || raw.contains("\n" + c.header + "\n")) << raw.toStdString();
        ASSERT_EQ(m.to().size(), 1);
        EXPECT_EQ(m.to().first().address, address);
        EXPECT_EQ(m.to().first().name, c.name);
        EXPECT_EQ(WEMKRFC822::envelopeRecipients(email), QStringList{address});
    }
}

// A value the e-mail does not have gives no header line at all, not an empty one.
TEST(RFC822, MissingValuesGiveNoHeaderLines)
{
    WCMKEmail email = baseEmail();
    email.setValueForProperty(QString(), kWCMKEmailTitleProperty);
    email.setValueForProperty(QVariantList{}, kWCMKEmailCcProperty);
    email.setValueForProperty(QVariantList{QStringLiteral("  ")}, kWCMKEmailBccProperty);
    email.setValueForProperty(QStringLiteral("Hi"), kWCMKEmailTextBodyProperty);
    QByteArray raw;
    const platform::MailMessage m = parse(email, &raw);
    const QByteArray headers = raw.left(raw.indexOf("\n\n") >= 0 ? raw.indexOf("\n\n") : raw.indexOf("\r\n\r\n"));
    for (const char *name : {"Subject:", "Cc:", "Bcc:", "Reply-To:"})
        EXPECT_FALSE(headers.contains(QByteArray("\n") + name) || headers.startsWith(name)) << name << "\n" << raw.constData();
    EXPECT_TRUE(headers.contains("\nTo: ann@example.org") || headers.startsWith("To: ann@example.org")) << raw.constData();
    EXPECT_TRUE(m.cc().isEmpty());
    EXPECT_TRUE(m.subject().isEmpty());
}

TEST(RFC822, NoSenderGivesNoemailAtHost)
{
    WCMKEmail email = baseEmail();
    email.removeValueForProperty(kWCMKEmailSenderProperty);
    const platform::MailMessage m = parse(email);
    ASSERT_EQ(m.from().size(), 1);
    EXPECT_EQ(m.from().first().address, QStringLiteral("noemail@") + QSysInfo::machineHostName());
}

TEST(RFC822, BodiesComeFromThisEmailAndBoundariesAreRandom)
{
    WCMKEmail email = baseEmail();
    // A body that holds the old fixed boundary form does not break the structure.
    email.setValueForProperty(QStringLiteral("--Apple-Mail-1-202612131200\nstill the body"), kWCMKEmailTextBodyProperty);
    email.setValueForProperty(QStringLiteral("<p>html</p>"), kWCMKEmailHtmlBodyProperty);
    QByteArray first;
    const platform::MailMessage m = parse(email, &first);
    EXPECT_EQ(m.textBody().trimmed(), QStringLiteral("--Apple-Mail-1-202612131200\nstill the body"));
    QByteArray second;
    parse(email, &second);
    static const QRegularExpression boundary(QStringLiteral("boundary=\"([^\"]+)\""));
    const QString b1 = boundary.match(QString::fromLatin1(first)).captured(1);
    const QString b2 = boundary.match(QString::fromLatin1(second)).captured(1);
    EXPECT_FALSE(b1.isEmpty());
    EXPECT_NE(b1, b2);

    // A message without any body is empty, never another message's text.
    WCMKEmail empty = baseEmail();
    EXPECT_TRUE(parse(empty).textBody().isEmpty());
}

TEST(RFC822, HtmlMadeFromPlainTextIsEscaped)
{
    WCMKEmail email = baseEmail();
    email.setValueForProperty(QStringLiteral("1 < 2 & <script>"), kWCMKEmailTextBodyProperty);
    email.setValueForProperty(QString(), kWCMKEmailHtmlBodyProperty);
    const platform::OutgoingMessage m = WEMKRFC822::outgoingMessage(email);
    ASSERT_TRUE(m.htmlBody);
    EXPECT_EQ(*m.htmlBody, QStringLiteral("<html><body><p>1 &lt; 2 &amp; &lt;script&gt;</p></body></html>"));
}

// Without a plain body (none, or an empty one) the plain alternative is the
// HTML with every tag made a space, trimmed at both ends: never empty, never
// the markup itself.
TEST(RFC822, PlainTextMadeFromHtmlHasItsTagsFlattened)
{
    for (const QVariant &text : {QVariant(), QVariant(QString())}) {
        SCOPED_TRACE(text.isValid() ? "empty plain body" : "no plain body");
        WCMKEmail email = baseEmail();
        if (text.isValid())
            email.setValueForProperty(text, kWCMKEmailTextBodyProperty);
        email.setValueForProperty(QStringLiteral("  <html><body><p>Hi <b>there</b></p></body></html>\n"),
            kWCMKEmailHtmlBodyProperty);
        const platform::MailMessage m = parse(email);
        EXPECT_EQ(tree(m), (QStringList{QStringLiteral("multipart/alternative"), QStringLiteral(">text/plain"),
                               QStringLiteral(">text/html")}));
        EXPECT_EQ(m.textBody(), QStringLiteral("Hi  there"));
    }
}

TEST(RFC822, AnAttachmentThatCannotBeReadFailsTheBuild)
{
    Fixture fx;
    WCMKEmail email = baseEmail();
    email.setValueForProperty(QStringLiteral("Hi"), kWCMKEmailTextBodyProperty);

    // Larger than any message may carry (a sparse file: nothing is written).
    const QString huge = fx.file(QStringLiteral("huge.bin"), {});
    ASSERT_TRUE(QFile(huge).resize(65LL * 1024 * 1024));
    email.setValueForProperty(QVariantList{huge}, kWCMKEmailFilesProperty);
    QString error;
    EXPECT_TRUE(WEMKRFC822::createRFC822(email, &error).isEmpty());
    EXPECT_TRUE(error.contains(QStringLiteral("huge.bin")));

    const QString locked = fx.file(QStringLiteral("secret.pdf"), "data");
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    if (QFile(locked).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running with rights that read any file";
    email.setValueForProperty(QVariantList{locked}, kWCMKEmailFilesProperty);
    error.clear();
    EXPECT_TRUE(WEMKRFC822::createRFC822(email, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

TEST(RFC822, RecipientTexts)
{
    const struct
    {
        QString text;
        QString address;
        QString name;
    } cases[] = {
        {QStringLiteral("ann@example.org"), QStringLiteral("ann@example.org"), {}},
        {QStringLiteral("ann@example.org (Ann Lee)"), QStringLiteral("ann@example.org"), QStringLiteral("Ann Lee")},
        {QStringLiteral("ann@example.org (Ann) (Second)"), QStringLiteral("ann@example.org"), QStringLiteral("Ann")},
        {QStringLiteral("Ann Lee <ann@example.org>"), QStringLiteral("ann@example.org"), QStringLiteral("Ann Lee")},
        {QStringLiteral("\t ann@example.org\r\n"), QStringLiteral("ann@example.org"), {}},
        // Parentheses with no space before them name nobody: the text stays whole.
        {QStringLiteral("ann@example.org(Ann)"), QStringLiteral("ann@example.org(Ann)"), {}},
    };
    for (const auto &c : cases) {
        const platform::MailAddress a = WEMKRFC822::parseRecipient(c.text);
        EXPECT_EQ(a.address, c.address) << c.text.toStdString();
        EXPECT_EQ(a.name, c.name) << c.text.toStdString();
    }

    WCMKEmail email = baseEmail();
    email.setValueForProperty(QVariantList{QStringLiteral("a@x.org (A)"), QStringLiteral("b@x.org")}, kWCMKEmailRecipientsProperty);
    email.setValueForProperty(QVariantList{QStringLiteral("c@x.org (C)")}, kWCMKEmailCcProperty);
    email.setValueForProperty(QVariantList{QStringLiteral("d@x.org (D)")}, kWCMKEmailBccProperty);
    EXPECT_EQ(WEMKRFC822::envelopeRecipients(email),
        (QStringList{QStringLiteral("a@x.org"), QStringLiteral("b@x.org"), QStringLiteral("c@x.org"), QStringLiteral("d@x.org")}));
}
