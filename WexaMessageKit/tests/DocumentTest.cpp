// The composed message, the merges and the working modes of a composition.

#include "MessageFixture.h"

#include "WMEKHasTemplateButton.h"
#include "WMEKBodyTextEdit.h"
#include "WMEKCloseSearchButton.h"
#include "WMEKDocumentController.h"
#include "WMEKMessageEditorController.h"
#include "WMEKRecipient.h"
#include "WMEKSaveAsPanel.h"

#include "WCMKConstants.h"
#include "WCMKEmail.h"
#include "WFKHtmlReplacement.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserAccount.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/FileActions.h"

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QTimer>
#include <QUrl>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

namespace {

using Recipients = QList<std::pair<QString, int>>;

class Document : public MessageFixture
{
protected:
    void addRecipients(const Recipients &list)
    {
        for (const auto &[address, field] : list)
            document->addRecipient(std::make_shared<WMEKRecipient>(address, nullptr, field));
    }
};

TEST_F(Document, ComposedMessageFollowsFieldsBodiesAndInvitation)
{
    struct Case
    {
        const char *what;
        Recipients recipients;
        std::function<void(WMEKDocument &)> prepare;
        QVariantMap expected;        // property -> value
        QStringList absent;          // properties the message must not have
    };
    const auto plainBody = [](WMEKDocument &d) { d.ui().bodyTextView->setPlainText(QStringLiteral("Hello there")); };
    const QList<Case> cases = {
        { "Bcc only", { { "a@example.org", 2 }, { "b@example.org", 2 } }, {},
          { { kWCMKEmailBccProperty, QStringList{ "a@example.org", "b@example.org" } } },
          { kWCMKEmailRecipientsProperty, kWCMKEmailCcProperty } },
        { "plain text", { { "a@example.org", 0 } }, plainBody,
          { { kWCMKEmailEditionTextModeProperty, "0" }, { kWCMKEmailTextBodyProperty, "Hello there" } },
          { kWCMKEmailHtmlBodyProperty } },
        { "rich text", { { "a@example.org", 0 }, { "c@example.org", 1 } },
          [](WMEKDocument &d) {
              d.ui().bodyTextView->setPlainText(QStringLiteral("Hello there"));
              QTextCursor c(d.ui().bodyTextView->document());
              c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
              QTextCharFormat bold;
              bold.setFontWeight(QFont::Bold);
              c.mergeCharFormat(bold);
          },
          { { kWCMKEmailEditionTextModeProperty, "2" }, { kWCMKEmailCcProperty, QStringList{ "c@example.org" } } }, {} },
        { "request", { { "a@example.org", 0 } }, [](WMEKDocument &d) { d.setInvitStatus(1); },
          { { kWCMKEmailInvitStatusProperty, "REQUEST" } }, {} },
        { "reply", { { "a@example.org", 0 } }, [](WMEKDocument &d) { d.setInvitStatus(2); },
          { { kWCMKEmailInvitStatusProperty, "REPLY" } }, {} },
        { "publish", { { "a@example.org", 0 } }, {}, { { kWCMKEmailInvitStatusProperty, "PUBLISH" } }, {} },
        { "unknown invitation", { { "a@example.org", 0 } }, [](WMEKDocument &d) { d.setInvitStatus(3); }, {},
          { kWCMKEmailInvitStatusProperty } },
        { "quotes stay as typed", { { "a@example.org", 0 } },
          [](WMEKDocument &d) { d.loadTemplate(templateOf("q", "Say \"hi\" \\ now", "<p>x</p>")); },
          { { kWCMKEmailTitleProperty, "Say \"hi\" \\ now" } }, {} },
        { "line ends never reach a header", { { "a@example.org", 0 } },
          [](WMEKDocument &d) {
              d.loadTemplate(templateOf("n", "Line\nBreak", "<p>x</p>"));
              d.setSender(QStringLiteral("me@example.org"), QStringLiteral("Me\r\nBcc: evil@example.org"));
          },
          { { kWCMKEmailSenderNameProperty, "Me  Bcc: evil@example.org" }, { kWCMKEmailTitleProperty, "Line Break" } }, {} },
    };
    for (const Case &c : cases) {
        document = std::make_unique<WMEKDocument>();
        document->setDocDelegate(&delegate);
        addRecipients(c.recipients);
        if (c.prepare)
            c.prepare(*document);
        const auto email = document->createEmail();
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it) {
            const QVariant actual = email->valueForProperty(it.key());
            if (it.value().typeId() == QMetaType::QStringList)
                EXPECT_EQ(actual.toStringList(), it.value().toStringList()) << c.what << " " << it.key().toStdString();
            else
                EXPECT_EQ(actual.toString(), it.value().toString()) << c.what << " " << it.key().toStdString();
        }
        for (const QString &key : c.absent)
            EXPECT_FALSE(email->valueForProperty(key).isValid()) << c.what << " " << key.toStdString();
    }
}

// Event keys come from the calendar inspectors' merge class when it is there.
class FakeEventMerge : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QString eventMergeFromTemplate(const QVariantMap &event, const QString &text, const QString &prefix)
    {
        QString out = text;
        return out.replace(QStringLiteral("${") + prefix + QStringLiteral(".title}"), event.value(QStringLiteral("title")).toString());
    }
};

