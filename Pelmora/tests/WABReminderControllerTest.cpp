// Firing alarms: what each mode shows, plays, opens or sends, the bookkeeping
// after it, the attention request, and the reminder e-mail through an SMTP
// server of the test.

#include "ReminderFixture.h"
#include "platform/testmain/EventuallyChecks.h"

#include "WABAlarmFiring.h"
#include "WABReminderController.h"
#include "WABReminderMail.h"
#include "WABReminderMenus.h"
#include "WABReminderPreferencesPane.h"

#include "WBRKAttendee.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WCLKReminderController.h"
#include "WCKAddressBook.h"
#include "WCKGlobals.h"
#include "WCKPerson.h"
#include "WEMKSendEmailWithSMTPController.h"
#include "WTKScreenCornerView.h"
#include "WexaEmailKit/tests/ScriptedSmtpServer.h"

#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/Paths.h"
#include "platform/mail/MailMessage.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QMenu>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>
#include "platform/testmain/GalleryHelper.h"

namespace {

class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    UrlCatcher()
    {
        for (const char *scheme : kSchemes)
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    ~UrlCatcher() override
    {
        for (const char *scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl &url) { opened << url; }

private:
    static constexpr const char *kSchemes[] = {"file", "http", "https", "mailto", "message", "ftp"};
};

QString writeFile(const QString &path, const QByteArray &content, bool executable = false)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return path;
}

} // namespace

class WABReminderControllerTest : public ReminderFixture
{
protected:
    bool isScheduled(WBRKAlarm *alarm) const { return WBRKAlarmManager::sharedInstance()->containsAlarm(alarm); }
};

