// The first-run assistant as a person goes through it: at a first start it
// cannot be left without quitting the program, each step's Next asks or
// works, the migration step waits for its import, a mailbox ticked on its
// step has its e-mail imported, a calendar marked on its step is imported, a
// server account added right after it syncs changes by itself, and Done
// writes the settings of the steps, brings the main window and is not shown
// again at the next start. Opened again from the menu and gone through to
// Done, it leaves the running modules as they were.

#include "ProgramFixture.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/testmain/KeyringDaemon.h"
#include "WexaDavKit/tests/RadicaleServer.h"
#include "../../../WexaComKit/tests/TranscriptWriters.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRect>

#include <cstdlib>

namespace programtest {
namespace {

const QString kAssistant = QStringLiteral("Pelmora Assistant");

class AssistantJourney : public ProgramFixture
{
protected:
    Locator button(const QString &text) const
    {
        return {.window = kAssistant, .cls = QStringLiteral("QPushButton"), .text = text};
    }

    bool enabled(const QString &text) { return !value(button(text)).value(QLatin1String("disabled")).toBool(); }

    bool assistantShown() { return windowTitles().contains(kAssistant); }

    // The texts the assistant's widgets of a class show.
    QStringList texts(const QString &cls)
    {
        QStringList all;
        for (const QJsonValue &widget : widgets(kAssistant, cls))
            for (const QJsonValue &line : widget.toObject().value(QLatin1String("texts")).toArray())
                all << line.toString();
        return all;
    }

    // The window's close button, and the question it asks waited for.
    void closeAssistant()
    {
        call(QStringLiteral("close"), {{QStringLiteral("window"), kAssistant}});
        EXPECT_TRUE(eventually([&] { return !alerts().isEmpty(); }));
    }

    bool mainWindowShown() { return windowTitles().join(u'|').contains(QLatin1String("Pelmora - ")); }

    void next()
    {
        click(button(QStringLiteral("Next")));
        sync();
    }

    // On the sending step: sending through an SMTP server chosen, and
    // "smtp.example.org" typed as the server, whose field is answered.
    Locator chooseTheSmtpServer()
    {
        click({.window = kAssistant, .cls = QStringLiteral("QRadioButton"),
               .text = QStringLiteral("Send e-mails through an SMTP server")},
              QPoint(8, 10));
        const Locator server{.window = kAssistant, .cls = QStringLiteral("QLineEdit"), .label = QStringLiteral("SMTP server:")};
        focus(server);
        key(QStringLiteral("Ctrl+A"), server);
        type(QStringLiteral("smtp.example.org"), server);
        sync();
        return server;
    }

    // From the first step to the step of the calendars, with the address
    // given (or none), the SMTP server, every listed mailbox ticked (or
    // none) and the import run.
    void goToTheCalendars(const QString &address, bool observeMailboxes = false)
    {
        next(); // the welcome
        if (address.isEmpty()) {
            // No address: asked, and moved on when the user has none.
            next();
            ASSERT_EQ(alerts().size(), 1);
            EXPECT_TRUE(alerts().first().startsWith(QLatin1String("No Email Address!"))) << alerts().first().toStdString();
            answer(QStringLiteral("I do not have email address!"));
            sync();
        } else {
            click({.window = kAssistant, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("+")});
            sync();
            key(QStringLiteral("Ctrl+A"));
            type(address);
            key(QStringLiteral("Return"));
            sync();
            next(); // the addresses go into the user's own card
        }
        next(); // the mail bridge
        const Locator server = chooseTheSmtpServer();
        EXPECT_TRUE(value({.window = kAssistant, .cls = QStringLiteral("QRadioButton"),
                           .text = QStringLiteral("Send e-mails through an SMTP server")})
                        .value(QLatin1String("checked"))
                        .toBool());
        EXPECT_EQ(text(server), QStringLiteral("smtp.example.org"));
        next();
        if (observeMailboxes) {
            const Locator list{.window = kAssistant, .cls = QStringLiteral("QListWidget")};
            const QStringList mailboxes = rows(list);
            ASSERT_FALSE(mailboxes.isEmpty()) << "no mailbox listed on the mailboxes' step";
            for (const QString &mailbox : mailboxes) {
                const QRect row = rowRect(list, mailbox);
                click(list, QPoint(row.left() + 10, row.center().y()));
                sync();
            }
            // Ticked mailboxes: Next moves on without asking.
            next();
            EXPECT_TRUE(alerts().isEmpty()) << alerts().join(u'|').toStdString();
        } else {
            // No mailbox observed: asked, and moved on when the user wants none.
            next();
            ASSERT_EQ(alerts().size(), 1);
            EXPECT_TRUE(alerts().first().startsWith(QLatin1String("No Mailbox is observed!"))) << alerts().first().toStdString();
            answer(QStringLiteral("Do not observe any mailbox"));
            sync();
        }
        // The import waits to have run before the assistant may go on.
        EXPECT_FALSE(enabled(QStringLiteral("Next")));
        EXPECT_FALSE(enabled(QStringLiteral("Quit")));
        click(button(QStringLiteral("Start")));
        ASSERT_TRUE(eventually([&] { return enabled(QStringLiteral("Next")); }));
        // What the step says of the e-mails: none were read without a mailbox.
        const QString said = texts(QStringLiteral("QLabel")).join(u'|');
        if (observeMailboxes) {
            EXPECT_TRUE(said.contains(QLatin1String("successfully imported"))) << said.toStdString();
        } else {
            EXPECT_TRUE(said.contains(QLatin1String("No mailbox is observed: no e-mail was imported")) &&
                        !said.contains(QLatin1String("successfully")))
                << said.toStdString();
            screenshot(galleryDirectory() + QStringLiteral("/program/assistant-import-without-mailbox.png"), kAssistant);
        }
        next();
    }

