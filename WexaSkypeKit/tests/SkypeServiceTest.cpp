#include "SkypeService.h"
#include "SkypeTransport.h"

#include "platform/testmain/LogCapture.h"
#include "platform/testmain/UrlCatcher.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/NotificationCenter.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Stands for the Skype client: records what was sent; the test speaks for
// the client by handing its lines to the service.
class ReplayTransport : public SkypeTransport
{
public:
    bool running = true;
    QStringList sent;

    bool isSkypeRunning() const override { return running; }
    bool isSkypeAvailable() const override { return running; }
    void connectToSkype() override { ++connects; }
    void disconnectFromSkype() override { }
    std::optional<QString> sendSkypeCommand(const QString &command) override
    {
        sent << command;
        // A client that answers at once repeats the command's prefix.
        const QString prefix
            = command.startsWith(QLatin1Char('#')) ? command.section(QLatin1Char(' '), 0, 0) : QString();
        const QString plain = prefix.isEmpty() ? command : command.section(QLatin1Char(' '), 1);
        if (!answersAtOnce.contains(plain))
            return std::nullopt;
        return prefix.isEmpty() ? answersAtOnce.value(plain) : prefix + QLatin1Char(' ') + answersAtOnce.value(plain);
    }
    std::optional<QString> activateSkype() override
    {
        ++activations;
        return activationError;
    }
    // Replies the client gives at once, by command without prefix.
    QHash<QString, QString> answersAtOnce;
    int activations = 0;
    std::optional<QString> activationError;
    // Sent commands without their "#id " prefix.
    QStringList sentWithoutPrefix() const
    {
        QStringList plain;
        for (const QString &command : sent)
            plain << QString(command).remove(QRegularExpression(QStringLiteral("^#[0-9A-F-]+ ")));
        return plain;
    }
    QString prefixOfLast() const { return sent.last().section(QLatin1Char(' '), 0, 0); }
    int connects = 0;
};

class SkypeServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto made = std::make_unique<ReplayTransport>();
        transport = made.get();
        service = std::make_unique<SkypeService>(std::move(made));
    }
    // The client accepts us; what the service sent then is forgotten.
    void attach()
    {
        Q_EMIT transport->attachResponse(1);
        transport->sent.clear();
    }
    // Notifications of the service's own centre.
    QList<platform::Notification> observe(const QString &name)
    {
        QList<platform::Notification> *seen = &notifications[name];
        service->center()->addObserver(&context, name, nullptr,
                                       [seen](const platform::Notification &n) { seen->append(n); });
        return {};
    }

    ReplayTransport *transport = nullptr;
    std::unique_ptr<SkypeService> service;
    QObject context;
    QHash<QString, QList<platform::Notification>> notifications;
};

TEST_F(SkypeServiceTest, AttachingAsksStatusHandleAndFriends)
{
    Q_EMIT transport->attachResponse(1);
    EXPECT_EQ(transport->sentWithoutPrefix(), (QStringList{QStringLiteral("GET CONNSTATUS"),
                                                           QStringLiteral("GET CURRENTUSERHANDLE"),
                                                           QStringLiteral("GET USERSTATUS"),
                                                           QStringLiteral("SEARCH FRIENDS")}));
    // The two direct commands go without prefix, the queued ones with one.
    EXPECT_EQ(transport->sent.at(0), QStringLiteral("GET CONNSTATUS"));
    EXPECT_TRUE(transport->sent.at(1).startsWith(QLatin1Char('#')));
}

TEST_F(SkypeServiceTest, CommandsWaitUntilTheClientAcceptsThenGoInOrder)
{
    service->enqueueCommand(QStringLiteral("GET USER early_1 ONLINESTATUS"));
    EXPECT_TRUE(transport->sent.isEmpty());
    EXPECT_EQ(service->pendingCommands().size(), 1);
    Q_EMIT transport->attachResponse(1);
    EXPECT_EQ(transport->sentWithoutPrefix().at(1), QStringLiteral("GET USER early_1 ONLINESTATUS"));
    EXPECT_TRUE(service->pendingCommands().isEmpty());
}

TEST_F(SkypeServiceTest, FriendsListAsksFourPropertiesOfEachFriendLastFirst)
{
    attach();
    service->enqueueResponse(QStringLiteral("USERS alice_1, bob_22, carol_3"));
    QStringList expected;
    for (const char *name : {"carol_3", "bob_22", "alice_1"})
        for (const char *property : {"HASCALLEQUIPMENT", "IS_VIDEO_CAPABLE", "ONLINESTATUS", "MOOD_TEXT"})
            expected << QStringLiteral("GET USER %1 %2").arg(QLatin1String(name), QLatin1String(property));
    EXPECT_EQ(transport->sentWithoutPrefix(), expected);
}