TEST_F(Document, MergesForAllAndForOne)
{
    FakeEventMerge eventMerge;
    document->loadRecipientsAndEmails({ contact(bob), contact(carol), nullptr },
                                      { QStringLiteral("bob@example.org"), QStringLiteral("carol@work.example"),
                                        QStringLiteral("hidden@example.org") });
    document->recipients().at(2)->setDeliveryField(2);
    document->setReplyStatus(QStringLiteral("ACCEPTED"));
    document->setRelatedEvent({ { QStringLiteral("title"), QStringLiteral("Team <lunch>") } });
    document->loadTemplate(templateOf(QStringLiteral("t"), QStringLiteral("For ${contact.firstName}"),
                                      QStringLiteral("<p>${email.to}|${email.fromname}|${email.subject}|${event.me.attendee.status}|${event.title}</p>"),
                                      QStringLiteral("${email.to}|${email.fromname}|${email.subject}|${task.me.attendee.status}|${event.title}")));
    // The sender typed after the template was loaded (loading sets the template's).
    document->setSender(QStringLiteral("me@example.org"), QStringLiteral("<b>x</b>"));

    struct Case { const char *what; bool withEventMerge; QString html; QString text; };
    const QList<Case> cases = {
        { "without the calendar merge the event keys stay", false,
          "<p>bob@example.org, carol@work.example|&lt;b&gt;x&lt;/b&gt;|For Bob, Carol, ?|ACCEPTED|${event.title}</p>",
          "bob@example.org, carol@work.example|<b>x</b>|For Bob, Carol, ?|ACCEPTED|${event.title}" },
        { "with it they are merged, escaped in HTML only", true,
          "<p>bob@example.org, carol@work.example|&lt;b&gt;x&lt;/b&gt;|For Bob, Carol, ?|ACCEPTED|Team &lt;lunch&gt;</p>",
          "bob@example.org, carol@work.example|<b>x</b>|For Bob, Carol, ?|ACCEPTED|Team <lunch>" },
    };
    for (const Case &c : cases) {
        if (c.withEventMerge)
            platform::ClassRegistry::registerClass(QStringLiteral("EventMerge"), [&eventMerge] { return &eventMerge; });
        const QString subject = document->mergeSubjectWithAllRecipients();
        EXPECT_EQ(subject, QStringLiteral("For Bob, Carol, ?")) << c.what;
        EXPECT_EQ(document->mergeHtmlBodyWithAllRecipients(subject), c.html) << c.what;
        EXPECT_EQ(document->mergeTextBodyWithAllRecipients(subject), c.text) << c.what;
    }

    // For one recipient: its own address and contact, its own merged subject.
    const auto mine = document->mergeContentWithRecipient(document->recipients().at(1));
    EXPECT_EQ(property(mine, kWCMKEmailTitleProperty), QStringLiteral("For Carol"));
    EXPECT_EQ(property(mine, kWCMKEmailTextBodyProperty),
              QStringLiteral("carol@work.example|<b>x</b>|For Carol|ACCEPTED|Team <lunch>"));
    EXPECT_EQ(property(mine, kWCMKEmailHtmlBodyProperty),
              QStringLiteral("<p>carol@work.example|&lt;b&gt;x&lt;/b&gt;|For Carol|ACCEPTED|Team &lt;lunch&gt;</p>"));
    platform::ClassRegistry::unregisterClass(QStringLiteral("EventMerge"));

    // Without a reply status both status keys stay.
    document->setReplyStatus(QString());
    EXPECT_TRUE(document->mergeTextBodyWithAllRecipients(QString()).contains(QStringLiteral("${task.me.attendee.status}")));
}

TEST_F(Document, MergedViewShowsTheMergeAndNoRecipientsWarns)
{
    document->loadTemplate(templateOf(QStringLiteral("t"), QString(), QStringLiteral("<p>Dear ${contact.firstName}</p>")));
    EXPECT_TRUE(document->isWarningShown());
    EXPECT_TRUE(document->ui().subjectReadOnlyTextField->text().isEmpty());
    EXPECT_EQ(document->ui().subjectReadOnlyTextField->placeholderText(), QStringLiteral("(No Subject)"));
    document->loadRecipients({ contact(bob) });
    EXPECT_FALSE(document->isWarningShown());
    EXPECT_EQ(document->ui().bodyTextView->toPlainText(), QStringLiteral("Dear Bob"));
    EXPECT_FALSE(document->ui().bodyTextView->toPlainText().contains(QStringLiteral("${")));
}

TEST_F(Document, MassMailingMessagesFollowTheTemplateAndModeNotTheRecipientList)
{
    document->loadRecipients({ contact(bob), contact(carol) });
    document->loadTemplate(templateOf(QStringLiteral("old"), QStringLiteral("Old ${contact.firstName}"),
                                      QStringLiteral("<p>old</p>")));
    document->massMailingButtonActivated(1);
    ASSERT_TRUE(document->isMassMailing());
    EXPECT_EQ(document->selectedRecipientRow(), 1);
    EXPECT_EQ(document->ui().subjectReadOnlyTextField->text(), QStringLiteral("Old Bob"));
    ASSERT_TRUE(document->recipients().at(0)->recipientEmail());

    // A new template: the messages merged from the old one go.
    document->loadTemplate(templateOf(QStringLiteral("new"), QStringLiteral("New ${contact.firstName}"),
                                      QStringLiteral("<p>new</p>"), QStringLiteral("text"), 2));
    for (const WMEKRecipientPtr &r : document->recipients())
        if (r->recipientEmail()) {
            EXPECT_EQ(r->recipientEmail()->valueForProperty(kWCMKEmailTitleProperty).toString().left(3), QStringLiteral("New"));
        }
    document->selectRecipientRow(2);
    EXPECT_EQ(document->ui().subjectReadOnlyTextField->text(), QStringLiteral("New Carol"));

    // Source and plain-text edits reach the shown recipient's own message only.
    document->ui().bodyHtmlCodeTextView->setPlainText(QStringLiteral("<p>just for Carol</p>"));
    document->ui().bodyHtmlTextView->setPlainText(QStringLiteral("just for Carol"));
    EXPECT_EQ(property(document->recipients().at(1)->recipientEmail(), kWCMKEmailHtmlBodyProperty),
              QStringLiteral("<p>just for Carol</p>"));
    EXPECT_EQ(property(document->recipients().at(1)->recipientEmail(), kWCMKEmailTextBodyProperty), QStringLiteral("just for Carol"));
    document->selectRecipientRow(1);
    EXPECT_EQ(document->ui().bodyHtmlCodeTextView->toPlainText(), QStringLiteral("<p>new</p>"));

    // A recipient added or removed beside them leaves each message as it
    // was, touch-ups included.
    document->addRecipient(std::make_shared<WMEKRecipient>(QStringLiteral("x@example.org"), nullptr, 0));
    document->removeRecipient(document->recipients().at(2));
    ASSERT_TRUE(document->recipients().at(1)->recipientEmail());
    EXPECT_EQ(property(document->recipients().at(1)->recipientEmail(), kWCMKEmailTextBodyProperty), QStringLiteral("just for Carol"));

    // Switching the mode drops them, and the row chosen stays chosen.
    document->selectRecipientRow(2);
    document->massMailingButtonActivated(0);
    EXPECT_EQ(document->selectedRecipientRow(), 2);
    for (const WMEKRecipientPtr &r : document->recipients())
        EXPECT_FALSE(r->recipientEmail());
    document->massMailingButtonActivated(1);
    EXPECT_EQ(document->selectedRecipientRow(), 2);
    EXPECT_TRUE(document->recipients().at(1)->isSelected());
    EXPECT_EQ(property(document->recipients().at(1)->recipientEmail(), kWCMKEmailTextBodyProperty), QStringLiteral("text"))
        << "merged afresh";
    EXPECT_EQ(document->ui().subjectReadOnlyTextField->text(), QStringLiteral("New Carol"));
}

