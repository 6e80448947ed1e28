#include "WABTaskCsvMapping.h"

#include "WABCsvColumnMenus.h"

#include "WABCsvContactMapping.h"

#include "WBRKCalendarConstants.h"
#include "WBRKCalendarLabels.h"
#include "WBRKChoiceList.h"
#include "WBRKTodo.h"

#include <QHash>
#include <QRegularExpression>
#include <QTimeZone>

namespace WABTaskCsvMapping {

namespace {

// A date pattern in the calendar-format notation the contact import reads.
QString calendarFormat(const QString &pattern)
{
    QString format;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern.at(i + run) == c)
            ++run;
        if (c == QLatin1Char('d'))
            format += QStringLiteral("%d");
        else if (c == QLatin1Char('M'))
            format += QStringLiteral("%m");
        else if (c == QLatin1Char('y'))
            format += run >= 4 ? QStringLiteral("%Y") : QStringLiteral("%y");
        else
            format += QString(run, c);
        i += run;
    }
    return format;
}

} // namespace

const QList<PropertyItem> &propertyMenu()
{
    static const QList<PropertyItem> menu{
        {},
        {{}, false, true},
        {kWBRKSummaryProperty},
        {kWBRKPriorityProperty},
        {kWBRKDTStartProperty, true},
        {kWBRKDueProperty, true},
        {kWBRKCompletedProperty, true},
        {kWBRKStatusProperty},
        {kWBRKTypeProperty},
        {kWBRKPercentCompleteProperty},
        {kWBRKLocationProperty},
        {kWBRKURLProperty},
        {kWBRKNoteProperty},
    };
    return menu;
}

const QList<FormatItem> &formatMenu()
{
    static const QList<FormatItem> menu
        = WABCsvColumnMenus::formatMenu<FormatItem>("", &WABCsvColumnMenus::DateLayout::pattern);
    return menu;
}

QList<Column> initialColumns(int columnCount)
{
    return WABCsvColumnMenus::initialColumns(columnCount, 7, &withProperty);
}

PropertyItem propertyAt(int position)
{
    return WABCsvColumnMenus::itemAt(propertyMenu(), position);
}

Column withProperty(Column column, int position)
{
    return WABCsvColumnMenus::withProperty(column, position, propertyMenu(), doNotFormat, defaultFormat);
}

std::optional<QDate> parseDate(const QString &text, const QString &pattern, const QDate &today)
{
    if (pattern.isEmpty())
        return std::nullopt;
    // A file has a few patterns and thousands of dates: each pattern is
    // translated once (per thread, imports may run on a worker).
    thread_local QHash<QString, QString> formats;
    auto format = formats.constFind(pattern);
    if (format == formats.cend())
        format = formats.insert(pattern, calendarFormat(pattern));
    return WABCsvContactMapping::parseDate(text, *format, today);
}

