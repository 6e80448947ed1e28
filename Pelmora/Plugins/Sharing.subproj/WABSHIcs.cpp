#include "WABSHIcs.h"

#include "WBRKIcalText.h"

#include <libical/ical.h>

#include <QByteArrayView>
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

namespace {

// Whether the text, read line by line as libical reads it (a line that starts
// with a space or a tab continues the one before), holds only display alarms,
// so that it can go out as it is: every alarm (a BEGIN line naming an alarm)
// has an ACTION line before its END, every ACTION line reads exactly
// "ACTION:DISPLAY", and nothing is nested in an alarm (names and values
// compared without case). A name split over a folded line is still seen.
// Anything unusual (a NUL, a carriage return that does not end a line, an
// alarm left open or ended twice) means a rewrite through libical.
bool onlyDisplayAlarms(const QByteArray &text)
{
    if (text.contains('\0'))
        return false;
    const auto is = [](QByteArrayView value, const char *word) {
        return qstrnicmp(value.data(), value.size(), word) == 0;
    };
    // Searched in place: a copy of every BEGIN and END line added up over a
    // large calendar.
    const auto namesAlarm = [&is](QByteArrayView line) {
        for (qsizetype i = 0; i + 5 <= line.size(); ++i) {
            if (is(line.sliced(i, 5), "ALARM"))
                return true;
        }
        return false;
    };
    const char *data = text.constData();
    const qsizetype size = text.size();
    bool inAlarm = false;
    bool hasAction = false;
    QByteArray unfolded; // a folded line joined, buffer kept
    qsizetype at = 0;
    while (at < size) {
        QByteArrayView line;
        bool folded = false;
        for (;;) {
            qsizetype end = text.indexOf('\n', at);
            if (end < 0)
                end = size;
            qsizetype stop = end;
            if (stop > at && data[stop - 1] == '\r')
                --stop;
            const QByteArrayView piece(data + at, stop - at);
            if (piece.contains('\r'))
                return false;
            at = end + 1;
            const bool continues = at < size && (data[at] == ' ' || data[at] == '\t');
            if (!folded && !continues) {
                line = piece;
                break;
            }
            if (!folded)
                unfolded.resize(0);
            folded = true;
            unfolded.append(piece);
            if (!continues) {
                line = unfolded;
                break;
            }
            ++at;
        }
        qsizetype nameEnd = 0;
        while (nameEnd < line.size() && line.at(nameEnd) != ':' && line.at(nameEnd) != ';')
            ++nameEnd;
        const QByteArrayView name = line.first(nameEnd).trimmed();
        if (is(name, "ACTION")) {
            if (!is(line.trimmed(), "ACTION:DISPLAY"))
                return false;
            hasAction = hasAction || inAlarm;
        } else if (is(name, "BEGIN")) {
            if (inAlarm)
                return false;
            if (namesAlarm(line)) {
                inAlarm = true;
                hasAction = false;
            }
        } else if (is(name, "END") && namesAlarm(line)) {
            if (!inAlarm || !hasAction)
                return false;
            inAlarm = false;
        }
    }
    return !inAlarm;
}

} // namespace

QByteArray WABSHIcs::alarmsMadeDisplay(const QByteArray &calendarOrEvent)
{
    if (onlyDisplayAlarms(calendarOrEvent))
        return calendarOrEvent;
    ComponentPtr root = parse(calendarOrEvent);
    if (!root)
        return {};
    visitAlarms(root.get());
    return WBRKIcalText::text(root.get());
}

QByteArray WABSHIcs::alarmsMadeDisplay(icalcomponent *calendarOrEvent)
{
    if (!calendarOrEvent)
        return {};
    visitAlarms(calendarOrEvent);
    return WBRKIcalText::text(calendarOrEvent);
}

QByteArray WABSHIcs::alarmsMadeDisplay(icalcomponent *head, qsizetype count,
    const std::function<WBRKIcalComponentPtr(qsizetype)> &record)
{
    return WBRKIcalText::calendarText(head, count, [&record](qsizetype i) {
        WBRKIcalComponentPtr component = record(i);
        if (component)
            visitAlarms(component.get());
        return component;
    });
}

QByteArray WABSHIcs::alarmsMadeDisplay(icalcomponent *head, qsizetype count, const char *recordName,
    const std::function<void(qsizetype, WBRKIcalPropertySink &)> &record)
{
    return WBRKIcalText::calendarText(head, count, recordName, record, visitAlarms);
}

QString WABSHIcs::alarmsMadeDisplay(const QString &recordText)
{
    return QString::fromUtf8(alarmsMadeDisplay(recordText.toUtf8()));
}