// Touching up a recipient's own message of a mass mailing is an edit of the
// document (the window shows it and closing asks), in the rich view as in
// the plain-text and source views; showing another recipient's message is not.
TEST_F(Document, TypingInAMergedMessageMarksTheDocumentEdited)
{
    for (const bool html : {false, true}) {
        SCOPED_TRACE(html ? "HTML template" : "rich template");
        document = std::make_unique<WMEKDocument>();
        document->setDocDelegate(&delegate);
        document->loadRecipients({ contact(bob), contact(carol) });
        document->loadTemplate(templateOf(QStringLiteral("t"), QStringLiteral("Hi ${contact.firstName}"),
                                          QStringLiteral("<p>Dear ${contact.firstName}</p>"),
                                          QStringLiteral("Dear ${contact.firstName}"), html ? 2 : 1));
        document->massMailingButtonActivated(1);
        document->setIsDocumentEdited(false);
        document->selectRecipientRow(2);
        ASSERT_FALSE(document->isDocumentEdited()) << "showing a recipient's message is no edit";

        QWidget *body = html ? static_cast<QWidget *>(document->ui().bodyHtmlTextView)
                             : static_cast<QWidget *>(document->ui().bodyTextView);
        QTest::keyClicks(body, QStringLiteral(" and welcome"));
        EXPECT_TRUE(document->isDocumentEdited());
        EXPECT_TRUE(document->emailWindow()->isWindowModified());
        EXPECT_TRUE(property(document->recipients().at(1)->recipientEmail(), kWCMKEmailTextBodyProperty)
                        .contains(QStringLiteral("and welcome")));
    }
}

TEST_F(Document, ChoosingATemplateFromOutside)
{
    delegate.templates = { templateOf(QStringLiteral("Listed"), QStringLiteral("Listed subject"), QStringLiteral("<p>l</p>")) };
    document->setTemplatesArray(delegate.templates);
    // By unique id: the listed template, as the list holds it.
    EXPECT_FALSE(document->selectTemplateWithUniqueId(QStringLiteral("unknown-id")));
    EXPECT_TRUE(document->chosenTemplate().isEmpty());
    ASSERT_TRUE(document->selectTemplateWithUniqueId(QStringLiteral("Listed-id")));
    EXPECT_EQ(document->chosenTemplate().value(QStringLiteral("name")).toString(), QStringLiteral("Listed"));
    EXPECT_EQ(document->ui().templateBrowser->currentIndex().row(), 1);
    // A template the list does not hold (one read from a file) is loaded
    // all the same, with the browser on the no-template item.
    document->selectTemplate(templateOf(QStringLiteral("From file"), QStringLiteral("File subject"), QStringLiteral("<p>f</p>")));
    EXPECT_EQ(document->chosenTemplate().value(QStringLiteral("name")).toString(), QStringLiteral("From file"));
    EXPECT_EQ(document->ui().templateBrowser->currentIndex().row(), 0);
    EXPECT_EQ(document->ui().hasTemplateButton->mainTitle(), QStringLiteral("From file"));
}

// Loading sets the sender fields from the template: its sender, else the
// last account a message was sent from, else none; its sender name, else
// none. No template does the same without a template's values.
TEST_F(Document, LoadingATemplateSetsTheSenderFields)
{
    struct Case
    {
        const char *what;
        QVariantMap templateValues; // empty: no template
        QString lastAccount;        // empty: never sent from an account
        QString from, fromName;
    };
    QVariantMap withSender = templateOf(QStringLiteral("s"), QStringLiteral("S"), QStringLiteral("<p>s</p>"));
    withSender.insert(QStringLiteral("from"), QStringLiteral("news@example.org"));
    withSender.insert(QStringLiteral("fromName"), QStringLiteral("News desk"));
    const QVariantMap without = templateOf(QStringLiteral("w"), QStringLiteral("W"), QStringLiteral("<p>w</p>"));
    const QList<Case> cases = {
        {"the template's sender", withSender, QStringLiteral("last@example.org"), QStringLiteral("news@example.org"),
         QStringLiteral("News desk")},
        {"a template without one: the last account", without, QStringLiteral("last@example.org"),
         QStringLiteral("last@example.org"), {}},
        {"a template without one, never sent: none", without, {}, {}, {}},
        {"no template: the last account", {}, QStringLiteral("last@example.org"), QStringLiteral("last@example.org"), {}},
        {"no template, never sent: none", {}, {}, {}, {}},
    };
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    const auto cleanUp = qScopeGuard([&defaults] { defaults.removeObjectForKey(QStringLiteral("LastEmailAccount")); });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.lastAccount.isEmpty())
            defaults.removeObjectForKey(QStringLiteral("LastEmailAccount"));
        else
            defaults.setObject(c.lastAccount, QStringLiteral("LastEmailAccount"));
        document->setSender(QStringLiteral("typed@example.org"), QStringLiteral("Typed Name"));
        document->loadTemplate(c.templateValues);
        EXPECT_EQ(document->ui().fromComboBox->currentText(), c.from);
        EXPECT_EQ(document->ui().fromNameTextField->text(), c.fromName);
    }
}

