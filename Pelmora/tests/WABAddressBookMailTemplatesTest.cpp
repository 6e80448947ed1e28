// The mail-templates controller: the sender chosen from the settings, the
// send-mail menus, saving a message as a template, the legacy template
// messages and the template manager window.

#include "EmailTemplateFixture.h"

#include "../../WexaAddressBookKit/tests/MergeFixture.h"

#include "CWTemplateImageBrowserView.h"
#include "CWNewTemplateSheet.h"
#include "CWTemplateManager.h"
#include "WCKPersonMergeKeys.h"
#include "WTKIconBars.h"
#include "WTKIconWindow.h"
#include "WABKeychainSMTPSender.h"
#include "WABMailSettings.h"
#include "WABTemplateMenuIcons.h"

#include "WCMKConstants.h"
#include "WCMKEmail.h"
#include "WEMKSendEmailWithMailController.h"
#include "WMEKDocument.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/testmain/EventuallyChecks.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ResponderChain.h"
#include "platform/ui/ValueTransformer.h"

#include <cstdlib>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QScopeGuard>
#include <QTest>

using namespace platform;

namespace {

// A menu owner: item 0 targets it, sendMailTo records the chosen item.
class MenuOwner : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void sendMailTo(QObject *item) { chosen << qobject_cast<QAction *>(item); }
    Q_INVOKABLE bool validateMenuItem(QAction *) { return takesMail; }
    QList<QAction *> chosen;
    bool takesMail = true;
};

QMenu *ownersMenu(MenuOwner *owner)
{
    auto *menu = new QMenu;
    QAction *without = menu->addAction(QStringLiteral("Without Template"));
    without->setProperty(WABAddressBookMailTemplates::kTargetProperty, QVariant::fromValue<QObject *>(owner));
    menu->addSeparator();
    return menu;
}

QStringList titles(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions())
        out << a->text();
    return out;
}

QStringList images(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions())
        out << a->property("imageName").toString();
    return out;
}

} // namespace

class MailTemplatesTest : public EmailTemplateFixture
{
protected:
    void SetUp() override
    {
        EmailTemplateFixture::SetUp();
        if (HasFatalFailure())
            return;
        controller = WABAddressBookMailTemplates::sharedInstance();
        context = controller->managedObjectContext();
    }
    void TearDown() override
    {
        UserDefaults &d = UserDefaults::standardUserDefaults();
        for (const QString &key : { WABMailSettings::kMailSenderInteger, WABMailSettings::kReminderSMTP,
                                    WABMailSettings::kNeedsSMTPAuthentication, WABMailSettings::kSMTPLoginAuthentication,
                                    WABMailSettings::kNeedsSSLAuthentication })
            d.removeObjectForKey(key);
        EmailTemplateFixture::TearDown();
    }
    // Only what the test makes.
    void emptyStore()
    {
        for (const QString &entity : { QStringLiteral("Template"), QStringLiteral("TemplateGroup") })
            for (ManagedObject *o : context->executeFetchRequest(FetchRequest(entity)))
                context->deleteObject(o);
        ASSERT_TRUE(controller->model()->save());
    }
    CWTemplate *make(const QString &name, int mode, const QString &subject = QStringLiteral("s"), int invitation = 0)
    {
        auto *t = context->insertNewObject<CWTemplate>(QStringLiteral("Template"));
        t->setName(name);
        t->setMode(mode);
        t->setSubject(subject);
        t->setInvitation(invitation);
        t->setUniqueId(name + QStringLiteral("-id"));
        return t;
    }
    CWTemplateGroup *group(const QString &name, const QList<CWTemplate *> &members)
    {
        auto *g = context->insertNewObject<CWTemplateGroup>(QStringLiteral("TemplateGroup"));
        g->setName(name);
        g->setUniqueId(name);
        for (CWTemplate *t : members)
            g->addTemplatesObject(t);
        return g;
    }

    WABAddressBookMailTemplates *controller = nullptr;
    ManagedObjectContext *context = nullptr;
};

