#include "platform/mail/OutgoingMessage.h"
#include "platform/mail/SmtpClient.h"

#include <gtest/gtest.h>

TEST(SmtpData, LineEndsAndDotStuffing)
{
    const struct
    {
        QByteArray in;
        QByteArray out;
    } cases[] = {
        {"a\nb", "a\r\nb\r\n.\r\n"},
        {"a\r\nb\r\n", "a\r\nb\r\n.\r\n"},
        {".start\n..two\nmid.dle\n", "..start\r\n...two\r\nmid.dle\r\n.\r\n"},
        {"lone\rcr", "lone\r\ncr\r\n.\r\n"},
        {".", "..\r\n.\r\n"},
        {"", ".\r\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::SmtpClient::dataBlock(c.in), c.out) << c.in.constData();
}

TEST(SmtpData, EnvelopeAddresses)
{
    for (const char *good : {"ann@example.org", "a\\b@example.org", "o'hara+tag@example.org", "x@[127.0.0.1]"})
        EXPECT_TRUE(platform::SmtpClient::isValidEnvelopeAddress(QString::fromUtf8(good))) << good;
    for (const char *bad : {"", "ann", "@example.org", "ann@", "a b@example.org", "a@example.org>\r\nRCPT TO:<b@x",
             "a<b@example.org", "a,b@example.org", "x@example.org\");import os #", "a\tb@example.org"})
        EXPECT_FALSE(platform::SmtpClient::isValidEnvelopeAddress(QString::fromUtf8(bad))) << bad;
}

TEST(OutgoingMessageTypes, AttachmentTypes)
{
    using platform::OutgoingMessage;
    EXPECT_EQ(OutgoingMessage::attachmentMimeType(QStringLiteral("invite.ICS")), QStringLiteral("text/calendar"));
    EXPECT_EQ(OutgoingMessage::attachmentMimeType(QStringLiteral("old.vcs")), QStringLiteral("text/x-vcalendar"));
    EXPECT_EQ(OutgoingMessage::attachmentMimeType(QStringLiteral("notes.txt")), QStringLiteral("text/plain"));
    for (const char *compressed : {"notes.txt.gz", "backup.tgz", "sources.tar.bz2", "old.tbz2", "drop.txz", "paper.ps.Z"})
        EXPECT_EQ(OutgoingMessage::attachmentMimeType(QString::fromLatin1(compressed)),
                  QStringLiteral("application/octet-stream"))
            << compressed;
    EXPECT_EQ(OutgoingMessage::attachmentMimeType(QStringLiteral("photo.png")), QStringLiteral("image/png"));
    EXPECT_EQ(OutgoingMessage::attachmentMimeType(QStringLiteral("noextension")), QStringLiteral("application/octet-stream"));
}
