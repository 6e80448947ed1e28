#include "WABSHIcs.h"

#include <libical/ical.h>

#include <QList>

namespace {

struct ComponentDeleter
{
    void operator()(icalcomponent *c) const { icalcomponent_free(c); }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentDeleter>;

ComponentPtr parse(const QByteArray &data)
{
    return ComponentPtr(icalparser_parse_string(data.constData()));
}

QByteArray textOf(icalcomponent *component)
{
    char *text = icalcomponent_as_ical_string_r(component);
    const QByteArray result(text);
    free(text);
    return result;
}

QString xValue(icalcomponent *component, const char *name)
{
    for (icalproperty *p = icalcomponent_get_first_property(component, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_X_PROPERTY)) {
        if (qstrcmp(icalproperty_get_x_name(p), name) == 0)
            return QString::fromUtf8(icalproperty_get_x(p));
    }
    return {};
}

void removeProperties(icalcomponent *component, icalproperty_kind kind)
{
    QList<icalproperty *> found;
    for (icalproperty *p = icalcomponent_get_first_property(component, kind); p;
         p = icalcomponent_get_next_property(component, kind))
        found.append(p);
    for (icalproperty *p : found) {
        icalcomponent_remove_property(component, p);
        icalproperty_free(p);
    }
}

void makeAlarmDisplay(icalcomponent *alarm)
{
    icalproperty *action = icalcomponent_get_first_property(alarm, ICAL_ACTION_PROPERTY);
    if (action && icalproperty_get_action(action) == ICAL_ACTION_DISPLAY)
        return;
    removeProperties(alarm, ICAL_ACTION_PROPERTY);
    removeProperties(alarm, ICAL_ATTACH_PROPERTY);
    removeProperties(alarm, ICAL_ATTENDEE_PROPERTY);
    icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    if (!icalcomponent_get_first_property(alarm, ICAL_DESCRIPTION_PROPERTY)) {
        icalproperty *summary = icalcomponent_get_first_property(alarm, ICAL_SUMMARY_PROPERTY);
        const char *text = summary ? icalproperty_get_summary(summary) : "Reminder";
        icalcomponent_add_property(alarm, icalproperty_new_description(text && *text ? text : "Reminder"));
    }
}

// Every VALARM below component (any depth).
void visitAlarms(icalcomponent *component)
{
    if (icalcomponent_isa(component) == ICAL_VALARM_COMPONENT) {
        makeAlarmDisplay(component);
        return;
    }
    for (icalcomponent *c = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT))
        visitAlarms(c);
}

} // namespace

WABSHIcs::Identity WABSHIcs::identityOfText(const QString &icsText, const char *componentName)
{
    Identity identity;
    const icalcomponent_kind kind = icalcomponent_string_to_kind(componentName);
    ComponentPtr root = parse(icsText.toUtf8());
    if (!root || kind == ICAL_NO_COMPONENT)
        return identity;
    icalcomponent *record = icalcomponent_isa(root.get()) == kind ? root.get() : icalcomponent_get_first_component(root.get(), kind);
    if (!record)
        return identity;
    const char *uid = icalcomponent_get_uid(record);
    const QString uidText = uid ? QString::fromUtf8(uid) : QString();
    const QString xUid = xValue(record, "X-UID");
    if (!xUid.isEmpty()) {
        identity.uniqueId = xUid;
        identity.sourceUid = uidText;
        identity.isDetachedOccurrence = true;
    } else {
        identity.uniqueId = uidText;
    }
    return identity;
}

// Every ACTION line of the text (names are case-insensitive) reads
// "ACTION:DISPLAY": nothing to rewrite. Parameters or any other action mean
// a rewrite.
static bool onlyDisplayAlarms(const QByteArray &text)
{
    const QByteArray upper = '\n' + text.toUpper();
    qsizetype at = 0;
    while ((at = upper.indexOf("\nACTION", at)) >= 0) {
        const QByteArray line = upper.mid(at + 1, 15);
        if (!line.startsWith("ACTION:DISPLAY") || (line.size() == 15 && line.at(14) != '\r' && line.at(14) != '\n'))
            return false;
        at += 7;
    }
    return true;
}

QByteArray WABSHIcs::alarmsMadeDisplay(const QByteArray &calendarOrEvent)
{
    if (onlyDisplayAlarms(calendarOrEvent))
        return calendarOrEvent;
    ComponentPtr root = parse(calendarOrEvent);
    if (!root)
        return {};
    visitAlarms(root.get());
    return textOf(root.get());
}

QString WABSHIcs::alarmsMadeDisplay(const QString &recordText)
{
    return QString::fromUtf8(alarmsMadeDisplay(recordText.toUtf8()));
}
