#include "PaneTestSupport.h"

#include "WABAssistantController.h"
#include "WTKBorderView.h"
#include "WABCalendarChoiceView.h"
#include "WABAssistantEmailList.h"
#include "WABOutgoingMailSettings.h"
#include "WCKGlobals.h"
#include "WCKPerson.h"
#include "WTKURLButton.h"

#include "platform/testmain/GalleryHelper.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/addressbook/ABPerson.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/keychain/Keychain.h"
#include "platform/ui/FileActions.h"
#include "platform/testmain/KeyringDaemon.h"

#include <QStackedWidget>
#include <QCheckBox>
#include <QTableWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <tuple>

namespace {

using platform::defaults;

const QString firstRun = QString::fromLatin1(WABAssistantController::firstRunKey);

class Assistant : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *name : {"WABContactController", "WABTaskController", "WABEventController",
                                 "WABComCenterController", "WABProjectController", "WABAppearanceController",
                                 "WABController"})
            standIns.add(QLatin1String(name));
        defaults().setBool(true, firstRun);
        assistant.setExitHandler([this](int code) { exitCodes.append(code); });
        assistant.setMailboxSource([this] { return mailboxes; }, [this](const QStringList &paths) { saved.append(paths); });
        assistant.setKindMigration([this](const QString &kind) {
            migrated.append(kind);
            return !failingKinds.contains(kind);
        });
    }
    void TearDown() override
    {
        if (assistant.assistantWindow())
            assistant.assistantWindow()->hide();
    }
    void goTo(const QString &identifier)
    {
        assistant.selectStep(int(WABAssistantController::stepIdentifiers().indexOf(identifier)));
    }

    PaneStandIns standIns;
    WABAssistantController assistant;
    QList<int> exitCodes;
    QList<WABAssistantController::Mailbox> mailboxes;
    QList<QStringList> saved;
    QStringList migrated;
    QStringList failingKinds;
};

} // namespace

TEST_F(Assistant, AMandatoryAssistantQuitEndsTheProgramKeepingTheFirstRunKey)
{
    assistant.setAllowPrematureQuit(false);
    assistant.showAssistantWindow();
    EXPECT_FALSE(assistant.quitButton()->isEnabled());
    {
        AlertAnswers cancel(1);
        assistant.quit();
        EXPECT_TRUE(exitCodes.isEmpty());
    }
    AlertAnswers ok(0);
    assistant.quit();
    EXPECT_EQ(exitCodes, QList<int>{0});
    EXPECT_TRUE(defaults().boolForKey(firstRun));
    EXPECT_TRUE(ok.requests.at(0).informativeText.contains(QStringLiteral("will quit the Application")));
    EXPECT_TRUE(standIns.log.isEmpty());
}

TEST_F(Assistant, AnOptionalQuitClosesTheWindowAndStartsNothing)
{
    assistant.setAllowPrematureQuit(true);
    assistant.showAssistantWindow();
    AlertAnswers ok(0);
    assistant.quit();
    EXPECT_FALSE(assistant.isAssistantWindowShown());
    EXPECT_FALSE(defaults().boolForKey(firstRun));
    EXPECT_TRUE(exitCodes.isEmpty());
    EXPECT_EQ(standIns.log, QStringList{QStringLiteral("WABController.showMainWindow")});
}

TEST_F(Assistant, DoneStartsTheModulesOnceAndClearsTheFirstRunKey)
{
    standIns.add(QStringLiteral("WABPhonePrefController"));
    assistant.showAssistantWindow();
    goTo(QStringLiteral("Finish"));
    EXPECT_EQ(assistant.nextButton()->text(), QStringLiteral("Done"));
    assistant.previous();
    EXPECT_EQ(assistant.nextButton()->text(), QStringLiteral("Next"));
    goTo(QStringLiteral("Finish"));
    assistant.countryPopUp()->setCurrentIndex(assistant.countryPopUp()->findData(QStringLiteral("fr")));
    assistant.next();
    // The chat-transcript scanner starts before the modules, as at a start
    // without the assistant.
    const QStringList expected{QStringLiteral("WABController.startPresenceAndChatScanner"),
                               QStringLiteral("WABContactController.applicationIsStarting"),
                               QStringLiteral("WABTaskController.applicationIsStarting"),
                               QStringLiteral("WABEventController.applicationIsStarting"),
                               QStringLiteral("WABComCenterController.applicationIsStarting"),
                               QStringLiteral("WABProjectController.applicationIsStarting"),
                               QStringLiteral("WABAppearanceController.applyAppearance"),
                               // The country reaches the phone preferences as their pop-up's choice.
                               QStringLiteral("WABPhonePrefController.loadPreferences"),
                               QStringLiteral("WABPhonePrefController.phonePrefPopupButtonActivated"),
                               QStringLiteral("WABPhonePrefController.savePreferences"),
                               QStringLiteral("WABController.showMainWindow"),
                               QStringLiteral("WABController._commonApplicationIsStarting")};
    EXPECT_EQ(standIns.log, expected);
    EXPECT_FALSE(defaults().boolForKey(firstRun));
    EXPECT_FALSE(assistant.isAssistantWindowShown());
    EXPECT_EQ(defaults().stringForKey(QStringLiteral("DefaultAddressCountryCode")), QStringLiteral("fr"));
    assistant.next();
    EXPECT_EQ(standIns.log, expected);
}

TEST(AssistantEmailList, EditingRules)
{
    WABAssistantEmailList list;
    EXPECT_TRUE(list.add());
    EXPECT_FALSE(list.add()); // the last row is still empty
    struct Case
    {
        const char *text;
        WABAssistantEmailList::Set result;
    };
    const Case cases[] = {{"ab", WABAssistantEmailList::Set::Refused},
                          {"no-at-sign", WABAssistantEmailList::Set::Refused},
                          {"a@b", WABAssistantEmailList::Set::Replaced}};
    for (const Case &c : cases)
        EXPECT_EQ(list.setAddress(0, QLatin1String(c.text)), c.result) << c.text;
    EXPECT_TRUE(list.add());
    // An address already listed, typed in the fresh row, removes that row.
    EXPECT_EQ(list.setAddress(1, QStringLiteral("a@b")), WABAssistantEmailList::Set::RowRemoved);
    EXPECT_EQ(list.addresses, QStringList{QStringLiteral("a@b")});
    list.addresses.append(QStringLiteral("c@d"));
    EXPECT_EQ(list.setAddress(1, QStringLiteral("a@b")), WABAssistantEmailList::Set::Unchanged);
    EXPECT_EQ(list.addresses.size(), 2);
    // With a fresh row waiting, any row edited into a listed address goes.
    EXPECT_TRUE(list.add());
    EXPECT_EQ(list.setAddress(0, QStringLiteral("c@d")), WABAssistantEmailList::Set::RowRemoved);
    EXPECT_EQ(list.addresses, (QStringList{QStringLiteral("c@d"), QString()}));
}

