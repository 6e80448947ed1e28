#include "platform/addressbook/ABSearchElement.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABSearchElementFields.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/addressbook/ABRecord.h"

#include <QDateTime>

#include <algorithm>
#include <limits>

namespace platform {

struct ABSearchElement::Data
{
    bool isConjunction = false;
    int conjunction = kABSearchAnd;
    QList<ABSearchElement> children;
    QString recordClass, property, label, key;
    QVariant value;
    int comparison = kABEqual;
    bool ruleGrouping = false;
    int valueMask = 0;
};

ABSearchElement ABSearchElement::searchElementForProperty(const QString &recordClass, const QString &property,
                                                          const QString &label, const QString &key,
                                                          const QVariant &value, int comparison)
{
    auto data = QSharedPointer<Data>::create();
    data->recordClass = recordClass;
    data->property = property;
    data->label = label;
    data->key = key;
    data->value = value;
    data->comparison = comparison;
    ABSearchElement e;
    e.d = data;
    return e;
}

ABSearchElement ABSearchElement::searchElementForConjunction(int conjunction, const QList<ABSearchElement> &children)
{
    auto data = QSharedPointer<Data>::create();
    data->isConjunction = true;
    data->conjunction = conjunction == kABSearchOr ? kABSearchOr : kABSearchAnd;
    for (const auto &c : children)
        if (!c.isNull())
            data->children.append(c);
    ABSearchElement e;
    e.d = data;
    return e;
}

namespace {

// Text comparison after folding case when asked.
int compareText(const QString &a, const QString &b, Qt::CaseSensitivity cs)
{
    return QString::compare(a, b, cs);
}

bool isNumber(const QVariant &v)
{
    const int t = ABMultiValue::typeOfValue(v);
    return t == kABIntegerProperty || t == kABRealProperty;
}

QDateTime asDateTime(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(12, 0), Qt::UTC);
    return v.toDateTime();
}

// -2 when the two values cannot be ordered.
int order(const QVariant &stored, const QVariant &searched, Qt::CaseSensitivity cs)
{
    if (isNumber(stored) && isNumber(searched)) {
        const double a = stored.toDouble(), b = searched.toDouble();
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    const int ts = ABMultiValue::typeOfValue(stored);
    if (ts == kABDateProperty && ABMultiValue::typeOfValue(searched) == kABDateProperty) {
        const QDateTime a = asDateTime(stored), b = asDateTime(searched);
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    if (ts == kABStringProperty && searched.typeId() == QMetaType::QString) {
        const int c = compareText(stored.toString(), searched.toString(), cs);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (stored == searched)
        return 0;
    return -2;
}

bool isIntervalComparison(int comparison)
{
    return comparison >= kABWithinIntervalAroundToday && comparison <= kABWithinIntervalFromTodayYearless;
}

QDate dateOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return {};
}

// The day and month of date in year (29 February becomes the 28th).
QDate inYear(const QDate &date, int year)
{
    const QDate d(year, date.month(), date.day());
    return d.isValid() ? d : QDate(year, date.month(), date.day() - 1);
}

// A date against today, the interval being whole days.
bool compareInterval(const QDate &date, qint64 days, int comparison, const QDate &today)
{
    if (!date.isValid() || !today.isValid())
        return false;
    switch (comparison) {
    case kABWithinIntervalAroundToday:
        return qAbs(today.daysTo(date)) <= days;
    case kABNotWithinIntervalAroundToday:
        return qAbs(today.daysTo(date)) > days;
    case kABWithinIntervalFromToday: {
        const qint64 ahead = today.daysTo(date);
        return ahead >= 0 && ahead <= days;
    }
    case kABWithinIntervalAroundTodayYearless:
    case kABNotWithinIntervalAroundTodayYearless: {
        qint64 nearest = std::numeric_limits<qint64>::max();
        for (int y = today.year() - 1; y <= today.year() + 1; ++y)
            nearest = std::min(nearest, qAbs(today.daysTo(inYear(date, y))));
        return (nearest <= days) == (comparison == kABWithinIntervalAroundTodayYearless);
    }
    case kABWithinIntervalFromTodayYearless: {
        QDate next = inYear(date, today.year());
        if (next < today)
            next = inYear(date, today.year() + 1);
        return today.daysTo(next) <= days;
    }
    default:
        return false;
    }
}

// Every text of a record, for a test without property: plain values, the
// entries of multi-values and the fields of their dictionaries.
void collectTexts(const QVariant &value, QList<QVariant> &out)
{
    if (const auto mv = ABMultiValue::fromVariant(value)) {
        for (int i = 0; i < mv->count(); ++i)
            collectTexts(mv->valueAtIndex(i), out);
        return;
    }
    if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            collectTexts(it.value(), out);
        return;
    }
    if (value.typeId() == QMetaType::QString)
        out.append(value);
}

bool isNegative(int comparison)
{
    return comparison == kABNotEqual || comparison == kABNotEqualCaseInsensitive
        || comparison == kABDoesNotContainSubString || comparison == kABDoesNotContainSubStringCaseInsensitive;
}

// The day interval comparisons count from: today, unless a caller of
// ABSearchElementFields::matchesRecord fixed it for its search.
thread_local QDate fixedToday;

QDate searchToday()
{
    return fixedToday.isValid() ? fixedToday : QDate::currentDate();
}

} // namespace

bool ABSearchElement::compareValues(const QVariant &stored, const QVariant &searched, int comparison)
{
    if (isIntervalComparison(comparison)) {
        const QDate today = searchToday();
        bool ok = false;
        const qint64 seconds = searched.toLongLong(&ok);
        if (!ok || seconds < 0)
            return false;
        return compareInterval(dateOf(stored), seconds / 86400, comparison, today);
    }
    const QString s = stored.toString(), w = searched.toString();
    switch (comparison) {
    case kABEqual:
        return order(stored, searched, Qt::CaseSensitive) == 0;
    case kABNotEqual:
        return order(stored, searched, Qt::CaseSensitive) != 0;
    case kABEqualCaseInsensitive:
        return order(stored, searched, Qt::CaseInsensitive) == 0;
    case kABNotEqualCaseInsensitive:
        return order(stored, searched, Qt::CaseInsensitive) != 0;
    case kABLessThan: {
        const int o = order(stored, searched, Qt::CaseSensitive);
        return o == -1;
    }
    case kABLessThanOrEqual: {
        const int o = order(stored, searched, Qt::CaseSensitive);
        return o == -1 || o == 0;
    }
    case kABGreaterThan:
        return order(stored, searched, Qt::CaseSensitive) == 1;
    case kABGreaterThanOrEqual: {
        const int o = order(stored, searched, Qt::CaseSensitive);
        return o == 1 || o == 0;
    }
    case kABContainsSubString:
        return s.contains(w, Qt::CaseSensitive);
    case kABContainsSubStringCaseInsensitive:
        return s.contains(w, Qt::CaseInsensitive);
    case kABDoesNotContainSubString:
        return !s.contains(w, Qt::CaseSensitive);
    case kABDoesNotContainSubStringCaseInsensitive:
        return !s.contains(w, Qt::CaseInsensitive);
    case kABPrefixMatch:
        return s.startsWith(w, Qt::CaseSensitive);
    case kABPrefixMatchCaseInsensitive:
        return s.startsWith(w, Qt::CaseInsensitive);
    case kABSuffixMatch:
        return s.endsWith(w, Qt::CaseSensitive);
    case kABSuffixMatchCaseInsensitive:
        return s.endsWith(w, Qt::CaseInsensitive);
    case kABBitsInBitFieldMatch:
        return isNumber(stored) && isNumber(searched)
            && (stored.toLongLong() & searched.toLongLong()) == searched.toLongLong();
    default:
        return false;
    }
}

bool ABSearchElement::matchesRecord(const ABRecord *record) const
{
    if (!d || !record)
        return false;
    if (d->isConjunction) {
        if (d->children.isEmpty())
            return false;
        for (const auto &c : d->children) {
            const bool m = c.matchesRecord(record);
            if (d->conjunction == kABSearchOr && m)
                return true;
            if (d->conjunction == kABSearchAnd && !m)
                return false;
        }
        return d->conjunction == kABSearchAnd;
    }
    const QString cls = record->className();
    const bool classOk = d->recordClass == cls
        || (d->recordClass == kABGroupRecordType && cls == kABSmartGroupRecordType);
    if (!classOk)
        return false;

    // Negative tests also hold for a record that has no value at all.
    const bool negative = isNegative(d->comparison);
    if (d->property.isEmpty()) {
        QList<QVariant> texts;
        const QVariantMap properties = record->properties();
        for (auto it = properties.cbegin(); it != properties.cend(); ++it)
            if (it.key() != kABUIDProperty)
                collectTexts(it.value(), texts);
        for (const QVariant &text : std::as_const(texts)) {
            const bool m = compareValues(text, d->value, d->comparison);
            if (negative && !m)
                return false;
            if (!negative && m)
                return true;
        }
        return negative;
    }
    const QVariant v = record->valueForProperty(d->property);
    auto test = [&](const QVariant &value) {
        QVariant subject = value;
        if (!d->key.isEmpty()) {
            if (value.typeId() != QMetaType::QVariantMap)
                return false;
            subject = value.toMap().value(d->key);
            if (!subject.isValid())
                return negative;
        }
        if (d->valueMask != 0 && isNumber(subject))
            subject = QVariant(subject.toLongLong() & d->valueMask);
        return compareValues(subject, d->value, d->comparison);
    };
    // Without a searched value, equal means "has no value" and not equal
    // "has a value".
    if (!d->value.isValid() && (d->comparison == kABEqual || d->comparison == kABNotEqual)) {
        auto present = [&](const QVariant &value) {
            const QVariant subject = d->key.isEmpty() || value.typeId() != QMetaType::QVariantMap
                ? (d->key.isEmpty() ? value : QVariant())
                : value.toMap().value(d->key);
            return subject.isValid() && !(subject.typeId() == QMetaType::QString && subject.toString().isEmpty());
        };
        bool has = false;
        if (const auto mv = ABMultiValue::fromVariant(v)) {
            for (int i = 0; i < mv->count() && !has; ++i)
                has = (d->label.isEmpty() || mv->labelAtIndex(i) == d->label) && present(mv->valueAtIndex(i));
        } else {
            has = present(v);
        }
        return has == (d->comparison == kABNotEqual);
    }
    // A bit field without value has no bit set.
    if (!v.isValid() && d->valueMask != 0)
        return test(QVariant(0));
    if (!v.isValid())
        return negative;
    if (const auto mv = ABMultiValue::fromVariant(v)) {
        bool any = false, all = true;
        for (int i = 0; i < mv->count(); ++i) {
            if (!d->label.isEmpty() && mv->labelAtIndex(i) != d->label)
                continue;
            const bool m = test(mv->valueAtIndex(i));
            any = any || m;
            all = all && m;
        }
        // "does not contain" must hold for every entry; the others for one.
        return negative ? all : any;
    }
    return test(v);
}

QVariantMap ABSearchElement::toMap() const
{
    QVariantMap m;
    if (!d)
        return m;
    if (d->isConjunction) {
        QVariantList children;
        for (const auto &c : d->children)
            children.append(c.toMap());
        m.insert(QStringLiteral("conjunction"), d->conjunction);
        m.insert(QStringLiteral("children"), children);
        if (d->ruleGrouping)
            m.insert(QStringLiteral("ruleGrouping"), true);
        return m;
    }
    m.insert(QStringLiteral("recordClass"), d->recordClass);
    m.insert(QStringLiteral("property"), d->property);
    m.insert(QStringLiteral("label"), d->label);
    m.insert(QStringLiteral("key"), d->key);
    m.insert(QStringLiteral("value"), d->value);
    m.insert(QStringLiteral("comparison"), d->comparison);
    if (d->valueMask != 0)
        m.insert(QStringLiteral("valueMask"), d->valueMask);
    return m;
}

std::optional<ABSearchElement> ABSearchElement::fromMap(const QVariantMap &map, int depth)
{
    // Nesting is bounded so that a damaged or hostile file cannot exhaust the stack.
    if (depth > 32 || map.isEmpty())
        return std::nullopt;
    if (map.contains(QStringLiteral("conjunction"))) {
        QList<ABSearchElement> children;
        for (const QVariant &c : map.value(QStringLiteral("children")).toList()) {
            auto child = fromMap(c.toMap(), depth + 1);
            if (!child)
                return std::nullopt;
            children.append(*child);
        }
        ABSearchElement e = searchElementForConjunction(map.value(QStringLiteral("conjunction")).toInt(), children);
        if (map.value(QStringLiteral("ruleGrouping")).toBool()) {
            auto data = QSharedPointer<Data>::create(*e.d);
            data->ruleGrouping = true;
            e.d = data;
        }
        return e;
    }
    ABSearchElement e = searchElementForProperty(map.value(QStringLiteral("recordClass")).toString(),
                                    map.value(QStringLiteral("property")).toString(),
                                    map.value(QStringLiteral("label")).toString(),
                                    map.value(QStringLiteral("key")).toString(),
                                    map.value(QStringLiteral("value")),
                                    map.value(QStringLiteral("comparison")).toInt());
    if (const int mask = map.value(QStringLiteral("valueMask")).toInt()) {
        auto data = QSharedPointer<Data>::create(*e.d);
        data->valueMask = mask;
        e.d = data;
    }
    return e;
}

namespace ABSearchElementFields {

bool isConjunction(const ABSearchElement &e) { return e.toMap().contains(QStringLiteral("conjunction")); }
int conjunction(const ABSearchElement &e) { return e.toMap().value(QStringLiteral("conjunction")).toInt(); }
QString recordClass(const ABSearchElement &e) { return e.toMap().value(QStringLiteral("recordClass")).toString(); }
QString property(const ABSearchElement &e) { return e.toMap().value(QStringLiteral("property")).toString(); }
QString label(const ABSearchElement &e) { return e.toMap().value(QStringLiteral("label")).toString(); }
QString key(const ABSearchElement &e) { return e.toMap().value(QStringLiteral("key")).toString(); }
QVariant value(const ABSearchElement &e) { return e.toMap().value(QStringLiteral("value")); }
int comparison(const ABSearchElement &e) { return e.toMap().value(QStringLiteral("comparison")).toInt(); }
bool isRuleGrouping(const ABSearchElement &e) { return e.toMap().value(QStringLiteral("ruleGrouping")).toBool(); }
int valueMask(const ABSearchElement &e) { return e.toMap().value(QStringLiteral("valueMask")).toInt(); }

QList<ABSearchElement> children(const ABSearchElement &e)
{
    QList<ABSearchElement> out;
    for (const QVariant &c : e.toMap().value(QStringLiteral("children")).toList())
        if (const auto child = ABSearchElement::fromMap(c.toMap()))
            out.append(*child);
    return out;
}

ABSearchElement withRuleGrouping(const ABSearchElement &e, bool grouping)
{
    QVariantMap m = e.toMap();
    if (!m.contains(QStringLiteral("conjunction")))
        return e;
    m.insert(QStringLiteral("ruleGrouping"), grouping);
    return ABSearchElement::fromMap(m).value_or(e);
}

ABSearchElement withValueMask(const ABSearchElement &e, int mask)
{
    QVariantMap m = e.toMap();
    if (m.isEmpty() || m.contains(QStringLiteral("conjunction")))
        return e;
    m.insert(QStringLiteral("valueMask"), mask);
    return ABSearchElement::fromMap(m).value_or(e);
}

bool matchesRecord(const ABSearchElement &e, const ABRecord *record, const QDate &today)
{
    const QDate before = fixedToday;
    fixedToday = today;
    const bool matches = e.matchesRecord(record);
    fixedToday = before;
    return matches;
}

} // namespace ABSearchElementFields

} // namespace platform
