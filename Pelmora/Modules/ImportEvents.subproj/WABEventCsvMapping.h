#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <optional>

class WBRKEvent;

// What the columns of a delimited text file become in an event: the
// property menu (event attribute names by position), the date-format menu
// of the start and end columns (calendar formats), the values one line
// yields and how they fill a new event.
namespace WABEventCsvMapping {

struct PropertyItem
{
    QString key; // empty for "Do not import" and the separator
    bool isDate = false;
    bool isSeparator = false;
};
const QList<PropertyItem> &propertyMenu();
PropertyItem propertyAt(int position);
inline constexpr int doNotImport = 0;

struct FormatItem
{
    QString title;
    QString datePart; // "%m/%d/%y" and the like; empty for none
    bool isSeparator = false;
};
const QList<FormatItem> &formatMenu();
inline constexpr int doNotFormat = 0;
inline constexpr int defaultFormat = 2;

// The time read after the date part: " %H:%M", or " %I:%M %p" on a
// 12-hour clock.
QString timePart(bool twelveHour);

struct Column
{
    int property = doNotImport; // position in the property menu
    int format = doNotFormat;   // position in the format menu
};

// The first seven columns become title, start, end, status, type, location
// and URL (the dates with the default format); the others are not imported.
QList<Column> initialColumns(int columnCount);
// The column after its property became the item at position: a non-date
// property drops the format, a date property without one gets the default.
Column withProperty(Column column, int position);

struct LineEvent
{
    // Attribute by attribute: the start and end showing their wall clock in
    // the default time zone (held at that zone's offset), every other
    // attribute the field text as read (empty text too); nothing for an
    // attribute the line does not give.
    std::optional<QString> summary, status, type, location, url, note;
    std::optional<QDateTime> start, end;
    // The date columns whose text does not match their format; such a line
    // is not imported. An empty field is no date, not an unreadable one.
    QList<int> unreadableDateColumns;
};

// The event of one line; when two columns carry one property the later
// wins (for a date, only when it reads). `zone` is the program's default
// time zone, asked for when not given (a file asks once for all its lines).
LineEvent eventForLine(const QStringList &fields, const QList<Column> &columns, bool twelveHour,
                       const QDate &today = QDate::currentDate(), const QTimeZone &zone = {});

// The stored status of a status text: a whole number that is an event
// status code (10029 to 10034 and 10037); nothing for any other text.
std::optional<int> statusForText(const QString &text);

// Fills a new event from a line: the title, location, URL, type and note
// when present, the start and end or the moment given, the status when it is
// an event status. `zone` as for eventForLine.
void applyToEvent(WBRKEvent *event, const LineEvent &line, const QDateTime &now, const QTimeZone &zone = {});

} // namespace WABEventCsvMapping