    // From the step of the calendars, with nothing marked, to Done.
    void goThroughEveryStep(const QString &country, const QString &address)
    {
        ASSERT_NO_FATAL_FAILURE(goToTheCalendars(address));
        // Nothing marked to import: the button reads Next and moves on.
        EXPECT_EQ(text(button(QStringLiteral("Next"))), QStringLiteral("Next"));
        next();
        // The last step: Done; Previous puts Next back, and Return (the
        // focus on Previous, just clicked) presses Next.
        ASSERT_TRUE(enabled(QStringLiteral("Done")));
        click(button(QStringLiteral("Previous")));
        sync();
        EXPECT_TRUE(enabled(QStringLiteral("Next")));
        key(QStringLiteral("Return"));
        sync();
        ASSERT_NO_FATAL_FAILURE(finish(country));
    }

    // A message in the home's Maildir, for the mailbox's import.
    void writeTheMailboxsMessage()
    {
        writeMaildirMessage(QStringLiteral("cur/1700000000.M7P1.desk:2,S"),
                            QByteArray("From: Charles Babbage <charles@example.org>\r\nTo: me@example.org\r\n"
                                       "Subject: Difference engine\r\nDate: Tue, 14 Nov 2023 10:00:00 +0000\r\n"
                                       "Message-ID: <engine@example.org>\r\n\r\nThe drawings are ready.\r\n"));
    }

    // From the first step: every mailbox ticked, the import run and its
    // message stored, then Done with France.
    void importTheMailboxThenFinish()
    {
        ASSERT_NO_FATAL_FAILURE(goToTheCalendars(QString(), true));
        EXPECT_TRUE(eventually([&] { return storesHold(QStringLiteral("Difference engine")); })) << programOutput().toStdString();
        next();
        ASSERT_NO_FATAL_FAILURE(finish(QStringLiteral("France")));
        dismissWindows();
    }

