#include "platform/testmain/PtyPhone.h"

#include "WBTDeviceChooser.h"
#include "WBTModemController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/testmain/LogCapture.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class ModemOnPty : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(phone.isOpen());
        controller = std::make_unique<WBTModemController>(
            WBTModemController::Environment{false, phone.slavePath});
        controller->setClock([this] { return now; });
        controller->setTimings(400, 80, 60);
        platform::NotificationCenter::defaultCenter().addObserver(
            &context, QString(), controller.get(), [this](const platform::Notification &n) {
                names << n.name;
                infos << n.userInfo;
            });
    }
    void TearDown() override { controller.reset(); }

    // Opens the phone and waits for the end of its initialisation.
    void open(const QByteArray &maker, const QByteArray &model)
    {
        phone.identifyAs(maker, model);
        ASSERT_TRUE(controller->openModemConnection());
        ASSERT_TRUE(QTest::qWaitFor([&] { return names.contains(QStringLiteral("WBTConnectionDidOpen")); }, 3000))
            << phone.commands.join(QLatin1Char('|')).toStdString();
        phone.commands.clear();
        names.clear();
        infos.clear();
    }
    // Waits until the notification was posted count times.
    bool waitFor(const QString &name, int count = 1, int timeoutMs = 3000)
    {
        return QTest::qWaitFor([&] { return names.count(name) >= count; }, timeoutMs);
    }
    QVariantMap lastInfo(const QString &name, const char *key) const
    {
        const int index = int(names.lastIndexOf(name));
        return index < 0 ? QVariantMap() : infos.at(index).value(QLatin1String(key)).toMap();
    }
    // Lets bytes travel through the terminal.
    static void settle(int ms = 60) { QTest::qWait(ms); }

    PtyPhone phone;
    std::unique_ptr<WBTModemController> controller;
    QDateTime now = QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
    QObject context;
    QStringList names;
    QList<QVariantMap> infos;
};

TEST_F(ModemOnPty, IdentifiesThePhoneAndSendsItsProfileWithRepliesSplitAcrossReads)
{
    // The model reply reaches the controller in three pieces.
    phone.identifyAs("Nokia", "");
    phone.onCommand = [&](const QString &command) {
        if (command != QLatin1String("AT+CGMM"))
            return;
        phone.send("\r\nNok");
        settle(30);
        phone.send("ia 631");
        settle(30);
        phone.send("0i\r\n\r\nO");
        settle(30);
        phone.send("K\r\n");
    };
    phone.answers.insert(QStringLiteral("AT+CGMM"), QByteArray());
    ASSERT_TRUE(controller->openModemConnection());
    ASSERT_TRUE(waitFor(QStringLiteral("WBTConnectionDidOpen")));
    EXPECT_EQ(phone.commands, (QStringList{QStringLiteral("ATE0"), QStringLiteral("AT+CGMI"), QStringLiteral("AT+CGMM"),
                                           QStringLiteral("AT+CLIP=1"), QStringLiteral("AT+CMGF=1"),
                                           QStringLiteral("AT+CMER=3,0,0,1")}));
    EXPECT_EQ(controller->manufacturer(), QStringLiteral("Nokia"));
    EXPECT_EQ(controller->model(), QStringLiteral("Nokia 6310i"));
    EXPECT_EQ(controller->phone(), QStringLiteral("Nokia"));
    EXPECT_EQ(names.count(QStringLiteral("WBTConnectionDidOpen")), 1);
    EXPECT_EQ(controller->mainDeviceName(), phone.slavePath);
}

TEST_F(ModemOnPty, UnknownPhoneGetsTheBasicProfile)
{
    LogCapture log;
    open("Acme", "Brick 1");
    EXPECT_EQ(controller->phone(), QStringLiteral("Unknown"));
    EXPECT_TRUE(log.contains(QStringLiteral("This phone (Acme@Brick 1) is not known !")));
}

