// Dropped messages as pasteboard items, and Dovecot keywords of Maildir files.

#include "MaildirFixture.h"

#include "platform/mail/MailPasteboard.h"
#include "platform/mail/MaildirKeywords.h"
#include "platform/mail/MessageIdLookup.h"

#include <QDir>
#include <QFile>

namespace {

using platform::MaildirKeywords;

QByteArray message(const QString &id)
{
    return "From: Me <me@example.com>\r\nTo: You <you@example.org>\r\nCc: third@example.net\r\nSubject: Hello\r\n"
           "Message-ID: <" + id.toUtf8() + ">\r\n\r\nBody\r\n";
}

TEST(MailPasteboard, FiveKeysAndDuplicateDropsCountOnce)
{
    MaildirFixture maildir;
    maildir.makeMaildir(QStringLiteral("M"));
    const QString a = maildir.deliver(QStringLiteral("M"), QStringLiteral("100.x.host"), message(QStringLiteral("a@test")));
    const QString b = maildir.deliver(QStringLiteral("M"), QStringLiteral("200.y.host"),
                                      "Subject: bare\r\n\r\nno headers to speak of\r\n");
    const QVariantList items = platform::MailPasteboard::itemsForFiles({a, b, a});
    ASSERT_EQ(items.size(), 2);
    const QVariantMap first = items.at(0).toMap();
    EXPECT_EQ(first.keys(), (QStringList{"path", "persistentID", "recipients", "sender", "subject"}));
    EXPECT_EQ(first.value(QStringLiteral("persistentID")).toString(), QStringLiteral("100.x.host"));
    EXPECT_EQ(first.value(QStringLiteral("sender")).toString(), QStringLiteral("me@example.com"));
    EXPECT_EQ(first.value(QStringLiteral("recipients")).toStringList(),
              (QStringList{"you@example.org", "third@example.net"}));
    const QVariantMap second = items.at(1).toMap();
    EXPECT_EQ(second.value(QStringLiteral("sender")).toString(), QString());
    EXPECT_EQ(second.value(QStringLiteral("recipients")).toStringList(), QStringList());
    EXPECT_EQ(second.keys().size(), 5);

    const QVariantList data = platform::MailPasteboard::itemsForData(
        {message(QStringLiteral("d@test")), message(QStringLiteral("d@test")), message(QStringLiteral("e@test"))});
    ASSERT_EQ(data.size(), 2);
    EXPECT_EQ(data.at(0).toMap().value(QStringLiteral("persistentID")).toString(), QStringLiteral("d@test"));
    EXPECT_EQ(data.at(0).toMap().value(QStringLiteral("path")).toString(), QString());
}


TEST(MaildirKeywords, NumbersAreSharedKeptAndBounded)
{
    MaildirFixture maildir;
    const QString box = maildir.makeMaildir(QStringLiteral("M"));
    maildir.write(QStringLiteral("M/dovecot-keywords"), "0 $Label1\n1 $PelmoraColor_112233\n");
    const QString a = maildir.write(QStringLiteral("M/cur/1.a.host:2,Sab"), "x");
    const QString b = maildir.write(QStringLiteral("M/cur/2.b.host:2,S"), "x");
    EXPECT_EQ(MaildirKeywords::keywordsOfFile(a), (QStringList{"$Label1", "$PelmoraColor_112233"}));

    // Another colour replaces ours and keeps the other keyword and the flags.
    const QString a2 = MaildirKeywords::replaceKeyword(a, QStringLiteral("$PelmoraColor_"), QStringLiteral("$PelmoraColor_FF0000"));
    ASSERT_FALSE(a2.isEmpty());
    EXPECT_EQ(QFileInfo(a2).fileName(), QStringLiteral("1.a.host:2,Sac"));
    EXPECT_FALSE(QFile::exists(a));
    // A second message with the same colour reuses its number.
    const QString b2 = MaildirKeywords::replaceKeyword(b, QStringLiteral("$PelmoraColor_"), QStringLiteral("$PelmoraColor_FF0000"));
    EXPECT_EQ(QFileInfo(b2).fileName(), QStringLiteral("2.b.host:2,Sc"));
    EXPECT_EQ(MaildirKeywords::keywordTable(box).size(), 3);
    // Clearing takes only ours away.
    const QString a3 = MaildirKeywords::replaceKeyword(a2, QStringLiteral("$PelmoraColor_"), QString());
    EXPECT_EQ(MaildirKeywords::keywordsOfFile(a3), QStringList{"$Label1"});

    // A keyword outside the prefix, or with a blank, is refused.
    QString error;
    EXPECT_TRUE(MaildirKeywords::replaceKeyword(a3, QStringLiteral("$PelmoraColor_"), QStringLiteral("$Other"), &error).isEmpty());
    EXPECT_TRUE(MaildirKeywords::replaceKeyword(a3, QStringLiteral("$PelmoraColor_"), QStringLiteral("$PelmoraColor_ x"), &error).isEmpty());

    // Twenty-six numbers at most.
    QByteArray full;
    for (int i = 0; i < MaildirKeywords::MaximumKeywords; ++i)
        full += QByteArray::number(i) + " $K" + QByteArray::number(i) + "\n";
    maildir.write(QStringLiteral("M/dovecot-keywords"), full);
    EXPECT_TRUE(MaildirKeywords::replaceKeyword(a3, QStringLiteral("$PelmoraColor_"), QStringLiteral("$PelmoraColor_00FF00"), &error).isEmpty());
    EXPECT_TRUE(QFile::exists(a3));
}

TEST(MessageIdLookup, HeaderOnlyFoldedAndBracketsOptional)
{
    MaildirFixture maildir;
    maildir.makeMaildir(QStringLiteral("M"));
    const QString folded = maildir.write(QStringLiteral("M/cur/1.x:2,S"), "Subject: s\r\nMessage-ID:\r\n <folded@test>\r\n\r\nbody");
    const QString inBody = maildir.write(QStringLiteral("M/new/2.y"), "Subject: s\r\n\r\nMessage-ID: <body@test>\r\n");
    EXPECT_EQ(platform::MessageIdLookup::messageIdOfFile(folded), QStringLiteral("folded@test"));
    EXPECT_EQ(platform::MessageIdLookup::messageIdOfFile(inBody), QString());
    const auto found = platform::MessageIdLookup::find(platform::MailStore({maildir.path(QStringLiteral("M"))}),
                                                       {QStringLiteral("folded@test"), QStringLiteral("<body@test>")});
    EXPECT_EQ(found.value(QStringLiteral("folded@test")), QStringList{folded});
    EXPECT_FALSE(found.contains(QStringLiteral("body@test")));
}

} // namespace