    // On the last step: the country chosen, then Done.
    void finish(const QString &country)
    {
        ASSERT_TRUE(enabled(QStringLiteral("Done")));
        const Locator countries{.window = kAssistant, .cls = QStringLiteral("QComboBox"), .label = QStringLiteral("Country:")};
        focus(countries);
        type(country, countries);
        sync();
        ASSERT_EQ(value(countries).value(QLatin1String("current")).toString(), country);
        click(button(QStringLiteral("Done")));
        syncPast(1500);
    }
};

TEST_F(AssistantJourney, AtAFirstStartItLeadsToTheMainWindowAndKeepsTheSettingsOfItsSteps)
{
    // Mail is written in the program's own message window.
    setStoredDefault(QStringLiteral("MailActionIndex"), 1);
    ASSERT_TRUE(start());
    ASSERT_TRUE(eventually([&] { return assistantShown(); }));
    EXPECT_FALSE(mainWindowShown());
    // Leaving it now would leave the program unprepared: the user is told
    // that the program ends, and Cancel keeps the assistant.
    EXPECT_FALSE(enabled(QStringLiteral("Quit")));
    screenshot(galleryDirectory() + QStringLiteral("/program/assistant-welcome.png"), kAssistant);
    closeAssistant();
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_TRUE(alerts().first().contains(QLatin1String("will quit the Application"))) << alerts().first().toStdString();
    answer(QStringLiteral("Cancel"));
    sync();
    ASSERT_TRUE(assistantShown());
    EXPECT_TRUE(isRunning());

    ASSERT_NO_FATAL_FAILURE(goThroughEveryStep(QStringLiteral("France"), QStringLiteral("ada@example.org")));
    EXPECT_FALSE(assistantShown());
    EXPECT_TRUE(mainWindowShown()) << windowTitles().join(u'|').toStdString();
    // The main window comes in the middle of the screen.
    for (const QJsonValue &entry : windows()) {
        const QJsonObject window = entry.toObject();
        if (window.value(QLatin1String("class")).toString() != QLatin1String("WABMainWindow"))
            continue;
        const QJsonArray frame = window.value(QLatin1String("frame")).toArray();
        const QJsonArray screen = window.value(QLatin1String("screen")).toArray();
        const QRect shown(frame.at(0).toInt(), frame.at(1).toInt(), frame.at(2).toInt(), frame.at(3).toInt());
        const QRect free(screen.at(0).toInt(), screen.at(1).toInt(), screen.at(2).toInt(), screen.at(3).toInt());
        EXPECT_LE(std::abs(shown.center().x() - free.center().x()), 2) << shown.x() << " in " << free.width();
        EXPECT_LE(std::abs(shown.center().y() - free.center().y()), 40) << shown.y() << " in " << free.height();
    }
    EXPECT_TRUE(storesHold(QStringLiteral("ada@example.org")));
    // The address went onto the user's own card: no question for one, and a
    // new message is sent from it.
    syncPast(1500);
    for (const QJsonValue &window : windows())
        EXPECT_NE(window.toObject().value(QLatin1String("name")).toString(), QStringLiteral("NoMeCard"));
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Message")));
    syncPast(1000);
    EXPECT_EQ(text({.window = QStringLiteral("com.norvale.WMEKEmailEdition"), .cls = QStringLiteral("QComboBox"),
                    .label = QStringLiteral("From:")}),
              QStringLiteral("ada@example.org"));
    dismissWindows();
    ASSERT_EQ(quit(), 0);

    EXPECT_FALSE(storedDefault(QStringLiteral("WABAssistantShouldLaunchAssistantV300")).toBool());
    EXPECT_EQ(storedDefault(QStringLiteral("DefaultAddressCountryCode")).toString(), QStringLiteral("fr"));
    EXPECT_EQ(storedDefault(QStringLiteral("PhoneCountryCode")).toString(), QStringLiteral("France"));
    EXPECT_EQ(storedDefault(QStringLiteral("MailSenderInteger")).toInt(), 1);
    EXPECT_EQ(storedDefault(QStringLiteral("ReminderSMTP")).toString(), QStringLiteral("smtp.example.org"));

    ASSERT_TRUE(start());
    syncPast(1500);
    EXPECT_FALSE(assistantShown());
    EXPECT_TRUE(mainWindowShown());
}

// Quit at a first start, by the window's close button on any step (the
// Quit button waits there, the assistant being a necessary phase),
// confirmed: the program ends and the assistant comes back at the next start.
TEST_F(AssistantJourney, QuittingItAtAFirstStartEndsTheProgramAndItComesBack)
{
    const struct
    {
        const char *how;
        int step; // Next pressed that often first
    } cases[] = {
        {"on the welcome", 0},
        {"on the addresses' step", 1},
        {"on the sending step", 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_TRUE(start());
        ASSERT_TRUE(eventually([&] { return assistantShown(); }));
        for (int i = 0; i < c.step; ++i) {
            next();
            if (!alerts().isEmpty()) // no address: moved on all the same
                answer(QStringLiteral("I do not have email address!"));
        }
        EXPECT_FALSE(enabled(QStringLiteral("Quit")));
        closeAssistant();
        ASSERT_EQ(alerts().size(), 1);
        EXPECT_TRUE(alerts().first().contains(QLatin1String("will quit the Application"))) << alerts().first().toStdString();
        // The program ends on the answer: no wait for it to go on.
        call(QStringLiteral("answer"), {{QStringLiteral("button"), QStringLiteral("OK")}});
        EXPECT_EQ(waitForExit(10000), 0);
    }
    ASSERT_TRUE(start());
    EXPECT_TRUE(eventually([&] { return assistantShown(); }));
}

// The address the mail bridge's account sends as is already listed on the
// addresses' step: Next moves on without asking and puts it on the user's
// own card.
TEST_F(AssistantJourney, TheMailBridgesAddressIsListedAndGoesOntoTheOwnCard)
{
    setStoredDefault(QStringLiteral("NVMailBundleAccounts"),
                     QVariantList{QVariantMap{{QStringLiteral("address"), QStringLiteral("bridge@example.org")},
                                              {QStringLiteral("host"), QStringLiteral("smtp.example.org")}}});
    ASSERT_TRUE(start());
    ASSERT_TRUE(eventually([&] { return assistantShown(); }));
    next(); // the welcome
    EXPECT_EQ(rows({.window = kAssistant, .cls = QStringLiteral("QTableWidget")}),
              QStringList{QStringLiteral("bridge@example.org")});
    next();
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(u'|').toStdString();
    // On the mail bridge's step.
    EXPECT_TRUE(texts(QStringLiteral("QLabel")).join(u'|').contains(QLatin1String("The mail bridge files")))
        << texts(QStringLiteral("QLabel")).join(u'|').toStdString();
    EXPECT_TRUE(eventually([&] { return storesHold(QStringLiteral("bridge@example.org")); }));
}

// A local calendar of the desktop's calendar program, marked on the
// calendars' step, is imported: its events are in the program after Done.
TEST_F(AssistantJourney, ACalendarMarkedOnItsStepIsImported)
{
    QDir().mkpath(home() + QStringLiteral("/.config/evolution/sources"));
    QDir().mkpath(home() + QStringLiteral("/.local/share/evolution/calendar/work-1"));
    writeHomeFile(QStringLiteral(".config/evolution/sources/work-1.source"),
                  "[Data Source]\nDisplayName=Work\nEnabled=true\n\n[Calendar]\nBackendName=local\nColor=#3465a4\n");
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    writeHomeFile(QStringLiteral(".local/share/evolution/calendar/work-1/calendar.ics"),
                  QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                 "BEGIN:VEVENT\r\nUID:h-1\r\nDTSTART:%1T100000\r\nDTEND:%1T110000\r\n"
                                 "SUMMARY:Harbour walk\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                      .arg(today)
                      .toUtf8());
    ASSERT_TRUE(start());
    ASSERT_TRUE(eventually([&] { return assistantShown(); }));
    ASSERT_NO_FATAL_FAILURE(goToTheCalendars(QString()));

    const Locator choice{.window = kAssistant, .cls = QStringLiteral("QComboBox")};
    focus(choice);
    type(QStringLiteral("Import these calendars"), choice);
    sync();
    ASSERT_EQ(value(choice).value(QLatin1String("current")).toString(), QStringLiteral("Import these calendars"));
    // One row per calendar: its name, its Events and its Tasks boxes.
    const Locator list{.window = kAssistant, .cls = QStringLiteral("WTKTableView"), .name = QStringLiteral("iCalCalendarTableView")};
    ASSERT_EQ(rows(list), QStringList{QStringLiteral("Work\t\t")});
    // The box that marks the events of every calendar.
    const Locator allEvents{.window = kAssistant, .cls = QStringLiteral("QCheckBox"), .text = QStringLiteral("All events")};
    const auto tick = [&] {
        click(allEvents, QPoint(8, 8));
        sync();
        QStringList titles;
        for (const QJsonValue &shown : widgets(kAssistant, QStringLiteral("QPushButton")))
            titles << shown.toObject().value(QLatin1String("texts")).toArray().at(0).toString();
        return titles.contains(QStringLiteral("Import")) ? QStringLiteral("Import") : titles.last();
    };
    // Marking the calendar's events makes the button an import; unmarking
    // them, Next again.
    EXPECT_EQ(tick(), QStringLiteral("Import"));
    EXPECT_EQ(tick(), QStringLiteral("Next"));
    EXPECT_EQ(tick(), QStringLiteral("Import"));
    click(button(QStringLiteral("Import")));
    sync();
    ASSERT_NO_FATAL_FAILURE(finish(QStringLiteral("France")));
    EXPECT_TRUE(eventually([&] { return storesHold(QStringLiteral("Harbour walk")); }));
    dismissWindows();
    EXPECT_EQ(quit(), 0);
}

// The calendars' step ticks the import of the previous product's tasks until
// they count as imported: with only the backup of their archive left, Next
// with the box ticked makes them count as imported, and a later run of the
// assistant no longer ticks the box. Both runs from the menu, one after the
// other: the second one opens on a window of its own (it once reached the
// buttons of the first, gone, window and crashed).
TEST_F(AssistantJourney, TheOldTasksBoxIsTickedUntilTheyCountAsImported)
{
    const QString imported = QStringLiteral("3_NV4ContactTasksHaveBeenImported");
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    QFile backup(dataFolder() + QStringLiteral("/NV4ContactTodo.data.backup"));
    ASSERT_TRUE(backup.open(QIODevice::WriteOnly));
    backup.close();
    const Locator box{.window = kAssistant, .cls = QStringLiteral("QCheckBox"),
                      .text = QStringLiteral("Import the tasks of NV4Contact")};
    for (const bool tickedAtEntry : {true, false}) {
        SCOPED_TRACE(tickedAtEntry);
        ASSERT_TRUE(menu(QStringLiteral("Pelmora > Assistant\u2026")));
        sync();
        ASSERT_TRUE(assistantShown());
        ASSERT_NO_FATAL_FAILURE(goToTheCalendars(QString()));
        EXPECT_EQ(value(box).value(QLatin1String("checked")).toBool(), tickedAtEntry);
        next();
        ASSERT_NO_FATAL_FAILURE(finish(QStringLiteral("France")));
        dismissWindows();
    }
    EXPECT_EQ(quit(), 0);
    EXPECT_TRUE(storedDefault(imported).toBool());
}

// A mailbox of the user's Maildir ticked on the mailboxes' step: the
// migration step's Start brings its e-mail into the communication center,
// and the mailbox stays observed: later mail joins the list.
TEST_F(AssistantJourney, AMailboxTickedOnItsStepHasItsEmailImported)
{
    writeTheMailboxsMessage();
    ASSERT_TRUE(start());
    ASSERT_TRUE(eventually([&] { return assistantShown(); }));
    ASSERT_NO_FATAL_FAILURE(importTheMailboxThenFinish());

    // The communication center lists it.
    chooseModule(QStringLiteral("Communications"));
    const Locator results{.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("WABComCenterResultTable")};
    const auto listed = [&](const char *subject) {
        return eventually([&] { return rows(results).join(u'|').contains(QLatin1String(subject)); });
    };
    EXPECT_TRUE(listed("Difference engine")) << rows(results).join(u'|').toStdString();

    // The mailbox stays observed: a message delivered now joins the list.
    writeMaildirMessage(QStringLiteral("new/1700000100.M8P1.desk"),
                        QByteArray("From: Charles Babbage <charles@example.org>\r\nTo: me@example.org\r\n"
                                   "Subject: Gear ratios\r\nDate: Tue, 14 Nov 2023 11:00:00 +0000\r\n"
                                   "Message-ID: <ratios@example.org>\r\n\r\nThe ratios.\r\n"));
    EXPECT_TRUE(listed("Gear ratios")) << rows(results).join(u'|').toStdString();

    // And at the next start too: ticked in the preferences, its mail watched.
    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    ASSERT_NO_FATAL_FAILURE(openPreferencePane(QStringLiteral("Emails")));
    chooseTab(QStringLiteral("Email"), QStringLiteral("Preferences"));
    const Locator mailboxes{.window = QStringLiteral("Preferences"), .cls = QStringLiteral("QTreeView")};
    // Every mailbox was ticked on the step: each row shows its box ticked.
    const QJsonArray shown
        = call(QStringLiteral("rows"), {{QStringLiteral("view"), mailboxes.toJson()}}).value(QLatin1String("rows")).toArray();
    ASSERT_GE(shown.size(), 2);
    for (const QJsonValue &row : shown)
        EXPECT_EQ(row.toObject().value(QLatin1String("tickedColumns")).toArray(), QJsonArray{1})
            << row.toObject().value(QLatin1String("text")).toString().toStdString();
    closeWindow(QStringLiteral("Preferences"));
    writeMaildirMessage(QStringLiteral("new/1700000200.M9P1.desk"),
                        QByteArray("From: Charles Babbage <charles@example.org>\r\nTo: me@example.org\r\n"
                                   "Subject: Analytical engine\r\nDate: Tue, 14 Nov 2023 12:00:00 +0000\r\n"
                                   "Message-ID: <analytical@example.org>\r\n\r\nThe mill.\r\n"));
    EXPECT_TRUE(eventually([&] { return storesHold(QStringLiteral("Analytical engine")); }))
        << programOutput().toStdString();
    EXPECT_EQ(quit(), 0);
}

// The calls of an earlier release, kept in their own archive, are moved
// into the communication store when the migration step starts, before the
// e-mails, and the step says so.
TEST_F(AssistantJourney, TheCallsOfAnEarlierReleaseAreMovedWhenTheMigrationStarts)
{
    const QString archive = dataFolder() + QStringLiteral("/Communications/Calls/Calls.plist");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(archive).absolutePath()));
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QVariantMap calls{{QStringLiteral("k1"),
                             QVariantMap{{QStringLiteral("UID"), QStringLiteral("OLD-CALL-1")},
                                         {QStringLiteral("DIRECTION"), 0},
                                         {QStringLiteral("SUMMARY"), QStringLiteral("About the difference engine")},
                                         {QStringLiteral("CALL-PHONE-NUMBER"), QStringLiteral("0102")}}}};
    file.write(platform::KeyedArchiver::archivedDataWithRootObject(QVariant(calls)));
    file.close();
    // The data folder is there already: the assistant is asked for, as an
    // earlier release's data leaves it to be.
    setStoredDefault(QStringLiteral("WABAssistantShouldLaunchAssistantV300"), true);

