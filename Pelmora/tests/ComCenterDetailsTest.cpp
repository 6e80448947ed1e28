#include "../../WexaComKit/tests/ComFixture.h"

#include "WABComCenterController.h"
#include "WABComCenterWindowController.h"
#include "WABComDetailsBinding.h"
#include "WABComDetailsViewController.h"
#include "WABComEmailText.h"
#include "WABComSenderMenu.h"
#include "WMEKMessageText.h"
#include "WABKExternalActions.h"
#include "WCKPerson.h"

#include "WCMKCoreCall.h"
#include "WCMKCoreDocument.h"
#include "WCMKCoreEmail.h"

#include "WCMKConstants.h"
#include "WCMKComOwnerDetailsView.h"
#include "WCMKDetailsView.h"
#include "WCMKEmailBodyTextRowView.h"
#include "WCMKRecordKeyNoteController.h"

#include "WABMetalOnOffButton.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKIconBars.h"
#include "WTKIconWindow.h"
#include "WTKPopUpButton.h"
#include "WTKLabelDateRowView.h"
#include "WTKRowView.h"
#include "WTKScrollView.h"

#include "platform/testmain/GalleryHelper.h"
#include "platform/testmain/UrlCatcher.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Binder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMouseEvent>
#include <QScrollBar>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QMenu>
#include <QScopeGuard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

#include <algorithm>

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
const QByteArray kHtmlParts = "From: ann@example.org\r\nSubject: Parts\r\nMIME-Version: 1.0\r\n"
                              "Content-Type: multipart/alternative; boundary=\"b\"\r\n\r\n"
                              "--b\r\nContent-Type: text/html; charset=us-ascii\r\n\r\n<p>One <b>side</b></p>\r\n"
                              "--b\r\nContent-Type: text/html; charset=us-ascii\r\n\r\n<p>Other side</p>\r\n--b--\r\n";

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

namespace {

// What a row of the inspector shows: a field's value, a pop-up's item
// index, a button's title or state, a duration's fields.
QString shown(WCMKDetailsView *view, const QString &key)
{
    QWidget *entry = view->viewForKey(key);
    if (!entry)
        return QStringLiteral("<none>");
    if (auto *duration = qobject_cast<WTKLabelDurationRowView *>(entry)) {
        QStringList parts{duration->hourTextField()->text(), duration->minuteTextField()->text()};
        if (duration->secondTextField())
            parts << duration->secondTextField()->text();
        return parts.join(QLatin1Char(':'));
    }
    if (auto *date = qobject_cast<WTKLabelDateRowView *>(entry))
        return date->dayTextField()->text() + QLatin1Char('/') + date->monthTextField()->text();
    if (auto *popUp = qobject_cast<WTKDetailsPopUpButton *>(entry))
        return popUp->pullsDown() || popUp->indexOfSelectedItem() < 0 ? popUp->shownTitle()
                                                                      : QString::number(popUp->indexOfSelectedItem());
    if (entry->metaObject()->indexOfProperty("objectValue") >= 0)
        return entry->property("objectValue").toString();
    if (auto *button = qobject_cast<QAbstractButton *>(entry))
        return button->isCheckable() ? QString::number(button->isChecked()) : button->text();
    return QStringLiteral("<unknown>");
}

// The row that holds a control of the inspector.
WTKRowView *rowHolding(QWidget *control)
{
    for (QWidget *w = control; w; w = w->parentWidget())
        if (auto *row = qobject_cast<WTKRowView *>(w))
            return row;
    return nullptr;
}

bool isRowHidden(WCMKDetailsView *view, const QString &key)
{
    const WTKRowView *row = rowHolding(view->viewForKey(key));
    return !row || row->mustBeHidden();
}

} // namespace

