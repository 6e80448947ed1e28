#include "PhoneFixture.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/testmain/LogCapture.h"
#include "platform/testmain/PtyPhone.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QRadioButton>
#include <QSerialPort>

namespace {

const QString kCassobel = QStringLiteral("D186E9BB-33A7-460C-97CF-FA6950A291BB");
const QString kInit = QStringLiteral("AT&FE0S7=45S0=0L2");

class ModemPlugin : public PhoneFixture
{
protected:
    void SetUp() override
    {
        PhoneFixture::SetUp();
        ASSERT_TRUE(modem.isOpen());
        defaults().setObject(modem.slavePath, QStringLiteral("WABCassobelDevice"));
        defaults().setObject(QStringLiteral("0,"), QStringLiteral("WABCassobelPrefix"));
        defaults().setInteger(0, QStringLiteral("WABPhoneTonePulse"));
        plugin = loadPluginUnderTest(kCassobel);
        ASSERT_TRUE(plugin);
        plugin->setProperty("guardInterval", 8000);
    }
    void TearDown() override
    {
        if (plugin && plugin->property("deviceOpen").toBool())
            plugin->terminateCall();
        for (const char *key : {"WABCassobelDevice", "WABCassobelPrefix", "WABPhoneTonePulse", "PhoneModemValue",
                                "WABCassobelReleaseOnHangup"})
            defaults().removeObjectForKey(QString::fromLatin1(key));
        PhoneFixture::TearDown();
    }
    static platform::UserDefaults &defaults() { return platform::UserDefaults::standardUserDefaults(); }
    void call(const QString &number) { plugin->callPerson(contact, QStringLiteral("label-9"), number); }

    PtyPhone modem;
    WABPhonePluginBase *plugin = nullptr;
    WCKPersonPtr contact = WCKPerson::create();
};

TEST_F(ModemPlugin, InitialisesDialsThenGoesOnHookAndLogsTheCall)
{
    EXPECT_TRUE(plugin->canBeUsed());
    EXPECT_EQ(plugin->status(), QStringLiteral("Available"));
    EXPECT_EQ(plugin->name(), QStringLiteral("Internal Modem"));
    call(QStringLiteral("06 12"));
    ASSERT_TRUE(modem.waitForCommands(3));
    EXPECT_EQ(modem.commands, (QStringList{kInit, QStringLiteral("ATDT0,0612;"), QStringLiteral("ATH")}));
    EXPECT_EQ(began, QStringList{QStringLiteral("0,06 12")});
    WCMKCoreCall *record = plugin->currentCall();
    ASSERT_TRUE(record);
    EXPECT_EQ(property(record, kWCMKCallDeviceTypeProperty).toInt(), 0);
    EXPECT_EQ(property(record, kWCMKCallModeProperty).toInt(), 1);
    // The device stays open until the host ends the call.
    EXPECT_TRUE(plugin->property("deviceOpen").toBool());
    EXPECT_EQ(plugin->property("command").toInt(), 0);

    // A second call while it is open sends nothing and keeps its label.
    plugin->callPerson(contact, QStringLiteral("label-10"), QStringLiteral("07"));
    // Nothing is sent within the wait.
    QTest::qWait(100);
    EXPECT_EQ(modem.commands.size(), 3);
    EXPECT_EQ(plugin->property("preferedLabelUid").toString(), QStringLiteral("label-10"));

    now = now.addSecs(65);
    plugin->terminateCall();
    EXPECT_FALSE(plugin->property("deviceOpen").toBool());
    EXPECT_EQ(plugin->property("command").toInt(), 3);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(property(record, kWCMKCallDurationProperty).toInt(), 65);
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(ModemPlugin, PulseDialingAndOnlyDiallingCharactersReachTheModem)
{
    defaults().setInteger(1, QStringLiteral("WABPhoneTonePulse"));
    defaults().setObject(QStringLiteral("9\r;ATZ"), QStringLiteral("WABCassobelPrefix"));
    call(QStringLiteral("12\r;ATH"));
    ASSERT_TRUE(modem.waitForCommands(3));
    // Nothing more is sent within the wait.
    QTest::qWait(50);
    // The number's ";ATH" and the prefix's ";ATZ" never become commands:
    // the only hang-up is the plug-in's own, after the dial command's "OK".
    EXPECT_EQ(modem.commands, (QStringList{kInit, QStringLiteral("ATDP912;"), QStringLiteral("ATH")}));
    EXPECT_FALSE(modem.raw.contains("ATZ"));
}

TEST_F(ModemPlugin, AnOkSplitAcrossReadsIsStillAnOk)
{
    modem.answers.insert(kInit, QByteArray());
    modem.onCommand = [&](const QString &command) {
        if (command != kInit)
            return;
        modem.send("\r\nO");
        // The reply reaches the plug-in in two reads.
        QTest::qWait(40);
        modem.send("K\r\n");
    };
    call(QStringLiteral("0612"));
    ASSERT_TRUE(modem.waitForCommands(3));
    EXPECT_EQ(modem.commands.at(1), QStringLiteral("ATDT0,0612;"));
    EXPECT_EQ(began.size(), 1);
}

// An "ERROR" in the read that brought the "OK" to the initialisation was
// said before the dial command: the call is dialled all the same.
TEST_F(ModemPlugin, AnErrorReadWithTheOkIsNoAnswerToTheDialCommand)
{
    modem.answers.insert(kInit, "\r\nOK\r\nERROR\r\n");
    call(QStringLiteral("0612"));
    ASSERT_TRUE(modem.waitForCommands(3));
    EXPECT_EQ(modem.commands.at(1), QStringLiteral("ATDT0,0612;"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return began.size() == 1 || !failures.isEmpty(); }, 3000));
    EXPECT_EQ(began.size(), 1);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'|').toStdString();
}