TEST_F(ModemOnPty, RingsOfOneCallMakeOneRecordWithTheCallerAndItsDuration)
{
    open("Nokia", "Nokia 6310i");
    const QDateTime start = now;
    phone.sendLine("RING");
    ASSERT_TRUE(waitFor(QStringLiteral("WBTIncomingCallIncomplete")));
    for (int ring = 0; ring < 2; ++ring) {
        now = now.addSecs(3);
        phone.sendLine("RING");
        settle();
    }
    now = now.addSecs(3);
    EXPECT_EQ(names.count(QStringLiteral("WBTIncomingCallIncomplete")), 1);
    EXPECT_EQ(controller->lastIncomingCall().value(QStringLiteral("date")).toDateTime(), start);

    phone.sendLine("+CLIP: \"33612345678\",145,,,,0");
    ASSERT_TRUE(waitFor(QStringLiteral("WBTIncomingCallComplete")));
    EXPECT_EQ(lastInfo(QStringLiteral("WBTIncomingCallComplete"), "IncomingCall").value(QStringLiteral("phoneNumber")),
              QStringLiteral("+33612345678"));
    // A second caller id within 8 s changes nothing.
    now = now.addSecs(2);
    phone.sendLine("+CLIP: \"0199\",129");
    settle();
    EXPECT_EQ(names.count(QStringLiteral("WBTIncomingCallComplete")), 1);
    EXPECT_EQ(controller->lastIncomingCall().value(QStringLiteral("phoneNumber")), QStringLiteral("+33612345678"));

    phone.sendLine("+CIEV: 1,1");
    ASSERT_TRUE(waitFor(QStringLiteral("WBTIncomingCallTalking")));
    now = start.addSecs(95);
    phone.sendLine("+CIEV: 1,0");
    ASSERT_TRUE(waitFor(QStringLiteral("WBTIncomingCallClosed")));
    const QVariantMap closed = lastInfo(QStringLiteral("WBTIncomingCallClosed"), "IncomingCall");
    EXPECT_EQ(closed.value(QStringLiteral("duration")).toLongLong(), 95);
    EXPECT_EQ(closed.value(QStringLiteral("mode")).toInt(), 3);
    EXPECT_EQ(closed.value(QStringLiteral("direction")).toInt(), 0);
    EXPECT_EQ(closed.value(QStringLiteral("deviceType")).toInt(), 2);
    EXPECT_FALSE(closed.value(QStringLiteral("uniqueId")).toString().isEmpty());
    // A phone with call events is never asked for its line state.
    EXPECT_FALSE(phone.commands.contains(QStringLiteral("AT+CLCC")));
}

// "More than 8 seconds" counts the milliseconds: a ring or caller id 8.5 s
// after the last one belongs to a new call, one exactly 8 s after does not.
TEST_F(ModemOnPty, EightSecondsBetweenRingsAndCallerIdsAreCountedExactly)
{
    open("Nokia", "Nokia 6310i");
    const struct
    {
        int gapMs;
        int calls;
    } cases[] = {{8000, 1}, {8500, 2}};
    for (const auto &c : cases) {
        names.clear();
        now = now.addSecs(60);
        phone.sendLine("RING");
        ASSERT_TRUE(waitFor(QStringLiteral("WBTIncomingCallIncomplete")));
        phone.sendLine("+CLIP: \"0111\",129");
        ASSERT_TRUE(waitFor(QStringLiteral("WBTIncomingCallComplete")));
        now = now.addMSecs(c.gapMs);
        phone.sendLine("RING");
        phone.sendLine("+CLIP: \"0222\",129");
        if (c.calls == 2)
            ASSERT_TRUE(waitFor(QStringLiteral("WBTIncomingCallComplete"), 2)) << c.gapMs;
        else
            settle();
        EXPECT_EQ(names.count(QStringLiteral("WBTIncomingCallIncomplete")), c.calls) << c.gapMs;
        EXPECT_EQ(names.count(QStringLiteral("WBTIncomingCallComplete")), c.calls) << c.gapMs;
        EXPECT_EQ(controller->lastIncomingCall().value(QStringLiteral("phoneNumber")).toString(),
                  c.calls == 2 ? QStringLiteral("0222") : QStringLiteral("0111"))
            << c.gapMs;
    }
}

