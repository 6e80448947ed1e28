// GMime is opened on first use, from a library of its own: a process that
// handles no mail never loads it, and one where it cannot be loaded gets an
// error value from every mail call instead of a crash.

#include "MaildirFixture.h"

#include "platform/mail/MailMessage.h"
#include "platform/mail/MimeBackend_p.h"
#include "platform/mail/MimeEntity.h"
#include "platform/mail/OutgoingMessage.h"
#include "platform/testmain/ChildProcess.h"

#include <QFileInfo>

using platform::MailMessage;
using platform::MimeEntity;
using platform::OutgoingMessage;

namespace {

const QByteArray kMessage = "From: Ann <ann@example.org>\r\n"
                            "To: bob@example.org\r\n"
                            "Subject: Lunch\r\n"
                            "MIME-Version: 1.0\r\n"
                            "Content-Type: multipart/mixed; boundary=b\r\n"
                            "\r\n"
                            "--b\r\n"
                            "Content-Type: text/plain; charset=iso-8859-1\r\n"
                            "Content-Transfer-Encoding: quoted-printable\r\n"
                            "\r\n"
                            "Caf=E9 at noon\r\n"
                            "--b\r\n"
                            "Content-Type: application/pdf; name=\"menu.pdf\"\r\n"
                            "Content-Disposition: attachment\r\n"
                            "Content-Transfer-Encoding: base64\r\n"
                            "\r\n"
                            "JVBERi0=\r\n"
                            "--b--\r\n";

bool gmimeIsLoaded()
{
    return childprocess::libraryIsLoaded("libgmime-3.0");
}

} // namespace

// Helpers run by the tests below in a process of their own.
TEST(MimeBackendChild, LoadsGMimeOnlyWhenMailIsRead)
{
    if (!childprocess::runsAsChild())
        GTEST_SKIP() << "runs only when started by MimeBackend.GMimeIsLoadedOnFirstUse";
    EXPECT_FALSE(gmimeIsLoaded()) << "the mail layer alone loads no GMime";
    const MailMessage message = MailMessage::fromBytes(kMessage);
    ASSERT_TRUE(message.isValid());
    EXPECT_EQ(message.textBody().trimmed(), QStringLiteral("Café at noon"));
    EXPECT_TRUE(gmimeIsLoaded());
}

TEST(MimeBackendChild, EveryMailCallAnswersAnErrorWithoutGMime)
{
    if (!childprocess::runsAsChild())
        GTEST_SKIP() << "runs only when started by MimeBackend.WithoutGMimeMailCallsAnswerErrors";
    MaildirFixture dir;
    const QString path = dir.write(QStringLiteral("1.eml"), kMessage);

    QString error;
    EXPECT_FALSE(MailMessage::fromBytes(kMessage, {}, &error).isValid());
    EXPECT_TRUE(error.contains(QLatin1String("GMime cannot be loaded"))) << error.toStdString();
    error.clear();
    EXPECT_FALSE(MailMessage::fromFile(path, &error).isValid());
    EXPECT_TRUE(error.contains(QLatin1String("GMime cannot be loaded"))) << error.toStdString();
    error.clear();
    OutgoingMessage outgoing;
    outgoing.to = {{QString(), QStringLiteral("bob@example.org")}};
    outgoing.textBody = QStringLiteral("Hello");
    EXPECT_TRUE(outgoing.toBytes(&error).isEmpty());
    EXPECT_TRUE(error.contains(QLatin1String("GMime cannot be loaded"))) << error.toStdString();
    error.clear();
    EXPECT_FALSE(MimeEntity::parse(kMessage, &error));
    EXPECT_TRUE(error.contains(QLatin1String("GMime cannot be loaded"))) << error.toStdString();
    EXPECT_FALSE(gmimeIsLoaded());
}

TEST(MimeBackend, GMimeIsLoadedOnFirstUse)
{
    if (childprocess::runsAsChild())
        GTEST_SKIP();
    const auto child = childprocess::runTest(QStringLiteral("MimeBackendChild.LoadsGMimeOnlyWhenMailIsRead"));
    EXPECT_TRUE(child.passed && !child.skipped) << child.output.toStdString();
}