TEST_F(MailTemplatesTest, TheSenderFollowsTheSettings)
{
    UserDefaults &d = UserDefaults::standardUserDefaults();
    // Nothing set: the mail program.
    EXPECT_TRUE(dynamic_cast<WEMKSendEmailWithMailController *>(controller->createSendEmailController().get()));

    const struct
    {
        const char *what;
        QVariant sender, server, auth, login, ssl;
        bool smtp;
        QString expectedLogin;
        bool expectedSsl;
    } cases[] = {
        { "mail program", 0, "smtp.example.org", true, "me", true, false, {}, false },
        { "SMTP without a server", 1, "", false, {}, false, false, {}, false },
        { "SMTP, no login", 1, "smtp.example.org", false, "ignored", false, true, {}, false },
        { "SMTP, no login, SSL", 1, "smtp.example.org:465", false, {}, true, true, {}, true },
        { "SMTP with a login: SSL even when off", 1, "smtp.example.org", true, "me@example.org", false, true,
          "me@example.org", true },
    };
    for (const auto &c : cases) {
        d.setObject(c.sender, WABMailSettings::kMailSenderInteger);
        d.setObject(c.server, WABMailSettings::kReminderSMTP);
        d.setObject(c.auth, WABMailSettings::kNeedsSMTPAuthentication);
        c.login.isValid() ? d.setObject(c.login, WABMailSettings::kSMTPLoginAuthentication)
                          : d.removeObjectForKey(WABMailSettings::kSMTPLoginAuthentication);
        d.setObject(c.ssl, WABMailSettings::kNeedsSSLAuthentication);
        const std::unique_ptr<WEMKSendEmailController> sender = controller->createSendEmailController();
        if (c.sender.toInt() == 0) {
            EXPECT_TRUE(dynamic_cast<WEMKSendEmailWithMailController *>(sender.get())) << c.what;
            continue;
        }
        auto *smtp = dynamic_cast<WABKeychainSMTPSender *>(sender.get());
        ASSERT_EQ(smtp != nullptr, c.smtp) << c.what;
        if (!smtp)
            continue;
        EXPECT_EQ(smtp->smtp(), c.server.toString()) << c.what;
        EXPECT_EQ(smtp->login(), c.expectedLogin) << c.what;
        EXPECT_EQ(smtp->keychainLogin(), c.expectedLogin) << c.what;
        EXPECT_FALSE(smtp->hasPassword()) << "the password is read from the keychain only when sending";
        EXPECT_EQ(smtp->enableSSL(), c.expectedSsl) << c.what;
    }
}

// Every message merges through the same keys as documents: the work mobile,
// the home city, the second department and label-indexed keys are filled,
// and a value entering an HTML body is escaped.
TEST_F(MailTemplatesTest, MessagesFillEveryListedKeyAndEscapeHtmlBodies)
{
    using namespace mergetest;
    const WCKPersonPtr ann = card(
        {{kWCKFirstNameProperty, QStringLiteral("Ann")},
         {kWCKUnitTwoProperty, QStringLiteral("R&D")},
         {kWCKPhoneProperty, multi({{kWCKPhoneMobileWorkLabel, QStringLiteral("555-1")}})},
         {kWCKAddressProperty, multi({{kWCKHomeLabel, QVariantMap{{kWCKAddressCityKey, QStringLiteral("Oslo")}}}})},
         {kWCKEmailProperty, multi({{QStringLiteral("Club"), QStringLiteral("ann@club.example")}})}});
    const QString templ = QStringLiteral("${contact.firstname} ${contact.department2} ${contact.phone.mobile.work} "
                                         "${contact.address.city.home} ${contact.email.label[Club]}");
    EXPECT_EQ(controller->mergeContactKeysWithTextBody(templ, {ann}, nullptr),
              QStringLiteral("Ann R&D 555-1 Oslo ann@club.example"));
    EXPECT_EQ(controller->mergeContactKeysWithSubject(templ, {ann}, nullptr),
              QStringLiteral("Ann R&D 555-1 Oslo ann@club.example"));
    EXPECT_EQ(controller->mergeContactKeysWithHtmlBody(templ, {ann}, nullptr),
              QStringLiteral("Ann R&amp;D 555-1 Oslo ann@club.example"));
}

