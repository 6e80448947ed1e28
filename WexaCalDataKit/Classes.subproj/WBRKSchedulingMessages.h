#pragma once

#include "WBRKIcalPointers.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The iTIP messages calendar elements are shared and sent as: a VCALENDAR
// with VERSION 2.0, the caller's PRODID, METHOD PUBLISH, REQUEST or REPLY,
// LAST-MODIFIED, then the elements' components. The element code builds the
// components (with all attendees, or with the replying one alone); these
// functions assemble the messages. Zones the elements' files defined
// themselves (their stored VTIMEZONE texts) go in before the components, so
// that a recipient reads their TZIDs as the sender does. Every component passed in is owned by the
// message afterwards; every message returned is the caller's.
namespace WBRKSchedulingMessages {

enum class Method { Publish, Request, Reply };

// The message header alone; null for a null or empty product identifier.
WBRKIcalComponentPtr calendarComponent(Method method, const QString &productId);

// PUBLISH: every component, in order; null entries are skipped.
WBRKIcalComponentPtr publishComponent(std::vector<WBRKIcalComponentPtr> components,
                                      const QString &productId,
                                      const QStringList &timezoneDefinitions = {});

// The user as organizer: "mailto:<address>" with CN = the name (when there is
// one), or "invalid:noemail" without CN when the user has no address; always
// ROLE=CHAIR.
WBRKIcalPropertyPtr organizerProperty(const QString &email, const QString &displayName);

// REQUEST: the source's component (all attendees) with the user as
// ORGANIZER, then the detached occurrences' components unchanged. Without a
// source component, the header alone.
WBRKIcalComponentPtr requestComponent(WBRKIcalComponentPtr sourceComponent,
                                      std::vector<WBRKIcalComponentPtr> detachedComponents,
                                      const QString &organizerEmail,
                                      const QString &organizerName, const QString &productId,
                                      const QStringList &timezoneDefinitions = {});

// REPLY: the source's component with the replying attendee alone (and
// SEQUENCE raised, by the element), then the detached occurrences.
WBRKIcalComponentPtr replyComponent(WBRKIcalComponentPtr sourceComponent,
                                    std::vector<WBRKIcalComponentPtr> detachedComponents,
                                    const QString &productId,
                                    const QStringList &timezoneDefinitions = {});

// The iCalendar text of a component; null when there is none or libical
// prints nothing (each logged with the caller's class and operation names).
QString icsStringRepresentation(icalcomponent *component, const QString &className = QString(),
                                 const QString &operation = QString());
// The same text as libical prints it (UTF-8), for a file or a drag.
QByteArray icsUtf8Representation(icalcomponent *component, const QString &className = QString(),
                                  const QString &operation = QString());

// Whether an update or an invitation goes out: at least one attendee whose
// role is not 20044 ("no role"); an attendee without a role counts.
bool checkSendUpdate(const QList<std::optional<int>> &attendeeRoles);

// A date or date-time value of a message read from its six fields alone, as
// the kit reads stored values: the instant at which local wall-clock time
// shows them. For the readers that walk a message's properties themselves.
QDateTime localDateOfTime(const icaltimetype &time);

// A received message's calendar: parse errors are not fatal, and the
// calendar's restrictions are checked (violations are marked in it). Null
// for a blank text and when no VCALENDAR results (a bare VEVENT or VTODO has
// no method, so it is no message).
WBRKIcalComponentPtr parseMessage(const QString &text);
// The METHOD of a message, trimmed and upper case; empty when there is none.
QString methodOf(icalcomponent *calendar);

} // namespace WBRKSchedulingMessages