TEST_F(SkypeServiceTest, UserRepliesFillTheInformationAndNotify)
{
    observe(SkypePersonInfoChangedNotification);
    observe(SkypePersonStatusChangedNotification);
    attach();
    const struct
    {
        const char *reply;
        QString key;
        QVariant value;
    } cases[] = {
        {"USER bob_22 MOOD_TEXT gone  fishing", SkypePersonStatusMessageKey, QStringLiteral("gone  fishing")},
        {"USER bob_22 ONLINESTATUS SKYPEME", SkypePersonStatusKey, 1},
        {"USER bob_22 ONLINESTATUS DND", SkypePersonStatusKey, 3},
        {"USER bob_22 ONLINESTATUS LOGGEDOUT", SkypePersonStatusKey, 0},
        {"USER bob_22 ONLINESTATUS ONLINE", SkypePersonStatusKey, 4},
    };
    for (const auto &c : cases) {
        service->enqueueResponse(QString::fromLatin1(c.reply));
        EXPECT_EQ(service->infoForScreenName(QStringLiteral("bob_22")).value(c.key), c.value) << c.reply;
    }
    const auto &info = notifications[SkypePersonInfoChangedNotification];
    ASSERT_EQ(info.size(), 1);
    EXPECT_EQ(info[0].userInfo.value(SkypePersonStatusMessageKey).toString(), QStringLiteral("gone  fishing"));
    EXPECT_EQ(info[0].userInfo.value(SkypePersonScreenNameKey).toString(), QStringLiteral("bob_22"));
    EXPECT_EQ(notifications[SkypePersonStatusChangedNotification].size(), 4);

    // Capabilities: added once, removed by any other value.
    for (const char *reply : {"USER bob_22 HASCALLEQUIPMENT TRUE", "USER bob_22 HASCALLEQUIPMENT True",
                              "USER bob_22 IS_VIDEO_CAPABLE TRUE", "USER bob_22 IS_VIDEO_CAPABLE FALSE"})
        service->enqueueResponse(QString::fromLatin1(reply));
    const QStringList capabilities
        = service->infoForScreenName(QStringLiteral("bob_22")).value(SkypePersonCapabilitiesKey).toStringList();
    EXPECT_EQ(capabilities.count(SkypeCapabilityAudioConference), 1);
    EXPECT_FALSE(capabilities.contains(SkypeCapabilityVideoConference));
    EXPECT_TRUE(capabilities.contains(SkypeCapabilityText));
}

TEST_F(SkypeServiceTest, ConnectionStatusAndOwnEntry)
{
    observe(SkypeServiceStatusChangedNotification);
    Q_EMIT transport->attachResponse(1);
    const QString handlePrefix = transport->sent.at(1).section(QLatin1Char(' '), 0, 0);
    const QString statusPrefix = transport->sent.at(2).section(QLatin1Char(' '), 0, 0);
    service->enqueueResponse(QStringLiteral("CONNSTATUS CONNECTING"));
    EXPECT_EQ(service->status(), 3);
    service->enqueueResponse(QStringLiteral("CONNSTATUS ONLINE"));
    EXPECT_EQ(service->status(), 4);
    service->enqueueResponse(handlePrefix + QStringLiteral(" CURRENTUSERHANDLE me_myself"));
    EXPECT_EQ(service->myScreenName(), QStringLiteral("me_myself"));
    EXPECT_TRUE(service->infoForScreenName(QStringLiteral("com.wexatech.WexaSkypeKit.myScreenName")).isEmpty());
    service->enqueueResponse(statusPrefix + QStringLiteral(" USERSTATUS AWAY"));
    EXPECT_EQ(service->myStatus(), 3);
    // A later handle does not replace the known one.
    service->enqueueResponse(QStringLiteral("CURRENTUSERHANDLE someone_else"));
    EXPECT_EQ(service->myScreenName(), QStringLiteral("me_myself"));
    EXPECT_EQ(notifications[SkypeServiceStatusChangedNotification].size(), 3);

    // Attached again: the handle is asked anew; until it comes the known
    // handle's entry stays, then the fresh entry takes its place.
    Q_EMIT transport->attachResponse(1);
    EXPECT_EQ(service->myScreenName(), QStringLiteral("com.wexatech.WexaSkypeKit.myScreenName"));
    EXPECT_EQ(service->infoForScreenName(QStringLiteral("me_myself")).value(SkypePersonStatusKey).toInt(), 3);
    service->enqueueResponse(QStringLiteral("CURRENTUSERHANDLE me_myself"));
    EXPECT_EQ(service->myScreenName(), QStringLiteral("me_myself"));
    EXPECT_EQ(service->infoForScreenName(QStringLiteral("me_myself")).value(SkypePersonScreenNameKey).toString(),
              QStringLiteral("me_myself"));
    EXPECT_TRUE(service->infoForScreenName(QStringLiteral("com.wexatech.WexaSkypeKit.myScreenName")).isEmpty());
}