// Filtering the template list keeps the chosen template chosen while it is
// listed; once filtered out, the no-template item is chosen.
TEST_F(Document, TheFilterKeepsTheChosenTemplateWhileItIsListed)
{
    delegate.templates = {templateOf(QStringLiteral("Alpha news"), QStringLiteral("A"), QStringLiteral("<p>a</p>")),
                          templateOf(QStringLiteral("Beta news"), QStringLiteral("B"), QStringLiteral("<p>b</p>")),
                          templateOf(QStringLiteral("Gamma"), QStringLiteral("G"), QStringLiteral("<p>g</p>"))};
    document->setTemplatesArray(delegate.templates);
    QListView *browser = document->ui().templateBrowser;
    browser->setCurrentIndex(document->ui().templateModel->index(2, 0)); // "Beta news"
    const auto chosen = [browser] { return browser->currentIndex().data().toString(); };
    document->filterTemplates(QStringLiteral("news"));
    EXPECT_EQ(chosen(), QStringLiteral("Beta news"));
    document->filterTemplates(QStringLiteral("BETA"));
    EXPECT_EQ(browser->currentIndex().row(), 1);
    EXPECT_EQ(chosen(), QStringLiteral("Beta news"));
    document->filterTemplates(QStringLiteral("Gamma"));
    EXPECT_EQ(browser->currentIndex().row(), 0) << "filtered out: no template is chosen";
}

TEST_F(Document, SavingAsTemplateSavesTheTemplateTextsNotTheMergedOnes)
{
    delegate.templates = { templateOf(QStringLiteral("Existing"), QStringLiteral("s"), QStringLiteral("<p>h</p>")) };
    document->setTemplatesArray(delegate.templates);
    document->loadRecipients({ contact(bob) });
    document->loadTemplate(templateOf(QStringLiteral("Existing"), QStringLiteral("Hi ${contact.firstName}"),
                                      QStringLiteral("<p>Dear ${contact.firstName}</p>"), QStringLiteral("Dear ${contact.firstName}")));
    ASSERT_EQ(document->ui().subjectReadOnlyTextField->text(), QStringLiteral("Hi Bob"));
    document->saveAsModel(QStringLiteral("Existing"));
    document->saveAsModel(QStringLiteral("Brand new"));
    ASSERT_EQ(delegate.saved.size(), 2);
    EXPECT_EQ(delegate.saved[0].value(QStringLiteral("id")).toString(), QStringLiteral("Existing-id"));
    EXPECT_TRUE(delegate.saved[1].value(QStringLiteral("id")).toString().isEmpty());
    for (const QVariantMap &s : delegate.saved) {
        const QVariantMap email = s.value(QStringLiteral("email")).toMap();
        EXPECT_EQ(email.value(kWCMKEmailTitleProperty).toString(), QStringLiteral("Hi ${contact.firstName}"));
        EXPECT_EQ(email.value(kWCMKEmailHtmlBodyProperty).toString(), QStringLiteral("<p>Dear ${contact.firstName}</p>"));
    }
    // A rich message saved into its template keeps that template's text; a
    // new rich template has its rich body only.
    EXPECT_EQ(delegate.saved[0].value(QStringLiteral("email")).toMap().value(kWCMKEmailTextBodyProperty).toString(),
              QStringLiteral("Dear ${contact.firstName}"));
    EXPECT_FALSE(delegate.saved[1].value(QStringLiteral("email")).toMap().contains(kWCMKEmailTextBodyProperty));
    EXPECT_EQ(delegate.saved[1].value(QStringLiteral("email")).toMap().value(kWCMKEmailEditionTextModeProperty).toString(),
              QStringLiteral("1"));
}

// A rich-text body typed without any formatting is kept by its text alone;
// saved as a new template, that text is the template's body.
TEST_F(Document, APlainBodySavedAsANewTemplateKeepsItsText)
{
    document->loadRecipients({ contact(bob) });
    WMEKMessageEditorController *editor = document->messageEditorController();
    editor->bodyTextView()->setPlainText(QStringLiteral("Dear ${contact.firstName}"));
    document->saveAsModel(QStringLiteral("Brand new"));
    ASSERT_EQ(delegate.saved.size(), 1);
    const QVariantMap email = delegate.saved[0].value(QStringLiteral("email")).toMap();
    EXPECT_EQ(email.value(kWCMKEmailTextBodyProperty).toString(), QStringLiteral("Dear ${contact.firstName}"));
    EXPECT_FALSE(email.contains(kWCMKEmailHtmlBodyProperty));
    EXPECT_EQ(email.value(kWCMKEmailEditionTextModeProperty).toString(), QStringLiteral("1"));
}