// The user's own card fills the "${me." keys; without one they stay in the
// text as written, while the contact and date keys are filled all the same.
TEST_F(MailTemplatesTest, MeKeysComeFromTheOwnCardAndStayWithoutOne)
{
    using namespace mergetest;
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    ASSERT_TRUE(book);
    const WCKPersonPtr ann = card({{kWCKFirstNameProperty, QStringLiteral("Ann")},
                                   {kWCKLastNameProperty, QStringLiteral("Berg")}});
    const WCKPersonPtr mia = card({{kWCKFirstNameProperty, QStringLiteral("Mia")},
                                   {kWCKLastNameProperty, QStringLiteral("Self")}});
    const QString subject = QStringLiteral("${me.firstname} to ${contact.firstname} ${contact.lastname} on ${date.short}");
    const QString today = WCKPersonMerge::mergeDatesFromTemplate(QStringLiteral("${date.short}"));
    ASSERT_NE(today, QStringLiteral("${date.short}"));

    ASSERT_TRUE(book->setMe(nullptr));
    const struct {
        const char *name;
        QString (WABAddressBookMailTemplates::*merge)(const QString &, const QList<WCKPersonPtr> &, WMEKDocument *);
    } merges[] = {
        {"subject", &WABAddressBookMailTemplates::mergeContactKeysWithSubject},
        {"text", &WABAddressBookMailTemplates::mergeContactKeysWithTextBody},
        {"html", &WABAddressBookMailTemplates::mergeContactKeysWithHtmlBody},
    };
    for (const auto &m : merges) {
        SCOPED_TRACE(m.name);
        EXPECT_EQ((controller->*m.merge)(subject, {ann}, nullptr),
                  QStringLiteral("${me.firstname} to Ann Berg on ") + today);
    }

    ASSERT_TRUE(book->setMe(mia));
    for (const auto &m : merges) {
        SCOPED_TRACE(m.name);
        EXPECT_EQ((controller->*m.merge)(subject, {ann}, nullptr), QStringLiteral("Mia to Ann Berg on ") + today);
    }
    book->setMe(nullptr);
}

TEST_F(MailTemplatesTest, AnEmptyStoreGivesTheOwnersItemsAndAnEmptyAllTemplates)
{
    emptyStore();
    MenuOwner owner;
    std::unique_ptr<QMenu> menu(ownersMenu(&owner));
    controller->menuNeedsUpdate(menu.get());
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_EQ(menu->actions().at(0)->text(), QStringLiteral("Without Template"));
    EXPECT_TRUE(menu->actions().at(1)->isSeparator());
    QAction *all = menu->actions().at(2);
    EXPECT_EQ(all->text(), QStringLiteral("All Templates"));
    EXPECT_EQ(all->property("imageName").toString(), QStringLiteral("AllTemplates16"));
    ASSERT_TRUE(all->menu());
    EXPECT_TRUE(all->menu()->actions().isEmpty());
}

TEST_F(MailTemplatesTest, SendMailMenusListOrdinaryTemplatesByModeAndGroupsByName)
{
    emptyStore();
    CWTemplate *b = make(QStringLiteral("B"), 0, QString());
    CWTemplate *a = make(QStringLiteral("A"), 2, QStringLiteral("Hello"));
    CWTemplate *invitation = make(QStringLiteral("Invite"), 2, QStringLiteral("i"), 4);
    group(QStringLiteral("Work"), { b, a, invitation });
    group(QStringLiteral("Invitations only"), { invitation });
    ASSERT_TRUE(controller->model()->save());

    MenuOwner owner;
    std::unique_ptr<QMenu> menu(ownersMenu(&owner));
    // Opened twice: the items are made anew, never added twice.
    controller->menuNeedsUpdate(menu.get());
    controller->menuNeedsUpdate(menu.get());
    EXPECT_EQ(titles(menu.get()), (QStringList{ "Without Template", "", "All Templates", "Invitations only", "Work" }));
    EXPECT_EQ(images(menu.get()).mid(2), (QStringList{ "AllTemplates16", "Folder16", "Folder16" }));

    QMenu *all = menu->actions().at(2)->menu();
    EXPECT_EQ(titles(all), (QStringList{ "B | (No Subject)", "A | Hello" })) << "mode first, invitations never";
    EXPECT_EQ(images(all), (QStringList{ "MailRich16", "MailHtml16" }));
    EXPECT_FALSE(menu->actions().at(3)->menu()) << "a group of invitations only has no submenu";
    QMenu *work = menu->actions().at(4)->menu();
    ASSERT_TRUE(work);
    EXPECT_EQ(titles(work), (QStringList{ "A | Hello", "B | (No Subject)" })) << "by name in a group";
    EXPECT_EQ(images(work), (QStringList{ "MailHtml16", "MailPlain16" }));

    // Choosing a template asks item 0's target, with the template as the item's object.
    work->actions().at(0)->trigger();
    ASSERT_EQ(owner.chosen.size(), 1);
    EXPECT_EQ(WABAddressBookMailTemplates::templateOfMenuItem(owner.chosen.first()), a);
}