TEST_F(Assistant, PreviousIsOffOnTheFirstPageOnly)
{
    assistant.showAssistantWindow();
    EXPECT_EQ(assistant.currentStep(), 0);
    EXPECT_FALSE(assistant.previousButton()->isEnabled());
    assistant.next();
    EXPECT_TRUE(assistant.previousButton()->isEnabled());
    assistant.previous();
    EXPECT_EQ(assistant.currentStep(), 0);
    EXPECT_FALSE(assistant.previousButton()->isEnabled());
}

// Shown again while it is the active window, the assistant stays on its
// step; shown again behind another window, it comes back to its first step
// (the step left keeping its dot) and to the front.
TEST_F(Assistant, ShowingItAgainKeepsTheStepOnlyWhileItIsTheActiveWindow)
{
    assistant.showAssistantWindow();
    QWidget *window = assistant.assistantWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    assistant.selectStep(3);
    EXPECT_TRUE(assistant.showAssistantWindow());
    EXPECT_EQ(assistant.currentStep(), 3);
    EXPECT_EQ(assistant.assistantWindow(), window);

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    ASSERT_FALSE(window->isActiveWindow());
    EXPECT_TRUE(assistant.showAssistantWindow());
    EXPECT_EQ(assistant.assistantWindow(), window);
    EXPECT_EQ(assistant.currentStep(), 0);
    EXPECT_EQ(assistant.stepDots().at(0), WABAssistantController::DotCurrent);
    EXPECT_EQ(assistant.stepDots().at(3), WABAssistantController::DotLeft);
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
}

TEST_F(Assistant, TheStepIndicatorTellsTheCurrentTheLeftAndTheUnreachedSteps)
{
    using D = WABAssistantController;
    const qsizetype count = WABAssistantController::stepIdentifiers().size();
    const auto expected = [count](std::initializer_list<D::StepDot> first) {
        QList<D::StepDot> dots(first);
        while (dots.size() < count)
            dots.append(D::DotNotReached);
        return dots;
    };
    assistant.showAssistantWindow();
    EXPECT_EQ(assistant.stepDots(), expected({D::DotCurrent}));
    assistant.next(); // the welcome page moves on at once
    EXPECT_EQ(assistant.stepDots(), expected({D::DotLeft, D::DotCurrent}));
    assistant.previous();
    EXPECT_EQ(assistant.stepDots(), expected({D::DotCurrent, D::DotLeft}));
}

TEST_F(Assistant, AnEmptyAddressListAsksBeforeMovingOn)
{
    assistant.showAssistantWindow();
    goTo(QStringLiteral("Me"));
    {
        AlertAnswers stay(0);
        assistant.next();
        EXPECT_EQ(assistant.currentIdentifier(), QStringLiteral("Me"));
        ASSERT_EQ(stay.requests.size(), 1);
        EXPECT_EQ(stay.requests.at(0).messageText, QStringLiteral("No Email Address!"));
    }
    BeepCounter beeps;
    assistant.addEmail();
    assistant.addEmail();
    EXPECT_EQ(BeepCounter::count(), 1);
    AlertAnswers noAddress(1);
    assistant.next();
    EXPECT_EQ(assistant.currentIdentifier(), QStringLiteral("NVMailBundle"));
}

TEST_F(Assistant, NoObservedMailboxAsksAndTheChoiceIsSaved)
{
    mailboxes = {{QStringLiteral("Inbox"), QStringLiteral("/mail/a"), false},
                 {QStringLiteral("Work"), QStringLiteral("/mail/b"), true}};
    assistant.showAssistantWindow();
    goTo(QStringLiteral("MailboxObserving"));
    ASSERT_EQ(assistant.mailboxList()->count(), 2);
    assistant.mailboxList()->item(1)->setCheckState(Qt::Unchecked);
    {
        AlertAnswers select(0);
        assistant.next();
        EXPECT_EQ(assistant.currentIdentifier(), QStringLiteral("MailboxObserving"));
        EXPECT_TRUE(saved.isEmpty());
    }
    AlertAnswers none(1);
    assistant.next();
    EXPECT_EQ(assistant.currentIdentifier(), QStringLiteral("communicationMigration"));
    ASSERT_EQ(saved.size(), 1);
    EXPECT_TRUE(saved.at(0).isEmpty());
    // Before the import has run, only starting it is possible.
    EXPECT_FALSE(assistant.nextButton()->isEnabled());
    EXPECT_FALSE(assistant.quitButton()->isEnabled());
}

TEST_F(Assistant, TheImportRunsOnAWorkerThreadWithProgressAndCanBeStopped)
{
    mailboxes = {{QStringLiteral("Inbox"), QStringLiteral("/mail/a"), true},
                 {QStringLiteral("Work"), QStringLiteral("/mail/b"), true}};
    QStringList handedOff;
    bool busyWhileSaving = false;
    std::atomic<bool> secondStarted{false};
    Qt::HANDLE mainThread = QThread::currentThreadId();
    std::atomic<bool> ranOnWorker{true};
    assistant.setCommunicationImport(
        [&](const QStringList &observed) {
            QList<WABAssistantImport::Part> parts;
            parts.append({observed.value(0), [&](const WABAssistantImport::Report &report, const std::atomic<bool> &) {
                              ranOnWorker = ranOnWorker && QThread::currentThreadId() != mainThread;
                              for (int i = 0; i <= 20; i += 10)
                                  report(i, 20, QStringLiteral("Importing Mailbox \"Inbox\""));
                              return QString();
                          }});
            // The second mailbox runs until it is stopped.
            parts.append({observed.value(1), [&](const WABAssistantImport::Report &report, const std::atomic<bool> &cancelled) {
                              secondStarted = true;
                              for (int i = 0; !cancelled; ++i) {
                                  report(i % 100, 100, QString());
                                  // The work's own pace: the stop is seen between its steps.
                                  QThread::msleep(5);
                              }
                              return QString();
                          }});
            return parts;
        },
        [&](const QStringList &imported) {
            handedOff = imported;
            // The store saves what was read: busy, and no more stopping.
            busyWhileSaving = assistant.importProgress()->maximum() == 0 && !assistant.importSkipButton()->isEnabled();
        });

    assistant.showAssistantWindow();
    goTo(QStringLiteral("MailboxObserving"));
    assistant.next();
    saved.clear();
    assistant.startImportation();
    EXPECT_FALSE(assistant.nextButton()->isEnabled());
    // Nothing said of the e-mails before a mailbox is reached.
    EXPECT_TRUE(assistant.importStatus()->text().isEmpty()) << assistant.importStatus()->text().toStdString();
    // The window stays live while the worker runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return secondStarted.load() && assistant.importProgress()->maximum() == 100; }, 10000));
    EXPECT_TRUE(ranOnWorker);
    EXPECT_TRUE(assistant.importer()->isRunning());

    AlertAnswers stop(1);
    assistant.stopImportation();
    // Busy while the mailbox being read lets go, whatever it still reports.
    EXPECT_EQ(assistant.importStatus()->text(), QStringLiteral("Cancelling..."));
    EXPECT_EQ(assistant.importProgress()->maximum(), 0);
    QCoreApplication::processEvents();
    if (!assistant.migrationDone())
        EXPECT_EQ(assistant.importProgress()->maximum(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return assistant.migrationDone(); }, 10000));
    EXPECT_EQ(assistant.importStatus()->text(), QStringLiteral("X Emails importation cancelled"));
    EXPECT_EQ(saved, QList<QStringList>{QStringList{QStringLiteral("/mail/a")}});
    EXPECT_EQ(handedOff, QStringList{QStringLiteral("/mail/a")});
    EXPECT_TRUE(busyWhileSaving);
    // Afterwards the progress is back at its start, hidden with the stop button.
    EXPECT_EQ(assistant.importProgress()->maximum(), 1);
    EXPECT_EQ(assistant.importProgress()->value(), 0);
    EXPECT_FALSE(assistant.importProgress()->isVisible());
    EXPECT_FALSE(assistant.importSkipButton()->isVisible());
    EXPECT_TRUE(assistant.nextButton()->isEnabled());
}