TEST_F(SkypeServiceTest, VideoCallStartsSendingVideoOnceInProgress)
{
    attach();
    ASSERT_TRUE(service->videoChatWith(QStringLiteral("bob_22")));
    ASSERT_EQ(transport->sentWithoutPrefix(), QStringList{QStringLiteral("CALL bob_22")});
    const QString prefix = transport->prefixOfLast();
    SkypeResponsePtr answered;
    QObject::connect(service.get(), &SkypeService::skypeResponseReceived, service.get(),
                     [&](const SkypeResponsePtr &response) { answered = response; });
    service->enqueueResponse(prefix + QStringLiteral(" CALL 1234 STATUS UNPLACED"));
    EXPECT_EQ(transport->sent.size(), 1);
    // The answered command describes itself with what it asked for later.
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->description(),
              QStringLiteral("SkypeResponse: prefix:%1 message:CALL bob_22 response:CALL 1234 STATUS UNPLACED "
                             "userInfo:{ALTER = START_VIDEO_SEND;}")
                  .arg(prefix));
    service->enqueueResponse(QStringLiteral("CALL 1234 STATUS RINGING"));
    EXPECT_EQ(transport->sent.size(), 1);
    service->enqueueResponse(QStringLiteral("CALL 1234 STATUS INPROGRESS"));
    ASSERT_EQ(transport->sent.size(), 2);
    EXPECT_EQ(transport->sentWithoutPrefix().last(), QStringLiteral("ALTER CALL 1234 START_VIDEO_SEND"));
    // Sent once, then forgotten.
    service->enqueueResponse(QStringLiteral("CALL 1234 STATUS INPROGRESS"));
    EXPECT_EQ(transport->sent.size(), 2);
    // A plain call alters nothing.
    ASSERT_TRUE(service->callTo(QStringLiteral("carol_3")));
    service->enqueueResponse(transport->prefixOfLast() + QStringLiteral(" CALL 77 STATUS UNPLACED"));
    service->enqueueResponse(QStringLiteral("CALL 77 STATUS INPROGRESS"));
    EXPECT_EQ(transport->sent.size(), 3);
}

TEST_F(SkypeServiceTest, ChatCreationOpensTheChatAndBringsTheClientForward)
{
    LogCapture log;
    attach();
    ASSERT_TRUE(service->chatWith(QStringLiteral("carol_3")));
    EXPECT_EQ(transport->sent, QStringList{QStringLiteral("CHAT CREATE carol_3")});
    EXPECT_EQ(transport->activations, 1);
    service->enqueueResponse(QStringLiteral("CHAT #carol_3/$me;42 STATUS DIALOG"));
    EXPECT_EQ(transport->sentWithoutPrefix().last(), QStringLiteral("OPEN CHAT #carol_3/$me;42"));
    EXPECT_FALSE(log.contains(QStringLiteral("an error occured")));

    // The client cannot come forward: said in the log, the chat is made all the same.
    transport->activationError = QStringLiteral("no window");
    ASSERT_TRUE(service->chatWith(QStringLiteral("alice_1")));
    EXPECT_EQ(transport->sent.last(), QStringLiteral("CHAT CREATE alice_1"));
    EXPECT_TRUE(log.contains(QStringLiteral("SkypeService::chatWith - an error occured:no window")));
}

