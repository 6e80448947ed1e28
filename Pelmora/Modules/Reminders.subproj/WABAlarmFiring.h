#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

class WBRKAlarm;
class WBRKCalendarElement;

// The decisions of firing an alarm, free of windows and stores, so the
// program and the helper decide alike.
namespace WABAlarmFiring {

enum class Action {
    WindowAndSound, // 10001: the reminder window, then speech or a sound
    Window,         // 10002: the reminder window only
    Email,          // 10003: a reminder e-mail
    Open,           // 10004: open the alarm's document or link, after asking
    Nothing,        // any other mode: only the bookkeeping
};
Action actionForMode(int mode);

// The audio path that asks for the summary and note to be spoken.
inline constexpr const char *voiceMarker = "<!--VOICE-->";
bool speaks(const QString &audioPath);
// "Don't forget... <summary>... <note>".
QString speechText(const QString &summary, const QString &note);

// The task or event the alarm reminds of.
WBRKCalendarElement *ownerOf(const WBRKAlarm *alarm);
// Whether the owner repeats (a rule, or an occurrence of a repeating one):
// the missed alarms of such owners are never offered again.
bool ownerRepeats(const WBRKCalendarElement *owner);

// What an alarm of mode 10004 may open: an existing document (never a
// program, an executable script or a launcher) or an http, https or mailto
// link; invalid for anything else.
QUrl openableTarget(const QString &filePath);
// The question asked before opening it: message, then informative text.
QString openQuestion(const QUrl &target);
QString openQuestionDetail(const QString &summary);

// The format with each "%@" and "%d" replaced, in order, by the next value
// (values are inserted as they are, never read as formats).
QString filled(const QString &format, const QStringList &values);
// Texts of the strings table "ReminderStrings".
QString localized(const char *key);

} // namespace WABAlarmFiring
