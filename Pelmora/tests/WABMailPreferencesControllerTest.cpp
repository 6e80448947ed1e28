// The mail sending pane: loading and saving the settings, the enabling
// (SSL locked on while a login is used), restoring defaults, the keychain
// item of the login, and the pane as drawn.

#include "WABMailPreferencesController.h"
#include "WABMailSettings.h"

#include "WPKIconbarPrefItem.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/keychain/Keychain.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/testmain/KeyringDaemon.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace platform;
using namespace WABMailSettings;

class MailPreferencesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clearDefaults();
        pane = WABMailPreferencesController::sharedInstance();
    }
    void TearDown() override
    {
        WABMailPreferencesController::resetSharedInstance();
        clearDefaults();
    }
    static void clearDefaults()
    {
        for (const QString &key : { kMailSenderInteger, kReminderSMTP, kNeedsSMTPAuthentication, kSMTPLoginAuthentication,
                                    kNeedsSSLAuthentication })
            UserDefaults::standardUserDefaults().removeObjectForKey(key);
    }
    static UserDefaults &defaults() { return UserDefaults::standardUserDefaults(); }
    // The pane made again over the stored settings.
    void reopen()
    {
        WABMailPreferencesController::resetSharedInstance();
        pane = WABMailPreferencesController::sharedInstance();
        pane->setupPreferencesWithTabs({});
    }
    // Saves and waits for the keychain's answers.
    bool saveAndWait()
    {
        std::optional<bool> answer;
        QObject::connect(pane, &WABMailPreferencesController::keychainSaved, pane, [&answer](bool ok) { answer = ok; });
        pane->savePreferences();
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 15000));
        return answer.value_or(false);
    }
    void chooseSmtp(const QString &server)
    {
        pane->outgoingRow(1)->click();
        pane->smtpTextField()->setText(server);
    }
    // The sending tab set to a server that needs a login.
    void chooseSmtpWithALogin()
    {
        pane->setupPreferencesWithTabs({});
        chooseSmtp(QStringLiteral("smtp.example.org"));
        pane->smtpWithLoginPwdButton()->click();
        ASSERT_TRUE(pane->smtpWithLoginPwdButton()->isChecked());
    }
    // The keychain's answer for the account's item.
    static Keychain::Result read(const QString &account)
    {
        QObject context;
        std::optional<Keychain::Result> result;
        Keychain::readPassword(kKeychainService, account, &context, [&result](const Keychain::Result &r) { result = r; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 15000));
        return result.value_or(Keychain::Result{});
    }

    WABMailPreferencesController *pane = nullptr;
};

TEST_F(MailPreferencesTest, EnablingFollowsTheSenderAndLocksSslWhileALoginIsUsed)
{
    pane->setupPreferencesWithTabs({});
    const auto state = [this] {
        return QList<bool>{ pane->smtpTextField()->isEnabled(), pane->smtpWithLoginPwdButton()->isEnabled(),
                            pane->smtpLoginTextField()->isEnabled(), pane->smtpPwdTextField()->isEnabled(),
                            pane->smtpEnableSSL()->isEnabled() };
    };
    EXPECT_EQ(state(), (QList<bool>{ false, false, false, false, false })) << "the mail program: nothing to fill";
    pane->outgoingRow(1)->click();
    EXPECT_EQ(state(), (QList<bool>{ true, true, false, false, true })) << "SMTP without a login: SSL is a choice";
    EXPECT_FALSE(pane->smtpEnableSSL()->isChecked());
    pane->smtpWithLoginPwdButton()->click();
    EXPECT_EQ(state(), (QList<bool>{ true, true, true, true, false }));
    EXPECT_TRUE(pane->smtpEnableSSL()->isChecked()) << "a login goes only over TLS";
    pane->smtpWithLoginPwdButton()->click();
    EXPECT_FALSE(pane->smtpEnableSSL()->isChecked()) << "the user's own choice comes back";
    pane->outgoingRow(0)->click();
    EXPECT_EQ(state(), (QList<bool>{ false, false, false, false, false }));
}

