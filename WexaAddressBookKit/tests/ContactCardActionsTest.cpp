// The card's actions with test objects registered under the names the card
// looks up: what each command hands on, the defaults that choose between
// actions, template files, label marking and menu validation.

#include "ContactCardFixture.h"

#include "WABKCardActions.h"
#include "WABKContactPrintController.h"
#include "WTKRolloverLabelButton.h"
#include "WTKRolloverRows.h"

#include "platform/foundation/PropertyList.h"
#include "platform/ui/ResponderChain.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

using namespace cardtest;

namespace {

// One recorder answers every upward call the card makes.
class Recorder : public QObject
{
    Q_OBJECT
public:
    QStringList calls;
    // The phone host's forms: the contact comes in a variant.
    Q_INVOKABLE void displayCallPanelWithPerson(const QVariant &person, const QString &identifier, bool dial)
    {
        calls << QStringLiteral("call:%1:%2:%3")
                     .arg(uidOf(person), identifier.isEmpty() ? QStringLiteral("-") : QStringLiteral("id"))
                     .arg(dial);
    }
    Q_INVOKABLE void dial(const QVariant &person) { calls << QStringLiteral("dial:") + uidOf(person); }
    // The persons the calls carried, in order.
    QList<WCKPersonPtr> people;
    // The window the last merge was asked to open its sheet on.
    QWidget *mergeWindow = nullptr;
    QString uidOf(const QVariant &person)
    {
        const WCKPersonPtr contact = person.value<WCKPersonPtr>();
        if (contact)
            people << contact;
        return contact ? contact->uniqueId() : QStringLiteral("(no person)");
    }
    // The merge controller's form for callers that reach it by name: the
    // contacts as a variant list (of persons or of unique ids).
    Q_INVOKABLE bool activateMergeForContacts(const QVariantList &contacts, QWidget *window)
    {
        mergeWindow = window;
        QStringList uids;
        for (const QVariant &contact : contacts)
            uids << uidOf(contact);
        calls << QStringLiteral("merge:") + uids.join(',');
        return true;
    }
    // The events model's own operation and argument.
    Q_INVOKABLE void addBirthdayForContactPerson(const WCKPersonPtr &contact)
    {
        calls << QStringLiteral("birthday:") + contact->uniqueId();
    }
    Q_INVOKABLE void displayText(const QString &text) { calls << QStringLiteral("large:") + text; }
    Q_INVOKABLE void setAttributesForContactId(const QStringList &attributes, const QString &uid)
    {
        calls << QStringLiteral("template:%1:%2").arg(attributes.join(','), uid);
    }
};

const QStringList kNames{QStringLiteral("WABPhoneController"), QStringLiteral("WABDocumentMergeController"),
                         QStringLiteral("WABEventLocalModel"), QStringLiteral("WABContactController"),
                         QStringLiteral("WABContactTemplateController")};

class ContactCardActions : public ContactCard
{
protected:
    void SetUp() override
    {
        ContactCard::SetUp();
        for (const QString &name : kNames)
            platform::ClassRegistry::registerClass(name, [this] { return &recorder; });
    }
    void TearDown() override
    {
        for (const QString &name : kNames)
            platform::ClassRegistry::unregisterClass(name);
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("DateActionIndex"));
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("MailActionIndex"));
        ContactCard::TearDown();
    }
    Recorder recorder;
};

} // namespace

TEST_F(ContactCardActions, CommandsReachTheirClassesWithTheContact)
{
    const QString uid = contact->uniqueId();
    card->callActivated();
    card->dial();
    card->mergeDocument();
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("call:%1:id:0").arg(uid), QStringLiteral("dial:") + uid,
                                           QStringLiteral("merge:") + uid}));
    // The action menu's items are the call and the print.
    const QList<QAction *> items = card->contactMenu()->actions();
    ASSERT_EQ(items.size(), 2);
    recorder.calls.clear();
    items.at(0)->trigger();
    EXPECT_EQ(recorder.calls.size(), 1);

    // In edit mode the commands take the edited copy itself (same unique
    // id, with the changes not saved yet).
    edit(false);
    ASSERT_TRUE(card->editedContact());
    ASSERT_NE(card->editedContact(), contact);
    recorder.calls.clear();
    recorder.people.clear();
    card->callActivated();
    card->dial();
    card->mergeDocument();
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("call:%1:id:0").arg(uid), QStringLiteral("dial:") + uid,
                                           QStringLiteral("merge:") + uid}));
    EXPECT_EQ(recorder.people, QList<WCKPersonPtr>(3, card->editedContact()));
}

