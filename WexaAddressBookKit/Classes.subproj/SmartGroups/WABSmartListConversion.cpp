#include "WABSmartListConversion.h"

#include "WABKSmartGroupCategories.h"
#include "WABSmartListRuleTable.h"

#include "WCKGlobals.h"

#include "platform/addressbook/ABSearchElementFields.h"
#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/Log.h"

#include <QDateTime>
#include <QTimeZone>

using namespace platform;
using namespace WABSmartListRuleTable;

namespace WABSmartListConversion {

namespace {

constexpr qint64 kDay = 86400;
constexpr qint64 kMonth = 31 * kDay;
constexpr qint64 kYear = 365 * kDay;

const QStringList &nameProperties()
{
    static const QStringList list{kABFirstNameProperty,         kABMiddleNameProperty,
                                  kABLastNameProperty,          kABFirstNamePhoneticProperty,
                                  kABMiddleNamePhoneticProperty, kABLastNamePhoneticProperty};
    return list;
}

const QStringList &instantProperties()
{
    static const QStringList list{kABICQInstantProperty, kABAIMInstantProperty, kABMSNInstantProperty,
                                  kABJabberInstantProperty, kABYahooInstantProperty};
    return list;
}

const QStringList &addressKeys()
{
    static const QStringList list{kABAddressStreetKey, kABAddressCityKey, kABAddressStateKey, kABAddressZIPKey,
                                  kABAddressCountryKey};
    return list;
}

// Properties whose rule is one plain test.
const QStringList &plainProperties()
{
    static const QStringList list{kABOrganizationProperty, kABJobTitleProperty,  kABDepartmentProperty,
                                  kWCKUnitTwoProperty,     kWCKUnitThreeProperty, kWCKIdceeProperty,
                                  kABEmailProperty,        kABPhoneProperty,      kABURLsProperty,
                                  kWCKCustomFieldProperty, kABFirstNameProperty,  kABLastNameProperty,
                                  kABNoteProperty,         kABMiddleNameProperty};
    return list;
}

ABSearchElement match(const QString &property, const QString &label, const QString &key, const QVariant &value,
                      int comparison)
{
    return ABSearchElement::searchElementForProperty(kABPersonRecordType, property, label, key, value, comparison);
}

ABSearchElement grouping(int conjunction, const QList<ABSearchElement> &children)
{
    return ABSearchElementFields::withRuleGrouping(ABSearchElement::searchElementForConjunction(conjunction, children), true);
}

bool oneOf(int code, std::initializer_list<int> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The searched interval of a rule, or nothing when its count is refused.
std::optional<qint64> intervalOf(const QVariantMap &rule)
{
    return secondsForCount(intervalCount(rule.value(QStringLiteral("value")).toString()),
                           rule.value(QStringLiteral("unit")).toInt());
}

QDateTime dateOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    // A number counts seconds from the first of January 2001.
    return QDateTime::fromMSecsSinceEpoch(keyedarchive::kDateEpochMSecs + qint64(value.toDouble() * 1000), Qt::UTC);
}

// The value of the row for interval comparisons.
void putInterval(QVariantMap &row, const QVariant &seconds)
{
    const CountAndUnit cu = countAndUnitForSeconds(seconds.toLongLong());
    row.insert(QStringLiteral("value"), cu.count);
    row.insert(QStringLiteral("units"), cu.unit);
}

QVariantMap typeEntry(const QVariant &value)
{
    const QVariantList entries = typePopUpEntries();
    return entries.value(value.toInt() != 0 ? 1 : 0).toMap();
}

} // namespace

qint64 intervalCount(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t.at(end) == u'-' || t.at(end) == u'+'))
        ++end;
    while (end < t.size() && t.at(end).isDigit() && end < 19)
        ++end;
    bool ok = false;
    const qint64 n = t.left(end).toLongLong(&ok);
    return ok ? n : 0;
}

