#include "WABProjectSmartRules.h"

#include "WFKPredicateAdditions.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Log.h"

#include <QSet>

using namespace platform;

namespace WABProjectSmartRules {

namespace {

const QSet<QString> &textKeys()
{
    static const QSet<QString> keys{QStringLiteral("summary"), QStringLiteral("location"), QStringLiteral("note"),
                                    QStringLiteral("url")};
    return keys;
}

const QSet<QString> &dateKeys()
{
    static const QSet<QString> keys{QStringLiteral("dtstart"), QStringLiteral("dtend"),
                                    QStringLiteral("completedDate"), QStringLiteral("dtstamp")};
    return keys;
}

QString operatorText(int code)
{
    switch (code) {
    case Is: return QStringLiteral("==");
    case IsNot: return QStringLiteral("!=");
    case GreaterOrEqual: return QStringLiteral(">=");
    case Greater: case After: return QStringLiteral(">");
    case LessOrEqual: return QStringLiteral("<=");
    case Less: case Before: return QStringLiteral("<");
    case Contains: case NotContains: return QStringLiteral("contains[cd]");
    case EndsWith: case NotEndsWith: return QStringLiteral("endswith[cd]");
    case BeginsWith: case NotBeginsWith: return QStringLiteral("beginswith[cd]");
    default: return {};
    }
}

QString popupUid(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantMap ? value.toMap().value(QStringLiteral("uid")).toString()
                                                    : value.toString();
}

QString dayRange(const QString &key, int first, int last)
{
    return QStringLiteral("%1 >= $%2_start AND %1 <= $%3_end").arg(key).arg(first).arg(last);
}

// A rule as a format whose values are %@ placeholders, and those values.
struct Format
{
    QString text;
    QVariantList arguments;
};

Format ruleFormat(const Rule &rule)
{
    const QString &key = rule.key;
    const int code = rule.comparison;
    if (textKeys().contains(key)) {
        const QString op = operatorText(code);
        if (op.isEmpty() || (code > IsNot && code < Contains) || code > NotBeginsWith)
            return {};
        const QString text = QStringLiteral("%1 %2 %@").arg(key, op);
        return {isNegation(code) ? QStringLiteral("NOT (%1)").arg(text) : text, {rule.value.toString()}};
    }
    if (key == QLatin1String("Project")) {
        if (code == HasAttachments)
            return {QStringLiteral("attachments > 0"), {}};
        if (code == HasNoAttachments)
            return {QStringLiteral("attachments = nil"), {}};
        return {};
    }
    if (key == QLatin1String("category")) {
        const QString uid = popupUid(rule.value);
        if (uid.isEmpty() || (code != Is && code != IsNot))
            return {};
        // "Could not be" a category: no category of the project is that one.
        return {code == Is ? QStringLiteral("ANY categories.uniqueId == %@")
                           : QStringLiteral("NOT (ANY categories.uniqueId == %@)"),
                {uid}};
    }
    if (key == QLatin1String("status")) {
        bool number = false;
        const int status = popupUid(rule.value).toInt(&number);
        if (!number || (code != Is && code != IsNot))
            return {};
        return {QStringLiteral("status %1 %@").arg(operatorText(code)), {status}};
    }
    if (key == QLatin1String("priority")) {
        if (code < Is || code > Less)
            return {};
        return {QStringLiteral("priority %1 %@").arg(operatorText(code)), {rule.value.toInt()}};
    }
    if (dateKeys().contains(key)) {
        const int n = rule.value.toInt() * unitFactor(rule.units);
        switch (code) {
        case Today: return {dayRange(key, 0, 0), {}};
        case Yesterday: return {dayRange(key, -1, -1), {}};
        case Tomorrow: return {dayRange(key, 1, 1), {}};
        case ThisWeek: return {dayRange(key, -7, 0), {}};
        // From the day 15 days ago up to the day before this week begins:
        // the two periods never share a day.
        case LastWeek: return {dayRange(key, -15, -8), {}};
        case After: {
            const QDate day = rule.value.toDateTime().toLocalTime().date();
            return {QStringLiteral("%1 > %@").arg(key), {QDateTime(day, QTime(23, 59, 59))}};
        }
        case Before: {
            const QDate day = rule.value.toDateTime().toLocalTime().date();
            return {QStringLiteral("%1 < %@").arg(key), {QDateTime(day, QTime(0, 0))}};
        }
        case Is: return {dayRange(key, n, n), {}};
        case IsNot: case GreaterOrEqual: case Greater: case LessOrEqual: case Less: {
            const QString op = operatorText(code);
            return {QStringLiteral("%1 %2 $%3_%4").arg(key, op).arg(n).arg(op.contains(QLatin1Char('<'))
                                                                               ? QStringLiteral("end")
                                                                               : QStringLiteral("start")),
                    {}};
        }
        default: return {};
        }
    }
    return {};
}

// A value written as a literal that parses back to the same constant.
QString literal(const QVariant &value)
{
    return Expression::constantValue(value).expressionFormat();
}

QString textOf(const Format &format)
{
    QString text;
    qsizetype argument = 0;
    for (qsizetype i = 0; i < format.text.size(); ++i) {
        if (format.text.at(i) == QLatin1Char('%') && i + 1 < format.text.size()
            && format.text.at(i + 1) == QLatin1Char('@')) {
            text += literal(format.arguments.value(argument++));
            ++i;
        } else {
            text += format.text.at(i);
        }
    }
    return text;
}

bool acceptedNode(const PredicateNode &node)
{
    static const QSet<QString> keys = [] {
        QSet<QString> all = textKeys() | dateKeys();
        all << QStringLiteral("priority") << QStringLiteral("status") << QStringLiteral("attachments")
            << QStringLiteral("categories.uniqueId") << QStringLiteral("contacts.uniqueId")
            << QStringLiteral("primaryCategoryId") << QStringLiteral("boxIndex");
        return all;
    }();
    switch (node.kind) {
    case PredicateNode::True:
    case PredicateNode::False:
        return true;
    case PredicateNode::And:
    case PredicateNode::Or:
    case PredicateNode::Not:
        for (const auto &sub : node.subpredicates)
            if (!sub || !acceptedNode(*sub))
                return false;
        return true;
    case PredicateNode::Comparison: {
        const ComparisonNode &c = node.comparison;
        if (c.left.kind != Expression::KeyPath || !keys.contains(c.left.name))
            return false;
        const bool listRight = c.op == ComparisonNode::In && c.right.kind == Expression::Aggregate;
        if (c.right.kind != Expression::Constant && !listRight)
            return false;
        if (listRight)
            for (const Expression &element : c.right.arguments)
                if (element.kind != Expression::Constant)
                    return false;
        switch (c.op) {
        case ComparisonNode::Between:
        case ComparisonNode::Like:
        case ComparisonNode::Matches:
            return false;
        default:
            break;
        }
        return c.modifier == ComparisonNode::Direct
            || (c.modifier == ComparisonNode::Any && c.left.name.endsWith(QLatin1String(".uniqueId")));
    }
    }
    return false;
}

} // namespace

int unitFactor(int units)
{
    switch (units) {
    case 0: return 1;
    case 1: return 7;
    case 2: return 30;
    case 3: return 365;
    default: return 0;
    }
}

bool isNegation(int comparison)
{
    return comparison == NotContains || comparison == NotEndsWith || comparison == NotBeginsWith;
}

QString ruleText(const Rule &rule)
{
    const Format format = ruleFormat(rule);
    return format.text.isEmpty() ? QString() : textOf(format);
}

QString joinedText(const QList<Rule> &rules, bool all)
{
    QStringList parts;
    for (const Rule &rule : rules) {
        const QString text = ruleText(rule);
        if (!text.isEmpty())
            parts.append(text);
    }
    if (parts.size() == 1)
        return parts.first();
    for (QString &part : parts)
        part = QStringLiteral("(%1)").arg(part);
    return parts.join(all ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
}

Predicate rulePredicate(const Rule &rule, const QDateTime &now)
{
    const Format format = ruleFormat(rule);
    if (format.text.isEmpty())
        return {};
    return WFKPredicateAdditions::predicateWithFormatByReplacingRelativeDatePatternsWithRealDates(
        format.text, format.arguments, now);
}

Predicate predicate(const QList<Rule> &rules, bool all, const QDateTime &now)
{
    QList<Predicate> parts;
    for (const Rule &rule : rules) {
        const Predicate part = rulePredicate(rule, now);
        if (part.isValid())
            parts.append(part);
    }
    if (parts.isEmpty())
        return {};
    if (parts.size() == 1)
        return parts.first();
    return all ? Predicate::andPredicateWithSubpredicates(parts) : Predicate::orPredicateWithSubpredicates(parts);
}

QVariantList storedRows(const QList<Rule> &rules)
{
    QVariantList rows;
    for (const Rule &rule : rules) {
        QVariantMap row{{QStringLiteral("key"), rule.key},
                        {QStringLiteral("comparison_key"), rule.comparison},
                        {QStringLiteral("units"), rule.units}};
        if (rule.value.isValid())
            row.insert(QStringLiteral("value"), rule.value);
        rows.append(row);
    }
    return rows;
}

QList<Rule> rulesFromStoredRows(const QVariantList &rows)
{
    QList<Rule> rules;
    for (const QVariant &entry : rows) {
        const QVariantMap row = entry.toMap();
        Rule rule;
        rule.key = row.value(QStringLiteral("key")).toString();
        rule.comparison = row.value(QStringLiteral("comparison_key")).toInt();
        rule.value = row.value(QStringLiteral("value"));
        rule.units = row.value(QStringLiteral("units")).toInt();
        // Only rows that make a condition of their own are kept.
        if (!ruleFormat(rule).text.isEmpty())
            rules.append(rule);
    }
    return rules;
}

QByteArray archive(const QList<Rule> &rules)
{
    return KeyedArchiver::archivedDataWithRootObject(storedRows(rules));
}

QList<Rule> unarchive(const QByteArray &data)
{
    if (data.isEmpty())
        return {};
    const QVariant rows = KeyedUnarchiver::unarchiveObjectWithData(data, {});
    return rulesFromStoredRows(rows.toList());
}

bool isAcceptedFormat(const QString &format)
{
    if (format.trimmed().isEmpty())
        return false;
    QString problem;
    const Predicate parsed = WFKPredicateAdditions::predicateWithFormatByReplacingRelativeDatePatternsWithRealDates(
        format, {}, QDateTime::currentDateTime(), &problem);
    if (!parsed.isValid() || !parsed.root())
        return false;
    return acceptedNode(*parsed.root());
}

} // namespace WABProjectSmartRules