// The shell as the card reaches it by name: its window through an invokable.
class ShellStandIn : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE QMainWindow *mainWindow() const { return window; }
    QMainWindow *window = nullptr;
};

TEST_F(ContactCardActions, TheMergeSheetOpensOnTheActiveWindowElseOnTheShellsWindow)
{
    QMainWindow shellWindow;
    ShellStandIn shell;
    shell.window = &shellWindow;
    platform::ClassRegistry::registerClass(QStringLiteral("WABController"), [&shell] { return &shell; });
    struct Unregister
    {
        ~Unregister() { platform::ClassRegistry::unregisterClass(QStringLiteral("WABController")); }
    } unregister;

    // No window is active: the sheet goes on the shell's main window.
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    card->mergeDocument();
    EXPECT_EQ(recorder.mergeWindow, &shellWindow) << "the shell's window is not reached";

    // A window the user works in takes the sheet.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    recorder.mergeWindow = nullptr;
    card->mergeDocument();
    EXPECT_EQ(recorder.mergeWindow, &other);
}

TEST_F(ContactCardActions, AMissingClassDoesNothing)
{
    for (const QString &name : kNames)
        platform::ClassRegistry::unregisterClass(name);
    card->callActivated();
    card->dial();
    card->mergeDocument();
    card->birthdayActivated();
    card->largeTypeDateActivated();
    platform::UserDefaults::standardUserDefaults().setInteger(-1, QStringLiteral("DateActionIndex"));
    card->launchActionActivated();
    EXPECT_TRUE(recorder.calls.isEmpty());
    EXPECT_TRUE(largeType.texts.isEmpty());
}

TEST_F(ContactCardActions, PrintOpensTheCardModePrintWindowOfTheContact)
{
    card->print();
    auto *print = qobject_cast<WABKContactPrintController *>(card->contactPrintController());
    ASSERT_TRUE(print);
    EXPECT_EQ(print->contactsArray(), QList<WCKPersonPtr>{contact});
    EXPECT_EQ(print->categoryController(), delegate.categoryController());
    print->window()->close();
}

TEST_F(ContactCardActions, DateActionIndexChoosesTheBirthdayAction)
{
    const QString uid = contact->uniqueId();
    const QString date = WABKCardActions::birthdayText(contact);
    ASSERT_FALSE(date.isEmpty());
    struct Case {
        int index;
        QString call;
        bool copies;
    };
    for (const Case &c : {Case{-1, QStringLiteral("birthday:") + uid, false},
                          Case{0, QStringLiteral("birthday:") + uid, false},
                          Case{1, QStringLiteral("large:") + date, false}, Case{2, QString(), false},
                          Case{3, QString(), true}, Case{4, QString(), false}}) {
        SCOPED_TRACE(c.index);
        // Each time on a new card: the first click works before the menu was shown.
        card = std::make_unique<WABKContactKeyNoteController>();
        card->setDisplayedContact(contact);
        recorder.calls.clear();
        QApplication::clipboard()->setText(QStringLiteral("before"));
        platform::UserDefaults::standardUserDefaults().setInteger(c.index, QStringLiteral("DateActionIndex"));
        card->launchActionActivated();
        EXPECT_EQ(recorder.calls, c.call.isEmpty() ? QStringList() : QStringList{c.call});
        EXPECT_EQ(QApplication::clipboard()->text(), c.copies ? date : QStringLiteral("before"));
    }
    EXPECT_EQ(card->birthdayMenu()->actions().size(), 4);
    EXPECT_EQ(card->birthdayMenu()->font().pixelSize(), 11);
}

