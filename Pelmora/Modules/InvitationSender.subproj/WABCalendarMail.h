#pragma once

#include <QList>

class WBRKCalendarElement;
class WMEKDocument;

// Mails calendar records as they are (no invitation): a new message window
// with each record attached as an ".ics" file and the title of the first
// as its subject. Nothing leaves before the user sends it.
namespace WABCalendarMail {

// The message window; null when no record could be attached (a file that
// could not be written is reported to the user).
WMEKDocument *mail(const QList<WBRKCalendarElement *> &records);

} // namespace WABCalendarMail
