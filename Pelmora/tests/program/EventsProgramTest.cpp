// The events module in the assembled program: commands of the Edit menu on
// the event list, and new events made in the All mode.

#include "ProgramFixture.h"

#include <QJsonArray>
#include <QJsonObject>

namespace programtest {
namespace {

using EventsProgram = ProgramFixture;

TEST_F(EventsProgram, CopyingAnEventAfterAnotherWasCutKeepsTheProgramRunning)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Events"));
    newEvent(QStringLiteral("First"));
    newEvent(QStringLiteral("Second"));
    dismissWindows();
    ASSERT_EQ(rows({.window = QStringLiteral("WABMainWindow")}).size(), 2);
    selectRow(0);
    ASSERT_TRUE(menu(QStringLiteral("Edit > Cut")));
    sync(300);
    EXPECT_EQ(rows({.window = QStringLiteral("WABMainWindow")}).size(), 1);
    const QString cut = state().value(QLatin1String("clipboard")).toString();
    EXPECT_FALSE(cut.isEmpty());
    selectRow(0);
    ASSERT_TRUE(menu(QStringLiteral("Edit > Copy")));
    sync(300);
    ASSERT_TRUE(isRunning()) << programOutput().toStdString();
    const QString copied = state().value(QLatin1String("clipboard")).toString();
    EXPECT_FALSE(copied.isEmpty());
    EXPECT_NE(copied, cut);
}

// The All mode has no day of its own: a new event made there starts today
// at the next whole hour, as one made in a period mode starts on its day.
// Its window shows the Start and End rows, and the event is stored with both.
TEST_F(EventsProgram, ANewEventInTheAllModeShowsAndKeepsItsStartAndEnd)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Events"));
    ASSERT_TRUE(menu(QStringLiteral("View > All")));
    sync(300);

    ASSERT_TRUE(menu(QStringLiteral("File > New > New Event")));
    sync(300);
    const QString window = QStringLiteral("WTKIconWindow");
    QStringList labels;
    for (const QJsonValue &widget : widgets(window, QStringLiteral("QLabel"))) {
        const QJsonArray rect = widget.toObject().value(QLatin1String("rect")).toArray();
        if (rect.at(2).toInt() > 0 && rect.at(3).toInt() > 0)
            for (const QJsonValue &text : widget.toObject().value(QLatin1String("texts")).toArray())
                labels << text.toString();
    }
    EXPECT_TRUE(labels.contains(QStringLiteral("Start"))) << labels.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral("End"))) << labels.join(QLatin1Char('|')).toStdString();

    titleNewEventAndFinish(QStringLiteral("Planning"));
    const QList<QVariantList> stored = query(dataFolder() + QStringLiteral("/Events.coredata"),
                                             QStringLiteral("SELECT a_dtstart, a_dtend FROM t_CalendarElement "
                                                            "WHERE a_summary = ?"),
                                             {QStringLiteral("Planning")});
    ASSERT_EQ(stored.size(), 1);
    EXPECT_FALSE(stored.first().value(0).isNull()) << "no start stored";
    EXPECT_FALSE(stored.first().value(1).isNull()) << "no end stored";
    EXPECT_GT(stored.first().value(1).toDouble(), stored.first().value(0).toDouble());
    EXPECT_TRUE(rows({.window = QStringLiteral("WABMainWindow")}).join(QLatin1Char('|')).contains(QLatin1String("Planning")));
}

} // namespace
} // namespace programtest