TEST_F(Assistant, ALoginWithoutTLSIsRefused)
{
    assistant.showAssistantWindow();
    goTo(QStringLiteral("Outgoing"));
    assistant.smtpRadio()->click();
    assistant.smtpServerField()->setText(QStringLiteral("smtp.example.org"));
    assistant.smtpLoginButton()->setChecked(true);
    assistant.smtpLoginField()->setText(QStringLiteral("me@example.org"));
    assistant.smtpTlsButton()->setChecked(false);
    EXPECT_TRUE(assistant.smtpLoginField()->isEnabled());
    {
        AlertAnswers ok(0);
        assistant.next();
        EXPECT_EQ(assistant.currentIdentifier(), QStringLiteral("Outgoing"));
        ASSERT_EQ(ok.requests.size(), 1);
        EXPECT_TRUE(ok.requests.at(0).informativeText.contains(QStringLiteral("encrypted")));
    }
    assistant.smtpTlsButton()->setChecked(true);
    assistant.next();
    EXPECT_EQ(assistant.currentIdentifier(), QStringLiteral("MailboxObserving"));

    // A login without TLS is never stored, even when asked directly.
    WABOutgoingMailSettings settings;
    settings.sender = 1;
    settings.needsLogin = true;
    settings.login = QStringLiteral("me@example.org");
    std::optional<bool> result;
    QObject context;
    defaults().removeObjectForKey(QStringLiteral("SMTPLoginAuthentication"));
    settings.save(&context, [&](bool ok, const QString &) { result = ok; });
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(defaults().boolForKey(QStringLiteral("NeedsSMTPAuthentication")));
    EXPECT_FALSE(defaults().objectForKey(QStringLiteral("SMTPLoginAuthentication")).isValid());
}

namespace {

// The test program's gnome-keyring-daemon, unlocked on the test's bus (one
// for the whole process: the secret store's client keeps talking to the
// first daemon it met).
class Keyring : public Assistant
{
protected:
    platform::Keychain::Result read(const QString &login)
    {
        std::optional<platform::Keychain::Result> result;
        QObject context;
        platform::Keychain::readPassword(QStringLiteral("SMTPAuthentification"), login, &context,
                                         [&](const platform::Keychain::Result &r) { result = r; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 15000));
        return result.value_or(platform::Keychain::Result{});
    }
    void fillSmtp(bool login)
    {
        goTo(QStringLiteral("Outgoing"));
        assistant.smtpRadio()->click();
        assistant.smtpServerField()->setText(QStringLiteral("smtp.example.org"));
        assistant.smtpLoginButton()->setChecked(login);
        assistant.smtpTlsButton()->setChecked(true);
        assistant.smtpLoginField()->setText(QStringLiteral("me@example.org"));
        assistant.smtpPasswordField()->setText(QStringLiteral("s3cret"));
    }
};

} // namespace

TEST_F(Keyring, SmtpSettingsAndThePasswordAreWrittenThenRemoved)
{
    assistant.showAssistantWindow();
    {
        // A secret store that refuses the password: the user is told.
        WABOutgoingMailSettings::setPasswordWriter(
            [](const QString &, const QString &, const QString &, QObject *, platform::Keychain::Done done) {
                platform::Keychain::Result refused;
                refused.error = QStringLiteral("locked");
                done(refused);
            });
        AlertAnswers alerts(0);
        fillSmtp(true);
        assistant.saveAssistantSettings();
        WABOutgoingMailSettings::setPasswordWriter({});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts.requests.isEmpty(); }, 5000));
        EXPECT_EQ(alerts.requests.at(0).messageText, QStringLiteral("The SMTP password could not be saved."));
        EXPECT_TRUE(alerts.requests.at(0).informativeText.contains(QStringLiteral("locked")));
    }
    if (const QString why = KeyringDaemon::startShared(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();

    AlertAnswers alerts(0);
    fillSmtp(true);
    assistant.saveAssistantSettings();
    EXPECT_EQ(defaults().integerForKey(QStringLiteral("MailSenderInteger")), 1);
    EXPECT_EQ(defaults().stringForKey(QStringLiteral("ReminderSMTP")), QStringLiteral("smtp.example.org"));
    EXPECT_TRUE(defaults().boolForKey(QStringLiteral("NeedsSMTPAuthentication")));
    EXPECT_TRUE(defaults().boolForKey(QStringLiteral("NeedsSSLAuthentication")));
    EXPECT_EQ(defaults().stringForKey(QStringLiteral("SMTPLoginAuthentication")), QStringLiteral("me@example.org"));
    // The write answers later: read until it is there.
    platform::Keychain::Result stored;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (stored = read(QStringLiteral("me@example.org"))).ok; }, 15000))
        << stored.error.toStdString();
    EXPECT_EQ(stored.password, QStringLiteral("s3cret"));

    fillSmtp(false);
    assistant.saveAssistantSettings();
    EXPECT_FALSE(defaults().objectForKey(QStringLiteral("SMTPLoginAuthentication")).isValid());
    EXPECT_TRUE(QTest::qWaitFor([&] { return read(QStringLiteral("me@example.org")).notFound; }, 15000));
    EXPECT_TRUE(alerts.requests.isEmpty());
}