TEST_F(Document, SaveSheetTellsWhetherTheTitleOverwritesATemplate)
{
    delegate.templates = { templateOf(QStringLiteral("Offer"), QStringLiteral("s"), QStringLiteral("<p>h</p>")),
                           templateOf(QStringLiteral("Offer 2"), QStringLiteral("s"), QStringLiteral("<p>h</p>")) };
    document->setTemplatesArray(delegate.templates);
    struct Case
    {
        QString title;
        QString status;
        bool ok;
    };
    WMEKSaveAsPanel panel(QString(), delegate.templates);
    for (const Case &c : { Case{ QString(), QStringLiteral("New Model"), false },
                           Case{ QStringLiteral("Offer"), QStringLiteral("Existing Model will be overwritten"), true },
                           Case{ QStringLiteral("offer"), QStringLiteral("New Model"), true },
                           // The title as typed: a space makes it another name.
                           Case{ QStringLiteral("Offer "), QStringLiteral("New Model"), true },
                           Case{ QStringLiteral("Offer 2"), QStringLiteral("Existing Model will be overwritten"), true },
                           Case{ QStringLiteral("Offer 3"), QStringLiteral("New Model"), true } }) {
        SCOPED_TRACE(c.title.toStdString());
        panel.saveAsTitleTextField()->clear();
        QTest::keyClicks(panel.saveAsTitleTextField(), c.title);
        EXPECT_EQ(panel.saveAsStatusTextField()->text(), c.status);
        EXPECT_EQ(panel.saveAsOKButton()->isEnabled(), c.ok);
    }

    // The Save item opens it on the chosen template's name; OK saves into that template.
    document->selectTemplate(delegate.templates.at(1).toMap());
    document->setIsDocumentEdited(true);
    document->emailWindow()->show();
    QString proposed, status;
    QTimer::singleShot(0, document->emailWindow(), [&] {
        auto *sheet = qobject_cast<WMEKSaveAsPanel *>(QApplication::activeModalWidget());
        ASSERT_TRUE(sheet);
        proposed = sheet->saveAsTitleTextField()->text();
        status = sheet->saveAsStatusTextField()->text();
        QTest::mouseClick(sheet->saveAsOKButton(), Qt::LeftButton);
    });
    document->ui().items.value(QStringLiteral("SaveAsModel"))->trigger();
    EXPECT_EQ(proposed, QStringLiteral("Offer 2"));
    EXPECT_EQ(status, QStringLiteral("Existing Model will be overwritten"));
    ASSERT_EQ(delegate.saved.size(), 1);
    EXPECT_EQ(delegate.saved[0].value(QStringLiteral("id")).toString(), QStringLiteral("Offer 2-id"));

    // A template merely clicked in the chooser (never applied) is not the
    // one proposed: Return on the sheet would overwrite it with this message.
    document->ui().templateBrowser->setCurrentIndex(document->ui().templateModel->index(1, 0)); // "Offer"
    document->setIsDocumentEdited(true);
    QTimer::singleShot(0, document->emailWindow(), [&] {
        auto *sheet = qobject_cast<WMEKSaveAsPanel *>(QApplication::activeModalWidget());
        ASSERT_TRUE(sheet);
        proposed = sheet->saveAsTitleTextField()->text();
        sheet->reject();
    });
    document->ui().items.value(QStringLiteral("SaveAsModel"))->trigger();
    EXPECT_EQ(proposed, QStringLiteral("Offer 2"));
    EXPECT_EQ(delegate.saved.size(), 1) << "cancelled: nothing saved";
    document->close();
}

TEST_F(Document, ClosingAnEditedDocumentAsksSaveDontSaveOrCancel)
{
    struct Case { int button; QString title; bool closes; int saves; };
    const QList<Case> cases = {
        { 2, QString(), false, 0 },                 // Cancel keeps the window
        { 0, QString(), false, 0 },                 // Save, then cancelling the title keeps it too
        { 0, QStringLiteral("Kept"), true, 1 },     // Save under a title
        { 1, QString(), true, 0 },                  // Don't Save
    };
    for (const Case &c : cases) {
        delegate.saved.clear();
        document = std::make_unique<WMEKDocument>();
        document->setDocDelegate(&delegate);
        document->askTitle = [&c](const QString &) { return c.title; };
        document->setAttachments({ QStringLiteral("/tmp/x.txt") }); // an edit
        QStringList asked;
        platform::Alert::setResponder([&](const platform::AlertRequest &r) {
            asked = r.buttons;
            return platform::AlertAnswer{ c.button, false };
        });
        EXPECT_EQ(document->shouldClose(), c.closes) << c.button;
        EXPECT_EQ(asked, (QStringList{ "Save", "Don't Save", "Cancel" }));
        EXPECT_EQ(delegate.saved.size(), c.saves) << c.button;
    }
}

TEST_F(Document, DocumentFileRoundTripsAndRefusesOtherFiles)
{
    document->loadRecipientsAndEmails({ nullptr, nullptr }, { QStringLiteral("a@example.org"), QStringLiteral("b@example.org") }, 1);
    document->loadTemplate(templateOf(QStringLiteral("t"), QStringLiteral("Subject"), QString(), QStringLiteral("Body"), 0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.nv4email"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(document->dataRepresentationOfType(WMEKDocument::kTypeEmail));
    file.close();
    EXPECT_TRUE(document->dataRepresentationOfType(QStringLiteral("Other")).isEmpty());

    WMEKDocument reread;
    ASSERT_TRUE(reread.readFromFile(path, WMEKDocument::kTypeEmail));
    ASSERT_EQ(reread.recipients().size(), 2);
    EXPECT_EQ(reread.recipients().at(0)->deliveryField(), 1);
    EXPECT_EQ(reread.messageEditorController()->templateSubject(), QStringLiteral("Subject"));
    EXPECT_FALSE(reread.readFromFile(path, QStringLiteral("Other")));
    EXPECT_FALSE(reread.readFromFile(dir.filePath(QStringLiteral("missing")), WMEKDocument::kTypeEmail));
}

class FakeMailTemplates : public QObject
{
    Q_OBJECT
public:
    TestDocDelegate *delegate = nullptr;
    Q_INVOKABLE void registerDocument(QObject *object)
    {
        if (auto *document = qobject_cast<WMEKDocument *>(object)) {
            document->setDocDelegate(delegate);
            document->setTemplatesArray(delegate->templates);
        }
    }
};

TEST_F(Document, OpenedDocumentsGoToTheApplicationsMailTemplatesWhenThere)
{
    WCMKEmail email;
    email.setValueForProperty(QStringList{ "x@example.org" }, kWCMKEmailRecipientsProperty);
    WMEKDocument *plain = WMEKDocumentController::openUntitledDocumentOfType(WMEKDocument::kTypeEmail, false, &email,
                                                                            { contact(bob) });
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->docDelegate(), nullptr) << "without the class nothing happens";
    // The message's own addresses come before the persons.
    ASSERT_EQ(plain->recipients().size(), 2);
    EXPECT_EQ(plain->recipients().at(0)->storedEmailAddress(), QStringLiteral("x@example.org"));

    FakeMailTemplates templates;
    templates.delegate = &delegate;
    delegate.templates = { templateOf(QStringLiteral("t"), QStringLiteral("s"), QStringLiteral("<p>x</p>")) };
    platform::ClassRegistry::registerClass(QStringLiteral("WABAddressBookMailTemplates"), [&templates] { return &templates; });
    WMEKDocument *registered = WMEKDocumentController::openUntitledDocumentOfType(WMEKDocument::kTypeEmail, false);
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABAddressBookMailTemplates"));
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->docDelegate(), &delegate);
    EXPECT_EQ(registered->filteredTemplatesArray().size(), 1);
    EXPECT_FALSE(WMEKDocumentController::openDocumentWithContentsOfFile(QStringLiteral("/nonexistent"), false))
        << "files open only once the application allows it";
    plain->close();
    registered->close();
}