TEST_F(MailPreferencesTest, SavingAndLoadingWithoutALogin)
{
    pane->setupPreferencesWithTabs({});
    chooseSmtp(QStringLiteral("smtp.example.org"));
    pane->smtpEnableSSL()->click();
    EXPECT_TRUE(saveAndWait());
    EXPECT_EQ(defaults().objectForKey(kMailSenderInteger).toInt(), 1);
    EXPECT_EQ(defaults().objectForKey(kReminderSMTP).toString(), QStringLiteral("smtp.example.org"));
    EXPECT_FALSE(defaults().boolForKey(kNeedsSMTPAuthentication));
    EXPECT_TRUE(defaults().boolForKey(kNeedsSSLAuthentication));
    EXPECT_FALSE(defaults().objectForKey(kSMTPLoginAuthentication).isValid());

    // Row 0 stores 0 and keeps the rest as the controls hold it.
    pane->outgoingRow(0)->click();
    EXPECT_TRUE(saveAndWait());
    EXPECT_EQ(defaults().objectForKey(kMailSenderInteger).toInt(), 0);
    EXPECT_EQ(defaults().objectForKey(kReminderSMTP).toString(), QStringLiteral("smtp.example.org"));

    // A sender number it does not know leaves the first row chosen.
    defaults().setInteger(5, kMailSenderInteger);
    reopen();
    EXPECT_TRUE(pane->outgoingRow(0)->isChecked());
    EXPECT_EQ(pane->smtpTextField()->text(), QStringLiteral("smtp.example.org"));
    defaults().setInteger(1, kMailSenderInteger);
    reopen();
    EXPECT_TRUE(pane->outgoingRow(1)->isChecked());
    EXPECT_TRUE(pane->smtpEnableSSL()->isChecked());
}

TEST_F(MailPreferencesTest, RestoringDefaultsClearsTheSendingTabOnly)
{
    defaults().setInteger(1, kMailSenderInteger);
    defaults().setObject(QStringLiteral("smtp.example.org"), kReminderSMTP);
    pane->setupPreferencesWithTabs({});
    pane->mailTabView()->setCurrentIndex(0); // the template tab
    pane->defaultsActivated(nullptr);
    EXPECT_EQ(pane->smtpTextField()->text(), QStringLiteral("smtp.example.org"));

    pane->displayPreferencesTab(1);
    ASSERT_EQ(pane->mailTabView()->currentWidget()->objectName(), QStringLiteral("SendEmail"));
    pane->defaultsActivated(nullptr);
    EXPECT_TRUE(pane->smtpTextField()->text().isEmpty());
    EXPECT_TRUE(pane->outgoingRow(0)->isChecked());
    EXPECT_FALSE(pane->smtpWithLoginPwdButton()->isChecked());
    EXPECT_EQ(defaults().objectForKey(kReminderSMTP).toString(), QStringLiteral("smtp.example.org"))
        << "stored only when the window saves";
}

TEST_F(MailPreferencesTest, TheTemplateTabFollowsTheKitsMailboxTab)
{
    auto *mailboxes = new QLabel(QStringLiteral("mailboxes"));
    mailboxes->setObjectName(QStringLiteral("Mailboxes"));
    pane->setupPreferencesWithTabs({ mailboxes });
    EXPECT_EQ(pane->mailTabView()->currentIndex(), 0);
    pane->showTemplateTabViewItem();
    EXPECT_EQ(pane->mailTabView()->currentIndex(), 1);
    EXPECT_EQ(pane->mailTabView()->currentWidget()->objectName(), QStringLiteral("EmailTemplates"));
    EXPECT_EQ(pane->iconbarPrefItem()->identifier(), QStringLiteral("ComMailsId"));
}