TEST_F(ModemPlugin, AnErrorToTheInitialisationClosesTheDevice)
{
    modem.answers.insert(kInit, "\r\nERROR\r\n");
    call(QStringLiteral("0612"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !failures.isEmpty(); }, 3000));
    EXPECT_EQ(failures, QStringList{QStringLiteral("Error while opening modem, line could be busy. Stop any fax "
                                                   "software running, or use the speaker to dial!")});
    EXPECT_TRUE(began.isEmpty());
    EXPECT_FALSE(plugin->property("deviceOpen").toBool());
    // The next call is not refused as "in progress": it starts afresh.
    modem.answers.remove(kInit);
    call(QStringLiteral("0612"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return began.size() == 1; }, 3000));
    EXPECT_EQ(modem.commands.count(kInit), 2);
}

// A dial command the modem refuses (an error, or a line that cannot carry
// the call) ends the attempt: one failure report, the modem hung up and let
// go, nothing logged as dialled; the next call starts afresh.
TEST_F(ModemPlugin, ARefusedDialCommandReportsTheFailureAndClosesTheDevice)
{
    // A modem answers its hang-up after the device closed; that answer must
    // not wait for the next case's reset.
    modem.answers.insert(QStringLiteral("ATH"), QByteArray());
    for (const QByteArray &reply : {QByteArray("ERROR"), QByteArray("NO DIALTONE"), QByteArray("BUSY")}) {
        SCOPED_TRACE(reply.toStdString());
        failures.clear();
        began.clear();
        modem.commands.clear();
        modem.answers.insert(QStringLiteral("ATDT0,0612;"), "\r\n" + reply + "\r\n");
        call(QStringLiteral("0612"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !failures.isEmpty(); }, 3000));
        EXPECT_EQ(failures.size(), 1);
        EXPECT_TRUE(began.isEmpty());
        EXPECT_FALSE(plugin->property("deviceOpen").toBool());
        EXPECT_EQ(plugin->property("command").toInt(), 3);
        ASSERT_TRUE(modem.waitForCommands(3));
        EXPECT_EQ(modem.commands, (QStringList{kInit, QStringLiteral("ATDT0,0612;"), QStringLiteral("ATH")}));
    }
    modem.answers.remove(QStringLiteral("ATDT0,0612;"));
    modem.answers.remove(QStringLiteral("ATH"));
    failures.clear();
    call(QStringLiteral("0612"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return began.size() == 1; }, 3000));
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(ModemPlugin, ASilentModemEndsTheAttemptAfterTheGuardTime)
{
    LogCapture log;
    EXPECT_EQ(plugin->property("guardInterval").toInt(), 8000);
    plugin->setProperty("guardInterval", 150);
    modem.silent = true;
    call(QStringLiteral("0612"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !failures.isEmpty(); }, 3000));
    EXPECT_EQ(failures.size(), 1);
    EXPECT_TRUE(began.isEmpty());
    EXPECT_FALSE(plugin->property("deviceOpen").toBool());
    // The attempt hangs the modem up and dials nothing.
    ASSERT_TRUE(modem.waitForCommands(2));
    EXPECT_EQ(modem.commands, (QStringList{kInit, QStringLiteral("ATH")}));
    // The number called is nobody's business in the log.
    EXPECT_FALSE(log.contains(QStringLiteral("0612")));
}