// The assistant stores as the mail preferences do: a password the user
// empties takes the login's item with it, while one the secret store has not
// yet answered for is kept.
TEST_F(Keyring, AnEmptiedPasswordGoesAndAnUnreadOneStays)
{
    if (const QString why = KeyringDaemon::startShared(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    assistant.showAssistantWindow();
    AlertAnswers alerts(0);
    fillSmtp(true);
    assistant.saveAssistantSettings();
    platform::Keychain::Result stored;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (stored = read(QStringLiteral("me@example.org"))).ok; }, 15000))
        << stored.error.toStdString();

    // A new window reads the stored login; its password field is still
    // waiting for the secret store when the settings are saved.
    assistant.setAllowPrematureQuit(true);
    assistant.quit();
    ASSERT_FALSE(assistant.isAssistantWindowShown());
    const qsizetype asked = alerts.requests.size(); // the quit's question
    assistant.showAssistantWindow();
    ASSERT_EQ(assistant.smtpLoginField()->text(), QStringLiteral("me@example.org"));
    assistant.smtpPasswordField()->setText(QString());
    assistant.saveAssistantSettings();
    EXPECT_TRUE(QTest::qWaitFor([&] { return read(QStringLiteral("me@example.org")).ok; }, 15000));
    EXPECT_EQ(read(QStringLiteral("me@example.org")).password, QStringLiteral("s3cret"));

    // Emptied by the user: the item goes.
    QLineEdit *password = assistant.smtpPasswordField();
    password->setText(QStringLiteral("x"));
    password->selectAll();
    QTest::keyClick(password, Qt::Key_Backspace);
    ASSERT_TRUE(password->isModified());
    assistant.saveAssistantSettings();
    EXPECT_TRUE(QTest::qWaitFor([&] { return read(QStringLiteral("me@example.org")).notFound; }, 15000));
    EXPECT_EQ(defaults().stringForKey(QStringLiteral("SMTPLoginAuthentication")), QStringLiteral("me@example.org"));
    EXPECT_EQ(alerts.requests.size(), asked) << "no save failed";
}

TEST_F(Assistant, AStepRendersToTheGallery)
{
    assistant.showAssistantWindow();
    goTo(QStringLiteral("Outgoing"));
    assistant.smtpRadio()->click();
    assistant.smtpServerField()->setText(QStringLiteral("smtp.example.org"));
    assistant.smtpLoginButton()->setChecked(true);
    assistant.smtpTlsButton()->setChecked(true);
    assistant.smtpLoginField()->setText(QStringLiteral("me@example.org"));
    const QImage image = galleryGrab(*assistant.assistantWindow());
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("assistant-outgoing"), image));
    // The step indicator on the left: one blue dot, at the height of the
    // fourth step, the others grey.
    int blueTop = -1, blueBottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < 48; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > 180 && c.red() < 90) {
                blueTop = blueTop < 0 ? y : blueTop;
                blueBottom = y;
            }
        }
    }
    ASSERT_GE(blueTop, 0);
    EXPECT_LT(blueBottom - blueTop, 14);
    EXPECT_GT(blueTop, 3 * 22 - 6);
    EXPECT_LT(blueTop, 3 * 22 + 40);

    // Every step stands on the light bordered box: a light grey line along
    // the edges of the step shown.
    const QStackedWidget *steps = nullptr;
    for (const QStackedWidget *stack : assistant.assistantWindow()->findChildren<QStackedWidget *>())
        if (stack->count() == int(WABAssistantController::stepIdentifiers().size()))
            steps = stack;
    ASSERT_TRUE(steps);
    for (int step = 0; step < steps->count(); ++step) {
        const auto *box = qobject_cast<const WTKBorderView *>(steps->widget(step));
        ASSERT_TRUE(box) << step;
        EXPECT_EQ(box->borderMode(), WTKBorderLightBoxMode) << step;
    }
    const QWidget *shown = steps->currentWidget();
    const qreal scale = image.devicePixelRatio();
    for (const QPoint edge : {QPoint(shown->width() / 2, 0), QPoint(0, shown->height() / 2),
                              QPoint(shown->width() / 2, shown->height() - 1)}) {
        const QPoint at = shown->mapTo(assistant.assistantWindow(), edge) * scale;
        const QColor line = image.pixelColor(at);
        EXPECT_TRUE(line.red() == line.green() && line.green() == line.blue() && line.red() > 120 && line.red() < 235)
            << edge.x() << "," << edge.y() << " " << line.name().toStdString();
    }
}

TEST_F(Assistant, SynchronisingIsOfferedOnlyWithItsPlugIn)
{
    assistant.showAssistantWindow();
    goTo(QStringLiteral("iCalImport"));
    QComboBox *choice = assistant.importOrSyncPopUp();
    EXPECT_EQ(choice->currentData().toInt(), 2);
    // The synchronisation item is there but cannot be chosen.
    const auto *model = qobject_cast<const QStandardItemModel *>(choice->model());
    ASSERT_TRUE(model);
    EXPECT_FALSE(model->item(1)->isEnabled());
    EXPECT_TRUE(model->item(0)->isEnabled());
    EXPECT_FALSE(defaults().boolForKey(QStringLiteral("35_SyncEventsEnabled")));
    EXPECT_EQ(assistant.nextButton()->text(), QStringLiteral("Next"));
    assistant.next();
    EXPECT_EQ(assistant.currentIdentifier(), QStringLiteral("Finish"));
}

TEST_F(Assistant, OwnAddressesAreAddedToTheMeCardKeepingItsOwn)
{
    platform::ABAddressBook *book = platform::ABAddressBook::sharedAddressBook();
    platform::ABPersonPtr me = platform::ABPerson::create();
    platform::ABMutableMultiValue emails;
    emails.addValue(QStringLiteral("home@example.org"), platform::kABHomeLabel);
    me->setValueForProperty(emails.toVariant(), platform::kABEmailProperty);
    ASSERT_TRUE(book->addRecord(me));
    book->setMe(me);
    ASSERT_TRUE(book->save());

    assistant.showAssistantWindow();
    goTo(QStringLiteral("Me"));
    // The card's address is offered.
    EXPECT_EQ(assistant.emailList().addresses, QStringList{QStringLiteral("home@example.org")});
    assistant.addEmail();
    EXPECT_TRUE(assistant.setEmailAddress(1, QStringLiteral("work@example.org")));
    AlertAnswers none;
    assistant.next();
    EXPECT_TRUE(none.requests.isEmpty());
    EXPECT_EQ(assistant.currentIdentifier(), QStringLiteral("NVMailBundle"));

    const auto stored = platform::ABMultiValue::fromVariant(book->me()->valueForProperty(platform::kABEmailProperty));
    ASSERT_TRUE(stored.has_value());
    ASSERT_EQ(stored->count(), 2);
    EXPECT_EQ(stored->valueAtIndex(0).toString(), QStringLiteral("home@example.org"));
    EXPECT_EQ(stored->valueAtIndex(1).toString(), QStringLiteral("work@example.org"));
    EXPECT_EQ(stored->labelAtIndex(1), platform::kABEmailWorkLabel);
    EXPECT_FALSE(book->hasUnsavedChanges());
    book->removeRecord(me);
    book->save();
}

