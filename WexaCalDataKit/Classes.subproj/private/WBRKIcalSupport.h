#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the WexaCalDataKit API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// WexaCalDataKit itself and its own tests can include it.
//

#include "WBRKIcalPointers.h"

#include <libical/ical.h>

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Conversions for the libical objects the calendar records build.
// Components and properties are made with libical's constructors; their text
// always comes from libical's own formatter.

namespace WBRKIcalSupport {

// The instant as a UTC date-time ("Z" form); libical's null time for no date.
icaltimetype utcTime(const QDateTime &date);
// A UTC (or floating, read as UTC) libical time as an instant.
QDateTime dateFromUtcTime(const icaltimetype &time);

// The length of an RDATE given as a period (its end less its start, or its
// duration), in seconds; -1 for a plain date or date-time.
qint64 periodSeconds(icalvalue *value);
// A PERIOD value of `seconds` from `start` in place of the property's date-time.
void makePeriod(icalproperty *property, const icaltimetype &start, qint64 seconds);

// The text of a component or property as libical writes it; empty when
// there is nothing.
QString componentText(const icalcomponent *component);
QString propertyText(const icalproperty *property);

// The text of the first property of `kind` (SUMMARY, DESCRIPTION, LOCATION),
// its escapes undone; older clients' quoted-printable text ("ENCODING=UTF-8",
// "ISO-8859-1" or "ISO-8859-2" with "ENCODING=QUOTED-PRINTABLE") is decoded.
// Null when the property or its value is absent or not valid UTF-8.
QString textFromComponent(icalcomponent *component, icalproperty_kind kind);
// The same read of a property already found.
QString textFromProperty(icalproperty *property);

// A string's UTF-8 text for libical's calls, alive as long as this. Short
// ASCII strings, most of what records hold, are copied on the stack rather
// than encoded into a new array.
class Utf8Text
{
public:
    explicit Utf8Text(const QString &text);
    Utf8Text(const Utf8Text &) = delete;
    Utf8Text &operator=(const Utf8Text &) = delete;

    const char *constData() const { return m_data; }

private:
    static constexpr qsizetype kShort = 96;
    char m_ascii[kShort + 1];
    QByteArray m_utf8;
    const char *m_data = nullptr;
};

// An X- property holding the text as it stands, and that property added.
icalproperty *xProperty(const char *name, const QString &value);
void addX(icalcomponent *component, const char *name, const QString &value);
// Adds LAST-MODIFIED with today's date to an exported calendar, written as
// the first instant of that day in UTC: a date alone is no LAST-MODIFIED
// value, and strict readers refuse it.
void addLastModifiedToday(icalcomponent *calendar);
// The address of a "mailto:" (or "MAILTO:") value; other values unchanged.
QString withoutMailto(const QString &value);

// Writes an exported calendar to `path` in one step (the old file stays
// whole on failure). On failure logs "<logPrefix> error when
// writingToFile:<path> error:<reason>" with the sentence the caller shows
// the user on a second line, and gives that sentence in `error`; empty data
// is a failure too.
bool writeIcsFile(const QString &path, const QByteArray &data, const QString &logPrefix, QString *error);
// The text of the property's first parameter of that kind; empty when none.
QString parameterText(icalproperty *property, icalparameter_kind kind);
// The stored role and participation-status codes of an ATTENDEE's ROLE and
// PARTSTAT values.
int roleCode(icalparameter_role role);
int partStatusCode(icalparameter_partstat status);
// The family token written as X-TYPE beside a type token (written as X-TYPE2).
QString typeFamily(const QString &type);

} // namespace WBRKIcalSupport