TEST_F(ComCenterDetails, EachKindBindsItsRowsAndHidesTheOthers)
{
    contacts->contacts.insert(QStringLiteral("A:ABPerson"), {QStringLiteral("Ann Lee"), {QStringLiteral("ann@example.org")}, {}});
    // Ann's contact row; the sender rows hold addresses only.
    insert<platform::ManagedObject>(QStringLiteral("Person"))->setValueForKey(QStringLiteral("A:ABPerson"), QStringLiteral("uniqueId"));
    const auto sender = [this](const QString &address) {
        auto *person = insert<platform::ManagedObject>(QStringLiteral("EmailPerson"));
        person->setValueForKey(address, QStringLiteral("address"));
        return QVariant::fromValue<QObject *>(person);
    };
    auto *log = insert<platform::ManagedObject>(QStringLiteral("File"));
    log->setValueForKey(QStringLiteral("/home/ann/chats/2026-03-10 Bob.chatlog"), QStringLiteral("path"));
    const QDateTime when(QDate(2026, 3, 10), QTime(14, 5));

    using Values = QList<QPair<QString, QVariant>>;
    using Rows = QList<QPair<QString, QString>>;
    const struct
    {
        const char *entity;
        WABComDetailsBinding::Kind kind;
        Values values;
        Rows rows; // row key -> what it shows
    } cases[] = {
        {"Call", WABComDetailsBinding::Kind::Call,
         {{"subject", QStringLiteral("Roof")}, {"duration", 3725.0}, {"phoneNumber", QStringLiteral("+33 1 23")},
          {"deviceName", QStringLiteral("Desk")}, {"mode", 5}, {"deviceType", 2}, {"comment", QStringLiteral("call back")}},
         {{kWCMKSubjectProperty, "Roof"}, {kWCMKCallDurationProperty, "01:02:05"}, {kWCMKCallPhoneNumberProperty, "+33 1 23"},
          {kWCMKCallDeviceNameProperty, "Desk"}, {kWCMKCallModeProperty, "5"}, {kWCMKCallDeviceTypeProperty, "2"},
          {kWCMKCommentProperty, "call back"}}},
        {"Chat", WABComDetailsBinding::Kind::Chat,
         {{"duration", 5400.0}, {"type", 2}, {"logFile", QVariant::fromValue<QObject *>(log)}},
         {{kWCMKChatDurationProperty, "01:30"}, {kWCMKChatTypeProperty, "2"},
          {kWCMKChatLogFilePathProperty, "2026-03-10 Bob.chatlog"}}},
        {"Fax", WABComDetailsBinding::Kind::Fax,
         {{"phoneNumber", QStringLiteral("+33 9 87")}, {"type", 1}},
         {{kWCMKFaxPhoneNumberProperty, "+33 9 87"}, {kWCMKFaxDeviceTypeProperty, "1"}}},
        {"Document", WABComDetailsBinding::Kind::Document,
         {{"title", QStringLiteral("Offer")}, {"revision", QStringLiteral("B")}, {"registered", 7}, {"privacy", 3},
          {"sendingDate", when}, {"receptionDate", when.addDays(2)}},
         {{kWCMKDocumentTitleProperty, "Offer"}, {kWCMKDocumentRevisionProperty, "B"},
          {kWCMKDocumentRegisteredProperty, "1"}, {kWCMKDocumentPrivacyProperty, "3"},
          {kWCMKDocumentSendingDateProperty, "10/03"}}},
        {"Sms", WABComDetailsBinding::Kind::Sms,
         {{"phoneNumber", QStringLiteral("0612")}, {"content", QStringLiteral("On my way")}, {"type", 1}, {"deviceType", 3}},
         {{kWCMKSmsPhoneNumberProperty, "0612"}, {kWCMKSmsContentProperty, "On my way"}, {kWCMKSmsTypeProperty, "1"},
          {kWCMKSmsDeviceTypeProperty, "3"}}},
        {"Email", WABComDetailsBinding::Kind::Email,
         {{"sender", sender(QStringLiteral("ann@example.org"))}},
         {{kWCMKEmailSenderProperty, "Ann Lee (ann@example.org)"}}},
        {"Email", WABComDetailsBinding::Kind::Email,
         {{"sender", sender(QStringLiteral("zed@example.org"))}},
         {{kWCMKEmailSenderProperty, "zed@example.org"}}},
    };

    WABComDetailsViewController details;
    details.comView()->resize(320, 600);
    WCMKDetailsView *view = details.comDetailsView();
    int shot = 0;
    for (const auto &c : cases) {
        auto *record = insert<WCMKCoreRecord>(QString::fromLatin1(c.entity));
        for (const auto &[key, value] : c.values)
            record->setValueForKey(value, key);
        details.displayOwners({record});
        ASSERT_EQ(WABComDetailsBinding::kindOf(record), c.kind) << c.entity;
        for (const auto &[key, text] : c.rows)
            EXPECT_EQ(shown(view, key), text) << c.entity << " " << key.toStdString();
        // The kind's rows show; every other kind's rows hide.
        const QStringList own = WABComDetailsBinding::rowKeysOfKind(c.kind);
        for (const QString &key : WABComDetailsBinding::allKindRowKeys())
            EXPECT_EQ(isRowHidden(view, key), !own.contains(key)) << c.entity << " " << key.toStdString();
        EXPECT_EQ(isRowHidden(view, kWCMKCommentProperty), c.kind == WABComDetailsBinding::Kind::Email) << c.entity;
        QApplication::processEvents();
        saveGalleryImage(QStringLiteral("comcenter-details-kind-%1-%2").arg(++shot).arg(QString::fromLatin1(c.entity).toLower()),
                         details.comView()->grab().toImage());
    }
}