// The list offers the own card's addresses and those the mail bridge's
// accounts send as, each once; without an own card, the bridge's alone.
TEST_F(Assistant, TheOwnCardsAndTheMailBridgesAddressesAreOfferedEachOnce)
{
    const QString accountsKey = QStringLiteral("NVMailBundleAccounts");
    defaults().setObject(QVariantList{QVariantMap{{QStringLiteral("address"), QStringLiteral("work@example.org")}},
                                      QVariantMap{{QStringLiteral("address"), QStringLiteral("home@example.org")}},
                                      QVariantMap{{QStringLiteral("host"), QStringLiteral("smtp.example.org")}},
                                      QVariantMap{{QStringLiteral("address"), QStringLiteral("work@example.org")}}},
                         accountsKey);
    platform::ABAddressBook *book = platform::ABAddressBook::sharedAddressBook();
    ASSERT_FALSE(book->me());
    {
        WABAssistantController alone;
        alone.showAssistantWindow();
        QStringList listed = alone.emailList().addresses;
        listed.sort();
        EXPECT_EQ(listed, (QStringList{QStringLiteral("home@example.org"), QStringLiteral("work@example.org")}));
        alone.assistantWindow()->hide();
    }

    platform::ABPersonPtr me = platform::ABPerson::create();
    platform::ABMutableMultiValue emails;
    emails.addValue(QStringLiteral("home@example.org"), platform::kABHomeLabel);
    emails.addValue(QStringLiteral("own@example.org"), platform::kABWorkLabel);
    me->setValueForProperty(emails.toVariant(), platform::kABEmailProperty);
    ASSERT_TRUE(book->addRecord(me));
    book->setMe(me);
    ASSERT_TRUE(book->save());
    assistant.showAssistantWindow();
    QStringList listed = assistant.emailList().addresses;
    listed.sort();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("home@example.org"), QStringLiteral("own@example.org"),
                                   QStringLiteral("work@example.org")}));
    defaults().removeObjectForKey(accountsKey);
    book->removeRecord(me);
    book->save();
}

TEST_F(Assistant, OwnAddressesMakeTheMeCardOnAFirstStart)
{
    platform::ABAddressBook *book = platform::ABAddressBook::sharedAddressBook();
    ASSERT_FALSE(book->me());
    assistant.showAssistantWindow();
    goTo(QStringLiteral("Me"));
    EXPECT_TRUE(assistant.emailList().addresses.isEmpty());
    assistant.addEmail();
    EXPECT_TRUE(assistant.setEmailAddress(0, QStringLiteral("self@example.org")));
    AlertAnswers none;
    assistant.next();
    EXPECT_TRUE(none.requests.isEmpty());

    // The typed address is not dropped: it is the new own card's.
    const platform::ABPersonPtr me = book->me();
    ASSERT_TRUE(me);
    const auto stored = platform::ABMultiValue::fromVariant(me->valueForProperty(platform::kABEmailProperty));
    ASSERT_TRUE(stored.has_value());
    ASSERT_EQ(stored->count(), 1);
    EXPECT_EQ(stored->valueAtIndex(0).toString(), QStringLiteral("self@example.org"));
    EXPECT_FALSE(book->hasUnsavedChanges());
    book->removeRecord(me);
    book->save();
}

// Ratings kept apart by an older release reach the contacts that have none;
// a rating set since stays, unknown ids and an unreadable file do nothing.
TEST(AssistantRatings, OldRatingsGoToContactsWithoutOne)
{
    WCKPerson::loadDefaultProperties();
    QTemporaryDir dir;
    platform::ABAddressBook book(dir.filePath(QStringLiteral("book.db")));
    ASSERT_TRUE(book.isOpen());
    platform::ABPersonPtr unrated = platform::ABPerson::create();
    platform::ABPersonPtr rated = platform::ABPerson::create();
    rated->setValueForProperty(2, kWCKRatingProperty);
    ASSERT_TRUE(book.addRecord(unrated));
    ASSERT_TRUE(book.addRecord(rated));
    ASSERT_TRUE(book.save());

    const QString path = dir.filePath(QStringLiteral("contactRating.plist"));
    EXPECT_EQ(WABAssistantController::migrateContactRatings(path, &book), 0); // no file
    ASSERT_TRUE(platform::PropertyList::writeFile(path,
                                                  QVariantMap{{unrated->uniqueId(), 4},
                                                              {rated->uniqueId(), 5},
                                                              {QStringLiteral("no-such-contact"), 3}},
                                                  platform::PlistFormat::Xml));

    EXPECT_EQ(WABAssistantController::migrateContactRatings(path, &book), 1);
    EXPECT_EQ(unrated->valueForProperty(kWCKRatingProperty).toInt(), 4);
    EXPECT_EQ(rated->valueForProperty(kWCKRatingProperty).toInt(), 2);
    EXPECT_FALSE(book.hasUnsavedChanges());
    EXPECT_TRUE(QFile::exists(path));
}

// An import that fails tells so with a way to report it, and the step then
// lets the user go on as after an import that ran through.
TEST_F(Assistant, AFailedImportOffersToReportItAndStillLetsTheUserGoOn)
{
    mailboxes = {{QStringLiteral("Inbox"), QStringLiteral("/mail/a"), true}};
    assistant.setCommunicationImport(
        [](const QStringList &observed) {
            return QList<WABAssistantImport::Part>{
                {observed.value(0), [](const WABAssistantImport::Report &, const std::atomic<bool> &) {
                     return QStringLiteral("unreadable mailbox");
                 }}};
        },
        [](const QStringList &) {});
    QList<QUrl> opened;
    platform::FileActions::setUrlOpener([&](const QUrl &url) {
        opened.append(url);
        return true;
    });
    assistant.showAssistantWindow();
    goTo(QStringLiteral("MailboxObserving"));
    assistant.next();
    AlertAnswers report(0);
    assistant.startImportation();
    ASSERT_TRUE(QTest::qWaitFor([&] { return assistant.migrationDone(); }, 10000));
    ASSERT_EQ(report.requests.size(), 1);
    EXPECT_EQ(report.requests.at(0).messageText, QStringLiteral("An error occured while importing or migrating your datas!"));
    EXPECT_TRUE(report.requests.at(0).informativeText.endsWith(QLatin1String("unreadable mailbox")));
    EXPECT_EQ(report.requests.at(0).buttons, QStringList{QStringLiteral("Report Bug")});
    EXPECT_EQ(opened.size(), 1);
    EXPECT_TRUE(assistant.nextButton()->isEnabled());
    EXPECT_TRUE(assistant.importStartButton()->isEnabled());
    platform::FileActions::setUrlOpener({});
}