TEST_F(Document, SenderDefaultsComeFromTheMeCardElseTheSystemsUser)
{
    // A login name that is not the account's: the sender name is the
    // account's full name, never the environment's login.
    const QByteArray login = qgetenv("USER");
    qputenv("USER", "docsender-login");
    struct Case
    {
        const char *what;
        std::function<void()> prepare;
        QString name;
        QString address;
    };
    const QList<Case> cases = {
        { "person", [] {}, contact(alice)->displayFullName(), QStringLiteral("alice@work.example") },
        { "company",
          [this] {
              contact(alice)->setValueForProperty(QStringLiteral("Martin & Co"), platform::kABOrganizationProperty);
              contact(alice)->setValueForProperty(1, platform::kABPersonFlags);
          },
          QStringLiteral("Martin & Co"), QStringLiteral("alice@work.example") },
        { "no me card",
          [this] {
              book->setMe(nullptr);
              ASSERT_TRUE(book->save());
          },
          platform::userFullName(), QString() },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        WMEKDocument made;
        EXPECT_EQ(made.ui().fromNameTextField->text(), c.name);
        EXPECT_EQ(made.ui().fromComboBox->currentText(), c.address);
    }
    qputenv("USER", login);
    EXPECT_NE(platform::userFullName(), QStringLiteral("docsender-login"));
}

TEST_F(Document, WindowTitleIsTheMergedSubjectOrTheTemplateBeingEdited)
{
    QMainWindow *window = document->emailWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("(No Subject)")) << "as the subject field shows it";
    EXPECT_EQ(document->ui().subjectReadOnlyTextField->placeholderText(), QStringLiteral("(No Subject)"));
    EXPECT_FALSE(document->createEmail()->dictionaryRepresentation().contains(kWCMKEmailTitleProperty))
        << "the message itself has no subject";
    document->setTemplateEditing(true);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Composing Message: (No Subject)"));
    document->setTemplateEditing(false);
    document->loadTemplate(templateOf(QStringLiteral("Offer"), QStringLiteral("Hello ${contact.firstName}"), QStringLiteral("<p>x</p>")));
    document->addRecipient(std::make_shared<WMEKRecipient>(QStringLiteral("bob@example.org"), contact(bob), 0));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Hello Bob"));
    document->setTemplateEditing(true);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Composing Message: Hello ${contact.firstName}"));
}

TEST_F(Document, CloseButtonOfTheTemplateStripLooksSelectedWhileTheTemplateIsEdited)
{
    WMEKCloseSearchButton *close = document->ui().hasTemplateCloseButton;
    // A point of the disc beside its cross.
    const auto disc = [close] { return close->grab().toImage().pixelColor(4, 9); };
    EXPECT_EQ(disc(), WMEKCloseSearchButton::discColor(false, false));
    document->setTemplateEditing(true);
    EXPECT_EQ(disc(), WMEKCloseSearchButton::discColor(true, false));
    close->setDown(true);
    EXPECT_EQ(disc(), WMEKCloseSearchButton::discColor(true, true));
    close->setDown(false);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(document->isTemplateEditing()) << "the close button ends the template's edition";
    EXPECT_EQ(disc(), WMEKCloseSearchButton::discColor(false, false));

    // It drops the chosen template, and the browser shows No Template again.
    delegate.templates = { templateOf(QStringLiteral("Listed"), QStringLiteral("Listed subject"), QStringLiteral("<p>l</p>")) };
    document->setTemplatesArray(delegate.templates);
    ASSERT_TRUE(document->selectTemplateWithUniqueId(QStringLiteral("Listed-id")));
    ASSERT_EQ(document->ui().templateBrowser->currentIndex().row(), 1);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_TRUE(document->chosenTemplate().isEmpty());
    EXPECT_EQ(document->ui().templateBrowser->currentIndex().row(), 0);
    EXPECT_EQ(document->ui().hasTemplateButton->mainTitle(), QStringLiteral("No Template"));
    EXPECT_FALSE(document->isTemplateEditing());
}

TEST_F(Document, SaveKeysSaveTheMessageAsATemplate)
{
    QMainWindow *window = document->emailWindow();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QStringList asked;
    document->askTitle = [&asked](const QString &proposed) {
        asked << proposed;
        return QStringLiteral("Kept");
    };
    struct Case
    {
        const char *what;
        bool edited;
        Qt::KeyboardModifiers modifiers;
        int asks;
    };
    for (const Case &c : { Case{ "save, unchanged", false, Qt::ControlModifier, 0 },
                           Case{ "save as, unchanged", false, Qt::ControlModifier | Qt::ShiftModifier, 1 },
                           Case{ "save, edited", true, Qt::ControlModifier, 1 } }) {
        SCOPED_TRACE(c.what);
        asked.clear();
        delegate.saved.clear();
        document->setIsDocumentEdited(c.edited);
        QTest::keyClick(window, Qt::Key_S, c.modifiers);
        EXPECT_EQ(asked.size(), c.asks);
        EXPECT_EQ(delegate.saved.size(), c.asks);
        if (c.asks)
            EXPECT_FALSE(document->isDocumentEdited()) << "saved as a template, the message is no longer edited";
    }
    document->close();
}

