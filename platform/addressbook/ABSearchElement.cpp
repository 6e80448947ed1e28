#include "platform/addressbook/ABSearchElement.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/addressbook/ABRecord.h"

#include <QDateTime>

namespace platform {

struct ABSearchElement::Data
{
    bool isConjunction = false;
    int conjunction = kABSearchAnd;
    QList<ABSearchElement> children;
    QString recordClass, property, label, key;
    QVariant value;
    int comparison = kABEqual;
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

} // namespace

bool ABSearchElement::compareValues(const QVariant &stored, const QVariant &searched, int comparison)
{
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

    const QVariant v = record->valueForProperty(d->property);
    // Negative tests also hold for a record that has no value at all.
    const bool negative = d->comparison == kABNotEqual || d->comparison == kABNotEqualCaseInsensitive
        || d->comparison == kABDoesNotContainSubString || d->comparison == kABDoesNotContainSubStringCaseInsensitive;
    auto test = [&](const QVariant &value) {
        QVariant subject = value;
        if (!d->key.isEmpty()) {
            if (value.typeId() != QMetaType::QVariantMap)
                return false;
            subject = value.toMap().value(d->key);
            if (!subject.isValid())
                return negative;
        }
        return compareValues(subject, d->value, d->comparison);
    };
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
        return m;
    }
    m.insert(QStringLiteral("recordClass"), d->recordClass);
    m.insert(QStringLiteral("property"), d->property);
    m.insert(QStringLiteral("label"), d->label);
    m.insert(QStringLiteral("key"), d->key);
    m.insert(QStringLiteral("value"), d->value);
    m.insert(QStringLiteral("comparison"), d->comparison);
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
        return searchElementForConjunction(map.value(QStringLiteral("conjunction")).toInt(), children);
    }
    return searchElementForProperty(map.value(QStringLiteral("recordClass")).toString(),
                                    map.value(QStringLiteral("property")).toString(),
                                    map.value(QStringLiteral("label")).toString(),
                                    map.value(QStringLiteral("key")).toString(),
                                    map.value(QStringLiteral("value")),
                                    map.value(QStringLiteral("comparison")).toInt());
}

} // namespace platform
