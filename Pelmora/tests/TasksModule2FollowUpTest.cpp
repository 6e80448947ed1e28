// The follow-up offered after a task is completed: the offer by type, its
// texts with and without contacts (a call or a fax of the contact only with
// its plug-in), the contact chosen in the alert, the "Don't warn me again"
// box, the follow-up task linked to the completed one, and the chat address.

#include "TasksModule2Fixture.h"

#include "WABLinkManager.h"
#include "WABTaskFollowUp.h"

#include <QUrlQuery>

#include "WBRKTypeTokens.h"
#include "WCMKConstants.h"
#include "WCMKEmail.h"
#include "WMEKDocument.h"
#include "WMEKDocumentController.h"
#include "WMEKRecipient.h"

#include "platform/foundation/ClassRegistry.h"

using Offer = WABTaskFollowUp::Offer;

TEST(TasksModule2FollowUp, OfferByTypeAndItsButtons)
{
    const struct
    {
        QString type;
        Offer offer;
    } rows[] = {
        {kWBRKTypeEmailing + QStringLiteral("Newsletter"), Offer::Email},
        {kWBRKTypeChatAudio, Offer::Chat},
        {kWBRKTypeChatVideo, Offer::Chat},
        {kWBRKTypePhoneCallConference, Offer::PhoneCall},
        {kWBRKTypeFaxInvoice, Offer::Fax},
        {kWBRKTypeDocumentParcel, Offer::Document},
        {kWBRKTypeMeeting, Offer::Meeting},
        {kWBRKTypeBirthday, Offer::FollowUpTask},
        {QString(), Offer::FollowUpTask},
        {QStringLiteral("Gardening"), Offer::FollowUpTask},
    };
    for (const auto &row : rows)
        EXPECT_EQ(WABTaskFollowUp::offerForType(row.type), row.offer) << row.type.toStdString();

    const platform::AlertRequest lonely = WABTaskFollowUp::alertFor(Offer::PhoneCall, false);
    EXPECT_EQ(lonely.buttons, (QStringList{"Create Communication", "Continue"}));
    EXPECT_FALSE(lonely.informativeText.contains(QStringLiteral("call the selected contact")));
    const platform::AlertRequest withContact = WABTaskFollowUp::alertFor(Offer::PhoneCall, true);
    EXPECT_EQ(withContact.buttons, (QStringList{"Create Communication", "Continue", "Call Contact"}));
    EXPECT_EQ(WABTaskFollowUp::alertFor(Offer::Meeting, true).buttons,
              (QStringList{"Create Meeting Event", "Cancel"}));
    EXPECT_EQ(WABTaskFollowUp::alertFor(Offer::FollowUpTask, false).suppressionText, QStringLiteral("Don't warn me again"));
    // Escape continues; it never calls, faxes or merges. The meeting's
    // "Cancel" answers it by its title.
    for (const Offer offer : {Offer::Email, Offer::Chat, Offer::PhoneCall, Offer::Fax, Offer::Document,
                              Offer::FollowUpTask})
        EXPECT_EQ(WABTaskFollowUp::alertFor(offer, true).escapeButton, 1) << int(offer);
    EXPECT_EQ(WABTaskFollowUp::alertFor(Offer::Meeting, true).escapeButton, -1);
}

namespace {

// The phone plug-in as the follow-up reaches it by class name.
class TasksModule2FollowUpPhone : public QObject
{
    Q_OBJECT
public:
    QVariantList dialled;
    Q_INVOKABLE void dial(const QVariant &contact) { dialled << contact; }
};

} // namespace

// The alert of a call lists the candidate contacts in a pop-up after
// "Contact: "; the call goes to the one chosen there.
TEST_F(TasksModule2, TheCallGoesToTheContactChosenInTheAlert)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setBool(true, WABTaskFollowUp::dialogKey);
    TasksModule2FollowUpPhone phone;
    platform::ClassRegistry::registerClass(QStringLiteral("WABPhoneController"), [&phone] { return &phone; });
    WABTaskFollowUp::Hooks hooks;
    hooks.candidates = [](WBRKTodo *, Offer) {
        return QList<WABTaskFollowUp::Candidate>{{QStringLiteral("p1"), QStringLiteral("Ann"), QStringLiteral("+1 555")},
                                                 {QStringLiteral("p2"), QStringLiteral("Bo"), QStringLiteral("+1 556")}};
    };
    WABTaskFollowUp followUp(store(), hooks);
    WBRKTodo *task = addTask(QStringLiteral("Call the printer"));
    task->setType(kWBRKTypePhoneCall);

    answers.enqueue(platform::AlertAnswer{2, false, 1});
    followUp.run(task);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().choicesLabel, QStringLiteral("Contact: "));
    EXPECT_EQ(alerts.first().choices, (QStringList{"Ann", "Bo"}));
    EXPECT_FALSE(alerts.first().informativeText.contains(QStringLiteral("Ann"))) << "the name is in the pop-up";
    EXPECT_EQ(phone.dialled, QVariantList{QStringLiteral("p2")});

    // Continuing calls nobody.
    answers.enqueue(platform::AlertAnswer{1, false, 0});
    followUp.run(task);
    EXPECT_EQ(phone.dialled, QVariantList{QStringLiteral("p2")});
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABPhoneController"));
    defaults.removeObjectForKey(WABTaskFollowUp::dialogKey);
}

