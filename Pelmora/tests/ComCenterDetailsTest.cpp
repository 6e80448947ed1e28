#include "../../WexaComKit/tests/ComFixture.h"

#include "WABComDetailsViewController.h"
#include "WABComEmailText.h"

#include "WCMKCoreCall.h"
#include "WCMKCoreEmail.h"

#include "platform/testmain/GalleryHelper.h"

#include <QApplication>
#include <QDir>

namespace {

QByteArray emlx(const QByteArray &message, qint64 count = -1)
{
    return QByteArray::number(count < 0 ? message.size() : count) + "\n" + message
        + "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>\n";
}

const QByteArray kAscii = "From: ann@example.org\r\nSubject: Plain\r\n\r\nHello there.\r\n";
const QByteArray kUtf8 = "From: ann@example.org\r\nSubject: =?UTF-8?Q?R=C3=A9union?=\r\nMIME-Version: 1.0\r\n"
                         "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n"
                         "R\xc3\xa9union \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80 fin\r\n";
const QByteArray kAlternative = "From: ann@example.org\r\nSubject: Alt\r\nMIME-Version: 1.0\r\n"
                                "Content-Type: multipart/alternative; boundary=\"b\"\r\n\r\n"
                                "--b\r\nContent-Type: text/plain; charset=us-ascii\r\n\r\nThe plain side\r\n"
                                "--b\r\nContent-Type: text/html; charset=us-ascii\r\n\r\n<p>The <b>html</b> side</p>\r\n--b--\r\n";
const QByteArray kHtmlOnly = "From: ann@example.org\r\nSubject: Html\r\nMIME-Version: 1.0\r\n"
                             "Content-Type: text/html; charset=us-ascii\r\n\r\n<p>Only <i>markup</i> here</p>\r\n";

} // namespace

TEST(ComCenterEmailText, EmlxFilesAreCutByTheirByteCount)
{
    QTemporaryDir dir;
    const struct
    {
        const char *name;
        QByteArray content;
        bool ok;
        QString contains;
        bool htmlOnly;
    } cases[] = {
        {"ascii.emlx", emlx(kAscii), true, QStringLiteral("Hello there."), false},
        {"utf8.emlx", emlx(kUtf8), true, QStringLiteral("R\u00e9union \u65e5\u672c \U0001F600 fin"), false},
        {"alternative.emlx", emlx(kAlternative), true, QStringLiteral("The plain side"), false},
        {"html.emlx", emlx(kHtmlOnly), true, QStringLiteral("Only markup here"), true},
        {"nonewline.emlx", QByteArray("123"), false, {}, false},
        {"pastend.emlx", emlx(kAscii, kAscii.size() + 500), false, {}, false},
        {"notanumber.emlx", QByteArray("12a\n") + kAscii, false, {}, false},
    };
    for (const auto &c : cases) {
        const QString path = writeTestFile(dir, QString::fromLatin1(c.name), c.content);
        const WABComEmailText::Result result = WABComEmailText::readFile(path);
        EXPECT_EQ(result.ok, c.ok) << c.name << " " << result.error.toStdString();
        if (!c.ok)
            continue;
        EXPECT_TRUE(result.text.contains(c.contains)) << c.name << ": " << result.text.toStdString();
        EXPECT_EQ(result.htmlOnly, c.htmlOnly) << c.name;
        // Nothing of the trailing property list leaks into the text.
        EXPECT_FALSE(result.text.contains(QStringLiteral("plist"))) << c.name;
    }
    EXPECT_FALSE(WABComEmailText::readFile(dir.filePath(QStringLiteral("missing.emlx"))).ok);
}

TEST(ComCenterEmailText, MailtoAddressesAreValidatedAndEncoded)
{
    EXPECT_EQ(WABComEmailText::mailtoUrl(QStringLiteral("ann@example.org")).toString(), QStringLiteral("mailto:ann@example.org"));
    EXPECT_EQ(WABComEmailText::mailtoUrl(QStringLiteral("a+b&c@example.org")).toEncoded(), QByteArray("mailto:a%2Bb%26c@example.org"));
    for (const QString &bad : {QStringLiteral("ann@example.org?bcc=eve@example.org"), QStringLiteral("a b@example.org"),
                               QStringLiteral("Ann <ann@example.org>"), QStringLiteral("ann@example.org\r\nBcc: eve@x.org"),
                               QStringLiteral("no-at-sign"), QString()})
        EXPECT_FALSE(WABComEmailText::mailtoUrl(bad).isValid()) << bad.toStdString();
}

