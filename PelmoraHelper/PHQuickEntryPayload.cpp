#include "PHQuickEntryPayload.h"

#include "WBRKTodo.h"

#include "platform/ipc/HelperProtocol.h"

#include <libical/ical.h>

#include <QRegularExpression>

namespace PHQuickEntryPayload {

static icaltimetype dateOnly(const QDate &date)
{
    icaltimetype time = icaltime_null_date();
    time.year = date.year();
    time.month = date.month();
    time.day = date.day();
    time.is_date = 1;
    return time;
}

QString icsForTask(const PHQuickEntry &entry, const QString &uniqueId, const QDateTime &now)
{
    icalcomponent *calendar = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
    icalcomponent_add_property(calendar, icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar, icalproperty_new_prodid("-//Norvale//Pelmora Helper//EN"));
    icalcomponent *todo = icalcomponent_new(ICAL_VTODO_COMPONENT);
    icalcomponent_add_property(todo, icalproperty_new_uid(uniqueId.toUtf8().constData()));
    const QDateTime utc = now.toUTC();
    icalcomponent_add_property(
        todo, icalproperty_new_dtstamp(icaltime_from_timet_with_zone(utc.toSecsSinceEpoch(), 0, icaltimezone_get_utc_timezone())));
    icalcomponent_add_property(todo, icalproperty_new_summary(entry.title.toUtf8().constData()));
    if (!entry.note.isEmpty())
        icalcomponent_add_property(todo, icalproperty_new_description(entry.note.toUtf8().constData()));
    if (entry.start.isValid())
        icalcomponent_add_property(todo, icalproperty_new_dtstart(dateOnly(entry.start)));
    if (entry.due.isValid())
        icalcomponent_add_property(todo, icalproperty_new_due(dateOnly(entry.due)));
    // The panel's level (1 lowest to 5 highest) travels on iCalendar's
    // scale, where 1 is the highest and 9 the lowest.
    if (const int priority = WBRKTodo::stars2number(entry.priority); priority > 0)
        icalcomponent_add_property(todo, icalproperty_new_priority(priority));
    icalcomponent_add_component(calendar, todo);
    char *text = icalcomponent_as_ical_string_r(calendar);
    const QString ics = QString::fromUtf8(text);
    free(text);
    icalcomponent_free(calendar);
    return ics;
}

static bool fail(QString *why, const QString &text)
{
    if (why)
        *why = text;
    return false;
}

bool check(const QString &ics, const QString &categoryId, QString *why)
{
    const QByteArray bytes = ics.toUtf8();
    if (bytes.isEmpty() || bytes.size() > platform::helper::maxQuickEntryBytes)
        return fail(why, QStringLiteral("the task text is empty or too large"));
    static const QRegularExpression plainId(QStringLiteral("^[A-Za-z0-9._:@-]*$"));
    if (categoryId.size() > platform::helper::maxCategoryIdLength || !plainId.match(categoryId).hasMatch())
        return fail(why, QStringLiteral("the category id is malformed"));
    icalcomponent *root = icalparser_parse_string(bytes.constData());
    if (!root)
        return fail(why, QStringLiteral("the task text is not iCalendar"));
    bool ok = icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT;
    QString problem = ok ? QString() : QStringLiteral("the task text is not one calendar");
    int todos = 0;
    for (icalcomponent *child = icalcomponent_get_first_component(root, ICAL_ANY_COMPONENT); ok && child;
         child = icalcomponent_get_next_component(root, ICAL_ANY_COMPONENT)) {
        if (icalcomponent_isa(child) != ICAL_VTODO_COMPONENT) {
            ok = false;
            problem = QStringLiteral("the calendar holds more than a task");
            break;
        }
        ++todos;
        for (icalcomponent *alarm = icalcomponent_get_first_component(child, ICAL_VALARM_COMPONENT); alarm;
             alarm = icalcomponent_get_next_component(child, ICAL_VALARM_COMPONENT)) {
            icalproperty *action = icalcomponent_get_first_property(alarm, ICAL_ACTION_PROPERTY);
            const bool displays = action && icalproperty_get_action(action) == ICAL_ACTION_DISPLAY;
            if (!displays || icalcomponent_get_first_property(alarm, ICAL_ATTACH_PROPERTY)) {
                ok = false;
                problem = QStringLiteral("only display alarms are taken");
            }
        }
    }
    if (ok && todos != 1) {
        ok = false;
        problem = QStringLiteral("the calendar must hold exactly one task");
    }
    icalcomponent_free(root);
    return ok || fail(why, problem);
}

} // namespace PHQuickEntryPayload