// Each maker tells talking and hanging up with its own indicator; another
// maker's indicator means nothing. A Motorola phone is asked the caller's
// number on the first ring.
TEST_F(ModemOnPty, IndicatorCodesOfEachMakerFollowTheCall)
{
    const struct
    {
        const char *maker, *model, *profile, *talking, *closing, *foreign;
    } cases[] = {
        {"SIEMENS", "S55", "Siemens", "+CIEV: 5,1", "+CIEV: 5,0", "+CIEV: 1,1"},
        {"+CGMI: \"Motorola CE, Copyright 2000\"", "+CGMM: \"GSM900\",\"GSM1800\",\"V3\"", "Motorola",
         "+CIEV: 3,1", "+CIEV: 3,0", "+CIEV: 5,1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.profile);
        names.clear();
        open(c.maker, c.model);
        EXPECT_EQ(controller->phone(), QLatin1String(c.profile));
        const bool motorola = controller->manufacturer() == QLatin1String("Motorola CE");
        if (motorola) {
            EXPECT_EQ(controller->model(), QStringLiteral("V3"));
            phone.answers.insert(QStringLiteral("AT+CLCC"), "\r\n+CLCC: 1,1,4,0,0,\"0612345678\",145\r\n\r\nOK\r\n");
        }
        now = now.addSecs(60);
        const QDateTime start = now;
        phone.sendLine("RING");
        ASSERT_TRUE(waitFor(QStringLiteral("WBTIncomingCallIncomplete")));
        if (motorola) {
            ASSERT_TRUE(waitFor(QStringLiteral("WBTIncomingCallComplete")));
            EXPECT_EQ(phone.commands, QStringList{QStringLiteral("AT+CLCC")});
            EXPECT_EQ(controller->lastIncomingCall().value(QStringLiteral("phoneNumber")),
                      QStringLiteral("+0612345678"));
        } else {
            EXPECT_TRUE(phone.commands.isEmpty());
        }
        phone.sendLine(c.foreign);
        settle();
        EXPECT_FALSE(names.contains(QStringLiteral("WBTIncomingCallTalking")));
        phone.sendLine(c.talking);
        ASSERT_TRUE(waitFor(QStringLiteral("WBTIncomingCallTalking")));
        EXPECT_EQ(controller->lastIncomingCall().value(QStringLiteral("mode")).toInt(), 2);
        now = start.addSecs(42);
        phone.sendLine(c.closing);
        ASSERT_TRUE(waitFor(QStringLiteral("WBTIncomingCallClosed")));
        const QVariantMap closed = lastInfo(QStringLiteral("WBTIncomingCallClosed"), "IncomingCall");
        EXPECT_EQ(closed.value(QStringLiteral("duration")).toLongLong(), 42);
        controller->closeModemConnection();
    }
}

TEST_F(ModemOnPty, EricssonCallProgressOfAnOutgoingCall)
{
    LogCapture log;
    open("Sony Ericsson", "T610");
    controller->dial(QStringLiteral("+33 (6) 12\r;ATH"));
    ASSERT_TRUE(phone.waitForCommands(1));
    settle();
    // Only the dialling characters reach the phone: no second command.
    EXPECT_EQ(phone.commands, QStringList{QStringLiteral("ATD+33612;")});
    EXPECT_FALSE(phone.raw.contains("ATH"));

    phone.sendLine("*ECAV: 1,1,1,,,\"33612\",145");
    ASSERT_TRUE(waitFor(QStringLiteral("WBTOutgoingCallCalling")));
    EXPECT_EQ(lastInfo(QStringLiteral("WBTOutgoingCallCalling"), "OutgoingCall").value(QStringLiteral("phoneNumber")),
              QStringLiteral("+33612"));
    phone.sendLine("*ECAV: 1,2,1");
    ASSERT_TRUE(waitFor(QStringLiteral("WBTOutgoingCallConnecting")));
    phone.sendLine("*ECAV: 1,3,1");
    ASSERT_TRUE(waitFor(QStringLiteral("WBTOutgoingCallTalking")));
    phone.sendLine("*ECAV: 1,4,1");
    settle();
    EXPECT_TRUE(log.contains(QStringLiteral("Unrecognized unsolicited code: 4")));
    now = now.addSecs(30);
    phone.sendLine("*ECAV: 1,0,1");
    ASSERT_TRUE(waitFor(QStringLiteral("WBTOutgoingCallClosed")));
    const QVariantMap closed = lastInfo(QStringLiteral("WBTOutgoingCallClosed"), "OutgoingCall");
    EXPECT_EQ(closed.value(QStringLiteral("duration")).toLongLong(), 30);
    EXPECT_EQ(closed.value(QStringLiteral("mode")).toInt(), 3);
    EXPECT_EQ(closed.value(QStringLiteral("direction")).toInt(), 1);
    // The callers' numbers stay out of the log.
    EXPECT_FALSE(log.contains(QStringLiteral("33612")));
}

// The end of a call closes the current call, whichever direction it has;
// without a current call it closes nothing.
TEST_F(ModemOnPty, TheCallSetAsCurrentIsTheOneThatEnds)
{
    open("Sony Ericsson", "T610");
    const struct
    {
        int direction;
        const char *closed;
    } cases[] = {{0, "WBTIncomingCallClosed"}, {1, "WBTOutgoingCallClosed"}, {-1, nullptr}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.direction);
        names.clear();
        const QDateTime start = now;
        controller->setLastCall(c.direction < 0 ? QVariantMap()
                                                : QVariantMap{{QStringLiteral("direction"), c.direction},
                                                              {QStringLiteral("date"), start}});
        now = now.addSecs(12);
        phone.sendLine("*ECAV: 1,0,1");
        if (!c.closed) {
            settle();
            EXPECT_TRUE(names.isEmpty());
            EXPECT_TRUE(controller->lastCall().isEmpty());
            continue;
        }
        ASSERT_TRUE(waitFor(QLatin1String(c.closed)));
        EXPECT_EQ(names, QStringList{QLatin1String(c.closed)});
        EXPECT_EQ(controller->lastCall().value(QStringLiteral("duration")).toLongLong(), 12);
        EXPECT_EQ(controller->lastCall().value(QStringLiteral("mode")).toInt(), 3);
    }
}