TEST(TasksModule2FollowUp, ChatScreenNameIsPercentEncoded)
{
    EXPECT_EQ(WABTaskFollowUp::chatUrl(QStringLiteral("ann@aim.com")).toString(),
              QStringLiteral("aim:goim?screenname=ann@aim.com"));
    const QUrl crafted = WABTaskFollowUp::chatUrl(QStringLiteral("ann&message=x#y z"));
    EXPECT_EQ(crafted.scheme(), QStringLiteral("aim"));
    const QUrlQuery query(crafted);
    EXPECT_EQ(query.queryItems(QUrl::FullyDecoded).size(), 1);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("screenname"), QUrl::FullyDecoded), QStringLiteral("ann&message=x#y z"));
    EXPECT_TRUE(crafted.fragment().isEmpty());
    EXPECT_TRUE(WABTaskFollowUp::chatUrl(QStringLiteral("  ")).isEmpty());
}

TEST_F(TasksModule2, FollowUpTaskIsLinkedToTheCompletedTask)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    WBRKTodo *task = addTask(QStringLiteral("Order seeds"));
    task->setType(QStringLiteral("Gardening"));
    WBRKTodo *chat = addTask(QStringLiteral("Talk to Ann"));
    chat->setType(kWBRKTypeChat);
    ASSERT_TRUE(store()->saveToArchive());
    WABLinkManager::RecordContexts contexts;
    contexts.tasks = store()->managedObjectContext();
    WABLinkManager links(dir.filePath(QStringLiteral("Links.coredata")), contexts);

    QList<WBRKTodo *> edited;
    QList<QUrl> opened;
    WABTaskFollowUp::Hooks hooks;
    hooks.link = [&links](WBRKTodo *completed, platform::ManagedObject *record) { links.link(completed, record); };
    hooks.editTask = [&edited](WBRKTodo *followUp) { edited << followUp; };
    hooks.openUrl = [&opened](const QUrl &url) { opened << url; };
    hooks.candidates = [](WBRKTodo *, Offer) {
        return QList<WABTaskFollowUp::Candidate>{{QStringLiteral("p1"), QStringLiteral("Ann"), QString()},
                                                 {QStringLiteral("p2"), QStringLiteral("Bo"), QStringLiteral("bo@x.org")}};
    };
    WABTaskFollowUp followUp(store(), hooks);

    defaults.setBool(false, WABTaskFollowUp::dialogKey);
    EXPECT_FALSE(followUp.run(task).shown);
    EXPECT_TRUE(alerts.isEmpty());

    defaults.setBool(true, WABTaskFollowUp::dialogKey);
    answer(0);
    const WABTaskFollowUp::Result result = followUp.run(task);
    EXPECT_EQ(alertTitles(), QStringList{"Follow Up Task"});
    auto *created = qobject_cast<WBRKTodo *>(result.created);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->summary(), QStringLiteral("Follow Up: Order seeds"));
    EXPECT_EQ(created->type(), QStringLiteral("Gardening"));
    EXPECT_FALSE(created->isInserted()) << "saved";
    EXPECT_EQ(edited, QList<WBRKTodo *>{created});
    EXPECT_TRUE(links.objectsLinkedToObject(task).contains(created));
    EXPECT_TRUE(defaults.boolForKey(WABTaskFollowUp::dialogKey));

    // Chat: only the contact with an AIM screen name is offered; ticking the
    // box turns the offer off.
    alerts.clear();
    answer(2, true);
    followUp.run(chat);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().buttons.size(), 3);
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("aim:goim?screenname=bo@x.org"))});
    EXPECT_FALSE(defaults.boolForKey(WABTaskFollowUp::dialogKey));
    defaults.removeObjectForKey(WABTaskFollowUp::dialogKey);
}

