#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// Reading dates written in a calendar format (strftime-style specifiers),
// as the delimited-text imports take them from their format menus.
namespace WFKCalendarFormat {

// The date and time of a text read with a format, in local time:
// %d day (1 to 31), %m month (1 to 12), %y year without century (put in the
// century that keeps it from lying after today's year), %Y year with
// century, %H hour (0 to 23), %I hour (1 to 12), %M minute, %S second, %p
// the morning or afternoon designator ("AM"/"PM" or the locale's, any case),
// %% a percent sign; each number is one digit or more, up to two (four for
// %Y). Every other character of the format must stand in the text as it is.
// Surrounding white space is ignored; any other text left over, a missing
// part, an unknown specifier or an impossible date gives nothing. Parts the
// format does not hold are midnight's.
std::optional<QDateTime> parse(const QString &text, const QString &format, const QDate &today = QDate::currentDate());

// The date and the time a text read with a format writes, as parse reads
// them but not yet placed in any zone: for a caller that places them in a
// zone of its own, which spares asking the local zone at every text.
struct WallClock
{
    QDate date;
    QTime time;
};
std::optional<WallClock> parseWallClock(const QString &text, const QString &format,
                                        const QDate &today = QDate::currentDate());

} // namespace WFKCalendarFormat
