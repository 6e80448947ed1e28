// Repeating events made in the event window of the assembled program: the
// open calendar views list them at once, and the details pane names their
// rule.

#include "ProgramFixture.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace programtest {
namespace {

const QString kEventsWindow = QStringLiteral("WABMainWindow");

class RepeatingEventsProgram : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        skipAssistant();
        ASSERT_TRUE(startAndDismissQuestions());
        chooseModule(QStringLiteral("Events"));
        call(QStringLiteral("resize"), {{QLatin1String("window"), kEventsWindow},
                                        {QLatin1String("width"), 1400},
                                        {QLatin1String("height"), 900}});
    }

    bool listed(const QString &title)
    {
        const QStringList shown = rows({.window = kEventsWindow, .cls = QStringLiteral("WABEventTableView")});
        return std::any_of(shown.begin(), shown.end(),
                           [&](const QString &cells) { return cells.split(u'\t').contains(title); });
    }
};

// A daily series without end made while the Day, Week and Month pages are
// open is listed by each of them at once, not only after a restart.
TEST_F(RepeatingEventsProgram, AnEndlessSeriesMadeInItsWindowIsListedByTheOpenPeriods)
{
    for (const QString &page : {QStringLiteral("Day"), QStringLiteral("Week"), QStringLiteral("Month")}) {
        ASSERT_TRUE(menu(QStringLiteral("View > ") + page));
        sync();
    }
    newRepeatingEvent(QStringLiteral("Daily stand-up"), QStringLiteral("D"));
    ASSERT_TRUE(storesHold(QStringLiteral("Daily stand-up")));
    // Saved as a series from the start, not repaired into one during the save.
    EXPECT_FALSE(programOutput().contains("it becomes a source of occurences")) << programOutput().toStdString();
    for (const QString &page : {QStringLiteral("Day"), QStringLiteral("Week"), QStringLiteral("Month")}) {
        SCOPED_TRACE(page.toStdString());
        ASSERT_TRUE(menu(QStringLiteral("View > ") + page));
        sync();
        // A daily series holds a day of every period after its start: the
        // next one (a day, a week, a month on) holds it whatever the hour.
        // The item is named by the period.
        ASSERT_TRUE(menu(QStringLiteral("View > Next ") + page));
        sync();
        EXPECT_TRUE(listed(QStringLiteral("Daily stand-up")))
            << rows({.window = kEventsWindow, .cls = QStringLiteral("WABEventTableView")}).join(u'|').toStdString();
    }
}

// The details pane of a repeating event names its rule, for the series made
// in the window and for one imported from a file, also after a restart.
TEST_F(RepeatingEventsProgram, TheDetailsPaneNamesTheRule)
{
    newRepeatingEvent(QStringLiteral("Weekly sync"), QStringLiteral("W"));
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:r-1\r\nDTSTART:%1T100000\r\nDTEND:%1T110000\r\n"
                                  "RRULE:FREQ=DAILY;COUNT=3\r\nSUMMARY:Imported daily\r\nEND:VEVENT\r\n"
                                  "END:VCALENDAR\r\n")
                       .arg(day));
    const struct {
        QString title;
        QString rule;
    } cases[] = {{QStringLiteral("Weekly sync"), QStringLiteral("Every week")},
                 {QStringLiteral("Imported daily"), QStringLiteral("Every day")}};
    // As made and imported, and again after a restart.
    for (const bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "after a restart" : "as made");
        if (restarted) {
            ASSERT_EQ(quit(), 0);
            ASSERT_TRUE(startAndDismissQuestions());
        }
        chooseModule(QStringLiteral("Events"));
        ASSERT_TRUE(menu(QStringLiteral("View > All")));
        sync();
        for (const auto &c : cases) {
            SCOPED_TRACE(c.title.toStdString());
            ASSERT_TRUE(select(c.title, {.window = kEventsWindow, .cls = QStringLiteral("WABEventTableView")}));
            sync();
            // The value beside the pane's "Recurrence" label.
            QString shown;
            bool next = false;
            for (const QJsonValue &w : widgets(kEventsWindow)) {
                const QJsonObject widget = w.toObject();
                const QJsonArray texts = widget.value(QLatin1String("texts")).toArray();
                const QString first = texts.isEmpty() ? QString() : texts.first().toString();
                if (next && !first.isEmpty()) {
                    shown = first;
                    break;
                }
                next = next || (widget.value(QLatin1String("class")).toString() == QLatin1String("WTKRowLabel")
                                && first == QLatin1String("Recurrence"));
            }
            EXPECT_TRUE(shown.startsWith(c.rule)) << shown.toStdString();
        }
    }
}

} // namespace
} // namespace programtest