// The line goes dead (the device's reads end): while the initialisation is
// waited for, the guard time ends the attempt with one failure report; after
// the dial command was answered, the call lasts until the host ends it.
TEST_F(ModemPlugin, AModemThatGoesAwayStopsTheWaitForAnswers)
{
    plugin->setProperty("guardInterval", 300);
    const struct
    {
        const char *name;
        bool afterDialing;
    } cases[] = {{"initialising", false}, {"dialled", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PtyPhone line;
        ASSERT_TRUE(line.isOpen());
        defaults().setObject(line.slavePath, QStringLiteral("WABCassobelDevice"));
        line.silent = !c.afterDialing;
        failures.clear();
        began.clear();
        ended = 0;
        call(QStringLiteral("0612"));
        if (c.afterDialing)
            ASSERT_TRUE(QTest::qWaitFor([&] { return began.size() == 1; }, 3000));
        else
            ASSERT_TRUE(line.waitForCommands(1));
        auto *device = plugin->findChild<QSerialPort *>();
        ASSERT_TRUE(device);
        int lost = 0;
        const QMetaObject::Connection watch = QObject::connect(device, &QSerialPort::errorOccurred, &context, [&lost](QSerialPort::SerialPortError error) {
            lost += error == QSerialPort::ResourceError;
        });
        line.hangUpLine();
        if (c.afterDialing) {
            // Nothing ends the call within the guard time but the host.
            QTest::qWait(400);
            EXPECT_TRUE(failures.isEmpty());
            EXPECT_TRUE(plugin->property("deviceOpen").toBool());
            plugin->terminateCall();
            EXPECT_EQ(ended, 1);
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !failures.isEmpty(); }, 3000));
            EXPECT_EQ(failures.size(), 1);
            EXPECT_TRUE(began.isEmpty());
        }
        EXPECT_FALSE(plugin->property("deviceOpen").toBool());
        // The dead device was let go when it was found so, not polled on.
        EXPECT_EQ(lost, 1);
        QObject::disconnect(watch);
    }
}

TEST_F(ModemPlugin, WithoutTheDeviceItCannotBeUsed)
{
    LogCapture log;
    defaults().setObject(QStringLiteral("/nonexistent/ttyACM9"), QStringLiteral("WABCassobelDevice"));
    EXPECT_FALSE(plugin->canBeUsed());
    EXPECT_EQ(plugin->status(), QStringLiteral("No Modem found"));
    call(QStringLiteral("0612"));
    EXPECT_EQ(failures.size(), 1);
    EXPECT_TRUE(began.isEmpty());
    EXPECT_EQ(plugin->currentCall(), nullptr);
    EXPECT_TRUE(log.contains(QStringLiteral("modemWriteHandle can not be created!")));
}

