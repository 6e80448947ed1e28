#pragma once

#include <QString>

#include <memory>

class WBRKAlarm;
class WBRKCalendarElement;
class WCMKEmail;

// The reminder e-mail of an alarm of mode 10003: a short text naming the task
// or event, optionally with the task or event as an iCalendar file.
namespace WABReminderMail {

// The PRODID of the iCalendar files written here.
inline constexpr const char *productId = "-//Norvale //Pelmora 3.0//EN";

// "Pelmora informs you that you have to do: ..." for a task, "... you have
// an appointment: ... scheduled at ..." for an event; "Note: " ends it, with
// the note or nothing.
QString bodyFor(const WBRKCalendarElement *owner);

// Writes the owner as an iCalendar PUBLISH message into a new file made
// exclusively in the private temporary folder ("Todo-….ics" or
// "Event-….ics"). Answers its path, or empty with *error saying why; a file
// that could not be written whole is removed.
QString writeCalendarFile(const WBRKCalendarElement *owner, QString *error = nullptr);

// The e-mail record: subject "Pelmora Reminder", UTF-8 text, the alarm's
// address as recipient, the body, the file when one is given and the sender
// when one is given.
std::shared_ptr<WCMKEmail> emailFor(const WBRKAlarm *alarm, const QString &calendarFile, const QString &sender);

// The primary e-mail address of the user's own card, or empty.
QString meAddress();

// Whether the address is one of the e-mail addresses of the user's own card
// (compared without regard to case). A reminder may go to such an address
// without asking; any other was chosen by whoever made the alarm, which may
// be the sender of an imported or received calendar.
bool isOwnAddress(const QString &address);

} // namespace WABReminderMail