TEST_F(WABReminderControllerTest, EachModeDoesItsPartAndEveryAlarmEndsFiredAndUnscheduled)
{
    QTemporaryDir folder;
    const QString document = writeFile(folder.filePath(QStringLiteral("minutes.txt")), "minutes");
    const QString program = writeFile(folder.filePath(QStringLiteral("run.sh")), "#!/bin/sh\n", true);
    const QString launcher = writeFile(folder.filePath(QStringLiteral("app.desktop")), "[Desktop Entry]\n");
    struct Case
    {
        const char *what;
        int mode;
        QString audioPath;
        QString filePath;
        bool someoneSpeaking;
        int answerButton;
        int windows;
        QStringList soundFiles;
        QStringList themeSounds;
        int spoken;
        int questions;
        QList<QUrl> opened;
    };
    const QString voice = QString::fromLatin1(WABAlarmFiring::voiceMarker);
    const Case cases[] = {
        {"window and a sound by path, else by name", 10001, QStringLiteral("/nowhere/Glass.oga"), {}, false, 0, 1,
         {QStringLiteral("/nowhere/Glass.oga")}, {QStringLiteral("Glass")}, 0, 0, {}},
        {"window and speech", 10001, voice, {}, false, 0, 1, {}, {}, 1, 0, {}},
        {"speech waits for no one: only the window", 10001, voice, {}, true, 0, 1, {}, {}, 0, 0, {}},
        {"window only", 10002, QStringLiteral("/nowhere/Glass.oga"), {}, false, 0, 1, {}, {}, 0, 0, {}},
        {"a document, opened once the user agrees", 10004, {}, document, false, 0, 0, {}, {}, 0, 1,
         {QUrl::fromLocalFile(document)}},
        {"a document the user does not open", 10004, {}, document, false, 1, 0, {}, {}, 0, 1, {}},
        {"a web link", 10004, {}, QStringLiteral("https://example.org/agenda"), false, 0, 0, {}, {}, 0, 1,
         {QUrl(QStringLiteral("https://example.org/agenda"))}},
        {"a mail link", 10004, {}, QStringLiteral("mailto:bob@example.org"), false, 0, 0, {}, {}, 0, 1,
         {QUrl(QStringLiteral("mailto:bob@example.org"))}},
        {"a program is never run", 10004, {}, program, false, 0, 0, {}, {}, 0, 0, {}},
        {"a launcher is never run", 10004, {}, launcher, false, 0, 0, {}, {}, 0, 0, {}},
        {"a missing file", 10004, {}, folder.filePath(QStringLiteral("gone.txt")), false, 0, 0, {}, {}, 0, 0, {}},
        {"another kind of link", 10004, {}, QStringLiteral("ftp://example.org/x"), false, 0, 0, {}, {}, 0, 0, {}},
        {"an unknown mode does only the bookkeeping", 10077, {}, document, false, 0, 0, {}, {}, 0, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        record = OutputRecord{};
        record.someoneSpeaking = c.someoneSpeaking;
        alerts.clear();
        answer = platform::AlertAnswer{c.answerButton, false};
        UrlCatcher catcher;
        WBRKAlarm *alarm = taskAlarm(QDateTime::currentDateTime().addSecs(-5), c.mode,
                                     QStringLiteral("Call the plumber"));
        alarm->setAudioPath(c.audioPath);
        alarm->setFilePath(c.filePath);
        alarm->todo()->setNote(QStringLiteral("Leaking tap"));
        ASSERT_TRUE(tasks->saveToArchive());

        controller()->startAlarm(userInfoOf(alarm));
        // The question is asked from the event loop: wait for it, then let
        // what is already posted run so that nothing further is missed.
        (void)QTest::qWaitFor([&] { return alerts.size() >= c.questions; }, 5000);
        QCoreApplication::processEvents();

        EXPECT_EQ(reminderWindows().size(), c.windows);
        EXPECT_EQ(record.soundFiles, c.soundFiles);
        EXPECT_EQ(record.themeSounds, c.themeSounds);
        ASSERT_EQ(record.spoken.size(), c.spoken);
        if (c.spoken) {
            EXPECT_EQ(record.spoken.first(), QStringLiteral("Don't forget... Call the plumber... Leaking tap"));
        }
        EXPECT_EQ(alerts.size(), c.questions);
        EXPECT_EQ(catcher.opened, c.opened);
        EXPECT_TRUE(alarm->fired());
        EXPECT_FALSE(isScheduled(alarm));
        EXPECT_FALSE(tasks->managedObjectContext()->hasChanges()) << "the stores are saved";
        for (WTKInfoWindow *window : reminderWindows())
            window->closeNow();
    }
}

TEST_F(WABReminderControllerTest, EventAlarmsAreFoundInTheEventStore)
{
    WBRKAlarm *alarm = eventAlarm(QDateTime::currentDateTime().addSecs(-5), 10002);
    controller()->startAlarm(userInfoOf(alarm));
    EXPECT_EQ(reminderWindows().size(), 1);
    EXPECT_TRUE(alarm->fired());
    EXPECT_FALSE(events->managedObjectContext()->hasChanges());
}

TEST_F(WABReminderControllerTest, AnAttentionRequestAlwaysEnds)
{
    platform::UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("BounceIconReminder"));
    WBRKAlarm *alarm = taskAlarm(QDateTime::currentDateTime().addSecs(-5), 10002);
    const platform::ManagedObjectID gone = alarm->objectID();
    struct Case
    {
        const char *what;
        QVariantMap userInfo;
    };
    const Case cases[] = {
        {"an alarm found", userInfoOf(alarm)},
        {"no object ID", {}},
        {"an alarm deleted since", {{QStringLiteral("ReminderObjectID"), QVariant::fromValue(gone)}}},
    };
    for (const Case &c : cases) {
        if (QLatin1String(c.what) == QLatin1String("an alarm deleted since")) {
            tasks->managedObjectContext()->deleteObject(alarm);
            ASSERT_TRUE(tasks->saveToArchive());
        }
        record = OutputRecord{};
        controller()->startAlarm(c.userInfo);
        EXPECT_EQ(record.attentionRequests, 1) << c.what;
        EXPECT_EQ(record.attentionCancels, 1) << c.what;
    }
    platform::UserDefaults::standardUserDefaults().setBool(false, QStringLiteral("BounceIconReminder"));
    record = OutputRecord{};
    controller()->startAlarm({});
    EXPECT_EQ(record.attentionRequests, 0);
}