TEST_F(ContactCardActions, AClickOnTheBirthdayRunsTheDateAction)
{
    auto *birthday =
        qobject_cast<WTKRolloverLabelDateRowView *>(card->contactDetailsView()->view(platform::kABBirthdayProperty));
    ASSERT_TRUE(birthday);
    platform::UserDefaults::standardUserDefaults().setInteger(-1, QStringLiteral("DateActionIndex"));
    birthday->valueButton()->click();
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("birthday:") + contact->uniqueId()});
}

TEST_F(ContactCardActions, MailActionIndexChoosesTheEditorOrTheMailProgram)
{
    for (const auto &[index, expected] : {std::pair{1, QStringLiteral("editor:dora@home.example")},
                                          std::pair{0, QStringLiteral("mail:dora@home.example")},
                                          std::pair{7, QStringLiteral("mail:dora@home.example")}}) {
        mailed.clear();
        platform::UserDefaults::standardUserDefaults().setInteger(index, QStringLiteral("MailActionIndex"));
        card->sendMailTo();
        EXPECT_EQ(mailed, QStringList{expected}) << index;
    }
    // A contact without e-mail gives a message without recipients.
    auto bare = WCKEditableCopyPerson::personWithDictionary({{platform::kABFirstNameProperty, QStringLiteral("Eve")}});
    card->setDisplayedContact(bare);
    mailed.clear();
    card->sendMailTo();
    EXPECT_EQ(mailed, QStringList{QStringLiteral("mail:")});
}

TEST(ContactCardTemplates, TemplateFilesAreCheckedBeforeUse)
{
    QTemporaryDir dir;
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    const QString good = write(QStringLiteral("good.plist"),
                               platform::PropertyList::write(QVariantMap{{QStringLiteral("subject"), QStringLiteral("Hello")}},
                                                             platform::PlistFormat::Xml));
    const QString list = write(QStringLiteral("list.plist"),
                               platform::PropertyList::write(QVariantList{1, 2}, platform::PlistFormat::Xml));
    const QString junk = write(QStringLiteral("junk.plist"), "not a property list");
    const QString unreadable = QStringLiteral("Pelmora can not open file\n\n%1");
    const QString refused = QStringLiteral("Pelmora can not create an email template from file.");
    struct Case {
        QString path;
        qint64 limit;
        QString error;
    };
    for (const Case &c : {Case{good, 1 << 20, QString()}, Case{good, 16, unreadable.arg(good)},
                          Case{dir.filePath(QStringLiteral("missing")), 1 << 20, unreadable.arg(dir.filePath(QStringLiteral("missing")))},
                          Case{junk, 1 << 20, unreadable.arg(junk)}, Case{list, 1 << 20, refused}}) {
        const auto read = WABKCardActions::readMailTemplate(c.path, c.limit);
        EXPECT_EQ(read.error, c.error) << c.path.toStdString();
        EXPECT_EQ(read.dictionary.isEmpty(), !c.error.isEmpty());
    }
}

TEST_F(ContactCardActions, AnUnreadableTemplateIsReported)
{
    card->sendMailTo(QStringLiteral("/nonexistent/template.plist"));
    QCoreApplication::processEvents();
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_EQ(prompts.first().messageText, QStringLiteral("Problem with template file"));
    EXPECT_TRUE(prompts.first().informativeText.endsWith(QStringLiteral("/nonexistent/template.plist")));
    EXPECT_TRUE(mailed.isEmpty());
}

