#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

#include <utility>

class WBRKAlarm;

// The decisions of the missed-alarm watcher, free of windows and stores, so
// the program and the helper decide alike.
namespace WABMissedAlarms {

// The last-check time as stored: GMT, "ddMMyyyy - HHmm" (to the minute).
QString formatLastCheck(const QDateTime &date);
// Invalid when the text is not in that form.
QDateTime parseLastCheck(const QString &text);
// The last check of the file (its "NewLastCheckDate"), invalid when the file
// or the key is missing or unreadable.
QDateTime readLastCheck(const QString &path);
// Rewrites the file whole and atomically; false when it could not.
bool writeLastCheck(const QString &path, const QDateTime &date);
// "LastCheckDictionary.plist" in the application support folder.
QString lastCheckFilePath();

// Where watching starts: the stored last check, else one day before now
// (one calendar day: the same clock time).
QDateTime startOfWatch(const QDateTime &stored, const QDateTime &now);

// The alarms to offer: those due before now whose task or event does not
// repeat, in their order.
QList<WBRKAlarm *> offered(const QList<WBRKAlarm *> &alarms, const QDateTime &now);

// "1 task", "%d events", "%d tasks and %d events" ...; *plural tells which
// form of the message goes with it.
QString countText(int tasks, int events, bool *plural);
// "… old alarm has not been fired" or "… old alarms have not been fired".
QString messageText(int tasks, int events);

// How the diagnostic panel colours an alarm's row.
enum class RowState { Past, HeldAndFired, Held, NotHeld };
RowState rowState(const QDateTime &fireDate, const QDateTime &now, bool held, bool fired);
QColor rowColor(RowState state);
QString rowStateName(RowState state);

// The time until the next local midnight after now.
qint64 msecsToNextMidnight(const QDateTime &now);

// The fire dates of the alarms the watcher hands the scheduler at now, both
// ends included: from the start of today to the end of the next day. An
// alarm due at midnight is so held before midnight comes: the day change
// runs at midnight or a moment after, when the scheduler no longer takes an
// alarm whose time has come.
std::pair<QDateTime, QDateTime> heldAlarmsSpan(const QDateTime &now);

} // namespace WABMissedAlarms