// The calendars marked on their step are imported with a category per
// calendar when its box is on, and without when it is off; each calendar
// has an Events and a Tasks box, and a box per column marks every calendar.
TEST_F(Assistant, MarkedCalendarsAreImportedWithTheirCategoriesWhenAsked)
{
    for (const bool categories : {true, false}) {
        SCOPED_TRACE(categories);
        PaneStandIns importers;
        PaneStandIn *importer = importers.add(QStringLiteral("WABTaskImportController"));
        importer->calendarRows = {QVariantMap{{QStringLiteral("name"), QStringLiteral("Work")}},
                                  QVariantMap{{QStringLiteral("name"), QString()}}};
        assistant.showAssistantWindow();
        goTo(QStringLiteral("iCalImport"));
        assistant.importOrSyncPopUp()->setCurrentIndex(0);
        Q_EMIT assistant.importOrSyncPopUp()->activated(0);
        WABCalendarChoiceView *choice = assistant.calendarList();
        QStandardItemModel *table = choice->rowsModel();
        ASSERT_EQ(table->rowCount(), 2);
        EXPECT_EQ(table->item(1, 0)->text(), QStringLiteral("iCal")) << "a calendar without a name";
        EXPECT_TRUE(assistant.createCategoriesButton()->isVisibleTo(assistant.assistantWindow()));
        EXPECT_TRUE(choice->selectAllTasksButton()->isVisibleTo(assistant.assistantWindow()));
        EXPECT_FALSE(choice->selectAllTasksButton()->isChecked());
        // One Tasks box: Import; unmarked again: Next.
        table->item(0, 2)->setCheckState(Qt::Checked);
        EXPECT_EQ(assistant.nextButton()->text(), QStringLiteral("Import"));
        table->item(0, 2)->setCheckState(Qt::Unchecked);
        EXPECT_EQ(assistant.nextButton()->text(), QStringLiteral("Next"));
        // Every calendar's events, then only the first one's.
        choice->selectAllEventsButton()->click();
        EXPECT_EQ(table->item(1, 1)->checkState(), Qt::Checked);
        EXPECT_EQ(assistant.nextButton()->text(), QStringLiteral("Import"));
        choice->selectAllEventsButton()->click();
        EXPECT_EQ(assistant.nextButton()->text(), QStringLiteral("Next"));
        table->item(0, 1)->setCheckState(Qt::Checked);
        assistant.createCategoriesButton()->setChecked(categories);
        EXPECT_EQ(assistant.nextButton()->text(), QStringLiteral("Import"));
        if (categories)
            EXPECT_TRUE(saveGalleryImage(QStringLiteral("assistant-calendars"), galleryGrab(*assistant.assistantWindow())));
        assistant.next();
        EXPECT_EQ(importers.log, QStringList{QStringLiteral("WABTaskImportController.importCalendars 1 %1").arg(categories)});
        // Its events, not its tasks.
        ASSERT_EQ(importer->importedCalendars.size(), 1);
        EXPECT_TRUE(importer->importedCalendars.first().toMap().value(QStringLiteral("importEvents")).toBool());
        EXPECT_FALSE(importer->importedCalendars.first().toMap().value(QStringLiteral("importTasks")).toBool());
        // Abandoned, so that the next round builds the window afresh.
        assistant.setAllowPrematureQuit(true);
        AlertAnswers ok(0);
        assistant.quit();
        ASSERT_FALSE(assistant.isAssistantWindowShown());
    }
}

// The tasks of the previous product: offered (ticked) on the calendars' step
// until they count as imported, and converted at Next when ticked.
TEST_F(Assistant, TheOldTasksBoxIsTickedUntilTheyCountAsImportedAndNextConvertsThem)
{
    struct Case
    {
        const char *name;
        bool imported;        // "3_NV4ContactTasksHaveBeenImported"
        bool tickedAtEntry;
        std::optional<bool> userTicks;
        bool converted;
    };
    const Case cases[] = {
        {"not imported yet", false, true, std::nullopt, true},
        {"not imported yet, unticked by the user", false, true, false, false},
        {"imported already", true, false, std::nullopt, false},
        {"imported already, ticked by the user", true, false, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PaneStandIns models;
        models.add(QStringLiteral("WABTaskLocalModel"));
        defaults().setBool(c.imported, QStringLiteral("3_NV4ContactTasksHaveBeenImported"));
        assistant.showAssistantWindow();
        goTo(QStringLiteral("iCalImport"));
        QCheckBox *box = assistant.importNV4ContactTasksButton();
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->isVisibleTo(assistant.assistantWindow()));
        EXPECT_EQ(box->isChecked(), c.tickedAtEntry);
        if (c.userTicks)
            box->setChecked(*c.userTicks);
        assistant.next();
        EXPECT_EQ(assistant.currentIdentifier(), QStringLiteral("Finish"));
        EXPECT_EQ(models.log.contains(QStringLiteral("WABTaskLocalModel.startConversionFromNV4Contact")), c.converted)
            << models.log.join(u'|').toStdString();
        assistant.setAllowPrematureQuit(true);
        AlertAnswers ok(0);
        assistant.quit();
        ASSERT_FALSE(assistant.isAssistantWindowShown());
    }
    defaults().removeObjectForKey(QStringLiteral("3_NV4ContactTasksHaveBeenImported"));
}

// The first page links to the maker's support page and its address.
TEST_F(Assistant, TheWelcomePageLinksToSupport)
{
    assistant.showAssistantWindow();
    QStringList schemes;
    for (const WTKURLButton *link : assistant.assistantWindow()->findChildren<WTKURLButton *>())
        schemes << link->buttonURL().scheme();
    schemes.sort();
    EXPECT_EQ(schemes, (QStringList{QStringLiteral("https"), QStringLiteral("mailto")}));
}

// The outgoing-mail controls follow the sending choice and the login box:
// the login, its password and the encryption switch only with a login.
TEST_F(Assistant, TheSmtpControlsAreEnabledByTheSendingChoiceAndTheLogin)
{
    assistant.showAssistantWindow();
    goTo(QStringLiteral("Outgoing"));
    struct Case
    {
        bool smtp;
        bool login;
        bool server, loginBox, loginFields;
    };
    const Case cases[] = {
        {false, false, false, false, false},
        {false, true, false, false, false},
        {true, false, true, true, false},
        {true, true, true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "smtp " << c.smtp << " login " << c.login);
        assistant.smtpLoginButton()->setChecked(c.login);
        QRadioButton *choice = assistant.smtpRadio();
        if (!c.smtp) {
            for (QRadioButton *radio : assistant.assistantWindow()->findChildren<QRadioButton *>())
                if (radio != assistant.smtpRadio())
                    choice = radio;
        }
        choice->click();
        ASSERT_EQ(assistant.smtpRadio()->isChecked(), c.smtp);
        EXPECT_EQ(assistant.smtpServerField()->isEnabled(), c.server);
        EXPECT_EQ(assistant.smtpLoginButton()->isEnabled(), c.loginBox);
        EXPECT_EQ(assistant.smtpLoginField()->isEnabled(), c.loginFields);
        EXPECT_EQ(assistant.smtpPasswordField()->isEnabled(), c.loginFields);
        EXPECT_EQ(assistant.smtpTlsButton()->isEnabled(), c.loginFields);
    }
}

