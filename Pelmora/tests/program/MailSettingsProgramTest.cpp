// The mail sending settings in the assembled program (Preferences > Emails,
// the Sending tab): an SMTP server with a login, applied, is what the next
// start shows; the password goes to the desktop's secret store, never into
// the program's files; turning the login off forgets it.

#include "ProgramFixture.h"

#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/PaletteColors.h"

#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPalette>

#include <cstdlib>

namespace programtest {
namespace {

class MailSettingsProgram : public StartedProgramFixture
{
protected:
    const QString kWindow = QStringLiteral("Preferences");

    void openSendingTab()
    {
        ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Emails")));
        chooseTab(QStringLiteral("Sending"), kWindow);
        sync();
    }

    Locator field(const QString &label) const
    {
        return {.window = kWindow, .cls = QStringLiteral("QLineEdit"), .label = label};
    }

    Locator box(const QString &cls, const QString &text) const { return {.window = kWindow, .cls = cls, .text = text}; }

    void apply()
    {
        click({.window = kWindow, .text = QStringLiteral("Apply")});
        sync();
    }

    // The user's Maildir with one message of that subject in its inbox and
    // an empty Sent folder, listed in Preferences > Emails > Email.
    void showMailboxes(const QByteArray &subject)
    {
        writeMaildirMessage(QStringLiteral("cur/1700000300.M3P1.probe:2,S"),
                            "From: a@example.org\r\nTo: me@example.org\r\nSubject: " + subject + "\r\n\r\nx\r\n");
        for (const char *folder : {"cur", "new", "tmp"})
            ASSERT_TRUE(QDir().mkpath(home() + QStringLiteral("/Maildir/.Sent/") + QLatin1String(folder)));
        ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Emails")));
        chooseTab(QStringLiteral("Email"), kWindow);
        click({.window = kWindow, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Refresh")});
        sync();
    }

    // Files below the home folder (the stores, the defaults) holding the text.
    QStringList filesHolding(const QByteArray &text) const
    {
        QStringList found;
        QDirIterator it(home(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.size() < 64 * 1024 * 1024 && file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
                found << file.fileName();
        }
        return found;
    }
};

TEST_F(MailSettingsProgram, AnSmtpLoginIsKeptWithItsPasswordInTheSecretStoreAndForgottenWhenTurnedOff)
{
    const QString server = QStringLiteral("mail.example.org:2525");
    const QString login = QStringLiteral("mia@example.org");
    const QString password = QStringLiteral("s3cret-Pa55-word");
    const Locator smtp = box(QStringLiteral("QRadioButton"), QStringLiteral("Send through this SMTP server:"));
    const Locator needsLogin = box(QStringLiteral("QCheckBox"), QStringLiteral("The server needs a login and a password"));

    ASSERT_NO_FATAL_FAILURE(openSendingTab());
    click(smtp, QPoint(8, 8));
    type(server, field(QStringLiteral("Server:")));
    click(needsLogin, QPoint(8, 8));
    type(login, field(QStringLiteral("Login:")));
    type(password, field(QStringLiteral("Password:")));
    apply();
    // The quit after the pane was shown ends normally.
    ASSERT_EQ(quit(), 0) << programOutput().toStdString();
    EXPECT_EQ(storedDefault(QStringLiteral("MailSenderInteger")).toInt(), 1);
    EXPECT_EQ(storedDefault(QStringLiteral("ReminderSMTP")).toString(), server);
    EXPECT_TRUE(storedDefault(QStringLiteral("NeedsSMTPAuthentication")).toBool());
    EXPECT_EQ(storedDefault(QStringLiteral("SMTPLoginAuthentication")).toString(), login);
    EXPECT_EQ(filesHolding(password.toUtf8()), QStringList()) << "the password is kept in no file of the program";

    // Shown again at the next start, the password read from the secret store.
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_NO_FATAL_FAILURE(openSendingTab());
    EXPECT_TRUE(value(smtp).value(QLatin1String("checked")).toBool());
    EXPECT_EQ(text(field(QStringLiteral("Server:"))), server);
    EXPECT_EQ(text(field(QStringLiteral("Login:"))), login);
    EXPECT_TRUE(eventually([&] { return text(field(QStringLiteral("Password:"))) == password; }))
        << text(field(QStringLiteral("Password:"))).toStdString();

    // The login turned off: forgotten, its password too.
    click(needsLogin, QPoint(8, 8));
    apply();
    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    EXPECT_FALSE(storedDefault(QStringLiteral("SMTPLoginAuthentication")).isValid());
    ASSERT_NO_FATAL_FAILURE(openSendingTab());
    EXPECT_FALSE(value(needsLogin).value(QLatin1String("checked")).toBool());
    click(needsLogin, QPoint(8, 8));
    type(login, field(QStringLiteral("Login:")));
    syncPast(2000);
    EXPECT_TRUE(text(field(QStringLiteral("Password:"))).isEmpty()) << "the password went with the login";
}

// A password given with the login left empty is kept under that empty
// login: the next start shows it again, and no file of the program holds it.
TEST_F(MailSettingsProgram, APasswordGivenWithAnEmptyLoginIsShownAgainAtTheNextStart)
{
    const QString password = QStringLiteral("only-a-Pa55-word");
    const Locator smtp = box(QStringLiteral("QRadioButton"), QStringLiteral("Send through this SMTP server:"));
    const Locator needsLogin = box(QStringLiteral("QCheckBox"), QStringLiteral("The server needs a login and a password"));

    ASSERT_NO_FATAL_FAILURE(openSendingTab());
    click(smtp, QPoint(8, 8));
    type(QStringLiteral("mail.example.org"), field(QStringLiteral("Server:")));
    click(needsLogin, QPoint(8, 8));
    type(password, field(QStringLiteral("Password:")));
    apply();
    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    EXPECT_TRUE(storedDefault(QStringLiteral("NeedsSMTPAuthentication")).toBool());
    EXPECT_TRUE(storedDefault(QStringLiteral("SMTPLoginAuthentication")).isValid()) << "the empty login is stored";
    EXPECT_EQ(storedDefault(QStringLiteral("SMTPLoginAuthentication")).toString(), QString());
    EXPECT_EQ(filesHolding(password.toUtf8()), QStringList()) << "the password is kept in no file of the program";

    ASSERT_NO_FATAL_FAILURE(openSendingTab());
    EXPECT_TRUE(value(needsLogin).value(QLatin1String("checked")).toBool());
    EXPECT_EQ(text(field(QStringLiteral("Login:"))), QString());
    EXPECT_TRUE(eventually([&] { return text(field(QStringLiteral("Password:"))) == password; }))
        << text(field(QStringLiteral("Password:"))).toStdString();
}

// What is being typed when the settings are applied counts: a cell still
// being edited, and the server field, are kept by Apply and by the window's
// close button alike.
TEST_F(MailSettingsProgram, ApplyAndClosingTheWindowKeepWhatIsBeingTyped)
{
    const struct
    {
        const char *title; // typed in a new row of the Titles pane
        bool byApply;      // else by the window's close button
    } cases[] = {{"Quarterly review call", true}, {"Roof repair follow-up", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Titles")));
        click({.window = kWindow, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("+")});
        key(QStringLiteral("Ctrl+A"));
        type(QLatin1String(c.title));
        // Apply closes the window as its close button does.
        if (c.byApply)
            apply();
        else
            closeWindow(kWindow);
        ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Titles")));
        const QStringList titles = rows({.window = kWindow, .cls = QStringLiteral("QTableWidget")});
        EXPECT_TRUE(titles.contains(QLatin1String(c.title))) << titles.join(u'|').toStdString();
        closeWindow(kWindow);
    }

    const QString server = QStringLiteral("smtp.example.org:587");
    ASSERT_NO_FATAL_FAILURE(openSendingTab());
    click(box(QStringLiteral("QRadioButton"), QStringLiteral("Send through this SMTP server:")), QPoint(8, 8));
    focus(field(QStringLiteral("Server:")));
    type(server);
    closeWindow(kWindow);
    ASSERT_EQ(quit(), 0) << programOutput().toStdString();
    EXPECT_EQ(storedDefault(QStringLiteral("ReminderSMTP")).toString(), server);
    EXPECT_EQ(storedDefault(QStringLiteral("MailSenderInteger")).toInt(), 1);
}

// The observed mailboxes' list (Preferences > Emails, the Email tab) shows
// each mailbox with the picture of its direction: the arrow into the tray
// (green) for the inbox, out of it (orange) for the sent mailbox.
TEST_F(MailSettingsProgram, MailboxesShowThePictureOfTheirDirection)
{
    ASSERT_NO_FATAL_FAILURE(showMailboxes(QByteArray("x")));
    const Locator mailboxes{.window = kWindow, .cls = QStringLiteral("QTreeView")};
    const QStringList listed = rows(mailboxes);
    screenshot(galleryDirectory() + QStringLiteral("/program/email-mailboxes.png"), kWindow);
    ASSERT_GE(listed.size(), 3) << listed.join(u'|').toStdString();
    const auto showsHue = [&](const QString &row, int hue) {
        for (const QString &shown : rowColors(row, mailboxes)) {
            const int h = QColor::fromString(shown).hsvHue();
            if (h >= 0 && std::abs(h - hue) <= 10)
                return true;
        }
        return false;
    };
    const int green = QColor(0x2f, 0x8f, 0x3a).hsvHue();
    const int orange = QColor(0xc0, 0x5a, 0x12).hsvHue();
    const QString inbox = listed.at(1), sent = listed.last();
    EXPECT_TRUE(showsHue(inbox, green)) << inbox.toStdString() << ": " << rowColors(inbox, mailboxes).join(u' ').toStdString();
    EXPECT_FALSE(showsHue(inbox, orange)) << inbox.toStdString();
    EXPECT_TRUE(showsHue(sent, orange)) << sent.toStdString() << ": " << rowColors(sent, mailboxes).join(u' ').toStdString();
    EXPECT_FALSE(showsHue(sent, green)) << sent.toStdString();
}

// The observed mailboxes' list is an outline in the source-list style: below
// its rows lies the platform's source-list ground, not white.
TEST_F(MailSettingsProgram, TheMailboxesListLiesOnTheSourceListGround)
{
    ASSERT_NO_FATAL_FAILURE(showMailboxes(QByteArray("x")));
    const Locator mailboxes{.window = kWindow, .cls = QStringLiteral("QTreeView")};
    ASSERT_GE(rows(mailboxes).size(), 3);
    const QString path = home() + QStringLiteral("/mailboxes-ground.png");
    screenshot(path, kWindow);
    const QRect list = rectOf(value(mailboxes));
    const QImage picture = QImage(path).copy(list);
    ASSERT_FALSE(picture.isNull());
    const QColor ground = picture.pixelColor(picture.width() / 2, picture.height() - 6);
    const QColor expected = platform::sourceListBackground(QPalette());
    EXPECT_LE(std::abs(ground.red() - expected.red()) + std::abs(ground.green() - expected.green())
                  + std::abs(ground.blue() - expected.blue()),
              6)
        << ground.name().toStdString() << " for " << expected.name().toStdString();
}

// The observed mailboxes' list offers received and sent mail only: a folder
// of messages queued for sending, drafts, junk and trash are not offered.
TEST_F(MailSettingsProgram, QueuedDraftJunkAndTrashFoldersAreNotOffered)
{
    for (const char *mailbox : {".Outbox", ".Drafts", ".Junk", ".Trash"})
        for (const char *folder : {"cur", "new", "tmp"})
            ASSERT_TRUE(QDir().mkpath(home() + QStringLiteral("/Maildir/") + QLatin1String(mailbox) + QLatin1Char('/')
                                      + QLatin1String(folder)));
    ASSERT_NO_FATAL_FAILURE(showMailboxes(QByteArray("x")));
    const QStringList listed = rows({.window = kWindow, .cls = QStringLiteral("QTreeView")});
    const QString shown = listed.join(u'|');
    EXPECT_TRUE(shown.contains(QLatin1String("Sent"))) << shown.toStdString();
    for (const char *hidden : {"Outbox", "Drafts", "Junk", "Trash"})
        EXPECT_FALSE(shown.contains(QLatin1String(hidden))) << hidden << " in " << shown.toStdString();
}

// Ticking a mailbox in the observed mailboxes leaves no row selected and
// the mailbox shown in its open account; the note picture stands beside
// the list's title; what was ticked is imported when applied.
TEST_F(MailSettingsProgram, ATickedMailboxShowsInItsOpenAccountWithNoRowSelected)
{
    ASSERT_NO_FATAL_FAILURE(showMailboxes(QByteArray("Ticked")));

    const QJsonObject note = value({.window = kWindow, .cls = QStringLiteral("QLabel"), .name = QStringLiteral("warningImageView")});
    const QJsonArray rect = note.value(QLatin1String("rect")).toArray();
    ASSERT_EQ(rect.size(), 4) << QJsonDocument(note).toJson().toStdString();
    EXPECT_GE(rect.at(2).toInt(), 16);
    EXPECT_GE(rect.at(3).toInt(), 16);

    const Locator mailboxes{.window = kWindow, .cls = QStringLiteral("QTreeView")};
    const QStringList listed = rows(mailboxes);
    ASSERT_GE(listed.size(), 3) << listed.join(u'|').toStdString();
    const QString inbox = listed.at(1).section(u'\t', 0, 0);
    ASSERT_TRUE(selectRow(1, {}, mailboxes));
    EXPECT_EQ(selectedRows(mailboxes), QList<int>{1});
    ASSERT_TRUE(tickRow(inbox, mailboxes, 1));
    sync();
    EXPECT_TRUE(selectedRows(mailboxes).isEmpty());
    EXPECT_EQ(rows(mailboxes), listed) << "the account stays open";
    screenshot(galleryDirectory() + QStringLiteral("/program/email-mailbox-ticked.png"), kWindow);

    apply();
    const auto subjects = [this] { return communicationSubjects(QStringLiteral("Email")); };
    EXPECT_TRUE(eventually([&] { return subjects() == QStringList{QStringLiteral("Ticked")}; }))
        << subjects().join(u'|').toStdString();
}

// Clearing the stored e-mails (Preferences > Emails, the Email tab) removes
// them with its progress in a sheet over the window; the sheet goes once the
// deletion is done and leaves the window taking clicks again.
TEST_F(MailSettingsProgram, ClearingTheStoredEmailsEndsItsProgressSheetAndKeepsTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(showMailboxes(QByteArray("Cleared")));
    const Locator mailboxes{.window = kWindow, .cls = QStringLiteral("QTreeView")};
    const QStringList listed = rows(mailboxes);
    ASSERT_GE(listed.size(), 3) << listed.join(u'|').toStdString();
    ASSERT_TRUE(tickRow(listed.at(1).section(u'\t', 0, 0), mailboxes, 1));
    apply();
    const auto subjects = [this] { return communicationSubjects(QStringLiteral("Email")); };
    ASSERT_TRUE(eventually([&] { return subjects() == QStringList{QStringLiteral("Cleared")}; }))
        << subjects().join(u'|').toStdString();

    ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Emails")));
    chooseTab(QStringLiteral("Email"), kWindow);
    click({.window = kWindow, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Clear Stored Emails")});
    EXPECT_TRUE(eventually([&] { return subjects().isEmpty(); })) << subjects().join(u'|').toStdString();
    const auto sheetShown = [this] {
        for (const QJsonValue &window : windows())
            if (window.toObject().value(QLatin1String("name")).toString() == QLatin1String("importationOrDeletionPanel"))
                return true;
        return false;
    };
    EXPECT_TRUE(eventually([&] { return !sheetShown(); })) << "the progress sheet stays";
    const Locator refresh{.window = kWindow, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Refresh")};
    EXPECT_TRUE(value(refresh).value(QLatin1String("enabled")).toBool());
    click(refresh);
    sync();
    EXPECT_EQ(rows(mailboxes), listed) << "the window takes clicks again";
}

// A calendar invitation already in a mailbox when the user starts to observe
// it is kept as an e-mail only; one that arrives later is also handed to the
// calendar (with invitations from mail retrieved).
TEST_F(MailSettingsProgram, OnlyAnInvitationArrivingInAnObservedMailboxReachesTheCalendar)
{
    ASSERT_EQ(quit(), 0) << programOutput().toStdString();
    setStoredDefault(QStringLiteral("3.8_AutomaticallyRetrieveInvitationsFromMail"), true);
    ASSERT_TRUE(startAndDismissQuestions());
    const auto invitation = [](const QByteArray &subject, const QByteArray &uid, const QByteArray &summary) {
        return "From: dave@example.net\r\nTo: me@example.org\r\nSubject: " + subject
            + "\r\nMessage-ID: <" + uid + "@example.net>\r\nDate: Tue, 14 Nov 2023 11:00:00 +0000\r\n"
              "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n"
              "--b1\r\nContent-Type: text/plain\r\n\r\nSee the invitation.\r\n"
              "--b1\r\nContent-Type: text/calendar; method=REQUEST; name=\"invite.ics\"\r\n\r\n"
              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nMETHOD:REQUEST\r\nBEGIN:VEVENT\r\nUID:"
            + uid + "\r\nDTSTAMP:20231114T100000Z\r\nDTSTART:20231120T100000Z\r\nDTEND:20231120T110000Z\r\nSUMMARY:"
            + summary + "\r\nORGANIZER:mailto:dave@example.net\r\nATTENDEE;PARTSTAT=NEEDS-ACTION:mailto:me@example.org\r\n"
              "END:VEVENT\r\nEND:VCALENDAR\r\n--b1--\r\n";
    };
    writeMaildirMessage(QStringLiteral("cur/1700000400.M4P1.probe:2,S"),
                        invitation("Old meeting", "old-1", "Planning held long ago"));
    ASSERT_FALSE(observeMaildir().isEmpty());
    ASSERT_TRUE(eventually([&] { return storesHold(QStringLiteral("Old meeting")); })) << programOutput().toStdString();

    // Delivered the Maildir way once the mailbox is observed.
    const QString delivered = writeMaildirMessage(QStringLiteral("tmp/1700000500.M5P1.probe"),
                                                  invitation("New meeting", "new-1", "Planning to come"));
    ASSERT_TRUE(QFile::rename(delivered, home() + QStringLiteral("/Maildir/new/1700000500.M5P1.probe")));
    ASSERT_TRUE(eventually([&] { return storesHold(QStringLiteral("Planning to come")); }))
        << programOutput().toStdString();
    EXPECT_TRUE(storesHold(QStringLiteral("New meeting")));
    EXPECT_FALSE(storesHold(QStringLiteral("Planning held long ago")));
}

// A message that arrived while the program was closed and that the next
// start could not store (its people could not be looked up) is told to the
// user and looked for again: the start after that brings it in.
TEST_F(MailSettingsProgram, AMessageThatAStartCouldNotStoreComesInAtTheNext)
{
    writeMaildirMessage(QStringLiteral("cur/1700000300.M3P1.probe:2,S"),
                        "From: a@example.org\r\nTo: me@example.org\r\nSubject: Stored first\r\n\r\nx\r\n");
    ASSERT_FALSE(observeMaildir().isEmpty());
    ASSERT_TRUE(eventually([&] { return storesHold(QStringLiteral("Stored first")); })) << programOutput().toStdString();
    ASSERT_EQ(quit(), 0) << programOutput().toStdString();

    writeMaildirMessage(QStringLiteral("new/1700000600.M6P1.probe"),
                        "From: erin@example.net\r\nTo: me@example.org\r\nSubject: Came while closed\r\n\r\nx\r\n");
    changeStore(Store::Communications, QStringLiteral("ALTER TABLE t_EmailPerson RENAME TO t_EmailPersonAside"));
    ASSERT_TRUE(startAndDismissQuestions());
    const QString told = QStringLiteral("The stored emails could not be updated!");
    ASSERT_TRUE(eventually([&] {
        for (const QString &alert : alerts()) {
            if (alert.startsWith(told))
                return true;
        }
        return false;
    })) << alerts().join(u'|').toStdString();
    EXPECT_FALSE(storesHold(QStringLiteral("Came while closed")));
    ASSERT_EQ(quit(), 0) << programOutput().toStdString();

    changeStore(Store::Communications, QStringLiteral("ALTER TABLE t_EmailPersonAside RENAME TO t_EmailPerson"));
    ASSERT_TRUE(startAndDismissQuestions());
    EXPECT_TRUE(eventually([&] { return storesHold(QStringLiteral("Came while closed")); }))
        << programOutput().toStdString();
}

// An observed Maildir++ mailbox that the mail program has since kept as a
// nested folder is moved over at the next start, behind a progress panel
// that goes away once the move is saved; its e-mail is kept, now in the
// nested folder, and the preferences open on the mailboxes.
TEST_F(MailSettingsProgram, AMailboxNowNestedIsMovedOverAtTheNextStartAndShownInThePreferences)
{
    for (const char *folder : {"cur", "new", "tmp"})
        ASSERT_TRUE(QDir().mkpath(home() + QStringLiteral("/Maildir/.Work/") + QLatin1String(folder)));
    writeMaildirMessage(QStringLiteral(".Work/cur/1700000700.M7P1.probe:2,S"),
                        "From: a@example.org\r\nTo: me@example.org\r\nSubject: Kept over the move\r\n"
                        "Message-ID: <kept-over@example.org>\r\n\r\nx\r\n");
    ASSERT_FALSE(observeMaildir().isEmpty());
    ASSERT_TRUE(eventually([&] { return storesHold(QStringLiteral("Kept over the move")); }))
        << programOutput().toStdString();
    ASSERT_EQ(quit(), 0) << programOutput().toStdString();

    ASSERT_TRUE(QDir().rename(home() + QStringLiteral("/Maildir/.Work"), home() + QStringLiteral("/Maildir/Work")));
    ASSERT_TRUE(start());
    // The panel is up only while the move runs; then the preferences show
    // the mailboxes where they are now.
    EXPECT_TRUE(eventually([&] { return windowTitles().contains(QStringLiteral("Emails Preferences")); }))
        << windowTitles().join(u'|').toStdString();
    EXPECT_TRUE(eventually([&] { return !windowTitles().contains(QStringLiteral("Moving mailboxes")); }))
        << windowTitles().join(u'|').toStdString();
    QStringList paths;
    for (const QVariantList &row : storeRows(Store::Communications, QStringLiteral("SELECT a_path FROM t_Mailbox")))
        paths << row.value(0).toString();
    EXPECT_TRUE(paths.contains(home() + QStringLiteral("/Maildir/Work"))) << paths.join(u'|').toStdString();
    EXPECT_FALSE(paths.contains(home() + QStringLiteral("/Maildir/.Work"))) << paths.join(u'|').toStdString();
    EXPECT_TRUE(storesHold(QStringLiteral("Kept over the move")));
}

} // namespace
} // namespace programtest