// Names order as plain strings, capitals first, in All Templates (after the
// mode), among the groups and inside a group; a nameless template leads.
// Also under a locale whose collation would mix the cases.
TEST_F(MailTemplatesTest, SendMailMenusOrderNamesAsPlainStrings)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
    emptyStore();
    CWTemplate *lower = make(QStringLiteral("alpha"), 2, QStringLiteral("a"));
    CWTemplate *upper = make(QStringLiteral("Zeta"), 2, QStringLiteral("z"));
    CWTemplate *unnamed = make(QString(), 2, QStringLiteral("n"));
    group(QStringLiteral("letters"), { lower, upper, unnamed });
    group(QStringLiteral("Mail"), { upper });
    ASSERT_TRUE(controller->model()->save());
    // An unsaved template is ordered with the saved ones.
    make(QStringLiteral("Beta"), 2, QStringLiteral("b"));

    MenuOwner owner;
    std::unique_ptr<QMenu> menu(ownersMenu(&owner));
    controller->menuNeedsUpdate(menu.get());
    EXPECT_EQ(titles(menu.get()).mid(2), (QStringList{ "All Templates", "Mail", "letters" }));
    EXPECT_EQ(titles(menu->actions().at(2)->menu()), (QStringList{ " | n", "Beta | b", "Zeta | z", "alpha | a" }));
    ASSERT_TRUE(menu->actions().at(4)->menu());
    EXPECT_EQ(titles(menu->actions().at(4)->menu()), (QStringList{ " | n", "Zeta | z", "alpha | a" }));
}

// A template item sends what the menu's first item sends: it is offered
// only while its receiver takes that command (people selected, with an
// address), and, with no receiver named, while the chain does.
TEST_F(MailTemplatesTest, TemplateItemsAreOfferedOnlyWhileTheMailCommandIsTaken)
{
    emptyStore();
    CWTemplate *letter = make(QStringLiteral("Letter"), 2, QStringLiteral("Hello"));
    group(QStringLiteral("Work"), {letter});
    ASSERT_TRUE(controller->model()->save());

    const auto templateItems = [](QMenu *menu) {
        QList<QAction *> items;
        for (QAction *submenu : menu->actions().mid(2))
            if (submenu->menu())
                items << submenu->menu()->actions();
        return items;
    };
    MenuOwner owner;
    std::unique_ptr<QMenu> menu(ownersMenu(&owner));
    platform::ResponderChain::bindAction(menu->actions().first(), "sendMailTo:");
    for (const bool takes : {false, true}) {
        SCOPED_TRACE(takes ? "the receiver takes the command" : "the receiver refuses it");
        owner.takesMail = takes;
        controller->menuNeedsUpdate(menu.get());
        const QList<QAction *> items = templateItems(menu.get());
        ASSERT_EQ(items.size(), 2) << "in All Templates and in its group";
        for (QAction *item : items)
            EXPECT_EQ(item->isEnabled(), takes) << item->text().toStdString();
    }

    // No receiver named and nobody along the chain taking it: off.
    std::unique_ptr<QMenu> unowned(ownersMenu(nullptr));
    platform::ResponderChain::bindAction(unowned->actions().first(), "sendMailTo:");
    controller->menuNeedsUpdate(unowned.get());
    for (QAction *item : templateItems(unowned.get()))
        EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
}

TEST_F(MailTemplatesTest, InvitationListsAndTheEmptyCountTransformer)
{
    emptyStore();
    make(QStringLiteral("T1"), 2, QStringLiteral("s"), 1);
    make(QStringLiteral("T2"), 2, QStringLiteral("s"), 1);
    make(QStringLiteral("E6"), 2, QStringLiteral("s"), 6);
    EXPECT_EQ(controller->taskInvitationTemplates().size(), 2);
    EXPECT_EQ(controller->eventAttendeeRepliesTemplates().size(), 1);
    EXPECT_TRUE(controller->eventInvitationTemplates().isEmpty());

    auto transformer = ValueTransformer::valueTransformerForName(QStringLiteral("WABEmailTemplateButtonValueTransformer"));
    ASSERT_TRUE(transformer);
    const std::pair<QVariant, bool> cases[] = { { 0, true }, { -1, true }, { QVariant(), true }, { 1, false }, { 7, false } };
    for (const auto &[value, expected] : cases)
        EXPECT_EQ(transformer->transformedValue(value).toBool(), expected) << value.toString().toStdString();
}