// The view is made once; each load shows what is stored then, also when it
// changed since the view was made.
TEST_F(ModemPlugin, PreferencesShowPrefixDeviceAndDialingMode)
{
    QWidget *view = plugin->preferencesClientView();
    auto *device = view->findChild<QLineEdit *>(QStringLiteral("modemDevice"));
    auto *release = view->findChild<QCheckBox *>(QStringLiteral("phonePrefReleaseOnHangupButton"));
    ASSERT_TRUE(device);
    ASSERT_TRUE(release);
    QRadioButton *tone = nullptr;
    QRadioButton *pulse = nullptr;
    for (QRadioButton *button : view->findChildren<QRadioButton *>())
        (button->text() == QLatin1String("Tone") ? tone : pulse) = button;
    ASSERT_TRUE(tone);
    ASSERT_TRUE(pulse);
    const struct
    {
        int tonePulse;
        bool release;
        const char *device;
    } cases[] = {{1, true, "/dev/ttyUSB3"}, {0, false, nullptr}, {2, false, "/dev/ttyS0"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tonePulse);
        defaults().setInteger(c.tonePulse, QStringLiteral("WABPhoneTonePulse"));
        defaults().setBool(c.release, QStringLiteral("WABCassobelReleaseOnHangup"));
        defaults().setObject(c.device ? QString::fromLatin1(c.device) : modem.slavePath, QStringLiteral("WABCassobelDevice"));
        plugin->loadPreferences();
        EXPECT_EQ(plugin->pluginOutgoingCallPrefix()->text(), QStringLiteral("0,"));
        EXPECT_EQ(device->text(), c.device ? QString::fromLatin1(c.device) : modem.slavePath);
        EXPECT_EQ(tone->isChecked(), c.tonePulse == 0);
        EXPECT_EQ(pulse->isChecked(), c.tonePulse != 0);
        EXPECT_EQ(release->isChecked(), c.release);
    }
    tone->click();
    EXPECT_EQ(defaults().integerForKey(QStringLiteral("WABPhoneTonePulse")), 0);
    view->resize(460, view->sizeHint().height());
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("phone-modem-preferences"), galleryGrab(*view)));
}

TEST_F(ModemPlugin, PreferencesVolumeStartsAtOneAndIsKept)
{
    QWidget *view = plugin->preferencesClientView();
    auto *volume = view->findChild<QSlider *>(QStringLiteral("phoneVolumeSlider"));
    ASSERT_TRUE(volume);
    // Nothing stored, and a stored 0, both show 1.0; other values as stored.
    for (const auto &[stored, shown] : {std::pair{-1.0, 10}, {0.0, 10}, {2.5, 25}, {0.3, 3}}) {
        if (stored < 0)
            defaults().removeObjectForKey(QStringLiteral("PhoneModemValue"));
        else
            defaults().setDouble(stored, QStringLiteral("PhoneModemValue"));
        plugin->loadPreferences();
        EXPECT_EQ(volume->value(), shown) << stored;
    }
    volume->setValue(20);
    EXPECT_DOUBLE_EQ(defaults().doubleForKey(QStringLiteral("PhoneModemValue")), 2.0);
}