std::optional<qint64> secondsForCount(qint64 count, int unit)
{
    if (count < 0 || count > kMaxIntervalCount)
        return std::nullopt;
    switch (unit) {
    case Weeks: return count * 7 * kDay;
    case Months: return count * kMonth;
    case Years: return count * kYear;
    default: return count * kDay;
    }
}

CountAndUnit countAndUnitForSeconds(qint64 s)
{
    if (s >= 2 * kYear && s % kYear == 0)
        return {QString::number(s / kYear), Years};
    if (s >= 2 * kMonth && s % kMonth == 0)
        return {QString::number(s / kMonth), Months};
    return {QString::number(s / kDay), Days};
}

ABSearchElement elementForRule(const QVariantMap &rule, RuleError *error)
{
    if (error)
        *error = RuleError::None;
    const QString dataKey = rule.value(QStringLiteral("dataKey")).toString();
    const QVariantMap ruleData = rule.value(QStringLiteral("ruleData")).toMap();
    const int code = ruleData.value(QStringLiteral("key")).toInt();
    const int kind = rule.value(QStringLiteral("selectionType")).toInt();
    const QVariant value = rule.value(QStringLiteral("value"));
    const QVariant textValue = kind == NoValue ? QVariant() : value;
    const QString property = rule.value(QStringLiteral("property")).toString();

    auto interval = [&]() -> std::optional<QVariant> {
        const auto seconds = intervalOf(rule);
        if (!seconds) {
            if (error)
                *error = RuleError::IntervalOutOfRange;
            return std::nullopt;
        }
        return QVariant(*seconds);
    };

    if (dataKey == kCardKey) {
        const QString conditionProperty = ruleData.value(QStringLiteral("property")).toString();
        if (conditionProperty.isEmpty())
            return match({}, {}, {}, value, code);
        QVariant searched;
        if (kind == DateValue) {
            searched = dateOf(value);
        } else {
            const auto seconds = interval();
            if (!seconds)
                return {};
            searched = *seconds;
        }
        return match(conditionProperty, {}, {}, searched, code);
    }
    if (dataKey == kABPersonFlags) {
        // Only the show-as bits tell a company from a person; the others
        // hold the name order.
        const int flag = value.toMap().value(QStringLiteral("value")).toBool() ? kABShowAsCompany : kABShowAsPerson;
        return ABSearchElementFields::withValueMask(match(kABPersonFlags, {}, {}, flag, code), kABShowAsMask);
    }
    if (dataKey == kFullNameKey || dataKey == kInstantMessageKey) {
        const bool names = dataKey == kFullNameKey;
        QList<ABSearchElement> children;
        for (const QString &p : names ? nameProperties() : instantProperties())
            children.append(match(p, {}, {}, textValue, code));
        bool any;
        if (kind == NoValue)
            any = code == kABNotEqual;
        else if (names)
            any = oneOf(code, {kABEqualCaseInsensitive, kABContainsSubStringCaseInsensitive});
        else
            any = oneOf(code, {kABEqualCaseInsensitive, kABPrefixMatchCaseInsensitive,
                               kABSuffixMatchCaseInsensitive, kABContainsSubStringCaseInsensitive});
        return grouping(any ? kABSearchOr : kABSearchAnd, children);
    }
    if (plainProperties().contains(dataKey))
        return match(dataKey, {}, {}, textValue, code);
    if (dataKey == kABBirthdayProperty || dataKey == kABOtherDatesProperty) {
        const QString label = dataKey == kABOtherDatesProperty ? property : QString();
        if (kind == NoValue)
            return match(dataKey, label, {}, {}, code);
        const auto seconds = interval();
        return seconds ? match(dataKey, label, {}, *seconds, code) : ABSearchElement();
    }
    if (dataKey == kABAddressProperty) {
        if (kind == NoValue)
            return match(kABAddressProperty, {}, property, {}, code);
        if (!property.isEmpty())
            return match(kABAddressProperty, {}, property, value, code);
        QList<ABSearchElement> children;
        for (const QString &key : addressKeys())
            children.append(match(kABAddressProperty, {}, key, value, code));
        const bool any = oneOf(code, {kABEqualCaseInsensitive, kABContainsSubStringCaseInsensitive});
        return grouping(any ? kABSearchOr : kABSearchAnd, children);
    }
    if (dataKey == kWCKRatingProperty) {
        const ABSearchElement rated = match(kWCKRatingProperty, {}, {}, value, code);
        if (value.toInt() != 0)
            return rated;
        // Rating 0 also stands for no rating at all.
        return ABSearchElement::searchElementForConjunction(code == kABEqual ? kABSearchOr : kABSearchAnd,
                                                            {rated, match(kWCKRatingProperty, {}, {}, {}, code)});
    }
    if (dataKey == kWCKLabelProperty) {
        const QString uid = WABKSmartGroupCategories::searchedUid(value.toMap().value(QStringLiteral("uid")).toString());
        const ABSearchElement category = match(kWCKLabelProperty, {}, {}, uid, code);
        if (uid != WABKSmartGroupCategories::noneUid())
            return category;
        // The no-category entry also stands for no category at all; every
        // rule on it is widened alike.
        return ABSearchElement::searchElementForConjunction(code == kABEqual ? kABSearchOr : kABSearchAnd,
                                                            {category, match(kWCKLabelProperty, {}, {}, {}, code)});
    }
    return {};
}

