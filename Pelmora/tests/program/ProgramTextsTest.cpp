// The running program's menus show their ellipses as one character, the Help
// menu opens its page (or says, with its address, that nothing opened it),
// the window is named after the module shown, and
// "Later" on the "Your Card" question holds at the next start.

#include "ProgramFixture.h"

#include <QFile>
#include <QRegularExpression>

#include <QFileInfo>
#include <QJsonArray>

namespace programtest {
namespace {

using ProgramTexts = ProgramFixture;

// Every menu item's raw title as it shows (its mnemonic mark left out, an
// escaped ampersand one), submenus included.
void collectTitles(const QJsonArray &items, QStringList *titles)
{
    for (const QJsonValue &value : items) {
        const QJsonObject item = value.toObject();
        const QString raw = item.value(QLatin1String("raw")).toString();
        QString shown;
        for (qsizetype i = 0; i < raw.size(); ++i) {
            if (raw.at(i) == QLatin1Char('&') && i + 1 < raw.size())
                ++i;
            shown += raw.at(i);
        }
        titles->append(shown);
        collectTitles(item.value(QLatin1String("items")).toArray(), titles);
    }
}

TEST_F(ProgramTexts, MenusShowTheirEllipsisAsOneCharacter)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    QStringList titles;
    collectTitles(menus(), &titles);
    ASSERT_FALSE(titles.isEmpty());
    int ellipses = 0;
    for (const QString &title : std::as_const(titles)) {
        // "…" read as Latin-1 shows as these three characters.
        EXPECT_FALSE(title.contains(QStringLiteral("\u00e2\u20ac")) || title.contains(QChar(0x00e2)))
            << title.toStdString();
        ellipses += title.endsWith(QChar(0x2026)) ? 1 : 0;
    }
    EXPECT_TRUE(titles.contains(QStringLiteral("Preferences\u2026")));
    EXPECT_GT(ellipses, 5);
}

TEST_F(ProgramTexts, HelpOpensItsPageAndTheTitleFollowsTheModule)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_TRUE(menu(QStringLiteral("Help > Pelmora Help")));
    sync();
    EXPECT_TRUE(launches().join(QLatin1Char('\n')).contains(QLatin1String("https://www.norvale.com/pelmora/help/")))
        << launches().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(QLatin1Char('|')).toStdString();

    chooseModule(QStringLiteral("Projects"));
    // The contacts' delayed reloads come after the switch: they must leave
    // the title alone.
    syncPast(1500);
    const QString titles = windowTitles().join(QLatin1Char('|'));
    EXPECT_TRUE(titles.contains(QLatin1String("Pelmora - Project"))) << titles.toStdString();
    EXPECT_FALSE(titles.contains(QLatin1String("Contact Manager"))) << titles.toStdString();
}

// Where nothing on the desktop opens an address, each Help item and the
// Console Log say so in an alert that gives the address or file to open by
// hand, instead of doing nothing visible.
TEST_F(ProgramTexts, HelpItemsNothingOpensAreToldWithTheirAddress)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_TRUE(call(QStringLiteral("desktopOpens"), {{QStringLiteral("opens"), false}}).contains(QLatin1String("opens")));
    const struct
    {
        const char *item;
        QString title;
        QString address; // empty: a file, checked below
    } cases[] = {
        {"Help > Pelmora Help", QStringLiteral("The help page can't be opened."),
         QStringLiteral("https://www.norvale.com/pelmora/help/index.html")},
        {"Help > Product Page", QStringLiteral("The help page can't be opened."),
         QStringLiteral("https://www.norvale.com/pelmora/")},
        {"Help > Forum", QStringLiteral("The help page can't be opened."),
         QStringLiteral("https://www.norvale.com/pelmora/forum/")},
        {"Help > Send Feedback", QStringLiteral("The help page can't be opened."),
         QStringLiteral("https://www.norvale.com/pelmora/feedback.html")},
        {"Help > Console Log", QStringLiteral("The Console Log can't be opened!"), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        ASSERT_TRUE(menu(QLatin1String(c.item)));
        ASSERT_TRUE(eventually([&] { return !alerts().isEmpty(); }));
        const QStringList shown = alerts();
        ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('|')).toStdString();
        const QStringList lines = shown.first().split(QLatin1Char('\n'));
        EXPECT_EQ(lines.value(0), c.title) << shown.first().toStdString();
        if (!c.address.isEmpty()) {
            EXPECT_EQ(lines.last(), c.address) << shown.first().toStdString();
        } else {
            // The log was written: the alert names the file it is in. Each
            // message is its time, its sender and its text, each followed by
            // a tab.
            EXPECT_TRUE(QFileInfo(lines.last()).isFile()) << shown.first().toStdString();
            QFile log(lines.last());
            ASSERT_TRUE(log.open(QIODevice::ReadOnly));
            static const QRegularExpression form(
                QStringLiteral("^\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d\\t[^\\t]+\\t.*\\t$"));
            for (const QString &line : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                EXPECT_TRUE(form.match(line).hasMatch()) << line.toStdString();
        }
        answer(QStringLiteral("OK"));
        ASSERT_TRUE(eventually([&] { return alerts().isEmpty(); }));
    }
}

TEST_F(ProgramTexts, LaterOnYourCardHoldsAtTheNextStart)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    // The answer is on disk at once: it holds even when the program does
    // not get to quit.
    sync();
    process().kill();
    process().waitForFinished(5000);
    ASSERT_TRUE(start());
    // The question would come a second after the window.
    syncPast(1800);
    const QString titles = windowTitles().join(QLatin1Char('|'));
    EXPECT_FALSE(titles.contains(QLatin1String("Your Card"))) << titles.toStdString();
}

} // namespace
} // namespace programtest