TEST_F(ContactCardActions, TemplateMailTellsTheWindowItsTemplate)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Greetings.plist"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(platform::PropertyList::write(QVariantMap{{QStringLiteral("EMAIL-TITLE"), QStringLiteral("Hello")},
                                                             {QStringLiteral("EMAIL-BODY-TEXT"), QStringLiteral("Hi there")},
                                                             {QStringLiteral("EMAIL-TEXT-EDITION"), 2}},
                                                 platform::PlistFormat::Xml));
    }
    QObject storeTemplate;
    storeTemplate.setProperty("uniqueId", QStringLiteral("T-9"));
    QAction fromStore;
    fromStore.setData(QVariant::fromValue<QObject *>(&storeTemplate));
    QAction fromFile;
    fromFile.setData(path);
    QAction plain;

    card->sendMailTo(&fromStore);
    card->sendMailTo(path);
    card->sendMailTo(&fromFile);
    card->sendMailTo(&plain);
    ASSERT_EQ(templateMails.size(), 3);
    for (const auto &mail : templateMails)
        EXPECT_EQ(mail.person->uniqueId(), contact->uniqueId());
    EXPECT_EQ(templateMails.at(0).templateUniqueId, QStringLiteral("T-9"));
    for (int i : {1, 2}) {
        const QVariantMap t = templateMails.at(i).templateDictionary;
        EXPECT_TRUE(templateMails.at(i).templateUniqueId.isEmpty());
        EXPECT_EQ(t.value(QStringLiteral("name")), QStringLiteral("Greetings"));
        EXPECT_EQ(t.value(QStringLiteral("uniqueId")), path);
        EXPECT_EQ(t.value(QStringLiteral("subject")), QStringLiteral("Hello"));
        EXPECT_EQ(t.value(QStringLiteral("textBody")), QStringLiteral("Hi there"));
        EXPECT_EQ(t.value(QStringLiteral("mode")), 2);
        EXPECT_FALSE(t.contains(QStringLiteral("htmlBody")));
    }
    // An item without template sends the message without one.
    EXPECT_EQ(mailed, QStringList{QStringLiteral("mail:dora@home.example")});
}

TEST_F(ContactCardActions, LabelMarkingSavesAtOnceOutsideEditMode)
{
    const QVariant family = QVariantMap{{QStringLiteral("uniqueId"), QStringLiteral("c1")}};
    card->markContactWithLabelActivated(QVariant());
    EXPECT_TRUE(delegate.log.isEmpty());
    card->markContactWithLabelActivated(family);
    EXPECT_EQ(contact->primaryCategoryId(), QStringLiteral("c1"));
    EXPECT_EQ(delegate.log, (QStringList{QStringLiteral("will"), QStringLiteral("save")}));
    // The host saved its copy of the displayed contact, label included.
    ASSERT_EQ(delegate.saved.size(), 1);
    EXPECT_EQ(delegate.saved.first()->uniqueId(), contact->uniqueId());
    EXPECT_EQ(delegate.saved.first()->primaryCategoryId(), QStringLiteral("c1"));

    // In edit mode only the edited copy changes; the save waits.
    edit(false);
    delegate.log.clear();
    card->markContactWithLabelActivated(QVariantMap{{QStringLiteral("uniqueId"), QStringLiteral("c2")}});
    EXPECT_EQ(card->editedContact()->primaryCategoryId(), QStringLiteral("c2"));
    EXPECT_EQ(contact->primaryCategoryId(), QStringLiteral("c1"));
    EXPECT_TRUE(delegate.log.isEmpty());
}

TEST_F(ContactCardActions, LabelMenuTicksFollowTheContactsCategories)
{
    QMenu menu;
    for (const char *id : {"c0", "c1", "c2"})
        menu.addAction(QString::fromLatin1(id))->setData(QVariantMap{{QStringLiteral("uniqueId"), QString::fromLatin1(id)}});
    card->menuNeedsUpdate(&menu);
    // None of the contact's: the first item is ticked.
    EXPECT_EQ(menu.actions().at(0)->isChecked(), true);
    EXPECT_FALSE(menu.actions().at(1)->isChecked());
    contact->addCategoriesIds({QStringLiteral("c1"), QStringLiteral("c2")});
    card->menuNeedsUpdate(&menu);
    EXPECT_FALSE(menu.actions().at(0)->isChecked());
    EXPECT_TRUE(menu.actions().at(1)->isChecked());
    EXPECT_TRUE(menu.actions().at(2)->isChecked());
    QMenu empty;
    card->menuNeedsUpdate(&empty);
}