TEST_F(WABReminderControllerTest, FirstDisplayOfThePaneSavesItsDefaultsAndLaterOnesLoadThem)
{
    platform::UserDefaults &settings = platform::UserDefaults::standardUserDefaults();
    ASSERT_FALSE(settings.objectForKey(QStringLiteral("WindowReminderPosition")).isValid());
    auto *pane = qobject_cast<WABReminderPreferencesPane *>(controller()->preferencesClientView());
    ASSERT_TRUE(pane);
    EXPECT_EQ(settings.objectForKey(QStringLiteral("WindowReminderPosition")).toInt(), 0);
    EXPECT_FALSE(settings.boolForKey(QStringLiteral("BounceIconReminder")));
    EXPECT_EQ(settings.arrayForKey(QStringLiteral("WindowReminderColor")),
              (QVariantList{QStringLiteral("0.219608"), QStringLiteral("0.243137"), QStringLiteral("0.560784"),
                            QStringLiteral("0.600000")}));

    pane->cornerView()->setWindowMode(3);
    pane->bounceCheck()->setChecked(true);
    pane->setWindowColor(QColor(255, 0, 0, 128));
    controller()->savePreferences();
    EXPECT_EQ(settings.integerForKey(QStringLiteral("WindowReminderPosition")), 3);
    EXPECT_TRUE(settings.boolForKey(QStringLiteral("BounceIconReminder")));
    EXPECT_EQ(WABReminderController::windowColorFromDefaults().red(), 255);

    controller()->defaultsActivated(nullptr);
    EXPECT_EQ(pane->cornerView()->windowMode(), 0);
    controller()->loadPreferences();
    EXPECT_EQ(pane->cornerView()->windowMode(), 3);
    EXPECT_TRUE(pane->bounceCheck()->isChecked());

    pane->resize(pane->sizeHint());
    QDir().mkpath(galleryDirectory());
    pane->grab().save(galleryDirectory() + QStringLiteral("/reminders-pane.png"));
    // The swatch shows the chosen colour.
    const QImage swatch = pane->colorButton()->icon().pixmap(40, 14).toImage();
    const QColor middle = swatch.pixelColor(20, 7);
    EXPECT_GT(middle.red(), 200);
    EXPECT_LT(middle.green(), 160);
    delete pane;
}

namespace {

class AttachmentModel : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QStringList attachedFilesForTask(QObject *) { return files; }
    QStringList files;
};

class ContactWindows : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void openInSeparateWindowWithContactId(const QString &uniqueId) { opened << uniqueId; }
    QStringList opened;
};

// The entries of a pull-down's menu after its title: (title, enabled).
QList<QPair<QString, bool>> entriesOf(QToolButton *button)
{
    QList<QPair<QString, bool>> out;
    if (!button || !button->menu())
        return out;
    for (QAction *action : button->menu()->actions()) {
        if (!action->isSeparator() && action->isVisible())
            out.append({action->text(), action->isEnabled()});
    }
    return out;
}

QAction *entry(QToolButton *button, const QString &title)
{
    for (QAction *action : button->menu()->actions()) {
        if (action->text() == title)
            return action;
    }
    return nullptr;
}

} // namespace