// The call and fax buttons stand whether or not their plug-in is loaded;
// without it, choosing the contact does nothing (nothing is created either).
TEST_F(TasksModule2, CallAndFaxOfTheContactAreOfferedWithOrWithoutTheirPlugIns)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setBool(true, WABTaskFollowUp::dialogKey);
    WABTaskFollowUp::Hooks hooks;
    int created = 0;
    hooks.candidates = [](WBRKTodo *, Offer) {
        return QList<WABTaskFollowUp::Candidate>{{QStringLiteral("p1"), QStringLiteral("Ann"), QString()}};
    };
    hooks.create = [&created](WBRKTodo *, Offer) -> platform::ManagedObject * {
        ++created;
        return nullptr;
    };
    WABTaskFollowUp followUp(store(), hooks);
    TasksModule2FollowUpPhone plugIn;
    const struct
    {
        QString type;
        const char *plugIn;
        const char *button;
    } cases[] = {
        {kWBRKTypeFax, "WABFaxController", "Send Fax"},
        {kWBRKTypePhoneCall, "WABPhoneController", "Call Contact"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.plugIn);
        WBRKTodo *task = addTask(QStringLiteral("Reach Ann"));
        task->setType(c.type);
        const QString name = QString::fromLatin1(c.plugIn);
        for (const bool loaded : {false, true}) {
            SCOPED_TRACE(loaded ? "loaded" : "absent");
            platform::ClassRegistry::unregisterClass(name);
            if (loaded)
                platform::ClassRegistry::registerClass(name, [&plugIn] { return &plugIn; });
            alerts.clear();
            answers.enqueue(platform::AlertAnswer{2, false, 0});
            const WABTaskFollowUp::Result result = followUp.run(task);
            ASSERT_EQ(alerts.size(), 1);
            EXPECT_EQ(alerts.first().buttons.value(2), QLatin1String(c.button))
                << alerts.first().buttons.join(u'|').toStdString();
            EXPECT_EQ(alerts.first().choices, QStringList{QStringLiteral("Ann")});
            EXPECT_EQ(result.choice, WABTaskFollowUp::Choice::Contact);
            EXPECT_EQ(result.created, nullptr);
        }
        platform::ClassRegistry::unregisterClass(name);
    }
    EXPECT_EQ(created, 0);
    // Only the phone plug-in answers dial:, so only its loaded run reached it.
    EXPECT_EQ(plugIn.dialled, QVariantList{QStringLiteral("p1")});
    defaults.removeObjectForKey(WABTaskFollowUp::dialogKey);
}

TEST_F(TasksModule2, FollowUpTaskOfAnUntitledTask)
{
    WBRKTodo *task = addTask(QString());
    ASSERT_TRUE(store()->saveToArchive());
    WABTaskFollowUp followUp(store(), {});
    WBRKTodo *created = followUp.createFollowUpTask(task);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->summary(), QStringLiteral("Follow Up Task"));
}

TEST_F(TasksModule2, CompletingAnEmailTaskOpensANewMessageToItsAttendees)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    WBRKTodo *task = addTask(QStringLiteral("Send the quote"));
    task->setType(kWBRKTypeEmail);
    addAttendee(task, QString(), QStringLiteral("ann@example.org"));
    addAttendee(task, QStringLiteral("no-address:ABPerson"), QString());
    addAttendee(task, QString(), QStringLiteral("bo@example.org"));
    ASSERT_TRUE(store()->saveToArchive());
    startList();
    const QList<WMEKDocument *> before = WMEKDocumentController::documents();

    defaults.setBool(true, WABTaskFollowUp::dialogKey);
    answer(0); // "New Message"
    list->completeTasks({task});
    EXPECT_EQ(alertTitles(), QStringList{"Complete \"Write Email\" Task"});
    QList<WMEKDocument *> opened = WMEKDocumentController::documents();
    for (WMEKDocument *document : before)
        opened.removeAll(document);
    ASSERT_EQ(opened.size(), 1);
    const std::shared_ptr<WCMKEmail> message = opened.first()->createEmail();
    EXPECT_EQ(message->valueForProperty(kWCMKEmailTitleProperty).toString(), QStringLiteral("Send the quote"));
    QStringList addresses;
    for (const WMEKRecipientPtr &recipient : opened.first()->recipients())
        addresses << recipient->emailAddress();
    EXPECT_EQ(addresses, (QStringList{"ann@example.org", "bo@example.org"}));

    // "Continue" opens nothing.
    task->setStatus(10037);
    answer(1);
    list->completeTasks({task});
    EXPECT_EQ(WMEKDocumentController::documents().size(), before.size() + 1);
    for (WMEKDocument *document : opened)
        document->close();
    defaults.removeObjectForKey(WABTaskFollowUp::dialogKey);
}

#include "TasksModule2FollowUpTest.moc"