TEST_F(ComCenterDetails, QuickEditWritesIntoTheRecordAndAsksToStoreIt)
{
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    call->setValueForKey(QStringLiteral("Roof"), QStringLiteral("subject"));
    call->setValueForKey(60.0, QStringLiteral("duration"));
    auto *other = insert<WCMKCoreCall>(QStringLiteral("Call"));
    other->setValueForKey(QStringLiteral("Garden"), QStringLiteral("subject"));
    WABComDetailsViewController details;
    details.comView()->resize(320, 600);
    QList<WCMKCoreRecord *> edited;
    QObject::connect(&details, &WABComDetailsViewController::recordEdited, &details,
                     [&edited](WCMKCoreRecord *record) { edited << record; });
    details.displayOwners({call});

    details.quickEdit();
    ASSERT_TRUE(details.isQuickEditing());
    EXPECT_EQ(details.editedOwner(), call);
    QWidget *subject = details.comDetailsView()->viewForKey(kWCMKSubjectProperty);
    subject->setProperty("objectValue", QStringLiteral("Roof and gutter"));
    ASSERT_TRUE(platform::Binder::binding(subject, "objectValue")->commit());
    auto *mode = qobject_cast<WTKDetailsPopUpButton *>(details.comDetailsView()->viewForKey(kWCMKCallModeProperty));
    ASSERT_NE(mode, nullptr);
    Q_EMIT mode->itemChosen(2);
    // Another selection does not replace the record being edited.
    details.displayOwners({other});
    EXPECT_EQ(details.owner(), call);

    // A control kept for the focus during this edit is not kept for the next.
    details.comDetailsView()->detailsView()->mustHaveFocusWidget(subject);
    details.quickEdit();
    EXPECT_FALSE(details.isQuickEditing());
    EXPECT_EQ(details.editedOwner(), nullptr);
    EXPECT_EQ(details.comDetailsView()->detailsView()->focusWidgetToEdit(), nullptr);
    ASSERT_EQ(edited.size(), 1);
    EXPECT_EQ(edited.first(), call);
    EXPECT_EQ(call->valueForKey(QStringLiteral("subject")).toString(), QStringLiteral("Roof and gutter"));
    EXPECT_EQ(call->valueForKey(QStringLiteral("mode")).toInt(), 2);
    EXPECT_EQ(other->valueForKey(QStringLiteral("subject")).toString(), QStringLiteral("Garden"));

    // An e-mail is never quick-edited.
    auto *email = insert<WCMKCoreEmail>(QStringLiteral("Email"));
    details.displayOwners({email});
    details.quickEdit();
    EXPECT_FALSE(details.isQuickEditing());
    EXPECT_EQ(edited.size(), 1);
}

TEST_F(ComCenterDetails, EveryKindShowsItsRecordAndEmailsTheirText)
{
    QDir maildir(dir.filePath(QStringLiteral("Mail/INBOX")));
    ASSERT_TRUE(maildir.mkpath(QStringLiteral("cur")));
    const QString plainPath = writeTestFile(dir, QStringLiteral("Mail/INBOX/cur/1.host:2,S"), kAlternative);
    const QString htmlPath = writeTestFile(dir, QStringLiteral("Mail/INBOX/cur/2.host:2,S"), kHtmlOnly);
    const QString htmlPartsPath = writeTestFile(dir, QStringLiteral("Mail/INBOX/cur/3.host:2,S"), kHtmlParts);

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
        // One HTML part: only the line that shows it in the mail application.
        {"Email", htmlPath, false, {}, true},
        // HTML parts and no plain one: no text at all.
        {"Email", htmlPartsPath, false, {}, false},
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
    const QList<QLabel *> labels = details.comView()->findChildren<QLabel *>();
    EXPECT_TRUE(std::any_of(labels.cbegin(), labels.cend(), [](const QLabel *label) {
        return label->text().contains(QStringLiteral("Show the email in your mail application"));
    }));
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

TEST_F(ComCenterDetails, TheInspectorsShowMessageButtonOpensTheMessageFile)
{
    QDir maildir(dir.filePath(QStringLiteral("Mail/INBOX")));
    ASSERT_TRUE(maildir.mkpath(QStringLiteral("cur")));
    const QString path = writeTestFile(dir, QStringLiteral("Mail/INBOX/cur/4.host:2,S"), kAlternative);
    UrlCatcher files;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &files, "open");
    const auto restore = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); });

    WABComDetailsViewController details;
    auto *email = insert<WCMKCoreEmail>(QStringLiteral("Email"));
    email->setRepresentedFilePath(path);
    details.displayOwners({email});
    details.comDetailsView()->showMessageButton()->click();
    EXPECT_EQ(files.opened, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())});
}