TEST_F(MailPreferencesTest, TheLoginsPasswordLivesInTheKeychainAndGoesWithTheLogin)
{
    if (const QString why = KeyringDaemon::startShared(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_NO_FATAL_FAILURE(chooseSmtpWithALogin());
    pane->smtpLoginTextField()->setText(QStringLiteral("first@example.org"));
    pane->smtpPwdTextField()->setText(QStringLiteral("pw-one"));
    ASSERT_TRUE(saveAndWait());
    EXPECT_EQ(read(QStringLiteral("first@example.org")).password, QStringLiteral("pw-one"));
    EXPECT_EQ(defaults().objectForKey(kSMTPLoginAuthentication).toString(), QStringLiteral("first@example.org"));
    EXPECT_TRUE(defaults().boolForKey(kNeedsSSLAuthentication));
    EXPECT_FALSE(defaults().dictionaryRepresentation().values().contains(QVariant(QStringLiteral("pw-one"))))
        << "never in the defaults";

    // Loading shows the login and, from the keychain, its password.
    reopen();
    EXPECT_EQ(pane->smtpLoginTextField()->text(), QStringLiteral("first@example.org"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return pane->smtpPwdTextField()->text() == QLatin1String("pw-one"); }, 15000));

    // A new login: the old item goes.
    pane->smtpLoginTextField()->setText(QStringLiteral("second@example.org"));
    pane->smtpPwdTextField()->setText(QStringLiteral("pw-two"));
    ASSERT_TRUE(saveAndWait());
    EXPECT_TRUE(read(QStringLiteral("first@example.org")).notFound);
    EXPECT_EQ(read(QStringLiteral("second@example.org")).password, QStringLiteral("pw-two"));

    // Reopened and saved before the keychain answered, the empty field is
    // not taken for a cleared password; cleared by the user, the password
    // is forgotten and no old secret is sent.
    reopen();
    ASSERT_TRUE(pane->smtpPwdTextField()->text().isEmpty());
    ASSERT_TRUE(saveAndWait());
    EXPECT_EQ(read(QStringLiteral("second@example.org")).password, QStringLiteral("pw-two"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return pane->smtpPwdTextField()->text() == QLatin1String("pw-two"); }, 15000));
    pane->smtpPwdTextField()->setFocus();
    QTest::keyClick(pane->smtpPwdTextField(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(pane->smtpPwdTextField(), Qt::Key_Backspace);
    ASSERT_TRUE(pane->smtpPwdTextField()->text().isEmpty());
    ASSERT_TRUE(saveAndWait());
    EXPECT_TRUE(read(QStringLiteral("second@example.org")).notFound);
    EXPECT_EQ(defaults().objectForKey(kSMTPLoginAuthentication).toString(), QStringLiteral("second@example.org"));

    // Authentication off: the login and its item go.
    pane->smtpWithLoginPwdButton()->click();
    ASSERT_TRUE(saveAndWait());
    EXPECT_TRUE(read(QStringLiteral("second@example.org")).notFound);
    EXPECT_FALSE(defaults().objectForKey(kSMTPLoginAuthentication).isValid());
}

// Authentication on with no login: the empty login is stored, and its
// password under an empty account, so the pane shows it again.
TEST_F(MailPreferencesTest, AnEmptyLoginKeepsItsPasswordUnderAnEmptyAccount)
{
    if (const QString why = KeyringDaemon::startShared(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_NO_FATAL_FAILURE(chooseSmtpWithALogin());
    ASSERT_TRUE(pane->smtpLoginTextField()->text().isEmpty());
    pane->smtpPwdTextField()->setText(QStringLiteral("pw-empty"));
    ASSERT_TRUE(saveAndWait());
    EXPECT_TRUE(defaults().objectForKey(kSMTPLoginAuthentication).isValid());
    EXPECT_TRUE(defaults().objectForKey(kSMTPLoginAuthentication).toString().isEmpty());
    EXPECT_EQ(read(QString()).password, QStringLiteral("pw-empty"));

    reopen();
    EXPECT_TRUE(pane->smtpWithLoginPwdButton()->isChecked());
    EXPECT_TRUE(QTest::qWaitFor([this] { return pane->smtpPwdTextField()->text() == QLatin1String("pw-empty"); }, 15000));

    // Turned off, the empty login and its item go as any other.
    pane->smtpWithLoginPwdButton()->click();
    ASSERT_TRUE(saveAndWait());
    EXPECT_TRUE(read(QString()).notFound);
    EXPECT_FALSE(defaults().objectForKey(kSMTPLoginAuthentication).isValid());
}

TEST_F(MailPreferencesTest, ThePaneAsDrawn)
{
    defaults().setInteger(1, kMailSenderInteger);
    defaults().setObject(QStringLiteral("smtp.example.org:587"), kReminderSMTP);
    defaults().setBool(true, kNeedsSMTPAuthentication);
    pane->setupPreferencesWithTabs({});
    pane->displayPreferencesTab(1);
    QWidget *view = pane->preferencesClientView();
    view->resize(520, 330);
    const QImage image = galleryGrab(*view);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("mail-preferences-sending"), image));
    // The locked SSL box is drawn checked: the enabled server field is not.
    EXPECT_TRUE(pane->smtpEnableSSL()->isChecked());
    EXPECT_FALSE(pane->smtpEnableSSL()->isEnabled());
    EXPECT_TRUE(pane->smtpTextField()->isEnabled());
}