TEST_F(MailTemplatesTest, SavingAMessageOverATemplateKeepsWhatTheMessageLacks)
{
    CWTemplate *t = make(QStringLiteral("Letter"), 2, QStringLiteral("Old subject"));
    t->setHtmlBody(QStringLiteral("<p>kept</p>"));
    ASSERT_TRUE(controller->model()->save());
    WCMKEmail email;
    email.setValueForProperty(QStringLiteral("New subject"), kWCMKEmailTitleProperty);
    email.setValueForProperty(QStringLiteral("text"), kWCMKEmailTextBodyProperty);
    email.removeValueForProperty(kWCMKEmailHtmlBodyProperty);
    controller->saveToModel(t->uniqueId(), email, QString());
    EXPECT_EQ(t->name(), QStringLiteral("Letter"));
    EXPECT_EQ(t->subject(), QStringLiteral("New subject"));
    EXPECT_EQ(t->textBody(), QStringLiteral("text"));
    EXPECT_EQ(t->htmlBody(), QStringLiteral("<p>kept</p>"));
    EXPECT_FALSE(t->hasChanges()) << "saved";

    const int before = int(controller->templates().size());
    // An open browser counts the new template and shows it selected.
    CWTemplateManager *browser = controller->templateManager();
    browser->templateManagerView();
    browser->showAllTemplates();
    const auto allCount = [browser] { return browser->sourceItems().at(browser->rowOf(CWSourceItem::All)).number; };
    const int counted = allCount();
    controller->saveToModel(QString(), email, QStringLiteral("From a message"));
    EXPECT_EQ(controller->templates().size(), before + 1);
    EXPECT_EQ(controller->templates().last()->name(), QStringLiteral("From a message"));
    EXPECT_EQ(allCount(), counted + 1);
    ASSERT_EQ(browser->selectedTemplates().size(), 1);
    EXPECT_EQ(browser->selectedTemplates().first()->name(), QStringLiteral("From a message"));
}

TEST_F(MailTemplatesTest, LegacyTemplateMessagesAddressAndFillTheirPlaceholders)
{
    const QDateTime now(QDate(2026, 5, 4), QTime(8, 0));
    const auto values = [](int sendMode, const QString &html) {
        QVariantMap legacy{ { kWCMKEmailTitleProperty, QStringLiteral("Hi") },
                            { kWCMKEmailSendModeProperty, sendMode },
                            { kWCMKEmailHtmlBodyProperty, html },
                            { kWCMKEmailTextBodyProperty, QStringLiteral("${Firstname} ${Name} ${Email} ${Subject}") } };
        return QVariantMap{ { QStringLiteral("Template"), legacy },
                            { QStringLiteral("Emails"), QStringList{ "a@example.org", "b@example.org" } },
                            { QStringLiteral("Firstname"), QStringLiteral("Ann") },
                            { QStringLiteral("Lastname"), QStringLiteral("<b>Lee</b>") } };
    };
    auto bcc = WABAddressBookMailTemplates::emailFromLegacyTemplate(values(2, QStringLiteral("<p>${Name}</p>")), person(alice), now);
    EXPECT_EQ(bcc->valueForProperty(kWCMKEmailBccProperty).toStringList(), (QStringList{ "a@example.org", "b@example.org" }));
    EXPECT_FALSE(bcc->valueForProperty(kWCMKEmailRecipientsProperty).isValid());
    EXPECT_EQ(bcc->valueForProperty(kWCMKEmailHtmlBodyProperty).toString(), QStringLiteral("<p>&lt;b&gt;Lee&lt;/b&gt;</p>"));
    EXPECT_EQ(bcc->valueForProperty(kWCMKEmailTextBodyProperty).toString(),
              QStringLiteral("Ann <b>Lee</b> b@example.org Hi"));
    EXPECT_EQ(bcc->valueForProperty(kWCMKEmailSenderProperty).toString(), QStringLiteral("alice@work.example"));

    auto to = WABAddressBookMailTemplates::emailFromLegacyTemplate(values(1, QString()), nullptr, now);
    EXPECT_EQ(to->valueForProperty(kWCMKEmailRecipientsProperty).toStringList().size(), 2);
    EXPECT_TRUE(to->valueForProperty(kWCMKEmailSenderProperty).toString().startsWith(QLatin1String("noemail@")));
}