// An e-mail's card window reads its message as the details pane does: the
// plain part of an alternative, one line that shows a message of one HTML
// part in the mail application (a click opens the message file), no text for
// HTML parts without a plain one.
TEST_F(ComCenterDetails, AnEmailsCardShowsItsTextAsThePaneDoes)
{
    QDir maildir(dir.filePath(QStringLiteral("Mail/INBOX")));
    ASSERT_TRUE(maildir.mkpath(QStringLiteral("cur")));
    UrlCatcher files;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &files, "open");
    const auto restore = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); });
    WABComCenterWindowController windows;
    windows.setScreenGeometry(QRect(0, 0, 1600, 1000));
    const struct
    {
        const char *file;
        QByteArray message;
        bool shown;
        QString text;
    } cases[] = {
        {"5.host:2,S", kAlternative, true, QStringLiteral("The plain side")},
        {"6.host:2,S", kHtmlOnly, true, QStringLiteral("Show the email in your mail application")},
        {"7.host:2,S", kHtmlParts, false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = writeTestFile(dir, QStringLiteral("Mail/INBOX/cur/") + QLatin1String(c.file), c.message);
        auto *email = insert<WCMKCoreEmail>(QStringLiteral("Email"));
        email->setRepresentedFilePath(path);
        auto *card = qobject_cast<WCMKRecordKeyNoteController *>(windows.openInSeparateWindow({email}).value(0));
        ASSERT_NE(card, nullptr);
        auto *body = qobject_cast<WCMKEmailBodyTextRowView *>(card->comDetailsView()->viewForKey(QStringLiteral("emailbody")));
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(!body->mustBeHidden(), c.shown);
        if (!c.shown)
            continue;
        EXPECT_EQ(body->text().trimmed(), c.text);
        if (c.message == kHtmlOnly) {
            // The line's link opens the message file, as "Show Message" does.
            const QTextCharFormat link = body->bodyField()->document()->begin().begin().fragment().charFormat();
            ASSERT_TRUE(link.isAnchor());
            Q_EMIT body->bodyField()->anchorClicked(QUrl(link.anchorHref()));
            EXPECT_EQ(files.opened, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())});
        }
    }
    windows.forceClosingAllWindows();
}

// A message without HTML shows whole in the pane, its attachments named
// where they come.
TEST_F(ComCenterDetails, APlainMessageShowsWithItsAttachmentsNamed)
{
    QDir maildir(dir.filePath(QStringLiteral("Mail/INBOX")));
    ASSERT_TRUE(maildir.mkpath(QStringLiteral("cur")));
    const QByteArray mixed = "From: ann@example.org\r\nSubject: Plan\r\nMIME-Version: 1.0\r\n"
                             "Content-Type: multipart/mixed; boundary=\"m\"\r\n\r\n"
                             "--m\r\nContent-Type: text/plain; charset=us-ascii\r\n\r\nSee the plan attached.\r\n"
                             "--m\r\nContent-Type: application/pdf; name=\"garden-plan.pdf\"\r\n"
                             "Content-Disposition: attachment; filename=\"garden-plan.pdf\"\r\n"
                             "Content-Transfer-Encoding: base64\r\n\r\nJVBERi0xLjQK\r\n--m--\r\n";
    auto *email = insert<WCMKCoreEmail>(QStringLiteral("Email"));
    email->setRepresentedFilePath(writeTestFile(dir, QStringLiteral("Mail/INBOX/cur/8.host:2,S"), mixed));
    WABComDetailsViewController details;
    QWidget *view = details.comView();
    view->resize(500, 520);
    view->show();
    details.displayOwners({email});
    EXPECT_TRUE(details.bodyText().contains(QStringLiteral("See the plan attached."))) << details.bodyText().toStdString();
    // The picture stands for its file and carries the caption its cell
    // draws under it, in red (nothing else of this message is red).
    auto *body = view->findChild<QTextBrowser *>(QStringLiteral("WABComDetailsBody"));
    ASSERT_NE(body, nullptr);
    QStringList captions;
    for (QTextBlock block = body->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().stringProperty(WMEKMessageText::AttachmentFileName) == QLatin1String("garden-plan.pdf"))
                captions << it.fragment().charFormat().stringProperty(QTextFormat::ImageAltText);
    EXPECT_EQ(captions, QStringList{QStringLiteral("garden-plan.pdf (9 bytes)")});
    QApplication::processEvents();
    const QImage drawn = body->viewport()->grab().toImage();
    bool red = false;
    for (int y = 0; y < drawn.height() && !red; ++y)
        for (int x = 0; x < drawn.width() && !red; ++x) {
            const QColor c = drawn.pixelColor(x, y);
            red = c.red() > 180 && c.green() < 90 && c.blue() < 90;
        }
    EXPECT_TRUE(red) << "the caption is drawn";
    // Shown again, the pane's earlier text is replaced, not added to.
    details.displayOwners({email});
    EXPECT_EQ(details.bodyText().count(QStringLiteral("See the plan attached.")), 1);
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

TEST_F(ComCenterDetails, ACardMadeForANewRecordShowsItsRowsOnceSaved)
{
    WABComCenterController center;
    WABComCenterWindowController windows;
    windows.setScreenGeometry(QRect(0, 0, 1600, 1000));
    platform::ClassRegistry::registerClass(QStringLiteral("WABComCenterController"), [&center] { return &center; });
    const auto restore = qScopeGuard([] { platform::ClassRegistry::unregisterClass(QStringLiteral("WABComCenterController")); });
    auto *card = qobject_cast<WCMKRecordKeyNoteController *>(windows.createInSeparateWindow(QStringLiteral("U-new"), QStringLiteral("Sms")));
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->isEdited());
    // A new record's card has the metal edit button too, on while it edits.
    auto *edit = qobject_cast<WABMetalOnOffButton *>(card->editionButton());
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->state());
    QMetaObject::invokeMethod(card, "markDocumentEdited");
    card->saveDocument();
    WCMKDetailsView *view = card->comDetailsView();
    ASSERT_NE(view->object(), nullptr);
    EXPECT_EQ(view->object()->uniqueId(), QStringLiteral("U-new"));
    // The text message's rows, not another kind's.
    const QStringList own = WABComDetailsBinding::rowKeysOfKind(WABComDetailsBinding::Kind::Sms);
    for (const QString &key : WABComDetailsBinding::allKindRowKeys())
        EXPECT_EQ(isRowHidden(view, key), !own.contains(key)) << key.toStdString();
    windows.forceClosingAllWindows();
}

