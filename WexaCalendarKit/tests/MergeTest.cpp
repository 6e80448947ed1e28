#include "WCLKMerge.h"
#include "WexaCalendarKit.h"

#include "WBRKCalendarLabels.h"

#include "platform/foundation/ClassRegistry.h"

#include <QDateTime>
#include <QLocale>
#include <QSet>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using WCLKMerge::Form;
using WCLKMerge::Kind;

QDateTime gmt(int y, int m, int d, int h, int min)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone::utc());
}

QString longDay(int y, int m, int d)
{
    return QLocale().toString(QDate(y, m, d), QLocale::LongFormat);
}

QVariantMap event()
{
    return {{"summary", "Board <review> & lunch"},
            {"location", "Room 4"},
            {"note", "Bring ${event.title}"},
            {"url", "https://example.org/a?b=1&c=2"},
            {"status", 10030},
            {"allDay", true},
            {"dtstart", gmt(2024, 3, 5, 12, 0)},
            {"dtend", gmt(2024, 3, 6, 12, 0)},
            {"dtstartTimezone", "GMT"},
            {"dtendTimezone", "GMT"}};
}

QVariantMap task()
{
    return {{"summary", "File taxes"},
            {"dtstart", gmt(2024, 4, 1, 12, 0)},
            {"due", gmt(2024, 4, 15, 12, 0)},
            {"priority", 5},
            {"percentComplete", 40},
            {"status", 10035}};
}

// Calls the merge the way the message editor does: by class and method name.
QString mergeByName(const char *className, const char *method, const QVariantMap &record, const QString &text,
                    const QString &prefix)
{
    QObject *merger = platform::ClassRegistry::sharedInstance(QString::fromLatin1(className));
    if (!merger)
        return QStringLiteral("<no class>");
    QString out;
    if (!QMetaObject::invokeMethod(merger, method, Qt::DirectConnection, Q_RETURN_ARG(QString, out),
                                   Q_ARG(QVariantMap, record), Q_ARG(QString, text), Q_ARG(QString, prefix)))
        return QStringLiteral("<no method>");
    return out;
}

} // namespace

TEST(MergeTest, EventKeysPlainAndHtml)
{
    struct Case
    {
        const char *what;
        QString text;
        QString prefix;
        Form form;
        QString expected;
    };
    const QString day5 = longDay(2024, 3, 5);
    const Case cases[] = {
        {"title and place", "Re: ${event.title} in ${event.location}", "event", Form::Plain,
         "Re: Board <review> & lunch in Room 4"},
        {"unknown key and other prefix stay", "${event.colour} ${task.title} ${event.url}", "event", Form::Plain,
         "${event.colour} ${task.title} https://example.org/a?b=1&c=2"},
        {"a value that looks like a key is not merged again", "${event.note}", "event", Form::Plain,
         "Bring ${event.title}"},
        {"html escapes the values, not the template", "<b>${event.title}</b>", "event", Form::Html,
         "<b>Board &lt;review&gt; &amp; lunch</b>"},
        {"html url", "<a>${event.url}</a>", "event", Form::Html, "<a>https://example.org/a?b=1&amp;c=2</a>"},
        {"all-day dates are GMT days", "${event.startdate} - ${event.enddate}", "event", Form::Plain,
         day5 + " - " + longDay(2024, 3, 6)},
        {"status label", "${event.status}", "event", Form::Plain, WBRKLocalizedPropertyOrLabel(10030)},
        {"missing value gives an empty text", "[${event.type}]", "event", Form::Plain, "[]"},
        {"another prefix", "${meeting.title}/${event.title}", "meeting", Form::Plain,
         "Board <review> & lunch/${event.title}"},
        {"empty prefix changes nothing", "${.title}", "", Form::Plain, "${.title}"},
        {"unclosed key stays", "${event.title", "event", Form::Plain, "${event.title"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WCLKMerge::mergeFromTemplate(Kind::Event, event(), c.text, c.prefix, c.form), c.expected)
            << c.what;
}

TEST(MergeTest, DatesOfEachForm)
{
    QVariantMap floating = event();
    floating.remove("allDay");
    floating.remove("dtstartTimezone");
    floating["dtstart"] = gmt(2024, 3, 5, 9, 30);
    // Floating times are the wall-clock fields kept in GMT, whatever the user's zone.
    EXPECT_EQ(WCLKMerge::mergeFromTemplate(Kind::Event, floating, "${event.startdate}", "event"),
              longDay(2024, 3, 5) + ' ' + QLocale().toString(QTime(9, 30), QLocale::ShortFormat));

    // Task days are 12:00 GMT of the day.
    EXPECT_EQ(WCLKMerge::mergeFromTemplate(Kind::Task, task(), "${task.startdate}|${task.duedate}|${task.completeddate}",
                                           "task"),
              longDay(2024, 4, 1) + '|' + longDay(2024, 4, 15) + '|');
    EXPECT_EQ(WCLKMerge::mergeFromTemplate(Kind::Task, task(), "${task.percentcomplete}", "task"),
              QLocale().toString(40) + '%');
    EXPECT_FALSE(WCLKMerge::mergeFromTemplate(Kind::Task, task(), "${task.priority}", "task").isEmpty());
    EXPECT_EQ(WCLKMerge::mergeFromTemplate(Kind::Task, {}, "(${task.priority}${task.percentcomplete})", "task"), "()");
}

TEST(MergeTest, ListsNameEveryKeyAndEveryKeyMerges)
{
    for (Kind kind : {Kind::Event, Kind::Task}) {
        const QString prefix = kind == Kind::Event ? "event" : "task";
        QStringList listed;
        for (const QVariant &entry : WCLKMerge::mergeKeyList(kind))
            listed.append(entry.toMap().value("value").toString());
        QStringList known;
        for (const WCLKMerge::Key &key : WCLKMerge::keys(kind))
            known.append("${" + prefix + '.' + key.name + '}');
        EXPECT_EQ(listed, known) << prefix.toStdString();

        const QVariantMap record = kind == Kind::Event ? event() : task();
        for (const QString &key : known)
            EXPECT_FALSE(WCLKMerge::mergeFromTemplate(kind, record, key, prefix).contains(key)) << key.toStdString();
    }
}

TEST(MergeTest, ReachedByClassNameAsTheMessageEditorCallsIt)
{
    // Registered when the library loaded, before any call.
    EXPECT_TRUE(platform::ClassRegistry::isRegistered("EventMerge"));
    EXPECT_TRUE(platform::ClassRegistry::isRegistered("TodoMerge"));
    WexaCalendarKitInitialize();
    EXPECT_EQ(mergeByName("EventMerge", "eventMergeFromTemplate", event(), "${event.title}!", "event"),
              "Board <review> & lunch!");
    EXPECT_EQ(mergeByName("TodoMerge", "todoMergeFromTemplate", task(), "Do ${task.title} by ${task.duedate}", "task"),
              "Do File taxes by " + longDay(2024, 4, 15));
    EXPECT_EQ(mergeByName("TodoMerge", "todoMergeHtmlFromTemplate", {{"summary", "a<b"}}, "${task.title}", "task"),
              "a&lt;b");
}