using ComCenterDetails = ComFixture;

TEST_F(ComCenterDetails, EveryKindShowsItsRecordAndEmailsTheirText)
{
    QDir maildir(dir.filePath(QStringLiteral("Mail/INBOX")));
    ASSERT_TRUE(maildir.mkpath(QStringLiteral("cur")));
    const QString plainPath = writeTestFile(dir, QStringLiteral("Mail/INBOX/cur/1.host:2,S"), kAlternative);
    const QString htmlPath = writeTestFile(dir, QStringLiteral("Mail/INBOX/cur/2.host:2,S"), kHtmlOnly);

    WABComDetailsViewController details;
    details.comView()->resize(320, 480);
    const struct
    {
        const char *entity;
        QString file;
        bool quickEdit;
        QString body;
        bool htmlLine;
    } kinds[] = {
        {"Call", {}, true, {}, false},
        {"Sms", {}, true, {}, false},
        {"Fax", {}, true, {}, false},
        {"Chat", {}, true, {}, false},
        {"Document", {}, true, {}, false},
        {"Email", plainPath, false, QStringLiteral("The plain side"), false},
        {"Email", htmlPath, false, QStringLiteral("Only markup here"), true},
        {"Email", dir.filePath(QStringLiteral("gone")), false, {}, false},
    };
    for (const auto &kind : kinds) {
        auto *record = insert<WCMKCoreRecord>(QString::fromLatin1(kind.entity));
        if (!kind.file.isEmpty())
            record->setRepresentedFilePath(kind.file);
        details.displayOwners({record});
        EXPECT_EQ(details.face(), WABComDetailsViewController::Face::Details) << kind.entity;
        EXPECT_EQ(details.owner(), record);
        EXPECT_EQ(details.isQuickEditEnabled(), kind.quickEdit) << kind.entity;
        EXPECT_EQ(details.bodyText().trimmed(), kind.body) << kind.entity;
        EXPECT_EQ(details.isHtmlOnlyLineShown(), kind.htmlLine) << kind.entity;
    }
    details.displayOwners({});
    EXPECT_EQ(details.face(), WABComDetailsViewController::Face::None);
    EXPECT_EQ(details.owner(), nullptr);
    EXPECT_EQ(details.messageText(), WCMKRecordManager::emptyRecordMessage());
    auto *one = insert<WCMKCoreCall>(QStringLiteral("Call"));
    auto *two = insert<WCMKCoreCall>(QStringLiteral("Call"));
    details.displayOwners({one, two});
    EXPECT_EQ(details.face(), WABComDetailsViewController::Face::Multi);
    EXPECT_EQ(details.messageText(), WCMKRecordManager::manyRecordMessage());
}

TEST_F(ComCenterDetails, EmailAndCallRender)
{
    QDir maildir(dir.filePath(QStringLiteral("Mail/INBOX")));
    ASSERT_TRUE(maildir.mkpath(QStringLiteral("cur")));
    auto *email = insert<WCMKCoreEmail>(QStringLiteral("Email"));
    email->setValueForKey(QStringLiteral("Quarterly figures"), QStringLiteral("subject"));
    email->setRepresentedFilePath(writeTestFile(dir, QStringLiteral("Mail/INBOX/cur/3.host:2,S"), kUtf8));
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    call->setValueForKey(QStringLiteral("Call about the roof"), QStringLiteral("subject"));
    call->setValueForKey(3661.0, QStringLiteral("duration"));

    WABComDetailsViewController details;
    QWidget *view = details.comView();
    view->resize(500, 520);
    view->show();
    details.displayOwners({email});
    QApplication::processEvents();
    const QImage emailImage = view->grab().toImage();
    ASSERT_TRUE(saveGalleryImage(QStringLiteral("comcenter-details-email"), emailImage));
    EXPECT_TRUE(details.bodyText().contains(QStringLiteral("\U0001F600")));

    view->resize(300, 520);
    details.displayOwners({call});
    QApplication::processEvents();
    const QImage callImage = view->grab().toImage();
    ASSERT_TRUE(saveGalleryImage(QStringLiteral("comcenter-details-call"), callImage));
    EXPECT_NE(emailImage, callImage);
}
