// Handing messages to the user's mail program: "mailto:" URLs and xdg-email,
// received by a mail handler registered in the test's own XDG folders.

#include "WCMKConstants.h"
#include "WCMKEmail.h"
#include "WEMKSendEmail.h"
#include "WEMKSendEmailWithMailController.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

// A desktop entry for mailto: whose program appends each URL it gets to a file.
class MailHandler : public ::testing::Test
{
protected:
    QString record;

    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xdg-email")).isEmpty())
            GTEST_SKIP() << "xdg-email (xdg-utils) is not installed";
        // The generic path of xdg-utils: no desktop environment is detected.
        for (const char *name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
                 "MATE_DESKTOP_SESSION_ID", "XDG_SESSION_DESKTOP", "BROWSER"})
            qunsetenv(name);
        // xdg-open asks the desktop's handlers only when it believes there is
        // a display; the handler here needs none.
        if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("DISPLAY", ":97");
        const QString data = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
        const QString config = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
        record = data + QStringLiteral("/mailto-record.txt");
        QFile::remove(record);
        QDir().mkpath(data + QStringLiteral("/applications"));
        const QString script = data + QStringLiteral("/record-mailto.sh");
        write(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + record.toLocal8Bit() + "'\n");
        QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        write(data + QStringLiteral("/applications/pelmora-test-mail.desktop"),
            "[Desktop Entry]\nType=Application\nName=Test mail\nExec=" + script.toLocal8Bit()
                + " %u\nMimeType=x-scheme-handler/mailto;\n");
        write(config + QStringLiteral("/mimeapps.list"),
            "[Default Applications]\nx-scheme-handler/mailto=pelmora-test-mail.desktop\n");
    }

    static void write(const QString &path, const QByteArray &content)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }

    QStringList recorded(int count)
    {
        QStringList lines;
        const bool enough = QTest::qWaitFor([&] {
            QFile f(record);
            if (!f.open(QIODevice::ReadOnly))
                return false;
            lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            return lines.size() >= count;
        }, 10000);
        EXPECT_TRUE(enough) << "the mail handler got " << lines.size() << " of " << count << " URLs";
        return lines;
    }
};

WCMKEmail message()
{
    WCMKEmail e;
    e.setValueForProperty(QStringLiteral("Lunch & more?"), kWCMKEmailTitleProperty);
    e.setValueForProperty(QStringLiteral("Line 1\nLine 2 = 100%"), kWCMKEmailTextBodyProperty);
    e.setValueForProperty(QVariantList{QStringLiteral("ann@example.org (Ann Lee)"), QStringLiteral("b.o+b@example.org")},
        kWCMKEmailRecipientsProperty);
    e.setValueForProperty(QVariantList{QStringLiteral("cc@example.org")}, kWCMKEmailCcProperty);
    e.setValueForProperty(QVariantList{QStringLiteral("hidden@example.org")}, kWCMKEmailBccProperty);
    return e;
}

// What a send controller tells its delegate, in order: "will", "did", or
// "fail " and the failure reason.
struct DelegateCalls : WEMKSendEmailDelegateProtocol
{
    QStringList calls;
    void messageServerWillSendEmail(WEMKSendEmailController *, const WCMKEmail &) override { calls << "will"; }
    void messageServerDidSendEmail(WEMKSendEmailController *, const WCMKEmail &) override { calls << "did"; }
    void messageServerDidFailWithError(WEMKSendEmailController *, const WEMKError &e) override
    {
        calls << QStringLiteral("fail ") + e.failureReason;
    }
};

} // namespace

TEST(MailtoUrl, EncodedPerRfc6068)
{
    WCMKEmail two;
    two.setValueForProperty(QVariantList{QStringLiteral("ann@example.org (Ann Lee)"), QStringLiteral("b.o+b@example.org")},
        kWCMKEmailRecipientsProperty);
    EXPECT_EQ(WEMKSendEmail::mailtoUrl(two).toEncoded(), QByteArray("mailto:ann@example.org,b.o%2Bb@example.org"));

    WCMKEmail none;
    EXPECT_EQ(WEMKSendEmail::mailtoUrl(none).toEncoded(), QByteArray("mailto:"));

    for (const QString &hostile : {QStringLiteral("x@example.org?body=hi"), QStringLiteral("x@example.org&attach=/etc/passwd"),
             QStringLiteral("x@example.org#frag"), QStringLiteral("x y@example.org")}) {
        WCMKEmail e;
        e.setValueForProperty(QVariantList{hostile}, kWCMKEmailRecipientsProperty);
        EXPECT_FALSE(WEMKSendEmail::mailtoUrl(e).isValid()) << hostile.toStdString();
        EXPECT_FALSE(WEMKSendEmail::sendEmail(e)) << hostile.toStdString();
    }
}

TEST(XdgEmailArguments, AnArgumentVectorWithCcAndBcc)
{
    const std::optional<QStringList> args = WEMKSendEmail::xdgEmailArguments(message());
    ASSERT_TRUE(args);
    EXPECT_EQ(*args, (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"), QStringLiteral("Lunch & more?"),
                         QStringLiteral("--body"), QStringLiteral("Line 1\nLine 2 = 100%"), QStringLiteral("--cc"),
                         QStringLiteral("cc@example.org"), QStringLiteral("--bcc"), QStringLiteral("hidden@example.org"),
                         QStringLiteral("--to"), QStringLiteral("ann@example.org"), QStringLiteral("--to"),
                         QStringLiteral("b.o+b@example.org")}));
    WCMKEmail optionLike = message();
    optionLike.setValueForProperty(QVariantList{QStringLiteral("--attach=/etc/passwd@x.org")}, kWCMKEmailCcProperty);
    EXPECT_FALSE(WEMKSendEmail::xdgEmailArguments(optionLike));
}