// A record's card window has the browsers' metal buttons in its bottom bar:
// the on/off edit button (on while the card edits, off for a record that
// cannot be edited) 48 points and the actions pull-down 78 points from the
// right edge, where they stay as the window grows; the pull-down offers the
// card's actions after its hidden title.
TEST_F(ComCenterDetails, TheCardHasTheMetalEditButtonAndActionsPullDown)
{
    WABComCenterController center;
    WABComCenterWindowController windows;
    windows.setScreenGeometry(QRect(0, 0, 1600, 1000));
    platform::ClassRegistry::registerClass(QStringLiteral("WABComCenterController"), [&center] { return &center; });
    const auto restore = qScopeGuard([] { platform::ClassRegistry::unregisterClass(QStringLiteral("WABComCenterController")); });
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    call->setValueForKey(QStringLiteral("Roof repair"), QStringLiteral("subject"));
    auto *email = insert<WCMKCoreEmail>(QStringLiteral("Email"));
    ASSERT_TRUE(context()->save());

    auto *card = qobject_cast<WCMKRecordKeyNoteController *>(windows.openInSeparateWindow({call}).value(0));
    ASSERT_NE(card, nullptr);
    WTKIconWindow *window = card->recordWindow();
    auto *edit = qobject_cast<WABMetalOnOffButton *>(card->editionButton());
    auto *actions = qobject_cast<WTKPopUpButton *>(card->actionButton());
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(edit->toolTip(), QStringLiteral("Edit Communication"));
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(actions->pullsDown());
    EXPECT_EQ(card->actionMenu(), actions->menu());
    QStringList items;
    for (QAction *item : actions->menu()->actions())
        items << (item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(items, (QStringList{QString(), QStringLiteral("Create Task"), QStringLiteral("Create Event"),
                                  QStringLiteral("-"), QStringLiteral("Print Record...")}));
    QWidget *bar = window->bottomView();
    const auto fromRight = [bar](const QWidget *button) { return bar->width() - button->x(); };
    EXPECT_EQ(edit->parentWidget(), bar);
    EXPECT_EQ(fromRight(edit), 48);
    EXPECT_EQ(fromRight(actions), 78);
    EXPECT_EQ(edit->y() + edit->height(), bar->height() - 4);
    window->resize(window->width() + 120, window->height());
    QApplication::processEvents();
    EXPECT_EQ(fromRight(edit), 48);
    EXPECT_EQ(fromRight(actions), 78);

    EXPECT_FALSE(edit->state());
    edit->click();
    ASSERT_TRUE(card->isEdited());
    EXPECT_TRUE(edit->state()) << "on while the card edits";
    // The picture once the edition view has replaced the passing "Loading..." panel.
    EXPECT_TRUE(QTest::qWaitFor([card] { return !card->loadingPanel() || card->loadingPanel()->isHidden(); }));
    ASSERT_TRUE(saveGalleryImage(QStringLiteral("comcenter-card-metal-buttons"), window->grab().toImage()));
    edit->click();
    EXPECT_FALSE(card->isEdited());
    EXPECT_FALSE(edit->state());

    auto *emailCard = qobject_cast<WCMKRecordKeyNoteController *>(windows.openInSeparateWindow({email}).value(0));
    ASSERT_NE(emailCard, nullptr);
    EXPECT_FALSE(emailCard->editionButton()->isEnabled()) << "an e-mail is not edited in its card";
    windows.forceClosingAllWindows();
}

namespace {

// Stand-ins for the contacts module's controllers the sender menu calls by name.
class ContactsModuleStandIn : public QObject
{
    Q_OBJECT
public:
    QStringList largeTexts, openedCards;
    QList<WCKPersonPtr> created;
    Q_INVOKABLE void displayText(const QString &text) { largeTexts << text; }
    Q_INVOKABLE void openInSeparateWindowWithContactId(const QString &id) { openedCards << id; }
    Q_INVOKABLE void addContactWithContact(const WCKPersonPtr &person) { created << person; }
};

class MailTemplateStandIn : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString uniqueId MEMBER uniqueId CONSTANT)
public:
    QString uniqueId = QStringLiteral("T-1");
};