TEST_F(WABReminderControllerTest, TheReminderWindowListsAttachmentsAndAttendeesAndOpensOnlyWhatIsSafe)
{
    QTemporaryDir folder;
    AttachmentModel attachments;
    attachments.files = {writeFile(folder.filePath(QStringLiteral("minutes.txt")), "minutes"),
                         QStringLiteral("https://example.org/agenda"),
                         writeFile(folder.filePath(QStringLiteral("run.sh")), "#!/bin/sh\n", true)};
    ContactWindows contactWindows;
    platform::ClassRegistry::registerClass(QStringLiteral("WABAttachmentModel"), [&] { return &attachments; });
    platform::ClassRegistry::registerClass(QStringLiteral("WABContactLocalWindowController"),
                                           [&] { return &contactWindows; });
    const auto unregister = qScopeGuard([] {
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABAttachmentModel"));
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABContactLocalWindowController"));
    });

    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    WCKPersonPtr carol = WCKPerson::create();
    ASSERT_TRUE(book->addRecord(carol));
    carol->setValueForProperty(QStringLiteral("Carol"), kWCKFirstNameProperty);
    carol->setValueForProperty(QStringLiteral("Reed"), kWCKLastNameProperty);
    ASSERT_TRUE(book->save());

    WBRKAlarm *alarm = taskAlarm(QDateTime::currentDateTime().addSecs(-5), 10002);
    auto *context = tasks->managedObjectContext();
    const auto attendee = [&](const QString &uniqueId, const QString &name, const QString &address) {
        auto *person = insertInto<WBRKAttendee>(context, tasks->primaryStore(), QStringLiteral("Attendee"));
        person->setUniqueId(uniqueId);
        person->setCn(name);
        person->setEmail(address);
        return person;
    };
    alarm->todo()->addAttendees({attendee(carol->uniqueId(), QStringLiteral("C. Reed"), QString()),
                                 attendee(QString(), QStringLiteral("Ann"), QStringLiteral("ann@example.org")),
                                 attendee(QString(), QString(), QStringLiteral("bob@example.org")),
                                 attendee(QStringLiteral("gone:ABPerson"), QString(), QString())});
    ASSERT_TRUE(tasks->saveToArchive());

    WCLKReminderController *shown = nullptr;
    const auto connection = QObject::connect(controller(), &WABReminderController::reminderWindowShown, controller(),
                                             [&](WCLKReminderController *reminder) { shown = reminder; });
    controller()->startAlarm(userInfoOf(alarm));
    QObject::disconnect(connection);
    ASSERT_TRUE(shown);

    ASSERT_TRUE(QTest::qWaitFor(remindersGrown)) << "grown to its size";
    QDir().mkpath(galleryDirectory());
    shown->window()->grab().save(galleryDirectory() + QStringLiteral("/reminder-window-with-menus.png"));
    using Entries = QList<QPair<QString, bool>>;
    EXPECT_EQ(entriesOf(shown->filesButton()),
              (Entries{{QStringLiteral("File Attachment"), false},
                       {QStringLiteral("minutes.txt"), true},
                       {QStringLiteral("https://example.org/agenda"), true},
                       {QStringLiteral("run.sh"), true}}));
    EXPECT_EQ(entriesOf(shown->contactsButton()),
              (Entries{{QStringLiteral("Linked Contacts"), false},
                       {carol->displayName(), true},
                       {QStringLiteral("Ann"), true},
                       {QStringLiteral("bob@example.org"), true},
                       {QStringLiteral("Unknown person"), true}}));

    // The pictures: the library's link and faceless person, the lists' person.
    const auto pictureOf = [&](QToolButton *button, const QString &title) {
        QAction *item = entry(button, title);
        return item ? item->icon().pixmap(16, 16).toImage() : QImage();
    };
    const auto picture = [](const QIcon &icon) { return icon.pixmap(16, 16).toImage(); };
    EXPECT_EQ(pictureOf(shown->filesButton(), QStringLiteral("https://example.org/agenda")),
              picture(WABReminderMenus::linkIcon()));
    EXPECT_FALSE(picture(WABReminderMenus::linkIcon()).isNull());
    for (const QString &unknown : {QStringLiteral("Ann"), QStringLiteral("Unknown person")})
        EXPECT_EQ(pictureOf(shown->contactsButton(), unknown), picture(WABReminderMenus::unknownPersonIcon()))
            << unknown.toStdString();
    EXPECT_EQ(pictureOf(shown->contactsButton(), carol->displayName()),
              picture(WABReminderMenus::personIcon(false, false)));
    EXPECT_NE(picture(WABReminderMenus::personIcon(false, false)), picture(WABReminderMenus::unknownPersonIcon()));

    UrlCatcher catcher;
    for (const char *title : {"minutes.txt", "https://example.org/agenda", "run.sh"})
        entry(shown->filesButton(), QLatin1String(title))->trigger();
    EXPECT_EQ(catcher.opened, (QList<QUrl>{QUrl::fromLocalFile(attachments.files.at(0)),
                                           QUrl(QStringLiteral("https://example.org/agenda"))}))
        << "a program attached is never run";
    entry(shown->contactsButton(), carol->displayName())->trigger();
    entry(shown->contactsButton(), QStringLiteral("Ann"))->trigger();
    EXPECT_EQ(contactWindows.opened, QStringList{carol->uniqueId()});
}