// What QDesktopServices is handed, seen by a handler for mailto: inside the program.
class MailtoRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl &url) { urls << url; }
};

TEST(MailtoUrl, DesktopServicesGetsTheEncodedUrl)
{
    MailtoRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &recorder, "open");
    WCMKEmail e;
    e.setValueForProperty(QVariantList{QStringLiteral("ann@example.org (Ann Lee)"), QStringLiteral("b.o+b@example.org")},
        kWCMKEmailRecipientsProperty);
    EXPECT_TRUE(WEMKSendEmail::sendEmail(e));
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    ASSERT_EQ(recorder.urls.size(), 1);
    EXPECT_EQ(recorder.urls.first().toEncoded(), QByteArray("mailto:ann@example.org,b.o%2Bb@example.org"));
}

TEST_F(MailHandler, DesktopServicesHandsTheMailtoUrlToTheDesktopHandler)
{
    WCMKEmail e;
    e.setValueForProperty(QVariantList{QStringLiteral("ann@example.org (Ann Lee)"), QStringLiteral("b.o+b@example.org")},
        kWCMKEmailRecipientsProperty);
    if (!WEMKSendEmail::sendEmail(e))
        GTEST_SKIP() << "this Qt platform plug-in opens no URL (offscreen has no desktop services)";
    const QStringList lines = recorded(1);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first(), QStringLiteral("mailto:ann@example.org,b.o%2Bb@example.org"));
}

TEST_F(MailHandler, XdgEmailHandsOverSubjectBodyAndEveryRecipient)
{
    WEMKSendEmailWithMailController controller;
    DelegateCalls delegate;
    controller.setDelegate(&delegate);
    controller.sendEmail(std::make_shared<WCMKEmail>(message()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.calls.size() >= 2; }, 60000));
    EXPECT_EQ(delegate.calls, (QStringList{QStringLiteral("will"), QStringLiteral("did")}));

    const QStringList lines = recorded(1);
    ASSERT_EQ(lines.size(), 1);
    const QUrl url(lines.first());
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    const QUrlQuery query(url);
    QStringList to = url.path().split(QLatin1Char(','), Qt::SkipEmptyParts);
    to += query.allQueryItemValues(QStringLiteral("to"), QUrl::FullyDecoded);
    EXPECT_EQ(to, (QStringList{QStringLiteral("ann@example.org"), QStringLiteral("b.o+b@example.org")})) << lines.first().toStdString();
    EXPECT_EQ(query.queryItemValue(QStringLiteral("cc"), QUrl::FullyDecoded), QStringLiteral("cc@example.org"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("bcc"), QUrl::FullyDecoded), QStringLiteral("hidden@example.org"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("Lunch & more?"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), QStringLiteral("Line 1\r\nLine 2 = 100%"));
}

TEST_F(MailHandler, AFailedHandOverIsAFailure)
{
    // No handler at all: xdg-email fails and the controller says so.
    QFile::remove(QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + QStringLiteral("/mimeapps.list"));
    QFile::remove(QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/applications/pelmora-test-mail.desktop"));
    const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
    // Only the test's own data folders: no system mail program is found.
    qputenv("XDG_DATA_DIRS", qgetenv("XDG_DATA_HOME"));
    bool answered = false;
    bool handedOver = true;
    // xdg-email tries every browser it knows before it gives up: slow on a busy machine.
    constexpr int patience = 120000;
    ASSERT_TRUE(WEMKSendEmail::sendUsingMailAppEmail(message(), true, nullptr, [&](bool ok, const QString &) {
        answered = true;
        handedOver = ok;
    }, patience));
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, patience));
    qputenv("XDG_DATA_DIRS", dataDirs);
    EXPECT_FALSE(handedOver);
}

// A message that cannot be built is not handed over: the delegate hears the
// start, then the failure naming what stopped the build.
TEST(MailController, AMessageThatCannotBeBuiltFailsAfterTheStart)
{
    QTemporaryDir dir;
    // Larger than any message may carry (a sparse file: nothing is written).
    const QString huge = dir.filePath(QStringLiteral("huge.bin"));
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(65LL * 1024 * 1024));
    }
    WCMKEmail email = message();
    email.setValueForProperty(QVariantList{huge}, kWCMKEmailFilesProperty);

    QByteArray data("untouched");
    const std::optional<WEMKError> error = WEMKSendEmailWithMailController::messageData(email, &data);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->failureReason, QStringLiteral("Can't create a valid RFC822 message!"));
    EXPECT_TRUE(error->recoverySuggestion.contains(QStringLiteral("huge.bin"))) << error->recoverySuggestion.toStdString();
    EXPECT_EQ(data, QByteArray("untouched"));

    WEMKSendEmailWithMailController controller;
    DelegateCalls delegate;
    controller.setDelegate(&delegate);
    controller.sendEmail(std::make_shared<WCMKEmail>(email));
    // Both come before sendEmail returns: nothing was started that could answer later.
    EXPECT_EQ(delegate.calls, (QStringList{QStringLiteral("will"), QStringLiteral("fail Can't create a valid RFC822 message!")}));
    EXPECT_EQ(controller.pendingCount(), 0);

    // A message that can be built is 7-bit text, whatever its script.
    WCMKEmail plain = message();
    plain.setValueForProperty(QStringLiteral("Grüße, 東京"), kWCMKEmailTitleProperty);
    ASSERT_FALSE(WEMKSendEmailWithMailController::messageData(plain, &data));
    EXPECT_FALSE(data.isEmpty());
    EXPECT_TRUE(std::all_of(data.begin(), data.end(), [](char c) { return uchar(c) < 0x80; }));
}

#include "HandOverTest.moc"
