// Dropped messages as pasteboard items, and Dovecot keywords of Maildir files.

#include "MaildirFixture.h"

#include "platform/mail/MailPasteboard.h"
#include "platform/mail/MaildirKeywords.h"
#include "platform/mail/MessageIdLookup.h"
#include "platform/testmain/FileDrop.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QUrl>

#include <memory>
#include <optional>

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


// One reading of a drop wherever it falls: the mail program's list when the
// drop carries it, else message data, else the files that are mail
// messages; ordinary files are no mail.
TEST(MailPasteboard, ADropIsReadAsTheListThenDataThenMessageFiles)
{
    using namespace platform::MailPasteboard;
    MaildirFixture maildir;
    maildir.makeMaildir(QStringLiteral("M"));
    const QString inMaildir = maildir.deliver(QStringLiteral("M"), QStringLiteral("100.x.host"), message(QStringLiteral("a@test")));
    const QString eml = maildir.write(QStringLiteral("saved/lunch.EML"), message(QStringLiteral("lunch@test")));
    // Message text in files that are not a mail program's: a "cur" folder
    // with no Maildir around it, a text file, a hidden file of a Maildir.
    const QString looseCur = maildir.write(QStringLiteral("notes/cur/1.y.host"), message(QStringLiteral("b@test")));
    const QString text = maildir.write(QStringLiteral("notes/letter.txt"), message(QStringLiteral("c@test")));
    const QString hidden = maildir.write(QStringLiteral("M/cur/.hidden"), message(QStringLiteral("d@test")));
    const QString link = maildir.path(QStringLiteral("M/cur/200.z.host"));
    ASSERT_TRUE(QFile::link(inMaildir, link));

    const auto files = &fileDrop;
    const auto under = [](const QString &format, const QByteArray &bytes) {
        auto data = std::make_unique<QMimeData>();
        data->setData(format, bytes);
        return data;
    };
    const QString bundle = QString::fromLatin1(mimeType);
    struct Case
    {
        const char *name;
        std::unique_ptr<QMimeData> data;
        bool offered;
        std::optional<QStringList> ids; // the items' persistentIDs; nothing when none are read
    };
    Case cases[] = {
        {"the mail program's list", under(bundle, R"([{"persistentID":"m1","sender":"ann@x.org"},{"persistentID":"m2"}])"),
         true, QStringList{"m1", "m2"}},
        {"an empty list", under(bundle, "[]"), true, QStringList{}},
        {"a list of strings", under(bundle, R"(["m1"])"), true, std::nullopt},
        {"a list past the size limit", under(bundle, "[\"" + QByteArray(maximumBytes, 'x') + "\"]"), true, std::nullopt},
        {"message data", under(QStringLiteral("message/rfc822"), message(QStringLiteral("d@test"))), true,
         QStringList{"d@test"}},
        {"a message of a Maildir", files({inMaildir}), true, QStringList{"100.x.host"}},
        {"a message file elsewhere", files({eml}), true, QStringList{"lunch@test"}},
        {"a message dropped twice, with an ordinary file", files({inMaildir, text, inMaildir}), true,
         QStringList{"100.x.host"}},
        {"a loose cur folder", files({looseCur}), false, std::nullopt},
        {"an ordinary file", files({text}), false, std::nullopt},
        {"a hidden file of a Maildir", files({hidden}), false, std::nullopt},
        {"a link into a Maildir", files({link}), true, std::nullopt},
        {"plain text", under(QStringLiteral("text/plain"), message(QStringLiteral("e@test"))), false, std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(offersMessages(c.data.get()), c.offered) << c.name;
        const std::optional<QVariantList> items = itemsInDrop(c.data.get());
        ASSERT_EQ(items.has_value(), c.ids.has_value()) << c.name;
        if (!items)
            continue;
        QStringList ids;
        for (const QVariant &entry : *items)
            ids << entry.toMap().value(QStringLiteral("persistentID")).toString();
        EXPECT_EQ(ids, *c.ids) << c.name;
    }

    // Both the list and message files: the list is the reading.
    auto both = files({inMaildir});
    both->setData(bundle, R"([{"persistentID":"m1","sender":"ann@x.org"}])");
    ASSERT_EQ(itemsInDrop(both.get()).value_or(QVariantList()).size(), 1);
    EXPECT_EQ(itemsInDrop(both.get())->first().toMap().value(QStringLiteral("persistentID")), QStringLiteral("m1"));
    // Items written as the list's bytes read back the same.
    const QVariantList fromFile = itemsInDrop(files({inMaildir}).get()).value_or(QVariantList());
    ASSERT_EQ(fromFile.size(), 1);
    EXPECT_EQ(toBytes(itemsForBundle(toBytes(fromFile)).value_or(QVariantList())), toBytes(fromFile));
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
