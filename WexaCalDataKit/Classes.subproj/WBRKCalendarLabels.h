#pragma once

#include <QString>

// Display strings for the values calendar elements store: type tokens,
// status, participation, role and alarm codes, weekday, month, position and
// day-of-month numbers. Every text comes from the strings table
// "WBRKStrings"; a key without an entry is shown as itself.

// The table's entry for a type token.
QString WBRKLocalizedType(const QString &token);
// The table's entry for the token followed by "Ref" (the reference name).
QString WBRKLocalizedTypeRef(const QString &token);
// A stored type value (a token, optionally followed by the user's own name)
// for display: the reference name of a bare token, the user's name with the
// reference name in parentheses, the user's name alone after a "None" token,
// the reference name of kWBRKTypeNone when no token begins the value.
QString WBRKLocalizedTypeGlobal(const QString &value);

// Status (10029...10037), participation (20018...20025) and role
// (20040...20044) labels; any other code gives "*** Unknow Property <code> ***".
QString WBRKLocalizedPropertyOrLabel(int code);
// 10001 "Message & sound", 10003 "Email", 10004 "File", any other "Message".
QString WBRKLocalizedAlarmMode(int code);

// Weekday 1 = Sunday ... 7 = Saturday; any other number gives Monday's name.
QString WBRKLocalizedDay(int weekday);
// The key itself ("sunday" ... "saturday"), not localized; "monday" outside 1...7.
QString WBRKDay(int weekday);
// Month 1...12; any other number gives January's name.
QString WBRKLocalizedMonth(int month);
// -1 "last", 1 "first" ... 4 "fourth"; a null string for any other position.
QString WBRKLocalizedPositionDay(int position);
// The ordinal of a day of the month: "1st", "2nd", "3rd", then the English
// rule (21st, 22nd, 23rd, 11th, 12th, 13th...) through the format keys "%dst",
// "%dnd", "%drd" and "%dth", which a translation can render in its own way.
QString WBRKLocalizedMonthDay(int day);

// Weekday names of calendar columns: first weekday (0 = Sunday ... 6 =
// Saturday) and column index (0...6), keys "DAYNAME-<start>-<index>" and
// "SHORTDAYNAME-<start>-<index>".
QString WBRKDayNameStartOnAndTag(int startOn, int tag);
QString WBRKShortDayNameStartOnAndTag(int startOn, int tag);