TEST_F(SkypeServiceTest, RepliesGivenAtOnceAreProcessedOnTheNextPass)
{
    transport->answersAtOnce.insert(QStringLiteral("GET CONNSTATUS"), QStringLiteral("CONNSTATUS ONLINE"));
    transport->answersAtOnce.insert(QStringLiteral("GET USER bob_22 ONLINESTATUS"),
                                    QStringLiteral("USER bob_22 ONLINESTATUS AWAY"));
    Q_EMIT transport->attachResponse(1);
    EXPECT_EQ(service->status(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return service->status() == 4; }, 2000));

    // Sent with the immediate flag the reply is in before the call returns;
    // without it, it comes on the next pass.
    const SkypeResponsePtr waited = service->enqueueCommand(QStringLiteral("GET USER bob_22 ONLINESTATUS"), true);
    ASSERT_TRUE(waited);
    EXPECT_TRUE(waited->answered);
    EXPECT_EQ(waited->response, QStringLiteral("USER bob_22 ONLINESTATUS AWAY"));
    EXPECT_EQ(service->infoForScreenName(QStringLiteral("bob_22")).value(SkypePersonStatusKey).toInt(), 3);
    const SkypeResponsePtr later = service->enqueueCommand(QStringLiteral("GET USER bob_22 ONLINESTATUS"));
    EXPECT_FALSE(later->answered);
    EXPECT_TRUE(QTest::qWaitFor([&] { return later->answered; }, 2000));
}

TEST_F(SkypeServiceTest, ClientGoingAwayAndComingBack)
{
    observe(SkypeServiceStatusChangedNotification);
    attach();
    service->enqueueResponse(QStringLiteral("CONNSTATUS ONLINE"));
    service->enqueueResponse(QStringLiteral("CURRENTUSERHANDLE me_myself"));
    service->enqueueResponse(QStringLiteral("USER bob_22 ONLINESTATUS ONLINE"));
    notifications[SkypeServiceStatusChangedNotification].clear();

    Q_EMIT transport->becameUnavailable();
    EXPECT_EQ(service->status(), 0);
    EXPECT_FALSE(service->canSendCommandToSkype());
    EXPECT_TRUE(service->infoForAllScreenNames().isEmpty());
    EXPECT_EQ(notifications[SkypeServiceStatusChangedNotification].size(), 1);

    // Back: connected again, the own entry asked anew; the questions wait
    // until the client accepts us.
    const int connects = transport->connects;
    transport->sent.clear();
    Q_EMIT transport->becameAvailable();
    EXPECT_EQ(transport->connects, connects + 1);
    EXPECT_EQ(service->myScreenName(), QStringLiteral("com.wexatech.WexaSkypeKit.myScreenName"));
    EXPECT_EQ(service->infoForAllScreenNames().size(), 1);
    EXPECT_TRUE(service->infoForScreenName(QStringLiteral("bob_22")).isEmpty());
    EXPECT_TRUE(transport->sent.isEmpty());
    EXPECT_EQ(service->pendingCommands().size(), 2);
    Q_EMIT transport->attachResponse(1);
    EXPECT_TRUE(service->pendingCommands().isEmpty());
    EXPECT_TRUE(transport->sentWithoutPrefix().contains(QStringLiteral("GET CURRENTUSERHANDLE")));
}

TEST_F(SkypeServiceTest, UnexpectedRepliesAreLoggedAndDropped)
{
    LogCapture log;
    attach();
    service->enqueueCommand(QStringLiteral("GET USER bob_22 ONLINESTATUS"));
    const QString prefix = transport->prefixOfLast();
    int delivered = 0;
    QObject::connect(service.get(), &SkypeService::skypeResponseReceived, service.get(), [&] { ++delivered; });
    // An unknown prefix, then the right one twice: the queue goes on after the
    // bad reply and the second answer to the same command is dropped too.
    service->enqueueResponse(QStringLiteral("#NO-SUCH-COMMAND USER bob_22 ONLINESTATUS ONLINE"));
    service->enqueueResponse(prefix + QStringLiteral(" USER bob_22 ONLINESTATUS AWAY"));
    service->enqueueResponse(prefix + QStringLiteral(" USER bob_22 ONLINESTATUS ONLINE"));
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(service->infoForScreenName(QStringLiteral("bob_22")).value(SkypePersonStatusKey).toInt(), 3);
    EXPECT_TRUE(log.contains(QStringLiteral("a dequeued response (#NO-SUCH-COMMAND) does not match")));
    // The client's words (a person's name) stay out of the log.
    EXPECT_FALSE(log.contains(QStringLiteral("bob_22")));

    // The client went away: the own entry is gone and its status is dropped.
    Q_EMIT transport->becameUnavailable();
    service->enqueueResponse(QStringLiteral("USERSTATUS ONLINE"));
    EXPECT_TRUE(log.contains(QStringLiteral("no cached informations for the Me screenName")));
    EXPECT_EQ(service->status(), 0);
}