QStringList titles(const QMenu *menu)
{
    QStringList out;
    for (const QAction *item : menu->actions())
        out << item->text();
    return out;
}

} // namespace

TEST_F(ComCenterDetails, TheSenderMenuWritesShowsCopiesAndFindsTheContactsOfTheAddress)
{
    contacts->contacts.insert(QStringLiteral("B:ABPerson"), {QStringLiteral("Bo Lind"), {QStringLiteral("ANN@Example.org")}, {}});
    contacts->contacts.insert(QStringLiteral("A:ABPerson"), {QStringLiteral("Ann Lee"), {QStringLiteral("ann@example.org")}, {}});
    contacts->contacts.insert(QStringLiteral("C:ABPerson"), {QStringLiteral("Cy Moss"), {QStringLiteral("cy@example.org")}, {}});
    ContactsModuleStandIn module;
    for (const char *name : {"WABContactController", "WABContactLocalWindowController", "WABAddressBookController"})
        platform::ClassRegistry::registerClass(QString::fromLatin1(name), [&module] { return &module; });
    QList<QPair<QStringList, bool>> mails;
    QList<WABKExternalActions::TemplateMail> templateMails;
    WABKExternalActions::setMailSender([&mails](const QStringList &to, bool editor) {
        mails << qMakePair(to, editor);
        return true;
    });
    WABKExternalActions::setTemplateMailSender([&templateMails](const WABKExternalActions::TemplateMail &mail) {
        templateMails << mail;
        return true;
    });
    const auto restore = qScopeGuard([] {
        for (const char *name : {"WABContactController", "WABContactLocalWindowController", "WABAddressBookController"})
            platform::ClassRegistry::unregisterClass(QString::fromLatin1(name));
        WABKExternalActions::setMailSender({});
        WABKExternalActions::setTemplateMailSender({});
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("MailActionIndex"));
    });
    const auto email = [this](const QString &address) {
        auto *sender = insert<platform::ManagedObject>(QStringLiteral("EmailPerson"));
        sender->setValueForKey(address, QStringLiteral("address"));
        auto *record = insert<WCMKCoreRecord>(QStringLiteral("Email"));
        record->setValueForKey(QVariant::fromValue<QObject *>(sender), QStringLiteral("sender"));
        return record;
    };

    WABComDetailsViewController details;
    details.displayOwners({email(QStringLiteral("ann@example.org"))});
    WABComSenderMenu *menu = WABComSenderMenu::of(details.comDetailsView());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->address(), QStringLiteral("ann@example.org"));
    menu->updateMenu();
    const QStringList items = titles(menu->menu());
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(items, (QStringList{QStringLiteral("New Email Message"), QStringLiteral("Large Type"), QString(),
                                  QStringLiteral("Copy Email into Clipboard"), QString(), QStringLiteral("Show Card")}));
    // Both contacts owning the address, whatever its case, by name.
    QMenu *cards = menu->menu()->actions().at(5)->menu();
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(titles(cards), (QStringList{QStringLiteral("Ann Lee"), QStringLiteral("Bo Lind")}));
    menu->menu()->adjustSize();
    saveGalleryImage(QStringLiteral("comcenter-sender-menu"), menu->menu()->grab().toImage());
    cards->actions().at(1)->trigger();
    EXPECT_EQ(module.openedCards, QStringList{QStringLiteral("B:ABPerson")});

    menu->menu()->actions().at(1)->trigger();
    EXPECT_EQ(module.largeTexts, QStringList{QStringLiteral("ann@example.org")});
    menu->menu()->actions().at(3)->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ann@example.org"));

    // A click on the sender writes to it: the mail program, or the editor when the setting says so.
    auto *value = qobject_cast<QAbstractButton *>(details.comDetailsView()->viewForKey(kWCMKEmailSenderProperty));
    ASSERT_NE(value, nullptr);
    value->click();
    platform::UserDefaults::standardUserDefaults().setInteger(1, QStringLiteral("MailActionIndex"));
    menu->menu()->actions().at(0)->menu()->actions().at(0)->trigger(); // "Without Template"
    ASSERT_EQ(mails.size(), 2);
    EXPECT_EQ(mails.at(0), qMakePair(QStringList{QStringLiteral("ann@example.org")}, false));
    EXPECT_EQ(mails.at(1), qMakePair(QStringList{QStringLiteral("ann@example.org")}, true));
    // A template item writes on the template, to the address.
    MailTemplateStandIn mailTemplate;
    QAction templateItem;
    templateItem.setData(QVariant::fromValue<QObject *>(&mailTemplate));
    menu->sendMailTo(&templateItem);
    ASSERT_EQ(templateMails.size(), 1);
    EXPECT_EQ(templateMails.first().templateUniqueId, QStringLiteral("T-1"));
    EXPECT_EQ(templateMails.first().addresses, QStringList{QStringLiteral("ann@example.org")});

    // An address nobody owns: the last item makes a contact holding it.
    details.displayOwners({email(QStringLiteral("zed@example.org"))});
    menu->updateMenu();
    QAction *create = menu->menu()->actions().at(5);
    EXPECT_EQ(create->text(), QStringLiteral("Create Contact from Address..."));
    EXPECT_EQ(create->menu(), nullptr);
    create->trigger();
    ASSERT_EQ(module.created.size(), 1);
    const auto emails = platform::ABMultiValue::fromVariant(module.created.first()->valueForProperty(platform::kABEmailProperty));
    ASSERT_TRUE(emails);
    ASSERT_EQ(emails->count(), 1);
    EXPECT_EQ(emails->valueAtIndex(0).toString(), QStringLiteral("zed@example.org"));
    EXPECT_EQ(emails->labelAtIndex(0), platform::kABEmailWorkLabel);
}