// --- Reminder e-mail ----------------------------------------------------------------------

namespace {

const QString kSmtpFixtures = QStringLiteral(":/reminder-smtp");

QList<QSslCertificate> testAuthority()
{
    QFile file(kSmtpFixtures + QStringLiteral("/ca.pem"));
    file.open(QIODevice::ReadOnly);
    return QSslCertificate::fromData(file.readAll());
}

} // namespace

class WABReminderMailTest : public ReminderFixture
{
protected:
    void SetUp() override
    {
        ReminderFixture::SetUp();
        WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
        if (!book->me()) {
            WCKPersonPtr me = WCKPerson::create();
            ASSERT_TRUE(book->addRecord(me));
            platform::ABMutableMultiValue addresses;
            addresses.addValue(QStringLiteral("me@example.org"), kWCKWorkLabel);
            me->setValueForProperty(addresses.toVariant(), kWCKEmailProperty);
            book->setMe(me);
            ASSERT_TRUE(book->save());
            m_madeMe = me;
        }
        platform::UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("ReminderTemplateWithFile"));
    }

    // The own card made here goes: the address book is the process's, and a
    // later test would find a card of its own with an address.
    void TearDown() override
    {
        if (m_madeMe) {
            WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
            book->setMe(nullptr);
            book->removeRecord(m_madeMe);
            EXPECT_TRUE(book->save());
        }
        ReminderFixture::TearDown();
    }

    // The sender the mail preferences would make: STARTTLS, then a login.
    void useServer(SmtpScript script)
    {
        server = std::make_unique<ScriptedSmtpServer>(kSmtpFixtures, std::move(script));
        ASSERT_TRUE(server->isListening());
        WABReminderOutputs outputs = controller()->outputs();
        const quint16 port = server->serverPort();
        outputs.createSender = [port] {
            auto sender = std::make_unique<WEMKSendEmailWithSMTPController>();
            sender->setSmtp(QStringLiteral("127.0.0.1:%1").arg(port));
            sender->setEnableSSL(true);
            sender->setLogin(QStringLiteral("user"));
            sender->setPassword(QStringLiteral("secret"));
            sender->setExtraCaCertificates(testAuthority());
            sender->setStepTimeout(5000);
            return std::unique_ptr<WEMKSendEmailController>(std::move(sender));
        };
        controller()->setOutputs(outputs);
    }

    void useStartTlsServer()
    {
        SmtpScript script;
        script.offerStartTls = true;
        useServer(script);
    }

    QStringList calendarFiles() const
    {
        return QDir(platform::paths::privateTemporaryFolder()).entryList({QStringLiteral("*.ics")}, QDir::Files);
    }

    std::unique_ptr<ScriptedSmtpServer> server;

private:
    WCKPersonPtr m_madeMe;
};