TEST_F(ContactCardActions, MenuValidationFollowsModeAndContact)
{
    using WABKCardLogic::CardCommand;
    EXPECT_TRUE(card->validateCommand(CardCommand::Edit));
    EXPECT_FALSE(card->validateCommand(CardCommand::Save));
    EXPECT_TRUE(card->validateCommand(CardCommand::Dial));
    EXPECT_TRUE(card->validateCommand(CardCommand::SendMail));
    edit(true);
    EXPECT_FALSE(card->validateCommand(CardCommand::Edit));
    EXPECT_TRUE(card->validateCommand(CardCommand::Save));
    card->saveDocument();
    delegate.allowEdit = false;
    EXPECT_FALSE(card->validateCommand(CardCommand::Edit));
    WABKContactKeyNoteController readOnly(QString(), true);
    readOnly.setDocumentDelegate(&delegate);
    delegate.allowEdit = true;
    EXPECT_FALSE(readOnly.validateCommand(CardCommand::Edit));
    EXPECT_FALSE(readOnly.validateCommand(CardCommand::MarkWithLabel));
}

// The card is its window's controller: the program's menu items reach its
// commands while the window is active, and it validates them by the
// command's rule; a label item is ticked for the contact's categories.
TEST_F(ContactCardActions, MenuItemsOfTheCardsWindowReachTheCard)
{
    QWidget *window = card->contactWindow();
    for (const char *selector : {"dial:", "mergeDocument:", "sendMailTo:", "markContactWithLabelActivated:"})
        EXPECT_EQ(platform::ResponderChain::targetForAction(selector, window), card.get()) << selector;
    // The window takes Print itself and hands it to the card, its controller,
    // whose rule enables the item.
    EXPECT_EQ(platform::ResponderChain::targetForAction("print:", window), window);
    QAction printItem;
    platform::ResponderChain::bindAction(&printItem, "print:");
    EXPECT_TRUE(platform::ResponderChain::validateAction(&printItem, window));

    const struct {
        const char *selector;
        bool enabled;
    } cases[] = {{"saveDocument:", false}, {"editContact:", true}, {"edit:", true},
                 {"dial:", true},          {"sendMailTo:", true},  {"print:", true}};
    for (const auto &c : cases) {
        QAction item;
        platform::ResponderChain::bindAction(&item, c.selector);
        EXPECT_EQ(card->validateMenuItem(&item), c.enabled) << c.selector;
    }

    contact->addCategoriesIds({QStringLiteral("c1")});
    QAction ticked;
    ticked.setData(QVariantMap{{QStringLiteral("uniqueId"), QStringLiteral("c1")}});
    platform::ResponderChain::bindAction(&ticked, "markContactWithLabelActivated:");
    QAction other;
    other.setData(QVariantMap{{QStringLiteral("uniqueId"), QStringLiteral("c2")}});
    platform::ResponderChain::bindAction(&other, "markContactWithLabelActivated:");
    EXPECT_TRUE(platform::ResponderChain::validateAction(&ticked, window));
    EXPECT_TRUE(ticked.isChecked());
    EXPECT_TRUE(platform::ResponderChain::validateAction(&other, window));
    EXPECT_FALSE(other.isChecked());

    // Sent along the chain, a label item marks the card's contact.
    EXPECT_TRUE(platform::ResponderChain::sendAction("markContactWithLabelActivated:", &other, window));
    EXPECT_EQ(contact->primaryCategoryId(), QStringLiteral("c2"));
}

TEST_F(ContactCardActions, TemplateItemsSendTheTickedAttributes)
{
    QMenu menu;
    QAction *prefix = menu.addAction(QStringLiteral("Prefix"));
    prefix->setData(QStringLiteral("withPrefix"));
    QAction *middle = menu.addAction(QStringLiteral("Middle"));
    middle->setData(QStringLiteral("withMiddle"));
    card->templateButtonActivated(middle);
    card->templateButtonActivated(prefix);
    card->templateButtonActivated(middle);
    const QString uid = contact->uniqueId();
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("template:withMiddle:") + uid,
                                           QStringLiteral("template:withPrefix,withMiddle:") + uid,
                                           QStringLiteral("template:withPrefix:") + uid}));

    // An item a host owns elsewhere and only adds to the menu still counts
    // its menu's other ticked items.
    QAction suffix(QStringLiteral("Suffix"));
    suffix.setData(QStringLiteral("withSuffix"));
    menu.addAction(&suffix);
    recorder.calls.clear();
    card->templateButtonActivated(&suffix);
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("template:withPrefix,withSuffix:") + uid}));
}

#include "ContactCardActionsTest.moc"