ABSearchElement elementForRules(const QVariantMap &rules, RuleError *error)
{
    if (error)
        *error = RuleError::None;
    QList<ABSearchElement> elements;
    for (const QVariant &r : rules.value(QStringLiteral("Rules")).toList()) {
        RuleError e = RuleError::None;
        const ABSearchElement element = elementForRule(r.toMap(), &e);
        if (e != RuleError::None) {
            if (error)
                *error = e;
            return {};
        }
        if (!element.isNull())
            elements.append(element);
    }
    if (elements.isEmpty())
        return {};
    if (elements.size() == 1)
        return elements.first();
    const bool all = rules.value(QStringLiteral("AnyOrAnd")).toInt() != 0;
    return ABSearchElement::searchElementForConjunction(all ? kABSearchAnd : kABSearchOr, elements);
}

std::optional<QVariantMap> rowForSimpleElement(const ABSearchElement &element)
{
    const QString p = ABSearchElementFields::property(element);
    const QString s =
        p == kABAddressProperty ? ABSearchElementFields::key(element) : ABSearchElementFields::label(element);
    const int c = ABSearchElementFields::comparison(element);
    const QVariant v = ABSearchElementFields::value(element);
    QVariantMap row;
    auto putValue = [&] {
        if (v.isValid())
            row.insert(QStringLiteral("value"), v);
    };
    if (c == kABEqual || c == kABNotEqual) {
        row.insert(QStringLiteral("comparison_key"), c);
        if (p.isEmpty()) {
            row.insert(QStringLiteral("key"), kCardKey);
        } else if (p == kWCKRatingProperty) {
            if (!v.isValid())
                return std::nullopt;
            row.insert(QStringLiteral("value"), v);
            row.insert(QStringLiteral("key"), p);
        } else if (p == kWCKLabelProperty) {
            row.insert(QStringLiteral("value"), WABKSmartGroupCategories::entryForUid(v));
            row.insert(QStringLiteral("key"), p);
        } else if (p == kABPersonFlags) {
            // The Type pop-up's entry, so that a Type rule keeps its value.
            if (v.isValid())
                row.insert(QStringLiteral("value"), typeEntry(v));
            row.insert(QStringLiteral("key"), p);
        } else {
            row.insert(QStringLiteral("key"), p);
            putValue();
        }
    } else if (oneOf(c, {kABEqualCaseInsensitive, kABContainsSubStringCaseInsensitive, kABPrefixMatchCaseInsensitive,
                         kABDoesNotContainSubStringCaseInsensitive, kABNotEqualCaseInsensitive,
                         kABSuffixMatchCaseInsensitive})) {
        row.insert(QStringLiteral("comparison_key"), c);
        row.insert(QStringLiteral("key"), p.isEmpty() ? kCardKey : p);
        putValue();
    } else if (oneOf(c, {kABWithinIntervalAroundToday, kABWithinIntervalAroundTodayYearless,
                         kABNotWithinIntervalAroundToday, kABNotWithinIntervalAroundTodayYearless,
                         kABWithinIntervalFromTodayYearless})) {
        row.insert(QStringLiteral("comparison_key"), c);
        row.insert(QStringLiteral("key"), p.isEmpty() || p == kABModificationDateProperty ? kCardKey : p);
        putInterval(row, v);
    } else if (c == kABLessThanOrEqual || c == kABGreaterThanOrEqual) {
        row.insert(QStringLiteral("comparison_key"), c);
        row.insert(QStringLiteral("key"), kCardKey);
        putValue();
    }
    if (!s.isEmpty())
        row.insert(QStringLiteral("property"), s);
    return row;
}