std::optional<int> integerIn(const QString &text, int low, int high)
{
    // Scanned by hand rather than with a pattern: every row of a file asks
    // for two or three numbers. Spaces are the ASCII ones, digits ASCII.
    const auto isSpace = [](QChar c) {
        return c == QLatin1Char(' ') || (c.unicode() >= 0x09 && c.unicode() <= 0x0d);
    };
    qsizetype i = 0;
    while (i < text.size() && isSpace(text.at(i)))
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    const qsizetype digits = i;
    while (i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'))
        ++i;
    // Too many digits for an int read as 0, as words do.
    const int number = i > digits ? QStringView(text).mid(start, i - start).toInt() : 0;
    if (number < low || number > high)
        return std::nullopt;
    return number;
}

namespace {

using TaskSlot = ValueSlot<TaskValues, QDate>;

const QList<TaskSlot> &taskSlots()
{
    static const QList<TaskSlot> table = [] {
        QStringList attributes;
        for (const PropertyItem &item : propertyMenu())
            attributes.append(item.attribute);
        return slotsOfMenu<TaskValues, QDate>(attributes, {
            {kWBRKSummaryProperty, {&TaskValues::summary}},
            {kWBRKPriorityProperty, {&TaskValues::priority}},
            {kWBRKDTStartProperty, {nullptr, &TaskValues::start}},
            {kWBRKDueProperty, {nullptr, &TaskValues::due}},
            {kWBRKCompletedProperty, {nullptr, &TaskValues::completed}},
            {kWBRKStatusProperty, {&TaskValues::status}},
            {kWBRKTypeProperty, {&TaskValues::type}},
            {kWBRKPercentCompleteProperty, {&TaskValues::percentComplete}},
            {kWBRKLocationProperty, {&TaskValues::location}},
            {kWBRKURLProperty, {&TaskValues::url}},
            {kWBRKNoteProperty, {&TaskValues::note}},
        });
    }();
    return table;
}

} // namespace

TaskValues taskValues(const QStringList &fields, const QList<Column> &columns, const QDate &givenToday)
{
    TaskValues task;
    QDate today = givenToday;
    readFields(task, fields, columns, taskSlots(), [&](int field, int format) -> std::optional<QDate> {
        static const QString none;
        const QString &pattern = format >= 0 && format < formatMenu().size() ? formatMenu().at(format).pattern : none;
        if (!today.isValid() && !pattern.isEmpty())
            today = QDate::currentDate();
        return parseDate(fields.at(field), pattern, today);
    });
    return task;
}

QVariantMap taskDictionary(const QStringList &fields, const QList<Column> &columns, const QDate &today)
{
    const TaskValues values = taskValues(fields, columns, today);
    QVariantMap task;
    const QList<TaskSlot> &menu = taskSlots();
    for (int position = 0; position < menu.size(); ++position) {
        const TaskSlot &slot = menu.at(position);
        const QString &attribute = propertyMenu().at(position).attribute;
        if (slot.text && values.*slot.text)
            task.insert(attribute, *(values.*slot.text));
        else if (slot.date && values.*slot.date)
            task.insert(attribute, *(values.*slot.date));
    }
    return task;
}

QString typeForText(const QString &input)
{
    const QString text = input.trimmed();
    // Only a text opening like a token can be one: the pattern is not run
    // on the rest (every row of a file asks).
    static const QRegularExpression token(QStringLiteral("^_<\\?!.*!\\?>_"));
    if (text.startsWith(QLatin1String("_<?!")) && token.match(text).hasMatch())
        return text;
    if (text.isEmpty())
        return kWBRKTypeNone;
    // The known types by their display name and their bare name ("PhoneCall"
    // for "_<?!PhoneCall!?>_"), case folded, read once: a file imports
    // thousands of rows. The first type a name fits keeps it. The names as
    // written are looked up first, each giving what its folded form gives:
    // files mostly write them so, and folding a text costs more than the
    // look-up.
    struct Known
    {
        QHash<QString, QString> folded;
        QHash<QString, QString> asWritten;
    };
    static const Known known = [] {
        Known types;
        QStringList names;
        for (const QVariant &entry : WBRKChoiceList::defaultEntries(WBRKChoiceList::Kind::Type)) {
            const QVariantMap map = entry.toMap();
            const QString label = map.value(QStringLiteral("label")).toString();
            for (const QString &name : {map.value(QStringLiteral("displayLabel")).toString(),
                                        label.mid(4, label.size() - 8)}) {
                names.append(name);
                if (!types.folded.contains(name.toCaseFolded()))
                    types.folded.insert(name.toCaseFolded(), label);
            }
        }
        for (const QString &name : std::as_const(names))
            types.asWritten.insert(name, types.folded.value(name.toCaseFolded()));
        return types;
    }();
    auto type = known.asWritten.constFind(text);
    if (type != known.asWritten.cend())
        return *type;
    type = known.folded.constFind(text.toCaseFolded());
    if (type != known.folded.cend())
        return *type;
    return kWBRKTypeNone + text;
}

OneChange::OneChange(WBRKCalendarElement *element)
    : m_element(element)
    , m_ownTransaction(element->beginTransaction())
{ }

OneChange::~OneChange()
{
    if (!m_ownTransaction)
        return;
    m_element->endTransaction();
    if (!m_element->isInvitation())
        m_element->setSendUpdate(true);
}

void applyToTodo(WBRKTodo *todo, const TaskValues &task)
{
    // A day of the file is handed over in the form a task keeps its days in
    // (noon GMT), so it is stored as the day the file names: a noon of the
    // system zone would be read as a moment in the calendar's zone, another
    // day there when the two zones are more than twelve hours apart.
    // QTimeZone::utc() builds its zone from its name at each call.
    static const QTimeZone gmt = QTimeZone::utc();
    const auto day = [](const QDate &date) { return QDateTime(date, QTime(12, 0), gmt); };
    const auto number = [](const std::optional<QString> &text, int low, int high) {
        return text ? integerIn(*text, low, high) : std::nullopt;
    };
    const std::optional<int> status = number(task.status, 10029, 10037);
    const std::optional<int> priority = number(task.priority, 0, 5);
    const std::optional<int> percent = number(task.percentComplete, 0, 100);
    // A line that sets nothing leaves the task as it was made, unstamped.
    if (!task.summary && !task.location && !task.url && !task.start && !task.due && !task.completed && !status
        && !task.type && !priority && !percent && !task.note)
        return;
    const OneChange change(todo);
    if (task.summary)
        todo->setSummary(*task.summary);
    if (task.location)
        todo->setLocation(*task.location);
    if (task.url)
        todo->setUrl(*task.url);
    if (task.start)
        todo->setDtstart(day(*task.start));
    if (task.due)
        todo->setDue(day(*task.due));
    if (task.completed)
        todo->setCompletedDate(day(*task.completed));
    if (status)
        todo->setStatus(*status);
    // The type is kept as the file writes it: a type token of an exported
    // file stays that type, any other text replaces the new task's token.
    if (task.type)
        todo->setType(*task.type);
    if (priority)
        todo->setPriority(*priority);
    if (percent)
        todo->setPercentComplete(*percent);
    if (task.note)
        todo->setNote(*task.note);
}

} // namespace WABTaskCsvMapping
