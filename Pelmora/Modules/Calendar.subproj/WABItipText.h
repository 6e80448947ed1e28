#pragma once

#include "WBRKIcalPointers.h"

#include <QByteArray>
#include <QSet>
#include <QString>

// Reading iTIP messages (invitations and replies) from bytes: decoding,
// the two textual repairs older senders need, and parsing with libical.
namespace WABItipText {

// UTF-8 first (strict; a byte-order mark names another Unicode form), then
// the encoding a CHARSET parameter names, then Mac OS Roman, which decodes
// any bytes. Empty bytes give an empty text.
QString decode(const QByteArray &bytes);

// A quoted EMAIL parameter (";EMAIL=\"") becomes a SENT-BY parameter and
// a "SCHEDULE-STATUS=" parameter becomes the extension parameter
// "X-SCHEDULE-STATUS=" (a value that speaks of it keeps its words), so that
// libical reads both.
QString normalise(const QString &text);

// The addresses the text names in SENT-BY parameters of its own, before the
// rewrite above (lower case, without "mailto:"): only these may vouch for a
// sender, never an EMAIL parameter turned into SENT-BY.
QSet<QString> genuineSentBy(const QString &text);

// The calendar of the text; parse errors are not fatal, and the calendar's
// restrictions are checked (violations are marked in it). Null when no
// VCALENDAR results.
WBRKIcalComponentPtr parse(const QString &text);

// "METHOD" of a calendar, upper case; empty when there is none.
QString method(icalcomponent *calendar);

// A calendar address as compared here: without a "mailto:" prefix in any
// case, trimmed, lower case; empty for "invalid:noemail" and empty values.
QString address(const QString &value);

} // namespace WABItipText