TEST_F(Document, MergedBodiesNameTheSubjectAsTheFieldShowsIt)
{
    document->addRecipient(std::make_shared<WMEKRecipient>(QStringLiteral("bob@example.org"), contact(bob), 0));
    struct Case
    {
        QString subject;
        QString body;
    };
    for (const Case &c : { Case{ QStringLiteral("Plans for ${contact.firstName}"), QStringLiteral("About: Plans for Bob") },
                           Case{ QString(), QStringLiteral("About: (No Subject)") } }) {
        SCOPED_TRACE(c.body.toStdString());
        document->loadTemplate(templateOf(QStringLiteral("t"), c.subject, QString(), QStringLiteral("About: ${email.subject}")));
        EXPECT_EQ(document->ui().bodyTextView->bodyText(), c.body);
        EXPECT_EQ(document->ui().subjectReadOnlyTextField->displayText().isEmpty(), c.subject.isEmpty());
    }
    // The message sent has no subject of its own.
    EXPECT_TRUE(property(document->createEmail(), kWCMKEmailTitleProperty).isEmpty());
}

// A body typed into a recipient's message of a mass mailing stays in the
// merged view when the mode goes back to one message and the view is merged
// again, as long as the template has no body to put in its place.
TEST_F(Document, ABodyTypedIntoTheMergedViewOutlivesARefreshWithoutATemplateBody)
{
    document->loadRecipients({ contact(bob) });
    document->loadTemplate(templateOf(QStringLiteral("t"), QStringLiteral("Hello"), QString()));
    document->massMailingButtonActivated(1);
    ASSERT_EQ(document->selectedRecipientRow(), 1);
    QTest::keyClicks(document->ui().bodyTextView, QStringLiteral("typed by hand"));

    document->massMailingButtonActivated(0);
    EXPECT_EQ(document->ui().bodyTextView->bodyText(), QStringLiteral("typed by hand")) << "after the mode switch";
    document->addRecipient(std::make_shared<WMEKRecipient>(QStringLiteral("x@example.org"), nullptr, 0));
    document->mergeContent();
    EXPECT_EQ(document->ui().bodyTextView->bodyText(), QStringLiteral("typed by hand")) << "after a recipient is added";
    EXPECT_EQ(document->ui().subjectReadOnlyTextField->text(), QStringLiteral("Hello"));

    // A template that brings a body replaces it.
    document->loadTemplate(templateOf(QStringLiteral("u"), QStringLiteral("Hello"), QStringLiteral("<p>From the template</p>")));
    EXPECT_EQ(document->ui().bodyTextView->bodyText(), QStringLiteral("From the template"));
}

TEST_F(Document, ClickedLinksOpenOnTheDesktopNotInTheMessage)
{
    QList<QUrl> opened;
    platform::FileActions::setUrlOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    struct Case
    {
        const char *href;
        const char *opened; // nullptr: refused
    };
    for (const Case &c : { Case{ "www.example.org/news", "http://www.example.org/news" },
                           Case{ "https://example.org/a?b=1", "https://example.org/a?b=1" },
                           Case{ "mailto:bob@example.org", "mailto:bob@example.org" },
                           Case{ "file:///etc/passwd", nullptr }, Case{ "", nullptr } }) {
        SCOPED_TRACE(c.href);
        opened.clear();
        EXPECT_EQ(wmekOpenClickedLink(QString::fromUtf8(c.href)), c.opened != nullptr);
        EXPECT_EQ(opened, c.opened ? QList<QUrl>{ QUrl(QString::fromUtf8(c.opened)) } : QList<QUrl>{});
    }

    // A click on a link of the merged body opens it; the body stays as it was.
    opened.clear();
    WMEKBodyTextEdit *body = document->ui().bodyTextView;
    document->emailWindow()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(document->emailWindow()));
    body->setHtml(QStringLiteral("<p><a href=\"www.example.org/offer\">our offer</a></p>"));
    ASSERT_TRUE(body->isReadOnly());
    QTextCursor onLink(body->document());
    onLink.setPosition(3);
    QTest::mouseClick(body->viewport(), Qt::LeftButton, {}, body->cursorRect(onLink).center());
    EXPECT_EQ(opened, (QList<QUrl>{ QUrl(QStringLiteral("http://www.example.org/offer")) }));
    EXPECT_EQ(body->toPlainText(), QStringLiteral("our offer"));
    platform::FileActions::setUrlOpener({});
    document->close();
}

TEST_F(Document, WindowsKeepOneFrameAndCascade)
{
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(wmekWindowFrameKey());
    QMainWindow *first = document->emailWindow();
    first->show();
    first->move(20, 30);
    first->resize(600, 450);
    const QSize kept = first->size();
    WMEKDocument second;
    second.emailWindow()->show();
    EXPECT_EQ(second.emailWindow()->pos(), first->pos() + QPoint(20, 20));
    EXPECT_EQ(second.emailWindow()->size(), kept);
    second.emailWindow()->move(60, 70);
    second.close();
    document->close();
    // The first window kept the frame; the one cascaded from it did not.
    WMEKDocument third;
    third.emailWindow()->show();
    EXPECT_EQ(third.emailWindow()->pos(), QPoint(20, 30));
    EXPECT_EQ(third.emailWindow()->size(), kept);
    third.close();

    struct Case
    {
        QPoint previous;
        QPoint expected;
    };
    const QRect screen(0, 0, 1000, 800);
    for (const Case &c : { Case{ { 100, 100 }, { 120, 120 } }, Case{ { 500, 100 }, { 0, 120 } },
                           Case{ { 100, 390 }, { 120, 0 } }, Case{ { 490, 400 }, { 0, 0 } } }) {
        SCOPED_TRACE(c.previous.x());
        EXPECT_EQ(wmekCascadedTopLeft(c.previous, QSize(500, 400), screen), c.expected);
    }
}