TEST_F(WABReminderMailTest, ReachesTheServerOverStartTlsWithTheTaskAsCalendarFile)
{
    SmtpScript script;
    script.offerStartTls = true;
    useServer(script);
    WBRKAlarm *alarm = taskAlarm(QDateTime::currentDateTime().addSecs(-5), 10003);
    alarm->setEmail(QStringLiteral("someone@example.org"));
    ASSERT_TRUE(tasks->saveToArchive());

    WBRKAlarm *appointment = eventAlarm(QDateTime::currentDateTime().addSecs(-5), 10003);
    appointment->setEmail(QStringLiteral("someone@example.org"));
    ASSERT_TRUE(events->saveToArchive());
    const QStringList filesBefore = calendarFiles();

    // Two reminders at once: the second does not cut the first short.
    controller()->startAlarm(userInfoOf(alarm));
    controller()->startAlarm(userInfoOf(appointment));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->messages().size() == 2; }, 15000));
    EXPECT_TRUE(alarm->fired());
    EXPECT_EVENTUALLY_EQ_WITH_TIMEOUT(controller()->pendingEmailCount(), 0, 5000);
    EXPECT_EQ(calendarFiles(), filesBefore) << "each calendar file goes once its e-mail is sent";
    const platform::MailMessage second = platform::MailMessage::fromBytes(server->messages().at(1));
    EXPECT_TRUE(second.textBody().startsWith(QStringLiteral("Pelmora informs you that you have an appointment: Dentist")));
    ASSERT_EQ(second.calendarPartIndices().size(), 1);
    EXPECT_TRUE(second.parts().at(second.calendarPartIndices().first()).fileName.startsWith(QStringLiteral("Event-")));
    // Neither address is on the user's own card: each went once the user
    // agreed to the question naming it.
    ASSERT_EQ(alerts.size(), 2);
    for (const platform::AlertRequest &question : alerts) {
        EXPECT_EQ(question.messageText, QStringLiteral("Send the reminder by email to someone@example.org?"));
        EXPECT_EQ(question.buttons, (QStringList{QStringLiteral("Send"), QStringLiteral("Don't Send")}));
    }
    EXPECT_TRUE(alerts.at(1).informativeText.contains(QStringLiteral("\"Dentist\"")));
    EXPECT_FALSE(server->commandsStartingWith("STARTTLS").isEmpty());
    for (const SmtpCommand &command : server->commands()) {
        if (command.line.startsWith("AUTH") || command.line.startsWith("MAIL")) {
            EXPECT_TRUE(command.overTls) << command.line.constData();
        }
    }
    EXPECT_EQ(server->commandsStartingWith("RCPT"),
              (QStringList{QStringLiteral("RCPT TO:<someone@example.org>"), QStringLiteral("RCPT TO:<someone@example.org>")}));

    const platform::MailMessage message = platform::MailMessage::fromBytes(server->messages().first());
    EXPECT_EQ(message.subject(), QStringLiteral("Pelmora Reminder"));
    EXPECT_EQ(message.senderAddress(), QStringLiteral("me@example.org"));
    const QString body = QString(message.textBody()).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    EXPECT_TRUE(body.startsWith(QStringLiteral("Pelmora informs you that you have to do: Call the plumber\n")))
        << body.toStdString();
    EXPECT_TRUE(body.trimmed().endsWith(QStringLiteral("\n\nNote:"))) << "no note: nothing after it";
    const QList<int> calendars = message.calendarPartIndices();
    ASSERT_EQ(calendars.size(), 1);
    const platform::MailPart part = message.parts().at(calendars.first());
    EXPECT_TRUE(part.fileName.startsWith(QStringLiteral("Todo-"))) << part.fileName.toStdString();
    EXPECT_TRUE(part.text.contains(QStringLiteral("METHOD:PUBLISH")));
    EXPECT_TRUE(part.text.contains(QStringLiteral("SUMMARY:Call the plumber")));
    EXPECT_TRUE(part.text.contains(QStringLiteral("PRODID:-//Norvale //Pelmora 3.0//EN")));
}