TEST_F(SkypeServiceTest, NamesThatCouldCarryAnotherCommandAreRefused)
{
    LogCapture log;
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("skype"), &catcher, "open");
    attach();
    for (const QString &name : {QStringLiteral("bob 22"), QStringLiteral("bob_22\rCALL eve_55"),
                                QStringLiteral("bob_22\nx"), QStringLiteral("bob\u2028_22"), QStringLiteral("bob_2")}) {
        EXPECT_FALSE(service->callTo(name));
        EXPECT_FALSE(service->chatWith(name));
        EXPECT_FALSE(service->videoChatWith(name));
        EXPECT_FALSE(isValidSkypeScreenName(name));
    }
    EXPECT_TRUE(transport->sent.isEmpty());
    EXPECT_TRUE(catcher.opened.isEmpty());
    EXPECT_FALSE(log.contains(QStringLiteral("bob")));

    // Without a running client the desktop's "skype:" handler gets the call.
    transport->running = false;
    EXPECT_TRUE(service->callTo(QStringLiteral("bob_22")));
    EXPECT_TRUE(service->chatWith(QStringLiteral("bob_22")));
    EXPECT_TRUE(service->videoChatWith(QStringLiteral("bob_22")));
    QDesktopServices::unsetUrlHandler(QStringLiteral("skype"));
    ASSERT_EQ(catcher.opened.size(), 3);
    EXPECT_EQ(catcher.opened[0].toString(), QStringLiteral("skype:bob_22?call"));
    EXPECT_EQ(catcher.opened[1].toString(), QStringLiteral("skype:bob_22?chat"));
    EXPECT_EQ(catcher.opened[2].toString(), QStringLiteral("skype:bob_22?call&video=true"));
    EXPECT_TRUE(transport->sent.isEmpty());
}

TEST_F(SkypeServiceTest, RefusedAttachIsTriedAgainWhileTheClientRuns)
{
    service->setReattachDelay(20);
    Q_EMIT transport->attachResponse(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return transport->connects >= 1; }, 2000));
    EXPECT_FALSE(service->canSendCommandToSkype());
}

TEST(SkypeScreenNames, SkypeValuesFirstThenPhonesLabelledSkype)
{
    auto multi = [](std::initializer_list<std::pair<const char *, const char *>> entries) {
        platform::ABMutableMultiValue mv;
        for (const auto &[label, value] : entries)
            mv.addValue(QString::fromLatin1(value), QString::fromLatin1(label));
        return mv.toVariant();
    };
    // The contact kit registers the Skype names property; this library reads it only.
    platform::ABPerson::addPropertiesAndTypes(
        {{QStringLiteral("kWCKIMSkypeProperty"), int(platform::kABMultiStringProperty)}});
    auto person = platform::ABPerson::create();
    person->setValueForProperty(multi({{"home", "first_name"}, {"work", "second_name"}}),
                                QStringLiteral("kWCKIMSkypeProperty"));
    person->setValueForProperty(multi({{"Skype", "phone_name_1"}}), platform::kABPhoneProperty);
    EXPECT_EQ(SkypeService::screenNamesForPerson(person.get()),
              (QStringList{QStringLiteral("second_name"), QStringLiteral("first_name")}));

    // Values that are not names (a space, five characters) give way to the phones.
    person->setValueForProperty(multi({{"home", "has space"}, {"work", "abcde"}}), QStringLiteral("kWCKIMSkypeProperty"));
    person->setValueForProperty(multi({{"mobile", "0612345678"}, {"my SKYPE", "phone_name_1"}, {"skype", "x y z w"}}),
                                platform::kABPhoneProperty);
    EXPECT_EQ(SkypeService::screenNamesForPerson(person.get()), QStringList{QStringLiteral("phone_name_1")});
}

TEST(SkypeServiceLookup, OnlyTheExactNameAndDrawnStatusImages)
{
    EXPECT_EQ(SkypeService::serviceWithName(QStringLiteral("skype")), nullptr);
    ASSERT_NE(SkypeService::serviceWithName(QStringLiteral("Skype")), nullptr);
    EXPECT_EQ(SkypeService::allServices().size(), 1);
    for (int status : {0, 1, 2, 3, 4}) {
        const QUrl url = SkypeService::imageURLForStatus(status);
        ASSERT_TRUE(url.isLocalFile()) << status;
        EXPECT_FALSE(QImage(url.toLocalFile()).isNull()) << status;
    }
    EXPECT_TRUE(SkypeService::imageURLForStatus(6).isEmpty());
    EXPECT_TRUE(SkypeService::imageForStatus(6).isNull());
    // Available is green, away orange.
    EXPECT_GT(SkypeService::imageForStatus(4).pixelColor(6, 6).green(), 150);
    EXPECT_GT(SkypeService::imageForStatus(3).pixelColor(6, 6).red(), 200);
    SkypeService::setSharedInstance(nullptr);
}

} // namespace