TEST(MimeBackend, WithoutGMimeMailCallsAnswerErrors)
{
    if (childprocess::runsAsChild())
        GTEST_SKIP();
    const auto child = childprocess::runTest(
        QStringLiteral("MimeBackendChild.EveryMailCallAnswersAnErrorWithoutGMime"),
        {{QStringLiteral("PELMORA_MIME_LIBRARY"), QStringLiteral("/nonexistent/libplatform_mime.so")}});
    EXPECT_TRUE(child.passed && !child.skipped) << child.output.toStdString();
}

// A file that is no backend is refused with a reason, never called.
TEST(MimeBackend, LoaderRefusesWhatIsNoBackend)
{
    MaildirFixture dir;
    const QString text = dir.write(QStringLiteral("libplatform_mime.so"), "not a library");
    // A library of ours without the entry point: the mail layer itself.
    const QString mailLayer = QFileInfo(platform::mimeBackendPath()).absolutePath() + QStringLiteral("/libplatform_mail.so");
    ASSERT_TRUE(QFileInfo::exists(mailLayer)) << mailLayer.toStdString();

    const struct
    {
        const char *name;
        QString path;
        const char *reason;
    } cases[] = {
        {"missing file", dir.path(QStringLiteral("none.so")), "none.so"},
        {"not a library", text, "libplatform_mime.so"},
        {"no entry point", mailLayer, "has no pelmora_mime_backend"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_EQ(platform::loadMimeBackend(c.path, &error), nullptr);
        EXPECT_TRUE(error.startsWith(QLatin1String("GMime cannot be loaded: "))) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
    }
}

// The library built beside the mail layer is found and complete.
TEST(MimeBackend, BuiltBackendIsFoundBesideTheMailLayer)
{
    QString error;
    const platform::MimeBackend *backend = platform::loadMimeBackend(platform::mimeBackendPath(), &error);
    ASSERT_NE(backend, nullptr) << error.toStdString();
    EXPECT_EQ(backend->version, platform::MimeBackend::CurrentVersion);
    EXPECT_EQ(backend, platform::mimeBackend(nullptr)) << "one library for the process";
}

// The tree a reader walks: kinds, types, disposition, names and decoded content.
TEST(MimeEntity, TreeOfAMessage)
{
    QString error;
    const std::optional<MimeEntity> top = MimeEntity::parse(kMessage, &error);
    ASSERT_TRUE(top) << error.toStdString();
    EXPECT_EQ(top->kind, MimeEntity::Kind::Multipart);
    EXPECT_TRUE(top->isType("multipart", "mixed"));
    EXPECT_TRUE(top->isType("MULTIPART", "*"));
    ASSERT_EQ(top->children.size(), 2);

    const MimeEntity &text = top->children.at(0);
    EXPECT_EQ(text.kind, MimeEntity::Kind::Leaf);
    EXPECT_TRUE(text.hasContent);
    EXPECT_FALSE(text.isAttachment());
    EXPECT_EQ(text.content, QByteArray("Caf\xE9 at noon")) << "transfer encoding undone, charset kept";
    EXPECT_EQ(text.decodedText(), QStringLiteral("Café at noon")) << "text converted from its charset";

    const MimeEntity &pdf = top->children.at(1);
    EXPECT_TRUE(pdf.isType("application", "pdf"));
    EXPECT_FALSE(pdf.isType("application", "zip"));
    EXPECT_TRUE(pdf.isAttachment());
    EXPECT_EQ(pdf.fileName, QStringLiteral("menu.pdf"));
    EXPECT_EQ(pdf.content, QByteArray("%PDF-"));
    EXPECT_TRUE(pdf.text.isNull()) << "binary content is not made text";

    error.clear();
    EXPECT_FALSE(MimeEntity::parse(QByteArray(), &error));
    EXPECT_FALSE(error.isEmpty());
}