// A reminder to an address on the user's own card goes without a question;
// one to any other address (which an imported calendar or an invitation may
// have chosen) goes only when the user agrees.
TEST_F(WABReminderMailTest, OnlyTheUsersOwnAddressesAreMailedWithoutAsking)
{
    useStartTlsServer();
    struct Case
    {
        const char *what;
        QString address;
        int button; // the answer to the question, when one is asked
        bool asked;
        bool sent;
    };
    const Case cases[] = {
        {"own address, another case", WABReminderMail::meAddress().toUpper(), 0, false, true},
        {"another address, declined", QStringLiteral("stranger@example.net"), 1, true, false},
        {"another address, dismissed", QStringLiteral("stranger@example.net"), -1, true, false},
        {"another address, agreed", QStringLiteral("stranger@example.net"), 0, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        alerts.clear();
        answer = platform::AlertAnswer{c.button, false};
        const qsizetype before = server->messages().size();
        WBRKAlarm *alarm = taskAlarm(QDateTime::currentDateTime().addSecs(-5), 10003);
        alarm->setEmail(c.address);
        ASSERT_TRUE(tasks->saveToArchive());

        controller()->startAlarm(userInfoOf(alarm));
        EXPECT_TRUE(alarm->fired());
        // The question comes from the event loop, as the dialog would.
        if (c.asked) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts.isEmpty(); }, 5000));
        }
        if (c.asked) {
            EXPECT_EQ(alerts.first().messageText,
                      QStringLiteral("Send the reminder by email to %1?").arg(c.address));
        }
        if (c.sent) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return server->messages().size() == before + 1; }, 15000));
            EXPECT_EQ(server->commandsStartingWith("RCPT").last(), QStringLiteral("RCPT TO:<%1>").arg(c.address));
        }
        EXPECT_EVENTUALLY_EQ_WITH_TIMEOUT(controller()->pendingEmailCount(), 0, 5000);
        EXPECT_EQ(server->messages().size(), before + (c.sent ? 1 : 0));
        EXPECT_EQ(alerts.size(), c.asked ? 1 : 0);
    }
}

TEST_F(WABReminderMailTest, AFailedSendIsShown)
{
    SmtpScript script;
    script.offerStartTls = true;
    script.refusedRecipients = {QStringLiteral("someone@example.org")};
    useServer(script);
    WBRKAlarm *alarm = taskAlarm(QDateTime::currentDateTime().addSecs(-5), 10003);
    alarm->setEmail(QStringLiteral("someone@example.org"));
    ASSERT_TRUE(tasks->saveToArchive());

    controller()->startAlarm(userInfoOf(alarm));
    // The question for an address not on the user's own card, then the failure.
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.size() == 2; }, 15000));
    EXPECT_EQ(alerts.last().messageText, QStringLiteral("Could not send reminder by email."));
    EXPECT_FALSE(alerts.last().informativeText.isEmpty());
}