    ASSERT_TRUE(start());
    ASSERT_TRUE(eventually([&] { return assistantShown(); })) << windowTitles().join(u'|').toStdString();
    EXPECT_FALSE(storesHold(QStringLiteral("OLD-CALL-1")));
    ASSERT_NO_FATAL_FAILURE(goToTheCalendars(QString()));
    click(button(QStringLiteral("Previous")));
    sync();
    const QString said = texts(QStringLiteral("QLabel")).join(u'|');
    for (const char *told : {"V  Calls migrated", "V  Chats migrated", "V  Documents migrated", "V  Faxes migrated"})
        EXPECT_TRUE(said.contains(QLatin1String(told))) << told << " in " << said.toStdString();
    EXPECT_TRUE(eventually([&] { return storesHold(QStringLiteral("OLD-CALL-1")); }))
        << programOutput().toStdString();
    EXPECT_EQ(quit(), 0);
}

// Two chats of an earlier release that name the same transcript are both
// moved, and each keeps its transcript: the second does not take the file
// from the first.
TEST_F(AssistantJourney, OldChatsNamingOneTranscriptEachKeepItWhenMoved)
{
    const QString communications = dataFolder() + QStringLiteral("/Communications");
    const QString archive = communications + QStringLiteral("/Chats/Chats.plist");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(archive).absolutePath()));
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QString transcript = home() + QStringLiteral("/talks/evening.ichat");
    QVariantMap chats;
    for (const char *uid : {"OLD-CHAT-1", "OLD-CHAT-2"})
        chats.insert(QString::fromLatin1(uid), QVariantMap{{QStringLiteral("UID"), QString::fromLatin1(uid)},
                                                           {QStringLiteral("DIRECTION"), 0},
                                                           {QStringLiteral("CHAT-LOG-FILES"), transcript}});
    file.write(platform::KeyedArchiver::archivedDataWithRootObject(QVariant(chats)));
    file.close();
    setStoredDefault(QStringLiteral("WABAssistantShouldLaunchAssistantV300"), true);

    ASSERT_TRUE(start());
    ASSERT_TRUE(eventually([&] { return assistantShown(); })) << windowTitles().join(u'|').toStdString();
    ASSERT_NO_FATAL_FAILURE(goToTheCalendars(QString()));
    click(button(QStringLiteral("Previous")));
    sync();
    EXPECT_TRUE(texts(QStringLiteral("QLabel")).join(u'|').contains(QLatin1String("V  Chats migrated")));
    const QString store = communications + QStringLiteral("/Communications.coredata");
    const auto chatsHoldingTheTranscript = [&] {
        return query(store, QStringLiteral("SELECT count(DISTINCT r_chat) FROM t_File WHERE a_path = ? AND r_chat IS NOT NULL"),
                     {transcript})
            .value(0)
            .value(0)
            .toInt();
    };
    EXPECT_TRUE(eventually([&] { return chatsHoldingTheTranscript() == 2; }))
        << chatsHoldingTheTranscript() << " " << programOutput().toStdString();
    EXPECT_EQ(quit(), 0);
}