TEST_F(MailTemplatesTest, TheManagerWindowAnnouncesEachShowAndHide)
{
    QStringList seen;
    QObject observer;
    for (const QString &name : { WABEmailTemplateManagerWillShowWindowNotification,
                                 WABEmailTemplateManagerDidShowWindowNotification,
                                 WABEmailTemplateManagerDidCloseWindowNotification })
        NotificationCenter::defaultCenter().addObserver(&observer, name, controller,
                                                        [&seen](const Notification &n) { seen << n.name.mid(23); });
    controller->setDelayMs(1);
    controller->showTemplateManagerWindow();
    controller->showTemplateManagerWindow();
    EXPECT_TRUE(controller->isVisible());
    controller->templateManagerCloseActivated();
    EXPECT_FALSE(controller->isVisible());
    EXPECT_EQ(seen, (QStringList{ "WillShowWindowNotification", "DidShowWindowNotification",
                                  "WillShowWindowNotification", "DidShowWindowNotification",
                                  "DidCloseWindowNotification" }));

    // The action menu: with nothing selected only Delete is on.
    QMenu *actions = controller->actionControlMenu();
    ASSERT_TRUE(actions);
    CWTemplateManager::sharedInstance()->templateBrowserView()->clearSelection();
    controller->menuNeedsUpdate(actions);
    QStringList enabled;
    for (QAction *a : actions->actions())
        if (!a->isSeparator() && !a->text().isEmpty() && a->isEnabled())
            enabled << a->text();
    EXPECT_EQ(enabled, QStringList{ "Delete" });
    // A right click in the browser pops the same menu up.
    CWTemplateImageBrowserView *browser = CWTemplateManager::sharedInstance()->templateBrowserView();
    ASSERT_TRUE(browser);
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(5, 5), browser->viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(browser->viewport(), &rightClick);
    EXPECT_TRUE(actions->isVisible());
    actions->close();

    // A moment after the window shows, the browser's sheet asks for the new
    // template's name; the template comes with its OK.
    controller->templateManagerCloseActivated();
    const int before = int(controller->templates().size());
    controller->newTemplateActivated();
    EXPECT_TRUE(controller->isVisible());
    CWNewTemplateSheet *sheet = CWTemplateManager::sharedInstance()->newTemplateSheet();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->isVisible(); }, 2000));
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("New Email Template"));
    EXPECT_EQ(controller->templates().size(), before);
    sheet->titleField()->setText(QStringLiteral("Autumn Letter"));
    sheet->okButton()->click();
    ASSERT_EQ(controller->templates().size(), before + 1);
    CWTemplate *made = nullptr;
    for (CWTemplate *t : controller->templates())
        if (t->name() == QLatin1String("Autumn Letter"))
            made = t;
    ASSERT_TRUE(made);

    // Deleting goes through the browser's own question; Cancel keeps it.
    QStringList asked;
    int answer = 1;
    platform::Alert::setResponder([&](const platform::AlertRequest &request) {
        asked << request.messageText;
        return platform::AlertAnswer{ answer, false };
    });
    CWTemplateManager::sharedInstance()->selectTemplate(made);
    controller->removeTemplateActivated();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !asked.isEmpty(); }, 2000));
    EXPECT_EQ(asked, QStringList{ QStringLiteral("Are you sure you want to delete the template “Autumn Letter”?") });
    EXPECT_EQ(controller->templates().size(), before + 1);
    answer = 0;
    controller->menuNeedsUpdate(actions);
    QAction *deleteItem = actions->actions().last();
    ASSERT_EQ(deleteItem->text(), QStringLiteral("Delete"));
    deleteItem->trigger();
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(controller->templates().size(), before);
    platform::Alert::setResponder({});
}