// The country pop-up offers the countries the address formats know, by
// title; it selects the stored country, else the contact store's, else the
// United States, and Done stores the code of the chosen title.
TEST_F(Assistant, TheCountryPopUpOffersTheAddressFormatsCountries)
{
    struct Case
    {
        const char *stored;
        const char *shown;
    };
    const Case cases[] = {{"uk", "United Kingdom"}, {"fr", "France"}, {"zz", nullptr}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        defaults().setObject(QString::fromLatin1(c.stored), QStringLiteral("DefaultAddressCountryCode"));
        WABAssistantController fresh;
        fresh.showAssistantWindow();
        QComboBox *countries = fresh.countryPopUp();
        ASSERT_TRUE(countries);
        QStringList titles;
        for (int i = 0; i < countries->count(); ++i)
            titles << countries->itemText(i);
        QStringList sorted = titles;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(titles, sorted);
        EXPECT_TRUE(titles.contains(QStringLiteral("United Kingdom")));
        // Only the address formats' countries: no territory they lack.
        EXPECT_FALSE(titles.contains(QStringLiteral("Antarctica")));
        if (c.shown) {
            EXPECT_EQ(countries->currentText(), QString::fromLatin1(c.shown));
        } else {
            // An unknown stored code: the contact store's country when the
            // list has it, else the United States.
            const QString fallback = countries->currentText();
            EXPECT_TRUE(fallback == QStringLiteral("United States")
                        || countries->currentData().toString()
                               == platform::ABAddressBook::sharedAddressBook()->defaultCountryCode())
                << fallback.toStdString();
        }
        countries->setCurrentIndex(countries->findText(QStringLiteral("United Kingdom")));
        fresh.saveAssistantSettings();
        EXPECT_EQ(defaults().stringForKey(QStringLiteral("DefaultAddressCountryCode")), QStringLiteral("uk"));
        EXPECT_EQ(defaults().stringForKey(QStringLiteral("PhoneCountryCode")), QStringLiteral("United Kingdom"));
        fresh.assistantWindow()->hide();
    }
}

// The addresses of the "Me" step: Edit opens the selected row's editor, the
// delete key removes the selected rows as "-" does.
TEST_F(Assistant, TheAddressListIsEditedAndEmptiedFromTheKeyboard)
{
    assistant.showAssistantWindow();
    goTo(QStringLiteral("Me"));
    QTableWidget *table = assistant.emailTable();
    for (const char *address : {"ada@example.org", "ada@work.example.org", "ada@home.example.org"}) {
        assistant.addEmail();
        ASSERT_TRUE(assistant.setEmailAddress(int(assistant.emailList().addresses.size()) - 1, QString::fromLatin1(address)));
    }
    ASSERT_EQ(table->rowCount(), 3);

    QPushButton *edit = nullptr;
    for (QPushButton *button : assistant.assistantWindow()->findChildren<QPushButton *>())
        if (button->text() == QLatin1String("Edit") && button->isVisibleTo(assistant.assistantWindow()))
            edit = button;
    ASSERT_TRUE(edit);
    table->setCurrentCell(1, 0);
    edit->click();
    QWidget *editor = table->indexWidget(table->model()->index(1, 0));
    ASSERT_TRUE(editor);
    Q_EMIT table->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);

    // An edit ends with the row selected before still selected, alone.
    table->selectRow(2);
    table->item(2, 0)->setText(QStringLiteral("ada@home.example.net"));
    EXPECT_EQ(assistant.emailList().addresses.at(2), QStringLiteral("ada@home.example.net"));
    EXPECT_EQ(table->selectionModel()->selectedRows().size(), 1);
    EXPECT_TRUE(table->selectionModel()->isRowSelected(2));

    table->setFocus();
    table->selectRow(1);
    QTest::keyClick(table, Qt::Key_Delete);
    EXPECT_EQ(assistant.emailList().addresses,
              (QStringList{QStringLiteral("ada@example.org"), QStringLiteral("ada@home.example.net")}));
    EXPECT_EQ(table->rowCount(), 2);
}

// "-" while an address is being typed drops the row with what was typed:
// nothing is committed first, so nothing is refused with a beep.
TEST_F(Assistant, RemovingTheRowBeingEditedDropsItsText)
{
    assistant.showAssistantWindow();
    goTo(QStringLiteral("Me"));
    QWidget *window = assistant.assistantWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTableWidget *table = assistant.emailTable();
    assistant.addEmail();
    QWidget *editor = table->indexWidget(table->model()->index(0, 0));
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, QStringLiteral("ab"));
    QPushButton *remove = nullptr;
    for (QPushButton *button : window->findChildren<QPushButton *>())
        if (button->text() == QLatin1String("-") && button->isVisibleTo(window))
            remove = button;
    ASSERT_TRUE(remove);
    BeepCounter beeps;
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(BeepCounter::count(), 0);
    EXPECT_TRUE(assistant.emailList().addresses.isEmpty());
    EXPECT_EQ(table->rowCount(), 0);
    EXPECT_FALSE(table->findChild<QLineEdit *>() && table->findChild<QLineEdit *>()->isVisible());
}