// The first session after the assistant: a server account added in the
// preferences sends a change made here without being asked, as it does
// after any other start.
TEST_F(AssistantJourney, AServerAccountAddedRightAfterItSyncsChangesByItself)
{
    if (const QString why = KeyringDaemon::startShared(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    RadicaleServer server;
    if (const QString why = server.start(); !why.isEmpty()) {
        if (why.contains(QLatin1String("not installed")))
            GTEST_SKIP() << why.toStdString();
        FAIL() << why.toStdString();
    }
    ASSERT_EQ(server.makeCalendar(QStringLiteral("/ann/work/"), "Work").status, 201);
    const QByteArray day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toLatin1();
    ASSERT_EQ(server.send("PUT", QStringLiteral("/ann/work/lunch.ics"),
                          "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other Client//EN\r\nBEGIN:VEVENT\r\nUID:lunch-1\r\n"
                          "DTSTAMP:" + day + "T080000Z\r\nDTSTART:" + day + "T100000\r\nDTEND:" + day
                              + "T110000\r\nSUMMARY:Team lunch\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
                          "text/calendar; charset=utf-8", {{"If-None-Match", "*"}})
                  .status,
              201);
    setStoredDefault(QStringLiteral("DavSyncChangeDelayMs"), 300);
    ASSERT_TRUE(start());
    ASSERT_TRUE(eventually([&] { return assistantShown(); }));
    ASSERT_NO_FATAL_FAILURE(goThroughEveryStep(QStringLiteral("France"), QString()));
    dismissWindows();

    ASSERT_TRUE(menu(QStringLiteral("Pelmora > Preferences...")));
    ASSERT_TRUE(eventually([&] { return !windowTitles().filter(QStringLiteral("Preferences")).isEmpty(); }));
    click({.window = QStringLiteral("Preferences"), .cls = QStringLiteral("WPKIconbarPrefItem"),
           .text = QStringLiteral("Accounts")});
    sync();
    click({.window = QStringLiteral("Preferences"), .text = QStringLiteral("Add Account\u2026")});
    sync();
    const QString dialog = QStringLiteral("Add Account");
    type(server.url().toString(), {.window = dialog, .label = QStringLiteral("Server or e-mail:")});
    type(QStringLiteral("ann"), {.window = dialog, .label = QStringLiteral("User name:")});
    type(QStringLiteral("secret"), {.window = dialog, .label = QStringLiteral("Password:")});
    click({.window = dialog, .text = QStringLiteral("Sign In")});
    ASSERT_TRUE(eventually([&] { return !windowTitles().contains(dialog); })) << alerts().join(u'|').toStdString();
    click({.window = QStringLiteral("Preferences"), .text = QStringLiteral("Work (Calendar)")});
    sync();
    closeWindow(QStringLiteral("Preferences"));
    ASSERT_TRUE(menu(QStringLiteral("File > Sync Now")));
    chooseModule(QStringLiteral("Events"));
    const QString main = QStringLiteral("WABMainWindow");
    ASSERT_TRUE(eventually([&] { return rows({.window = main}).join(u'|').contains(QLatin1String("Team lunch")); }));

    ASSERT_TRUE(select(QStringLiteral("Team lunch"), {.window = main}));
    sync();
    const Locator pencil{.window = main, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Quick Edit Event")};
    click(pencil);
    click({.window = main, .cls = QStringLiteral("WTKARTitleTextField")});
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Team lunch at noon"));
    click(pencil);
    const auto onServer = [&] {
        return server
            .send("REPORT", QStringLiteral("/ann/work/"),
                  "<?xml version=\"1.0\"?><C:calendar-query xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\">"
                  "<D:prop><C:calendar-data/></D:prop><C:filter><C:comp-filter name=\"VCALENDAR\"/></C:filter>"
                  "</C:calendar-query>",
                  "application/xml", {{"Depth", "1"}})
            .body;
    };
    EXPECT_TRUE(eventually([&] { return onServer().contains("Team lunch at noon"); })) << onServer().toStdString();
}

// At a first start the modules wait for the assistant: its Done starts the
// chat-transcript scanner too, so a transcript already saved becomes a chat
// in that same session.
TEST_F(AssistantJourney, ItsDoneStartsTheChatScannerOfTheFirstStart)
{
    const QString folder = home() + QStringLiteral("/Documents/iChats");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QDateTime saved = QDateTime::currentDateTimeUtc();
    QFile transcript(folder + QStringLiteral("/Bob.ichat"));
    ASSERT_TRUE(transcript.open(QIODevice::WriteOnly));
    transcript.write(fixtureTranscript(QStringLiteral("Jabber"), {{QStringLiteral("bobby"), 0}, {QStringLiteral("bobby"), 75}},
                                       {}, saved.addSecs(-600)));
    ASSERT_TRUE(transcript.flush());
    ASSERT_TRUE(transcript.setFileTime(saved, QFileDevice::FileModificationTime));
    transcript.close();
    setStoredDefault(QStringLiteral("PO_ichatScannerActivated"), true);

    const auto chats = [this] { return communicationSubjects(QStringLiteral("Chat")); };
    ASSERT_TRUE(start());
    ASSERT_TRUE(eventually([&] { return assistantShown(); }));
    ASSERT_NO_FATAL_FAILURE(goThroughEveryStep(QStringLiteral("France"), QStringLiteral("ada@example.org")));
    EXPECT_TRUE(mainWindowShown());
    EXPECT_TRUE(eventually([&] { return chats() == QStringList{QStringLiteral("Bob")}; }))
        << chats().join(u'|').toStdString();
}

TEST_F(AssistantJourney, GoneThroughAgainFromTheMenuItLeavesTheModulesAsTheyWere)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    makeSampleRecords({QStringLiteral("Grace")}, 1);
    const QStringList &modules = moduleNames();
    const auto shown = [&] {
        QStringList all;
        for (const QString &module : modules) {
            chooseModule(module);
            sync();
            all << module << rows({.window = QStringLiteral("WABMainWindow")});
        }
        return all;
    };
    const QStringList before = shown();

    ASSERT_TRUE(menu(QStringLiteral("Pelmora > Assistant\u2026")));
    sync();
    ASSERT_TRUE(assistantShown());
    ASSERT_NO_FATAL_FAILURE(goThroughEveryStep(QStringLiteral("Germany"), QString()));
    EXPECT_FALSE(assistantShown());
    EXPECT_TRUE(mainWindowShown());
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(u'|').toStdString();
    dismissWindows();
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(quit(), 0);
    EXPECT_EQ(storedDefault(QStringLiteral("DefaultAddressCountryCode")).toString(), QStringLiteral("de"));
}

// Opened from the menu while the program runs, it may be left early: Quit
// and the window's close button ask the same question, Cancel keeps it on
// its step, and OK brings the main window back with nothing of the steps
// written and the first-run key cleared.
TEST_F(AssistantJourney, OpenedFromTheMenuItsQuitAsksThenLeavesTheMainWindowWritingNothing)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_TRUE(menu(QStringLiteral("Pelmora > Assistant\u2026")));
    sync();
    ASSERT_TRUE(assistantShown());
    // On to the sending step, an SMTP server typed there.
    next();
    next();
    ASSERT_EQ(alerts().size(), 1);
    answer(QStringLiteral("I do not have email address!"));
    sync();
    next();
    const Locator server = chooseTheSmtpServer();

    const QString question = QStringLiteral("Are you sure you want to stop Pelmora Assistant prematurely?");
    const struct
    {
        const char *how;
        bool byCloseButton;
    } ways[] = {{"the Quit button", false}, {"the close button", true}};
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        ASSERT_TRUE(enabled(QStringLiteral("Quit")));
        if (way.byCloseButton) {
            closeAssistant();
        } else {
            click(button(QStringLiteral("Quit")));
            ASSERT_TRUE(eventually([&] { return !alerts().isEmpty(); }));
        }
        ASSERT_EQ(alerts().size(), 1);
        EXPECT_TRUE(alerts().first().contains(question)) << alerts().first().toStdString();
        answer(QStringLiteral("Cancel"));
        sync();
        ASSERT_TRUE(assistantShown());
        EXPECT_EQ(text(server), QStringLiteral("smtp.example.org"));
    }

    closeAssistant();
    ASSERT_EQ(alerts().size(), 1);
    answer(QStringLiteral("OK"));
    ASSERT_TRUE(eventually([&] { return !assistantShown(); }));
    EXPECT_TRUE(mainWindowShown());
    EXPECT_TRUE(isRunning());
    EXPECT_EQ(quit(), 0);
    EXPECT_FALSE(storedDefault(QStringLiteral("WABAssistantShouldLaunchAssistantV300")).toBool());
    EXPECT_NE(storedDefault(QStringLiteral("ReminderSMTP")).toString(), QStringLiteral("smtp.example.org"));
}