#include "ComCenterDetailsTest.moc"

// The text of an e-mail in the pane: quoted lines take the colour of their
// depth and web addresses become links (a file address stays text).
TEST_F(ComCenterDetails, AnEmailsQuotedLinesAreColouredAndItsWebAddressesLinked)
{
    QDir maildir(dir.filePath(QStringLiteral("Mail/INBOX")));
    ASSERT_TRUE(maildir.mkpath(QStringLiteral("cur")));
    const QString path = writeTestFile(dir, QStringLiteral("Mail/INBOX/cur/5.host:2,S"),
                                       "From: ann@example.org\r\nSubject: Re: plans\r\n\r\n"
                                       "See https://example.org/plans and file:///etc/passwd\r\n"
                                       "> the first draft\r\n");
    WABComDetailsViewController details;
    auto *email = insert<WCMKCoreEmail>(QStringLiteral("Email"));
    email->setRepresentedFilePath(path);
    details.displayOwners({email});
    auto *body = details.comView()->findChild<QTextBrowser *>(QStringLiteral("WABComDetailsBody"));
    ASSERT_NE(body, nullptr);
    QStringList links;
    QColor quoted;
    for (QTextBlock block = body->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isAnchor())
                links << format.anchorHref();
            if (it.fragment().text().contains(QStringLiteral("first draft")))
                quoted = format.foreground().color();
        }
    EXPECT_EQ(links, QStringList{QStringLiteral("https://example.org/plans")});
    EXPECT_EQ(quoted, WMEKMessageText::colorForLevel(1));
}

// A text row of a record without that value shows what is missing in its
// field's placeholder, never as a value.
TEST_F(ComCenterDetails, EmptyTextRowsSayWhatIsMissing)
{
    WABComDetailsViewController details;
    WCMKDetailsView *view = details.comDetailsView();
    const struct
    {
        const char *entity;
        QString key;
        const char *placeholder;
    } cases[] = {
        {"Call", kWCMKSubjectProperty, "No Subject"},
        {"Call", kWCMKCommentProperty, "Comments"},
        {"Call", kWCMKCallDeviceNameProperty, "No Name"},
        {"Sms", kWCMKSmsContentProperty, "No SMS Content"},
        {"Call", kWCMKCallPhoneNumberProperty, "No Number"},
        {"Sms", kWCMKSmsPhoneNumberProperty, "No Number"},
    };
    for (const auto &c : cases) {
        auto *record = insert<WCMKCoreRecord>(QString::fromLatin1(c.entity));
        details.displayOwners({record});
        auto *field = qobject_cast<QLineEdit *>(view->viewForKey(c.key));
        ASSERT_NE(field, nullptr) << c.placeholder;
        EXPECT_EQ(field->placeholderText(), QLatin1String(c.placeholder));
        EXPECT_TRUE(field->text().isEmpty()) << c.placeholder;
    }
}

// The details pane and a record's card name an empty modification date
// "no date".
TEST_F(ComCenterDetails, AnEmptyModificationDateSaysNoDate)
{
    auto *record = insert<WCMKCoreRecord>(QStringLiteral("Call"));
    record->setValueForKey(QVariant(), QStringLiteral("modificationDate"));
    const auto shownFor = [record](WABComDetailsBinding::Place place) {
        WCMKRecordKeyNoteController card;
        WCMKDetailsView *view = card.comDetailsView();
        WABComDetailsBinding::bind(view, record, place);
        QWidget *entry = view->viewForKey(kWCMKModificationDateProperty);
        if (auto *field = qobject_cast<QLineEdit *>(entry))
            return field->text().isEmpty() ? field->placeholderText() : field->text();
        return entry ? entry->property("text").toString() : QStringLiteral("<no row>");
    };
    EXPECT_EQ(shownFor(WABComDetailsBinding::Place::Card), QStringLiteral("no date"));
    EXPECT_EQ(shownFor(WABComDetailsBinding::Place::DetailsPane), QStringLiteral("no date"));
}

