#include "WCLKMerge.h"

#include "WCLKResources.h"

#include "WBRKCalendarElement.h"
#include "WBRKCalendarLabels.h"
#include "WFKDateFormatter.h"

#include "platform/foundation/PropertyList.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace WCLKMerge {

namespace {

QString text(const QVariantMap &record, const char *key)
{
    return record.value(QLatin1String(key)).toString();
}

QString longDay(const QDate &day)
{
    return day.isValid() ? QLocale().toString(day, QLocale::LongFormat) : QString();
}

// Event dates: all-day dates stand for GMT calendar days and floating dates
// (no zone name) carry their wall-clock fields in GMT; zoned dates are
// instants shown in the user's zone.
QString eventDate(const QVariantMap &record, const char *dateKey, const char *zoneKey)
{
    const QDateTime date = record.value(QLatin1String(dateKey)).toDateTime();
    if (!date.isValid())
        return {};
    const QDateTime utc = date.toUTC();
    if (record.value(QStringLiteral("allDay")).toBool())
        return longDay(utc.date());
    if (text(record, zoneKey).isEmpty())
        return longDay(utc.date()) + QLatin1Char(' ') + QLocale().toString(utc.time(), QLocale::ShortFormat);
    return WFKDateFormatter::shortTimeAndLongDateFormatter()->stringFromDate(date);
}

// Task dates are days kept as 12:00 GMT.
QString taskDay(const QVariantMap &record, const char *key)
{
    const QDateTime date = record.value(QLatin1String(key)).toDateTime();
    return date.isValid() ? longDay(date.toUTC().date()) : QString();
}

QString status(const QVariantMap &record)
{
    bool ok = false;
    const int code = record.value(QStringLiteral("status")).toInt(&ok);
    return ok && code ? WBRKLocalizedPropertyOrLabel(code) : QString();
}

QString type(const QVariantMap &record)
{
    const QString value = text(record, "type");
    return value.isEmpty() ? QString() : WBRKLocalizedTypeGlobal(value);
}

QString priority(const QVariantMap &record)
{
    const QVariant stars = record.value(QStringLiteral("priority"));
    if (!stars.isValid() || stars.toInt() <= 0)
        return {};
    return WBRKCalendarElement::number2priority(WBRKCalendarElement::stars2number(stars.toInt()));
}

QString percent(const QVariantMap &record)
{
    const QVariant value = record.value(QStringLiteral("percentComplete"));
    return value.isValid() ? QLocale().toString(value.toInt()) + QLatin1Char('%') : QString();
}

const QList<Key> kEventKeys = {
    {QStringLiteral("title"), [](const QVariantMap &r) { return text(r, "summary"); }},
    {QStringLiteral("startdate"), [](const QVariantMap &r) { return eventDate(r, "dtstart", "dtstartTimezone"); }},
    {QStringLiteral("enddate"), [](const QVariantMap &r) { return eventDate(r, "dtend", "dtendTimezone"); }},
    {QStringLiteral("location"), [](const QVariantMap &r) { return text(r, "location"); }},
    {QStringLiteral("note"), [](const QVariantMap &r) { return text(r, "note"); }},
    {QStringLiteral("status"), status},
    {QStringLiteral("type"), type},
    {QStringLiteral("url"), [](const QVariantMap &r) { return text(r, "url"); }},
};

const QList<Key> kTaskKeys = {
    {QStringLiteral("title"), [](const QVariantMap &r) { return text(r, "summary"); }},
    {QStringLiteral("startdate"), [](const QVariantMap &r) { return taskDay(r, "dtstart"); }},
    {QStringLiteral("duedate"), [](const QVariantMap &r) { return taskDay(r, "due"); }},
    {QStringLiteral("completeddate"), [](const QVariantMap &r) { return taskDay(r, "completedDate"); }},
    {QStringLiteral("location"), [](const QVariantMap &r) { return text(r, "location"); }},
    {QStringLiteral("note"), [](const QVariantMap &r) { return text(r, "note"); }},
    {QStringLiteral("status"), status},
    {QStringLiteral("type"), type},
    {QStringLiteral("url"), [](const QVariantMap &r) { return text(r, "url"); }},
    {QStringLiteral("priority"), priority},
    {QStringLiteral("percentcomplete"), percent},
};

} // namespace

const QList<Key> &keys(Kind kind)
{
    return kind == Kind::Event ? kEventKeys : kTaskKeys;
}

QString mergeFromTemplate(Kind kind, const QVariantMap &record, const QString &text, const QString &prefix,
                          Form form)
{
    const QString start = QStringLiteral("${") + prefix + QLatin1Char('.');
    if (prefix.isEmpty() || !text.contains(start))
        return text;
    static const QRegularExpression keyPattern(QStringLiteral("\\$\\{([^{}]*)\\}"));
    const QList<Key> &known = keys(kind);
    QString out;
    qsizetype done = 0;
    for (auto it = keyPattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString inner = match.captured(1);
        if (!inner.startsWith(prefix + QLatin1Char('.')))
            continue;
        const QString name = inner.mid(prefix.size() + 1);
        const auto key = std::find_if(known.begin(), known.end(), [&](const Key &k) { return k.name == name; });
        if (key == known.end())
            continue;
        const QString value = key->value(record);
        out += QStringView(text).mid(done, match.capturedStart() - done);
        out += form == Form::Html ? value.toHtmlEscaped() : value;
        done = match.capturedEnd();
    }
    out += QStringView(text).mid(done);
    return out;
}

QVariantList mergeKeyList(Kind kind)
{
    const QString name = kind == Kind::Event ? QStringLiteral("EventMergeKeys") : QStringLiteral("TaskMergeKeys");
    return platform::PropertyList::readFile(WCLKResources::path(name, QStringLiteral("plist"))).toList();
}

} // namespace WCLKMerge