// A loaded message fills what it carries and leaves the rest: any text mode
// but "2" is plain text (its text shown as HTML), only "REQUEST" and "REPLY"
// change the invitation, and edition mode 1 only turns the control on.
TEST_F(Document, LoadingAMessageFillsWhatItCarriesAndLeavesTheRest)
{
    struct Case
    {
        const char *what;
        QVariantMap message;
        bool html;
        QString templateHtml;
        QString templateText;
        int invitStatus;
        int segment;
        QString sender;
        QString senderName;
    };
    const QString before = QStringLiteral("kept text");
    const QList<Case> cases = {
        { "html message",
          { { kWCMKEmailEditionTextModeProperty, "2" }, { kWCMKEmailHtmlBodyProperty, "<p>Hi</p>" },
            { kWCMKEmailTextBodyProperty, "Hi" }, { kWCMKEmailInvitStatusProperty, "REQUEST" },
            { kWCMKEmailSenderProperty, "me@example.org" }, { kWCMKEmailSenderNameProperty, "Me" } },
          true, "<p>Hi</p>", "Hi", 1, 0, "me@example.org", "Me" },
        { "plain text becomes the template's HTML, its text stays",
          { { kWCMKEmailEditionTextModeProperty, "0" }, { kWCMKEmailTextBodyProperty, "Line" },
            { kWCMKEmailInvitStatusProperty, "REPLY" } },
          false, WFKHtmlReplacement::wfkHtmlStringFromMimeEnrichedString(QStringLiteral("Line")), before, 2, 0,
          "old@example.org", "Old" },
        { "another text mode is plain, an HTML body wins",
          { { kWCMKEmailEditionTextModeProperty, "1" }, { kWCMKEmailHtmlBodyProperty, "<b>x</b>" },
            { kWCMKEmailTextBodyProperty, "x" }, { kWCMKEmailInvitStatusProperty, "PUBLISH" },
            { kWCMKEmailEditionModeProperty, 1 } },
          false, "<b>x</b>", before, 3, 1, "old@example.org", "Old" },
    };
    for (const Case &c : cases) {
        document = std::make_unique<WMEKDocument>();
        document->setDocDelegate(&delegate);
        document->setSender(QStringLiteral("old@example.org"), QStringLiteral("Old"));
        document->messageEditorController()->setTemplateTextBody(before);
        document->setInvitStatus(3);
        document->loadEmail(WCMKEmail(c.message));
        EXPECT_EQ(document->isHtml(), c.html) << c.what;
        EXPECT_EQ(document->messageEditorController()->templateHtmlBody(), c.templateHtml) << c.what;
        EXPECT_EQ(document->messageEditorController()->templateTextBody(), c.templateText) << c.what;
        EXPECT_EQ(document->invitStatus(), c.invitStatus) << c.what;
        EXPECT_EQ(document->massMailingSegment(), c.segment) << c.what;
        EXPECT_FALSE(document->isMassMailing()) << c.what << ": the user switches the mode";
        EXPECT_EQ(document->senderAddress(), c.sender) << c.what;
        EXPECT_EQ(document->ui().fromNameTextField->text(), c.senderName) << c.what;
    }
}

// Each non-empty address of a loaded message is a recipient of its field,
// after the ones already there, the list kept To, Cc, Bcc.
TEST_F(Document, LoadedAddressesJoinTheirFields)
{
    document->loadRecipients({ contact(carol) });
    document->loadEmail(WCMKEmail(QVariantMap{
        { kWCMKEmailBccProperty, QStringList{ "z@example.org" } },
        { kWCMKEmailCcProperty, QStringList{ "", "y@example.org" } },
        { kWCMKEmailRecipientsProperty, QStringList{ "x@example.org" } } }));
    QList<std::pair<QString, int>> shown;
    for (const WMEKRecipientPtr &r : document->recipients())
        shown << std::pair{ r->storedEmailAddress(), r->deliveryField() };
    const QList<std::pair<QString, int>> expected = {
        { "carol@work.example", 0 }, { "x@example.org", 0 }, { "y@example.org", 1 }, { "z@example.org", 2 } };
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(document->recipients().at(0)->recipientPerson()->uniqueId(), carol->uniqueId());
    EXPECT_FALSE(document->recipients().at(1)->recipientPerson());
}


// A recipient is named by its contact, else its address, else "Unknown
// Person"; its pasteboard form carries the contact's id only with a contact.
TEST_F(Document, RecipientNamesAndPasteboardFormFallBack)
{
    struct Case
    {
        const char *what;
        QString address;
        WCKPersonPtr person;
        QString displayName;
        QString emailAddress;
        QVariantMap dictionary;
    };
    const WCKPersonPtr bobContact = contact(bob);
    const QList<Case> cases = {
        { "contact", "bob@example.org", bobContact, bobContact->displayName(), "bob@example.org",
          { { "emailAddress", "bob@example.org" }, { "recipientPersonUID", bob->uniqueId() } } },
        { "address only", "x@example.org", nullptr, "x@example.org", "x@example.org", { { "emailAddress", "x@example.org" } } },
        { "nothing", "", nullptr, "Unknown Person", "no email", { { "emailAddress", "no email" } } },
    };
    for (const Case &c : cases) {
        const WMEKRecipient r(c.address, c.person, WMEKRecipient::Cc);
        EXPECT_EQ(r.displayName(), c.displayName) << c.what;
        EXPECT_EQ(r.emailAddress(), c.emailAddress) << c.what;
        EXPECT_EQ(r.dicoRepresentation(), c.dictionary) << c.what;
        EXPECT_EQ(r.toolTipDescription(), QStringLiteral("Ready to send email to ") + c.address) << c.what;
    }
}

} // namespace

#include "DocumentTest.moc"