TEST_F(ModemOnPty, WithoutCallEventsTheLineStateDecides)
{
    open("Acme", "Brick 1"); // the basic profile: no call events
    // Still ringing at the first look, gone at the second: missed.
    QList<QByteArray> lineStates{"\r\n+CLCC: 1,1,4,0,0,\"0612\",129\r\n\r\nOK\r\n", "\r\nOK\r\n"};
    phone.onCommand = [&](const QString &command) {
        if (command == QLatin1String("AT+CLCC") && !lineStates.isEmpty())
            phone.answers.insert(command, lineStates.takeFirst());
    };
    phone.sendLine("RING");
    ASSERT_TRUE(waitFor(QStringLiteral("WBTIncomingCallMissed")));
    EXPECT_EQ(phone.commands.count(QStringLiteral("AT+CLCC")), 2);
    EXPECT_EQ(lastInfo(QStringLiteral("WBTIncomingCallMissed"), "IncomingCall").value(QStringLiteral("mode")).toInt(), 3);
    EXPECT_FALSE(names.contains(QStringLiteral("WBTIncomingCallTalking")));

    // An answered call: active on the line, then gone: closed, not missed.
    names.clear();
    phone.commands.clear();
    now = now.addSecs(60);
    lineStates = {"\r\n+CLCC: 1,1,0,0,0,\"0612\",129\r\n\r\nOK\r\n", "\r\nOK\r\n"};
    phone.sendLine("RING");
    ASSERT_TRUE(waitFor(QStringLiteral("WBTIncomingCallClosed")));
    EXPECT_TRUE(names.contains(QStringLiteral("WBTIncomingCallTalking")));
    EXPECT_FALSE(names.contains(QStringLiteral("WBTIncomingCallMissed")));

    // A phone that cannot tell its line state: nothing is guessed.
    names.clear();
    now = now.addSecs(60);
    lineStates = {"\r\nERROR\r\n"};
    phone.sendLine("RING");
    ASSERT_TRUE(waitFor(QStringLiteral("WBTIncomingCallIncomplete")));
    // Nothing more is reported within the wait.
    QTest::qWait(400);
    EXPECT_FALSE(names.contains(QStringLiteral("WBTIncomingCallMissed")));
    EXPECT_FALSE(names.contains(QStringLiteral("WBTIncomingCallClosed")));
}