std::optional<QVariantMap> rowForCompoundElement(const ABSearchElement &element)
{
    const QList<ABSearchElement> children = ABSearchElementFields::children(element);
    if (children.isEmpty())
        return std::nullopt;
    const ABSearchElement first = children.first();
    const QString p = ABSearchElementFields::property(first);
    QString key;
    if (instantProperties().contains(p))
        key = kInstantMessageKey;
    else if (nameProperties().contains(p))
        key = kFullNameKey;
    else if (p == kWCKRatingProperty || p == kWCKLabelProperty)
        key = p;
    else
        key = kABAddressProperty;

    const int c = ABSearchElementFields::comparison(first);
    const QVariant v = ABSearchElementFields::value(first);
    QVariantMap row;
    if (c == kABEqual || c == kABNotEqual) {
        row.insert(QStringLiteral("comparison_key"), c);
        row.insert(QStringLiteral("key"), key);
        if (key == kWCKLabelProperty)
            row.insert(QStringLiteral("value"), WABKSmartGroupCategories::entryForUid(v));
        else if (v.isValid())
            row.insert(QStringLiteral("value"), v);
    } else if (oneOf(c, {kABGreaterThanOrEqual, kABEqualCaseInsensitive, kABContainsSubStringCaseInsensitive,
                         kABPrefixMatchCaseInsensitive, kABDoesNotContainSubStringCaseInsensitive,
                         kABNotEqualCaseInsensitive, kABSuffixMatchCaseInsensitive})) {
        row.insert(QStringLiteral("comparison_key"), c);
        row.insert(QStringLiteral("key"), key);
        if (v.isValid())
            row.insert(QStringLiteral("value"), v);
    } else if (oneOf(c, {kABWithinIntervalAroundToday, kABNotWithinIntervalAroundToday,
                         kABWithinIntervalFromTodayYearless})) {
        row.insert(QStringLiteral("comparison_key"), c);
        row.insert(QStringLiteral("key"), key);
        putInterval(row, v);
    }
    return row;
}

QVariantList rowsForElement(const ABSearchElement &element)
{
    QVariantList rows;
    if (element.isNull()) {
        log(QStringLiteral("Element not Valid"));
        return rows;
    }
    auto add = [&rows](const std::optional<QVariantMap> &row) {
        if (row && !rows.contains(QVariant(*row)))
            rows.append(*row);
    };
    auto read = [&](const ABSearchElement &e) {
        add(ABSearchElementFields::isConjunction(e) ? rowForCompoundElement(e) : rowForSimpleElement(e));
    };
    if (!ABSearchElementFields::isConjunction(element) || ABSearchElementFields::isRuleGrouping(element)) {
        read(element);
        return rows;
    }
    for (const ABSearchElement &child : ABSearchElementFields::children(element))
        read(child);
    return rows;
}

bool matchesAll(const ABSearchElement &element)
{
    return ABSearchElementFields::isConjunction(element) && !ABSearchElementFields::isRuleGrouping(element)
        && ABSearchElementFields::conjunction(element) == kABSearchAnd;
}

} // namespace WABSmartListConversion