// Opened from the menu while the program runs, a mailbox ticked on its step
// has its e-mail imported and listed by the communication center at once.
TEST_F(AssistantJourney, FromTheMenuAMailboxTickedOnItsStepIsListedAtOnce)
{
    skipAssistant();
    writeTheMailboxsMessage();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_TRUE(menu(QStringLiteral("Pelmora > Assistant\u2026")));
    sync();
    ASSERT_TRUE(assistantShown());
    ASSERT_NO_FATAL_FAILURE(importTheMailboxThenFinish());

    chooseModule(QStringLiteral("Communications"));
    const Locator results{.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("WABComCenterResultTable")};
    EXPECT_TRUE(eventually([&] { return rows(results).join(u'|').contains(QLatin1String("Difference engine")); }))
        << rows(results).join(u'|').toStdString();

    // The ticked mailbox is watched from now on: a message delivered now
    // joins the list without a restart.
    writeMaildirMessage(QStringLiteral("new/1700000100.M8P1.desk"),
                        QByteArray("From: Charles Babbage <charles@example.org>\r\nTo: me@example.org\r\n"
                                   "Subject: Gear ratios\r\nDate: Tue, 14 Nov 2023 11:00:00 +0000\r\n"
                                   "Message-ID: <ratios@example.org>\r\n\r\nThe ratios.\r\n"));
    EXPECT_TRUE(eventually([&] { return rows(results).join(u'|').contains(QLatin1String("Gear ratios")); }))
        << rows(results).join(u'|').toStdString();
    EXPECT_EQ(quit(), 0);
}

} // namespace
} // namespace programtest
