#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>
#include <utility>

class WBRKCalendarElement;
class WBRKTodo;

// What the columns of a delimited text file become in a task: the property
// menu (task attribute names by position), the fixed format menu of the date
// columns, the task dictionary one line yields and how it fills a new task.
namespace WABTaskCsvMapping {

struct PropertyItem
{
    QString attribute; // empty for "Do not import" and the separator
    bool isDate = false;
    bool isSeparator = false;
};
const QList<PropertyItem> &propertyMenu();
PropertyItem propertyAt(int position);

struct FormatItem
{
    QString title;
    QString pattern; // date pattern ("MM/dd/yy"); empty for none
    bool isSeparator = false;
};
const QList<FormatItem> &formatMenu();
inline constexpr int doNotFormat = 0;
inline constexpr int defaultFormat = 2;

struct Column
{
    int property = 0; // position in the property menu
    int format = 0;   // position in the format menu
};

// The first seven columns become summary, priority, start, due, completion,
// status and type (dates with the default format); the others are not
// imported.
QList<Column> initialColumns(int columnCount);

// The column after its property became the item at position.
Column withProperty(Column column, int position);

// A date read with a date pattern (d, dd, M, MM, yy, yyyy and literal text);
// two-digit years never lie after today's year.
std::optional<QDate> parseDate(const QString &text, const QString &pattern, const QDate &today = QDate::currentDate());

// What one line gives a new task, attribute by attribute: the days read
// from the date columns, every other attribute the field text as read;
// nothing for an attribute the line does not give. When two columns carry
// one attribute the later wins (for a date, only when it reads).
struct TaskValues
{
    std::optional<QString> summary, priority, status, type, percentComplete, location, url, note;
    std::optional<QDate> start, due, completed;
};
// Without a day given, the clock is asked for today once for the line, when
// it has a date to read.
TaskValues taskValues(const QStringList &fields, const QList<Column> &columns, const QDate &today = {});

// Where the value a line gives for each property of a menu goes in the
// line's values: a text, a date, or nowhere (the "Do not import" item and
// the separator). Found by matching the menu's attribute names against the
// known ones once, so the menu stays the one list of its properties.
template<class Values, class Date>
struct ValueSlot
{
    std::optional<QString> Values::*text = nullptr;
    std::optional<Date> Values::*date = nullptr;
};
template<class Values, class Date>
QList<ValueSlot<Values, Date>> slotsOfMenu(const QStringList &menuAttributes,
                                           const QList<std::pair<QString, ValueSlot<Values, Date>>> &known)
{
    QList<ValueSlot<Values, Date>> found;
    for (const QString &attribute : menuAttributes) {
        ValueSlot<Values, Date> slot;
        for (const auto &[name, target] : known) {
            if (!attribute.isEmpty() && name == attribute)
                slot = target;
        }
        found.append(slot);
    }
    return found;
}

// Gives each field of a line to the slot of its column's property: a text
// as read; a date as `readDate(field index, column format)` reads it (a
// date that does not read leaves the value as it was, so a later column of
// one property wins only when it reads). Fields past the columns and
// properties outside the menu are passed over.
template<class Values, class Date, class Column, class ReadDate>
void readFields(Values &values, const QStringList &fields, const QList<Column> &columns,
                const QList<ValueSlot<Values, Date>> &menu, ReadDate &&readDate)
{
    for (int i = 0; i < columns.size() && i < fields.size(); ++i) {
        const int property = columns.at(i).property;
        if (property < 0 || property >= menu.size())
            continue;
        const ValueSlot<Values, Date> &slot = menu.at(property);
        if (slot.text)
            values.*slot.text = fields.at(i);
        else if (slot.date)
            if (const std::optional<Date> date = readDate(i, columns.at(i).format))
                values.*slot.date = *date;
    }
}

// The task dictionary of one line, keyed by attribute name: the task values
// of the line, dates as dates.
QVariantMap taskDictionary(const QStringList &fields, const QList<Column> &columns, const QDate &today = {});

// The stored type of a type text for an event line: a known token or type
// name gives its token; any other text is kept as a custom type after the
// plain token.
QString typeForText(const QString &text);
// The integer a text starts with (after spaces, with its sign), 0 for words
// or nothing; none outside low to high.
std::optional<int> integerIn(const QString &text, int low, int high);

// Fills a new task from a line's values: statuses outside 10029..10037 and
// priorities outside 0..5 are left out; the type text is stored as read.
void applyToTodo(WBRKTodo *todo, const TaskValues &task);

// While alive, the values a line sets in a new event or task make one
// change. Each value set would stamp the element on its own; the line is
// stamped once at the end the way a single change stamps it (the stamp now,
// and an update to send unless the element is a received invitation).
class OneChange
{
public:
    explicit OneChange(WBRKCalendarElement *element);
    ~OneChange();
    OneChange(const OneChange &) = delete;
    OneChange &operator=(const OneChange &) = delete;

private:
    WBRKCalendarElement *m_element;
    bool m_ownTransaction;
};

} // namespace WABTaskCsvMapping