TEST_F(WABReminderMailTest, NoRecipientNoFileOrNoServerSendsNothingAndSaysSo)
{
    useStartTlsServer();
    struct Case
    {
        const char *what;
        QString address;
        bool breakTemporaryFolder;
        bool noSender;
        QString informative;
    };
    const Case cases[] = {
        {"no recipient", QString(), false, false, QStringLiteral("The recipient is missing...")},
        {"the calendar file cannot be written", WABReminderMail::meAddress(), true, false, QString()},
        {"no outgoing server", WABReminderMail::meAddress(), false, true,
         QStringLiteral("Outgoing server not defined !")},
    };
    const WABReminderOutputs withServer = controller()->outputs();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        alerts.clear();
        WABReminderOutputs outputs = withServer;
        if (c.noSender)
            outputs.createSender = [] { return std::unique_ptr<WEMKSendEmailController>(); };
        controller()->setOutputs(outputs);
        const QStringList before = calendarFiles();
        // A private folder planted as a link elsewhere is refused: no file.
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        QTemporaryDir planted;
        if (c.breakTemporaryFolder) {
            const QString name = QFileInfo(platform::paths::privateTemporaryFolder()).fileName();
            ASSERT_TRUE(QDir(planted.path()).mkdir(QStringLiteral("elsewhere")));
            ASSERT_TRUE(QFile::link(planted.filePath(QStringLiteral("elsewhere")), planted.filePath(name)));
            qputenv("XDG_RUNTIME_DIR", planted.path().toUtf8());
        }
        WBRKAlarm *alarm = taskAlarm(QDateTime::currentDateTime().addSecs(-5), 10003);
        alarm->setEmail(c.address);
        ASSERT_TRUE(tasks->saveToArchive());

        controller()->startAlarm(userInfoOf(alarm));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts.isEmpty(); }, 15000)) << "the failure is told";
        if (c.breakTemporaryFolder) {
            qputenv("XDG_RUNTIME_DIR", runtime);
            EXPECT_TRUE(QDir(planted.filePath(QStringLiteral("elsewhere"))).isEmpty());
        }
        EXPECT_TRUE(server->messages().isEmpty());
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_EQ(alerts.first().messageText, QStringLiteral("Could not send reminder by email."));
        if (!c.informative.isEmpty()) {
            EXPECT_EQ(alerts.first().informativeText, c.informative);
        }
        EXPECT_EQ(calendarFiles(), before) << "no file is left behind";
        EXPECT_TRUE(alarm->fired());
    }
}

TEST(WABReminderMail, BodiesAndTheCalendarFileIsPrivate)
{
    platform::UserDefaults::standardUserDefaults(); // the shared test main's folders
    WBRKTodoManager store(QString(), WBRKOccurrenceWindows::none());
    auto *task = store.managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
    task->setUniqueId(QStringLiteral("T-mail"));
    task->setSummary(QStringLiteral("Pay 100% of the %@ bill"));
    EXPECT_TRUE(WABReminderMail::bodyFor(task).startsWith(
        QStringLiteral("Pelmora informs you that you have to do: Pay 100% of the %@ bill\n")))
        << "values are put in as they are";
    EXPECT_TRUE(WABReminderMail::bodyFor(task).endsWith(QStringLiteral("\n\nNote: ")));

    QString error;
    const QString path = WABReminderMail::writeCalendarFile(task, &error);
    ASSERT_FALSE(path.isEmpty()) << error.toStdString();
    EXPECT_TRUE(path.startsWith(platform::paths::privateTemporaryFolder() + QLatin1Char('/')));
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("BEGIN:VTODO"));
    EXPECT_NE(WABReminderMail::writeCalendarFile(task), path) << "each file is new";
    EXPECT_TRUE(WABReminderMail::writeCalendarFile(nullptr, &error).isEmpty());
}

TEST(WABReminderMail, AnEventInAZoneItsFileDefinedCarriesTheDefinition)
{
    platform::UserDefaults::standardUserDefaults(); // the shared test main's folders
    WBRKEventManager store(QString(), WBRKDayWindows::noExpansion());
    auto *event = store.managedObjectContext()->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
    event->setUniqueId(QStringLiteral("E-zone"));
    event->setSummary(QStringLiteral("Call across the sea"));
    event->setTimezoneDefinition(QStringLiteral("BEGIN:VTIMEZONE\r\nTZID:Island Time\r\nBEGIN:STANDARD\r\n"
                                                "DTSTART:19700101T000000\r\nTZOFFSETFROM:+0530\r\nTZOFFSETTO:+0530\r\n"
                                                "END:STANDARD\r\nEND:VTIMEZONE"));
    const QString path = WABReminderMail::writeCalendarFile(event);
    ASSERT_FALSE(path.isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("BEGIN:VTIMEZONE") && text.contains("TZID:Island Time") && text.contains("TZOFFSETTO:+0530"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("BEGIN:VEVENT"));
}

#include "WABReminderControllerTest.moc"
