#pragma once

#include <QString>
#include <QVariantMap>

// The event templates new events start from: the entries "eventStandard",
// "eventAllDay", "eventBirthday" and "eventMeeting" of the user default
// "3.5_EventTemplateDictionary", each with optional "summary", "type",
// "status", "recurrence" and "alarm".
namespace WABEventTemplates {

inline const QString dictionaryKey = QStringLiteral("3.5_EventTemplateDictionary");
inline const QString standard = QStringLiteral("eventStandard");
inline const QString allDay = QStringLiteral("eventAllDay");
inline const QString birthday = QStringLiteral("eventBirthday");
inline const QString meeting = QStringLiteral("eventMeeting");

// The four default templates.
QVariantMap defaultDictionary();

// The iCalendar trigger of a template's alarm: the sign ("-P" for "-P" or
// "B", "P" for "P" or "A"), then "T<n>M", "T<n>H" or "<n>D". Empty for an
// alarm without a known unit or position.
QString alarmTrigger(const QVariantMap &alarm);
// The alarm's mode: its "mode", else 10001 with a "sound", else 10002.
int alarmMode(const QVariantMap &alarm);

// The summary with every "$CONTACT$" replaced by the name; nothing else of
// the template changes (a "%" stays a "%").
QString birthdaySummary(const QString &templateSummary, const QString &name);

} // namespace WABEventTemplates
