// The first-run assistant as a person goes through it: at a first start it
// cannot be left without quitting the program, each step's Next asks or
// works, the migration step waits for its import, and Done writes the
// settings of the steps, brings the main window and is not shown again at
// the next start. Opened again from the menu and gone through to Done, it
// leaves the running modules as they were.

#include "ProgramFixture.h"

#include <QJsonArray>
#include <QJsonObject>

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
        sync(300);
    }

    // From the first step to Done, with the address given (or none), the
    // SMTP server, no mailbox, the import run and the country chosen.
    void goThroughEveryStep(const QString &country, const QString &address)
    {
        next(); // the welcome
        if (address.isEmpty()) {
            // No address: asked, and moved on when the user has none.
            next();
            ASSERT_EQ(alerts().size(), 1);
            EXPECT_TRUE(alerts().first().startsWith(QLatin1String("No Email Address!"))) << alerts().first().toStdString();
            answer(QStringLiteral("I do not have email address!"));
            sync(300);
        } else {
            click({.window = kAssistant, .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("+")});
            sync(200);
            key(QStringLiteral("Ctrl+A"));
            type(address);
            key(QStringLiteral("Return"));
            sync(200);
            next(); // the addresses go into the user's own card
        }
        next(); // the mail bridge
        click({.window = kAssistant, .cls = QStringLiteral("QRadioButton"),
               .text = QStringLiteral("Send e-mails through an SMTP server")},
              QPoint(8, 10));
        const Locator server{.window = kAssistant, .cls = QStringLiteral("QLineEdit"), .label = QStringLiteral("SMTP server:")};
        focus(server);
        key(QStringLiteral("Ctrl+A"), server);
        type(QStringLiteral("smtp.example.org"), server);
        sync(100);
        EXPECT_TRUE(value({.window = kAssistant, .cls = QStringLiteral("QRadioButton"),
                           .text = QStringLiteral("Send e-mails through an SMTP server")})
                        .value(QLatin1String("checked"))
                        .toBool());
        EXPECT_EQ(text(server), QStringLiteral("smtp.example.org"));
        next();
        // No mailbox observed: asked, and moved on when the user wants none.
        next();
        ASSERT_EQ(alerts().size(), 1);
        EXPECT_TRUE(alerts().first().startsWith(QLatin1String("No Mailbox is observed!"))) << alerts().first().toStdString();
        answer(QStringLiteral("Do not observe any mailbox"));
        sync(300);
        // The import waits to have run before the assistant may go on.
        EXPECT_FALSE(enabled(QStringLiteral("Next")));
        EXPECT_FALSE(enabled(QStringLiteral("Quit")));
        click(button(QStringLiteral("Start")));
        ASSERT_TRUE(eventually([&] { return enabled(QStringLiteral("Next")); }));
        next();
        // Nothing marked to import: the button reads Next and moves on.
        EXPECT_EQ(text(button(QStringLiteral("Next"))), QStringLiteral("Next"));
        next();
        // The last step: Done; Previous puts Next back.
        ASSERT_TRUE(enabled(QStringLiteral("Done")));
        click(button(QStringLiteral("Previous")));
        sync(200);
        EXPECT_TRUE(enabled(QStringLiteral("Next")));
        next();
        const Locator countries{.window = kAssistant, .cls = QStringLiteral("QComboBox"), .label = QStringLiteral("Country:")};
        focus(countries);
        type(country, countries);
        sync(200);
        ASSERT_EQ(value(countries).value(QLatin1String("current")).toString(), country);
        click(button(QStringLiteral("Done")));
        sync(1500);
    }
};

TEST_F(AssistantJourney, AtAFirstStartItLeadsToTheMainWindowAndKeepsTheSettingsOfItsSteps)
{
    ASSERT_TRUE(start());
    ASSERT_TRUE(eventually([&] { return assistantShown(); }));
    EXPECT_FALSE(mainWindowShown());
    // Leaving it now would leave the program unprepared: the user is told
    // that the program ends, and Cancel keeps the assistant.
    EXPECT_FALSE(enabled(QStringLiteral("Quit")));
    closeAssistant();
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_TRUE(alerts().first().contains(QLatin1String("will quit the Application"))) << alerts().first().toStdString();
    answer(QStringLiteral("Cancel"));
    sync(300);
    ASSERT_TRUE(assistantShown());
    EXPECT_TRUE(isRunning());

    ASSERT_NO_FATAL_FAILURE(goThroughEveryStep(QStringLiteral("France"), QStringLiteral("ada@example.org")));
    EXPECT_FALSE(assistantShown());
    EXPECT_TRUE(mainWindowShown()) << windowTitles().join(u'|').toStdString();
    EXPECT_TRUE(storesHold(QStringLiteral("ada@example.org")));
    dismissWindows();
    ASSERT_EQ(quit(), 0);

    EXPECT_FALSE(storedDefault(QStringLiteral("WABAssistantShouldLaunchAssistantV300")).toBool());
    EXPECT_EQ(storedDefault(QStringLiteral("DefaultAddressCountryCode")).toString(), QStringLiteral("fr"));
    EXPECT_EQ(storedDefault(QStringLiteral("PhoneCountryCode")).toString(), QStringLiteral("France"));
    EXPECT_EQ(storedDefault(QStringLiteral("MailSenderInteger")).toInt(), 1);
    EXPECT_EQ(storedDefault(QStringLiteral("ReminderSMTP")).toString(), QStringLiteral("smtp.example.org"));

    ASSERT_TRUE(start());
    sync(1500);
    EXPECT_FALSE(assistantShown());
    EXPECT_TRUE(mainWindowShown());
}

// Quit at a first start, confirmed: the program ends and the assistant
// comes back at the next start.
TEST_F(AssistantJourney, QuittingItAtAFirstStartEndsTheProgramAndItComesBack)
{
    ASSERT_TRUE(start());
    ASSERT_TRUE(eventually([&] { return assistantShown(); }));
    closeAssistant();
    ASSERT_EQ(alerts().size(), 1);
    // The program ends on the answer: no wait for it to go on.
    call(QStringLiteral("answer"), {{QStringLiteral("button"), QStringLiteral("OK")}});
    EXPECT_EQ(waitForExit(10000), 0);
    ASSERT_TRUE(start());
    EXPECT_TRUE(eventually([&] { return assistantShown(); }));
}

TEST_F(AssistantJourney, GoneThroughAgainFromTheMenuItLeavesTheModulesAsTheyWere)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    makeSampleRecords({QStringLiteral("Grace")}, 1);
    const QStringList modules{QStringLiteral("Contacts"), QStringLiteral("Tasks"), QStringLiteral("Events"),
                              QStringLiteral("Communications"), QStringLiteral("Projects")};
    const auto shown = [&] {
        QStringList all;
        for (const QString &module : modules) {
            chooseModule(module);
            sync(300);
            all << module << rows({.window = QStringLiteral("WABMainWindow")});
        }
        return all;
    };
    const QStringList before = shown();

    bool opened = false;
    for (const QJsonValue &item : menus().first().toObject().value(QLatin1String("items")).toArray()) {
        const QString text = item.toObject().value(QLatin1String("text")).toString();
        if (text.startsWith(QLatin1String("Assistant")))
            opened = menu(QStringLiteral("Pelmora > ") + text);
    }
    ASSERT_TRUE(opened);
    sync(300);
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

} // namespace
} // namespace programtest