TEST_F(ModemOnPty, ASilentPhoneDoesNotHoldTheQueue)
{
    LogCapture log;
    phone.silent = true;
    ASSERT_TRUE(controller->openModemConnection());
    // Each identification step times out in turn and the queue goes on.
    ASSERT_TRUE(phone.waitForCommands(3, 4000));
    EXPECT_EQ(phone.commands, (QStringList{QStringLiteral("ATE0"), QStringLiteral("AT+CGMI"), QStringLiteral("AT+CGMM")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->pendingCommands().isEmpty(); }, 3000));
    EXPECT_TRUE(log.contains(QStringLiteral("did not answer a command in time")));
    EXPECT_FALSE(names.contains(QStringLiteral("WBTConnectionDidOpen")));
    phone.silent = false;
    controller->hangup();
    ASSERT_TRUE(phone.waitForCommands(4));
    EXPECT_EQ(phone.commands.last(), QStringLiteral("ATH"));
}

TEST_F(ModemOnPty, ATextMessageWaitsForThePromptAndEndsWithCtrlZ)
{
    open("Acme", "Brick 1");
    controller->sendSMS(QStringLiteral("See you\x1A at 8"), QStringLiteral("06 12-34"));
    controller->hangup();
    ASSERT_TRUE(phone.waitForCommands(1));
    settle(150);
    // Nothing follows the command line before the prompt.
    EXPECT_EQ(phone.commands, QStringList{QStringLiteral("AT+CMGS=\"061234\"")});
    phone.send("\r\n> ");
    ASSERT_TRUE(phone.waitForCommands(2));
    EXPECT_EQ(phone.commands.at(1), QStringLiteral("See you at 8\x1A"));
    settle(150);
    EXPECT_EQ(phone.commands.size(), 2);
    phone.send("\r\n+CMGS: 12\r\n\r\nOK\r\n");
    ASSERT_TRUE(phone.waitForCommands(3));
    EXPECT_EQ(phone.commands.at(2), QStringLiteral("ATH"));
}

TEST_F(ModemOnPty, ALostPhoneIsTriedAgain)
{
    open("Nokia", "Nokia 6310i");
    phone.hangUpLine();
    ASSERT_TRUE(waitFor(QStringLiteral("WBTConnectionDidCloseUnexpectedly")));
    ASSERT_TRUE(waitFor(QStringLiteral("WBTConnectionOpeningRetry")));
    controller->closeModemConnection();
    EXPECT_TRUE(names.contains(QStringLiteral("WBTConnectionDidClose")));
    const int retries = int(names.count(QStringLiteral("WBTConnectionOpeningRetry")));
    // No retry within the wait once closed.
    QTest::qWait(200);
    EXPECT_EQ(names.count(QStringLiteral("WBTConnectionOpeningRetry")), retries);
}

TEST_F(ModemOnPty, ChoosingThePhoneAgainLetsTheOpenConnectionGo)
{
    open("Nokia", "Nokia 6310i");
    const QString address = QStringLiteral("00:11:22:33:44:55");
    controller->setMainBTDevice(address);
    EXPECT_FALSE(names.contains(QStringLiteral("WBTConnectionDidClose")));
    // The same phone chosen again: the connection in use is closed first.
    controller->setMainBTDevice(address);
    EXPECT_EQ(names.count(QStringLiteral("WBTConnectionDidClose")), 1);
    EXPECT_EQ(controller->mainBTDevice(), address);
    controller->hangup();
    EXPECT_FALSE(controller->executeCommand());
}