namespace {

// A plain move of the pointer over a control, from the system.
void movePointerOver(QWidget *control)
{
    const QPointF middle = QRectF(control->rect()).center();
    QMouseEvent move(QEvent::MouseMove, middle, control->mapToGlobal(middle), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(control, &move);
}

} // namespace

// The rows of the record shown light up under the pointer, in the pane while
// it shows one record and in the record's own window; the pane's messages
// for no or several records track nothing.
TEST_F(ComCenterDetails, TheShownRecordsRowsLightUpUnderThePointer)
{
    auto *email = insert<WCMKCoreEmail>(QStringLiteral("Email"));
    auto *sender = insert<platform::ManagedObject>(QStringLiteral("EmailPerson"));
    sender->setValueForKey(QStringLiteral("ann@example.org"), QStringLiteral("address"));
    email->setValueForKey(QVariant::fromValue<QObject *>(sender), QStringLiteral("sender"));
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));

    WABComDetailsViewController details;
    details.comView()->resize(320, 480);
    details.comView()->show();
    details.displayOwners({email});
    QApplication::processEvents();
    WTKDetailsView *inner = details.comDetailsView()->detailsView();
    EXPECT_FALSE(inner->isTrackingLocked());
    QWidget *senderControl = details.comDetailsView()->viewForKey(kWCMKEmailSenderProperty);
    ASSERT_NE(rowHolding(senderControl), nullptr);
    ASSERT_FALSE(rowHolding(senderControl)->mustBeHidden());
    movePointerOver(senderControl);
    EXPECT_TRUE(rowHolding(senderControl)->drawBackground());

    for (const QList<platform::ManagedObject *> &records :
         {QList<platform::ManagedObject *>{}, QList<platform::ManagedObject *>{email, call}}) {
        SCOPED_TRACE(records.size());
        details.displayOwners({email});
        details.displayOwners(records);
        EXPECT_TRUE(inner->isTrackingLocked());
        movePointerOver(senderControl);
        EXPECT_FALSE(rowHolding(senderControl)->drawBackground());
    }

    // The record's window: every plain move over it reaches its inspector.
    WABComCenterWindowController windows;
    windows.setScreenGeometry(QRect(0, 0, 1600, 1000));
    auto *card = qobject_cast<WCMKRecordKeyNoteController *>(windows.openInSeparateWindow({email}).value(0));
    ASSERT_NE(card, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(card->recordWindow()->trackingDetailsView(), card->comDetailsView()->detailsView());
    EXPECT_FALSE(card->comDetailsView()->detailsView()->isTrackingLocked());
    QWidget *cardSender = card->comDetailsView()->viewForKey(kWCMKEmailSenderProperty);
    movePointerOver(cardSender);
    EXPECT_TRUE(rowHolding(cardSender)->drawBackground());
    windows.forceClosingAllWindows();
}

// Each record shown starts from its first row, whatever was scrolled to
// before; a card's direction is shown, never chosen.
TEST_F(ComCenterDetails, ARecordShowsFromItsTopAndACardsDirectionStaysOff)
{
    auto *document = insert<WCMKCoreDocument>(QStringLiteral("Document"));
    document->setValueForKey(QStringLiteral("Offer"), QStringLiteral("subject"));
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));

    WABComDetailsViewController details;
    details.comView()->resize(320, 160);
    details.comView()->show();
    details.displayOwners({document});
    QApplication::processEvents();
    QScrollBar *bar = details.comDetailsView()->scrollView()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    details.displayOwners({call});
    QApplication::processEvents();
    EXPECT_EQ(bar->value(), 0);
    // In the pane the direction row is not editable, its pop-up left alone.
    auto *paneDirection = qobject_cast<WTKDetailsPopUpButton *>(details.comDetailsView()->viewForKey(kWCMKDirectionProperty));
    ASSERT_NE(paneDirection, nullptr);
    EXPECT_TRUE(paneDirection->isReallyEnabled());

    WABComCenterWindowController windows;
    windows.setScreenGeometry(QRect(0, 0, 1600, 1000));
    auto *card = qobject_cast<WCMKRecordKeyNoteController *>(windows.openInSeparateWindow({call}).value(0));
    ASSERT_NE(card, nullptr);
    auto *direction = qobject_cast<WTKDetailsPopUpButton *>(card->comDetailsView()->viewForKey(kWCMKDirectionProperty));
    ASSERT_NE(direction, nullptr);
    EXPECT_FALSE(direction->isEnabled());
    direction->setEnabled(true);
    EXPECT_FALSE(direction->isEnabled());
    windows.forceClosingAllWindows();
}