TEST_F(MailTemplatesTest, RegisteredDocumentsFollowTheStoresSaves)
{
    WMEKDocument document;
    QMetaObject::invokeMethod(controller, "registerDocument", Q_ARG(QObject *, &document));
    EXPECT_EQ(document.docDelegate(), controller);
    const qsizetype count = controller->templates().size();
    ASSERT_EQ(document.filteredTemplatesArray().size(), count);
    CWTemplate *chosen = controller->templates().first();
    document.selectTemplate(WABAddressBookMailTemplates::dictionaryForTemplate(chosen));
    ASSERT_EQ(document.chosenTemplate().value(QStringLiteral("uniqueId")), chosen->uniqueId());

    // The chosen template deleted in the manager: the document lets it go.
    context->deleteObject(chosen);
    ASSERT_TRUE(controller->model()->save());
    EXPECT_EQ(document.filteredTemplatesArray().size(), count - 1);
    EXPECT_TRUE(document.chosenTemplate().isEmpty());
}

TEST_F(MailTemplatesTest, TheManagerWindowAsDrawn)
{
    controller->setDelayMs(1);
    controller->showTemplateManagerWindow();
    QWidget *window = controller->templateManagerWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // The browser takes a third of the window's split, measured once the
    // window has its size (a share taken before made it a sliver).
    CWTemplateImageBrowserView *browser = CWTemplateManager::sharedInstance()->templateBrowserView();
    ASSERT_TRUE(browser);
    // Shown in this window also when an earlier window had the kit's view.
    EXPECT_TRUE(CWTemplateManager::sharedInstance()->templateManagerView()->isVisibleTo(window));
    EXPECT_TRUE(browser->isVisibleTo(window));
    QSplitter *split = CWTemplateManager::sharedInstance()->templateSplitView();
    // A third of the split's whole height, the handle included.
    const auto third = [split] { return split->height() / 3; };
    EXPECT_EVENTUALLY(split->sizes().value(0) == third()) << split->sizes().value(0) << " of " << third() << ", handle " << split->handleWidth();
    EXPECT_GE(browser->viewport()->height(), browser->gridSize().height()) << "a whole row of pictures";
    EXPECT_GE(split->sizes().value(1), 200) << "room for the editor";
    // The system's document window: a 22-point top bar and a 20-point
    // bottom bar, the browser between them and covered by neither.
    auto *iconWindow = qobject_cast<WTKIconWindow *>(window);
    ASSERT_TRUE(iconWindow);
    EXPECT_EQ(iconWindow->topHeight(), 22);
    EXPECT_EQ(iconWindow->bottomHeight(), 20);
    QWidget *view = CWTemplateManager::sharedInstance()->templateManagerView();
    const QRect inWindow(view->mapTo(window, QPoint(0, 0)), view->size());
    EXPECT_GE(inWindow.top(), 22);
    EXPECT_LE(inWindow.bottom(), window->height() - 20 - 1);
    EXPECT_TRUE(iconWindow->topView()->isVisible());
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("email-template-manager"), galleryGrab(*window)));
    // The send-mail menu's images as drawn: five distinct pictures.
    QList<QImage> icons;
    for (const char *name : { "AllTemplates16", "Folder16", "MailHtml16", "MailRich16", "MailPlain16" })
        icons << WABTemplateMenuIcons::pixmap(QLatin1String(name), 2.0).toImage();
    for (qsizetype i = 0; i < icons.size(); ++i)
        for (qsizetype j = i + 1; j < icons.size(); ++j)
            EXPECT_NE(icons.at(i), icons.at(j)) << i << " " << j;
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("email-template-menu-icons"), galleryRow(icons)));
    controller->templateManagerCloseActivated();
}

TEST(WABAddressBookMailTemplates, TheBrowserHeightComesFromTheDefaultWhenItFits)
{
    // The stored height when it is at least 100 and leaves 200 for the
    // editor, else a third of the split.
    const struct
    {
        QVariant stored;
        int split;
        int expected;
    } cases[] = { { QVariant(), 578, 192 }, { QVariant(), 400, 133 }, { 80, 300, 100 },
                  { 150, 400, 150 }, { 250, 400, 133 }, { 200, 400, 200 } };
    for (const auto &c : cases) {
        EXPECT_EQ(WABAddressBookMailTemplates::templateBrowserHeight(c.stored, c.split), c.expected)
            << c.stored.toString().toStdString() << " in " << c.split;
        // The panes as set: the rule measures the whole split, and the
        // editor takes the rest after the handle.
        EXPECT_EQ(WABAddressBookMailTemplates::templateSplitSizes(c.stored, c.split, 6),
                  (QList<int>{ c.expected, c.split - 6 - c.expected }))
            << c.stored.toString().toStdString() << " in " << c.split;
    }
}

#include "WABAddressBookMailTemplatesTest.moc"