TEST(ModemController, ADeviceThatCannotBeOpenedIsSaidInTheLogOnly)
{
    LogCapture log;
    WBTModemController controller(WBTModemController::Environment{false, QStringLiteral("/nonexistent/ttyPhone")});
    QStringList names;
    QObject context;
    platform::NotificationCenter::defaultCenter().addObserver(
        &context, QString(), &controller, [&](const platform::Notification &n) { names << n.name; });
    EXPECT_FALSE(controller.openModemConnection());
    EXPECT_TRUE(log.contains(QStringLiteral("WBTModemController error: error when opening connection to BT "
                                            "device named:/nonexistent/ttyPhone")));
    EXPECT_TRUE(names.isEmpty());
}

// Choosing the phone ends without one when the chooser is cancelled or
// nothing is chosen in it; each way is said in the log.
TEST(ModemController, ChoosingNoPhoneOpensNothing)
{
    const struct
    {
        bool accept;
        const char *logged;
    } cases[] = {{false, "User has cancelled the device selection.\n"}, {true, "No device selected !"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.logged);
        LogCapture log;
        WBTModemController controller(WBTModemController::Environment{true, QString()});
        bool shown = false;
        QTimer::singleShot(0, [&] {
            if (auto *chooser = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                shown = true;
                c.accept ? chooser->accept() : chooser->reject();
            }
        });
        EXPECT_FALSE(controller.selectPhoneDeviceWithUI());
        EXPECT_TRUE(shown);
        EXPECT_TRUE(log.contains(QLatin1String(c.logged)));
        EXPECT_TRUE(controller.mainBTDevice().isEmpty());
    }
}

TEST(ModemController, CreationStopsWithoutAdapterOrDevice)
{
    WBTModemController controller(WBTModemController::Environment{});
    EXPECT_FALSE(controller.isUsable());
    EXPECT_FALSE(controller.openModemConnection());
    controller.dial(QStringLiteral("0612"));
    controller.pushCommand(QStringLiteral("ATI"));
    EXPECT_TRUE(controller.pendingCommands().isEmpty());
    EXPECT_EQ(controller.mainDeviceName(), QStringLiteral("No Bluetooth Device Connected"));
}

TEST(PairedDevices, PairedOnesPhonesFirst)
{
    auto device = [](const char *address, const char *alias, bool paired, quint32 cls) {
        return QMap<QString, QVariantMap>{
            {QStringLiteral("org.bluez.Device1"),
             {{QStringLiteral("Address"), QString::fromLatin1(address)}, {QStringLiteral("Alias"), QString::fromLatin1(alias)},
              {QStringLiteral("Paired"), paired}, {QStringLiteral("Class"), cls}}}};
    };
    const WBTPairedDevices::ManagedObjects objects{
        {QStringLiteral("/org/bluez/hci0"), {{QStringLiteral("org.bluez.Adapter1"), {}}}},
        {QStringLiteral("/org/bluez/hci0/dev_1"), device("00:11:22:33:44:01", "Headset", true, 0x240404)},
        {QStringLiteral("/org/bluez/hci0/dev_2"), device("00:11:22:33:44:02", "Phone", true, 0x5a0204)},
        {QStringLiteral("/org/bluez/hci0/dev_3"), device("00:11:22:33:44:03", "Stranger", false, 0x5a020c)},
    };
    const QList<WBTPairedDevice> devices = WBTPairedDevices::fromManagedObjects(objects);
    ASSERT_EQ(devices.size(), 2);
    EXPECT_EQ(devices[0].name, QStringLiteral("Phone"));
    EXPECT_TRUE(devices[0].isCellularPhone());
    EXPECT_FALSE(devices[1].isCellularPhone());
}

} // namespace
