#include "WABCalendarSmartRules.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Predicate.h"

#include <QHash>
#include <optional>
#include <QTime>
#include <QTimeZone>

namespace WABCalendarSmartRules {

namespace {

const QString kKey = QStringLiteral("key");
const QString kComparison = QStringLiteral("comparison_key");
const QString kValue = QStringLiteral("value");
const QString kUnits = QStringLiteral("units");

bool isTextKey(const QString &key)
{
    static const QSet<QString> keys{QStringLiteral("summary"), QStringLiteral("note"), QStringLiteral("location"),
                                    QStringLiteral("url")};
    return keys.contains(key);
}

// The "uid" of a choice entry (or a bare text).
QString choiceUid(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantMap)
        return value.toMap().value(QStringLiteral("uid")).toString();
    return value.toString();
}

std::optional<int> integerValue(const QVariant &value)
{
    bool ok = false;
    const int number = value.toString().trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

// The number a typed count starts with (blanks first, then a sign and
// digits); a text that starts with none counts as 0.
int leadingInteger(const QVariant &value)
{
    const QString text = value.toString().trimmed();
    qsizetype end = 0;
    if (end < text.size() && (text.at(end) == u'-' || text.at(end) == u'+'))
        ++end;
    const qsizetype digits = end;
    while (end < text.size() && text.at(end).isDigit())
        ++end;
    return end > digits ? text.left(end).toInt() : 0;
}

// "key <op> <value>" with the value bound, in the parser's own text.
QString boundComparison(const QString &key, const QString &op, const QVariant &value)
{
    const platform::Predicate predicate =
        platform::Predicate::predicateWithFormat(QStringLiteral("%K ") + op + QStringLiteral(" %@"), {key, value});
    return predicate.predicateFormat();
}

QString dateRuleText(const QString &key, int code, const QVariantMap &row)
{
    const auto window = [&](int from, const QString &fromEdge, int to, const QString &toEdge) {
        return QStringLiteral("%1 >= $%2_%3 AND %1 <= $%4_%5").arg(key).arg(from).arg(fromEdge).arg(to).arg(toEdge);
    };
    const QString start = QStringLiteral("start");
    const QString end = QStringLiteral("end");
    switch (code) {
    case IsToday:
        return window(0, start, 0, end);
    case IsYesterday:
        return window(-1, start, -1, end);
    case IsTomorrow:
        return window(1, start, 1, end);
    case IsThisWeek:
        return window(-7, start, 0, end);
    case IsLastWeek:
        // Ends where "this week" begins: the two periods never share a day.
        return window(-15, start, -8, end);
    case Equal:
    case NotEqual:
    case GreaterOrEqual:
    case Greater:
    case LessOrEqual:
    case Less: {
        const int days = leadingInteger(row.value(kValue)) * daysPerUnit(row.value(kUnits, 0).toInt());
        if (code == Equal)
            return window(days, start, days, end);
        const QString op = operatorText(code);
        return QStringLiteral("%1 %2 $%3_%4").arg(key, op).arg(days).arg(op.contains(u'<') ? end : start);
    }
    case IsAfter:
    case IsBefore: {
        const QDateTime date = row.value(kValue).toDateTime();
        if (!date.isValid())
            return {};
        const QDateTime edge(date.date(), code == IsAfter ? QTime(23, 59, 59) : QTime(0, 0), date.timeZone());
        return boundComparison(key, operatorText(code), edge);
    }
    default:
        return {};
    }
}

} // namespace

QString operatorText(int code)
{
    static const QHash<int, QString> texts{
        {Equal, QStringLiteral("==")},
        {NotEqual, QStringLiteral("!=")},
        {GreaterOrEqual, QStringLiteral(">=")},
        {Greater, QStringLiteral(">")},
        {LessOrEqual, QStringLiteral("<=")},
        {Less, QStringLiteral("<")},
        {Contains, QStringLiteral("contains[cd]")},
        {NotContains, QStringLiteral("contains[cd]")},
        {EndsWith, QStringLiteral("endswith[cd]")},
        {NotEndsWith, QStringLiteral("endswith[cd]")},
        {BeginsWith, QStringLiteral("beginswith[cd]")},
        {NotBeginsWith, QStringLiteral("beginswith[cd]")},
        {IsInvitation, QStringLiteral("isInvitation == 1")},
        {IsNotInvitation, QStringLiteral("isInvitation == 0")},
        {HasAttachments, QStringLiteral("attachments > 0")},
        {HasNoAttachments, QStringLiteral("attachments = nil")},
        {IsAfter, QStringLiteral(">")},
        {IsBefore, QStringLiteral("<")},
    };
    return texts.value(code);
}

bool isNegation(int code)
{
    return code == NotContains || code == NotEndsWith || code == NotBeginsWith;
}

int daysPerUnit(int unit)
{
    switch (unit) {
    case 0:
        return 1;
    case 1:
        return 7;
    case 2:
        return 30;
    case 3:
        return 365;
    default:
        return 0;
    }
}

QString ruleText(const Kind &kind, const QVariantMap &row)
{
    const QString key = row.value(kKey).toString();
    bool codeOk = false;
    const int code = row.value(kComparison).toInt(&codeOk);
    if (!codeOk)
        return {};
    const QVariant value = row.value(kValue);

    if (isTextKey(key)) {
        const QString op = operatorText(code);
        if (op.isEmpty() || code > NotBeginsWith)
            return {};
        const QString text = boundComparison(key, op, value.toString());
        return isNegation(code) ? QStringLiteral("NOT (%1)").arg(text) : text;
    }
    if (key == kind.recordKey) {
        if (code < IsInvitation || code > HasNoAttachments)
            return {};
        return operatorText(code);
    }
    if (key == QLatin1String("categories")) {
        const QString uid = choiceUid(value);
        if (uid.isEmpty() || (code != Equal && code != NotEqual))
            return {};
        // "Could not be" holds for a record none of whose categories is the
        // one chosen; ANY != would also hold for a record holding it beside
        // another.
        const QString any = boundComparison(QStringLiteral("showCategories.uniqueId"), QStringLiteral("=="), uid);
        const QString text = QStringLiteral("ANY ") + any;
        return code == Equal ? text : QStringLiteral("NOT (%1)").arg(text);
    }
    if (key == QLatin1String("status")) {
        const std::optional<int> status = integerValue(choiceUid(value));
        if (!status || (code != Equal && code != NotEqual))
            return {};
        return QStringLiteral("status %1 %2").arg(operatorText(code)).arg(*status);
    }
    if (key == QLatin1String("type")) {
        const QString uid = choiceUid(value);
        if (uid.isEmpty() || (code != Equal && code != NotEqual))
            return {};
        return boundComparison(QStringLiteral("type"), operatorText(code), uid);
    }
    if (kind.hasPriority && key == QLatin1String("priority")) {
        const std::optional<int> priority = integerValue(value);
        if (!priority || code > Less)
            return {};
        return QStringLiteral("priority %1 %2").arg(operatorText(code)).arg(*priority);
    }
    if (kind.dateKeys.contains(key))
        return dateRuleText(key, code, row);
    return {};
}

QString predicateText(const Kind &kind, const QVariantList &rows, bool all)
{
    QStringList texts;
    for (const QVariant &row : rows) {
        const QString text = ruleText(kind, row.toMap());
        if (!text.isEmpty())
            texts << text;
    }
    if (texts.size() <= 1)
        return texts.value(0);
    for (QString &text : texts)
        text = QStringLiteral("(%1)").arg(text);
    return texts.join(all ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
}

QByteArray archiveRows(const QVariantList &rows)
{
    return platform::KeyedArchiver::archivedDataWithRootObject(QVariant(rows));
}

QVariantList unarchiveRows(const QByteArray &data)
{
    if (data.isEmpty())
        return {};
    const QVariant root = platform::KeyedUnarchiver::unarchiveObjectWithData(data, {});
    return root.typeId() == QMetaType::QVariantList ? root.toList() : QVariantList();
}

} // namespace WABCalendarSmartRules