// The initialisation button resets the modem and shows its answer; with no
// call behind it nothing is dialled, reported or left open.
TEST_F(ModemPlugin, PreferencesInitialisationShowsTheModemsAnswer)
{
    const struct
    {
        const char *name;
        QByteArray answer;
        bool silent;
        const char *status;
    } cases[] = {
        {"ok", QByteArray(), false, "Modem initialized."},
        {"error", "\r\nERROR\r\n", false, "Error while opening modem, line could be busy."},
        {"silent", QByteArray(), true, "Error while opening modem, line could be busy."},
    };
    QWidget *view = plugin->preferencesClientView();
    auto *button = view->findChild<QPushButton *>(QStringLiteral("phoneModemInit"));
    ASSERT_TRUE(button);
    plugin->setProperty("guardInterval", 150);
    // A modem answers its hang-up after the device closed; that answer must
    // not wait for the next case's reset.
    modem.answers.insert(QStringLiteral("ATH"), QByteArray());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        modem.commands.clear();
        modem.silent = c.silent;
        if (c.answer.isEmpty())
            modem.answers.remove(kInit);
        else
            modem.answers.insert(kInit, c.answer);
        button->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !plugin->property("deviceOpen").toBool(); }, 3000));
        QStringList statuses;
        for (QLabel *label : view->findChildren<QLabel *>())
            statuses << label->text();
        EXPECT_TRUE(statuses.filter(QString::fromLatin1(c.status)).size() == 1) << statuses.join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(modem.waitForCommands(2));
        EXPECT_EQ(modem.commands, (QStringList{kInit, QStringLiteral("ATH")}));
        EXPECT_TRUE(failures.isEmpty());
        EXPECT_TRUE(began.isEmpty());
    }
    // A call afterwards goes through as usual.
    modem.silent = false;
    modem.answers.remove(kInit);
    modem.answers.remove(QStringLiteral("ATH"));
    modem.commands.clear();
    call(QStringLiteral("0612"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return began.size() == 1; }, 3000));
}

// A call asked for while the initialisation button's reset waits for its
// answer is not lost: the answer leads on to dialling, or a silent modem ends
// the call with one failure report.
TEST_F(ModemPlugin, ACallDuringThePreferencesInitialisationGoesOn)
{
    QPushButton *button = plugin->preferencesClientView()->findChild<QPushButton *>(QStringLiteral("phoneModemInit"));
    ASSERT_TRUE(button);
    plugin->setProperty("guardInterval", 300);
    for (const bool answers : {true, false}) {
        SCOPED_TRACE(answers ? "answers" : "silent");
        modem.commands.clear();
        modem.silent = true;
        button->click();
        ASSERT_TRUE(modem.waitForCommands(1));
        call(QStringLiteral("0612"));
        EXPECT_EQ(plugin->property("command").toInt(), 1);
        if (answers) {
            modem.silent = false;
            modem.sendLine("OK");
            ASSERT_TRUE(QTest::qWaitFor([&] { return began.size() == 1; }, 3000));
            EXPECT_EQ(modem.commands.mid(0, 2), (QStringList{kInit, QStringLiteral("ATDT0,0612;")}));
            EXPECT_TRUE(failures.isEmpty());
            plugin->terminateCall();
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return failures.size() == 1; }, 3000));
            EXPECT_FALSE(plugin->property("deviceOpen").toBool());
            EXPECT_EQ(began.size(), 1); // only the earlier, answered call
        }
    }
}

TEST_F(ModemPlugin, ReleasingAfterDialingClosesTheDeviceWithTheHangUp)
{
    auto *release = plugin->preferencesClientView()->findChild<QCheckBox *>(QStringLiteral("phonePrefReleaseOnHangupButton"));
    ASSERT_TRUE(release);
    EXPECT_FALSE(release->isChecked());
    release->click();
    EXPECT_TRUE(defaults().boolForKey(QStringLiteral("WABCassobelReleaseOnHangup")));
    call(QStringLiteral("0612"));
    ASSERT_TRUE(modem.waitForCommands(3));
    EXPECT_EQ(modem.commands, (QStringList{kInit, QStringLiteral("ATDT0,0612;"), QStringLiteral("ATH")}));
    EXPECT_EQ(began.size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !plugin->property("deviceOpen").toBool(); }, 3000));
    EXPECT_TRUE(failures.isEmpty());
    release->click();
}

} // namespace