// Before the e-mails, the calls, chats, documents and faxes of an earlier
// release are moved, in that order, each kind told as it is done; one that
// fails is told so and the others still go.
TEST_F(Assistant, TheKindsOfAnEarlierReleaseAreMovedInOrderBeforeTheEmails)
{
    failingKinds = {QStringLiteral("Chats")};
    bool importStarted = false;
    QStringList movedWhenTheImportStarted;
    assistant.setCommunicationImport(
        [&](const QStringList &) {
            importStarted = true;
            movedWhenTheImportStarted = migrated;
            return QList<WABAssistantImport::Part>();
        },
        [](const QStringList &) {});
    QList<QUrl> opened;
    platform::FileActions::setUrlOpener([&](const QUrl &url) {
        opened.append(url);
        return true;
    });
    assistant.showAssistantWindow();
    goTo(QStringLiteral("communicationMigration"));
    for (const QString &kind : WABAssistantController::migratedKinds())
        EXPECT_FALSE(assistant.kindMigrationStatus(kind)->isVisible()) << kind.toStdString();
    std::optional<AlertAnswers> report(std::in_place, 0);
    assistant.startImportation();
    ASSERT_TRUE(QTest::qWaitFor([&] { return assistant.migrationDone(); }, 10000));
    // The kind that could not be moved is told with the way to report it,
    // and the step goes on.
    ASSERT_EQ(report->requests.size(), 1);
    EXPECT_EQ(report->requests.at(0).messageText, QStringLiteral("An error occured while importing or migrating your datas!"));
    EXPECT_TRUE(report->requests.at(0).informativeText.endsWith(QLatin1String("reason:Migration,Chats could not be moved")))
        << report->requests.at(0).informativeText.toStdString();
    EXPECT_EQ(opened.size(), 1);
    EXPECT_TRUE(assistant.nextButton()->isEnabled());
    report.reset();
    platform::FileActions::setUrlOpener({});
    const QStringList order{QStringLiteral("Calls"), QStringLiteral("Chats"), QStringLiteral("Documents"),
                            QStringLiteral("Faxes")};
    EXPECT_EQ(migrated, order);
    EXPECT_TRUE(importStarted);
    EXPECT_EQ(movedWhenTheImportStarted, order);
    for (const QString &kind : order) {
        QLabel *status = assistant.kindMigrationStatus(kind);
        EXPECT_TRUE(status->isVisible()) << kind.toStdString();
        EXPECT_EQ(status->text(), kind == QLatin1String("Chats") ? QStringLiteral("X  Chats not migrated")
                                                                 : QStringLiteral("V  %1 migrated").arg(kind));
    }
    // Run again: every text is hidden first and told again.
    migrated.clear();
    failingKinds.clear();
    AlertAnswers none(0);
    assistant.startImportation();
    ASSERT_TRUE(QTest::qWaitFor([&] { return assistant.nextButton()->isEnabled(); }, 10000));
    // Everything moved: nothing to report.
    EXPECT_TRUE(none.requests.isEmpty());
    EXPECT_EQ(migrated, order);
    EXPECT_EQ(assistant.kindMigrationStatus(QStringLiteral("Chats"))->text(), QStringLiteral("V  Chats migrated"));
}

// Reading a mailbox names it as its step listed it, then moves the progress
// at every tenth file only; a stop ends the reading before the next file.
TEST(AssistantMailboxReading, TellsTheNameThenEveryTenthFile)
{
    struct Case
    {
        int files;
        bool stopped;
        QList<int> moves; // the progress values after the name
    };
    const Case cases[] = {
        {0, false, {}},
        {1, false, {0}},
        {25, false, {0, 10, 20}},
        {30, false, {0, 10, 20}},
        {25, true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.files << " files" << (c.stopped ? ", stopped" : ""));
        QTemporaryDir account;
        ASSERT_TRUE(account.isValid());
        const QString box = account.path() + QStringLiteral("/.Work.Clients");
        ASSERT_TRUE(QDir().mkpath(box + QStringLiteral("/new")));
        ASSERT_TRUE(QDir().mkpath(box + QStringLiteral("/cur")));
        for (int i = 0; i < c.files; ++i) {
            QFile file(box + (i % 2 ? QStringLiteral("/cur/%1.host:2,S") : QStringLiteral("/new/%1.host")).arg(i));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("Subject: hello\r\n\r\nbody\r\n");
        }
        const QList<WABAssistantImport::Part> parts
            = WABAssistantController::mailboxReading({{QStringLiteral("Work/Clients"), box, true}});
        ASSERT_EQ(parts.size(), 1);
        EXPECT_EQ(parts.at(0).name, box);
        QList<std::tuple<int, int, QString>> reports;
        const std::atomic<bool> cancelled{c.stopped};
        EXPECT_TRUE(parts.at(0)
                        .run([&](int done, int total, const QString &text) { reports.append({done, total, text}); },
                             cancelled)
                        .isEmpty());
        ASSERT_FALSE(reports.isEmpty());
        EXPECT_EQ(reports.at(0), std::make_tuple(0, c.files, QStringLiteral("Importing Mailbox \"Work/Clients\"")));
        QList<int> moves;
        for (qsizetype i = 1; i < reports.size(); ++i) {
            EXPECT_EQ(std::get<1>(reports.at(i)), c.files);
            EXPECT_TRUE(std::get<2>(reports.at(i)).isEmpty());
            moves.append(std::get<0>(reports.at(i)));
        }
        EXPECT_EQ(moves, c.moves);
    }
}

// The migration step's buttons follow the import: before it only Start
// (with Return) can be pressed; once it has run Next takes Return, and Quit,
// left as it was by the run, is offered when the step is entered again, at a
// first start as from the menu.
TEST_F(Assistant, TheMigrationStepsButtonsFollowTheImport)
{
    for (const bool optional : {true, false}) {
        SCOPED_TRACE(optional ? "from the menu" : "at a first start");
        // A window of its own each time, as each opening builds one.
        WABAssistantController assistant;
        assistant.setExitHandler([](int) {});
        assistant.setKindMigration([](const QString &) { return true; });
        assistant.setCommunicationImport([](const QStringList &) { return QList<WABAssistantImport::Part>(); },
                                         [](const QStringList &) {});
        assistant.setAllowPrematureQuit(optional);
        assistant.showAssistantWindow();
        assistant.selectStep(int(WABAssistantController::stepIdentifiers().indexOf(QStringLiteral("communicationMigration"))));
        EXPECT_FALSE(assistant.nextButton()->isEnabled());
        EXPECT_FALSE(assistant.quitButton()->isEnabled());
        EXPECT_TRUE(assistant.importStartButton()->isDefault());
        EXPECT_FALSE(assistant.nextButton()->isDefault());

        assistant.startImportation();
        ASSERT_TRUE(QTest::qWaitFor([&] { return assistant.migrationDone(); }, 10000));
        EXPECT_TRUE(assistant.nextButton()->isEnabled());
        EXPECT_TRUE(assistant.nextButton()->isDefault());
        EXPECT_FALSE(assistant.importStartButton()->isDefault());
        EXPECT_TRUE(assistant.importStartButton()->isEnabled());
        EXPECT_TRUE(assistant.previousButton()->isEnabled());
        EXPECT_FALSE(assistant.quitButton()->isEnabled());

        assistant.next();
        EXPECT_EQ(assistant.currentIdentifier(), QStringLiteral("iCalImport"));
        assistant.previous();
        ASSERT_EQ(assistant.currentIdentifier(), QStringLiteral("communicationMigration"));
        EXPECT_TRUE(assistant.nextButton()->isEnabled());
        EXPECT_TRUE(assistant.quitButton()->isEnabled());
        EXPECT_TRUE(assistant.nextButton()->isDefault());
        EXPECT_FALSE(assistant.importStartButton()->isDefault());
        assistant.assistantWindow()->hide();
    }
}
