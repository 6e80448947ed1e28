#include "platform/foundation/ValueComparison.h"

#include "platform/foundation/ValueComparison_p.h"

#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/Collation.h"

#include <QCollator>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QObject>
#include <QTimeZone>

#include <algorithm>

namespace platform {

namespace {


bool isFloating(const QVariant &value)
{
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

bool isString(const QVariant &value)
{
    return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QChar;
}

bool isDate(const QVariant &value)
{
    return value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate;
}

QDateTime toMoment(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    return value.toDateTime();
}

int sign(qint64 v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

int compareNumbers(const QVariant &a, const QVariant &b)
{
    if (!isFloating(a) && !isFloating(b)) {
        if (a.typeId() == QMetaType::ULongLong || b.typeId() == QMetaType::ULongLong) {
            // Compare past the signed range without wrapping.
            const bool aNeg = a.typeId() != QMetaType::ULongLong && a.toLongLong() < 0;
            const bool bNeg = b.typeId() != QMetaType::ULongLong && b.toLongLong() < 0;
            if (aNeg != bNeg)
                return aNeg ? -1 : 1;
            const quint64 x = a.toULongLong(), y = b.toULongLong();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const qint64 x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
}

// Opening a collator is costly and sorting compares many times: one per
// thread and kind, renewed when the locale changes.
const QCollator &collatorFor(ComparisonOptions options)
{
    thread_local QHash<int, QCollator> collators;
    thread_local QString localeName;
    const QLocale locale = collationLocale();
    if (locale.name() != localeName) {
        collators.clear();
        localeName = locale.name();
    }
    const int key = int(options & (ComparisonOption::CaseInsensitive | ComparisonOption::Numeric));
    auto it = collators.find(key);
    if (it == collators.end()) {
        QCollator collator(locale);
        collator.setCaseSensitivity(options.testFlag(ComparisonOption::CaseInsensitive) ? Qt::CaseInsensitive
                                                                                       : Qt::CaseSensitive);
        collator.setNumericMode(options.testFlag(ComparisonOption::Numeric));
        it = collators.insert(key, collator);
    }
    return *it;
}

bool collates(ComparisonOptions options)
{
    return options & (ComparisonOption::Localized | ComparisonOption::Numeric);
}

int compareStrings(const QString &a, const QString &b, ComparisonOptions options)
{
    if (collates(options)) {
        const ComparisonOptions diacritics = options & ComparisonOption::DiacriticInsensitive;
        return sign(collatorFor(options).compare(foldString(a, diacritics), foldString(b, diacritics)));
    }
    return sign(foldString(a, options).compare(foldString(b, options)));
}

} // namespace

PreparedString::PreparedString(const QString &text, ComparisonOptions options)
{
    if (collates(options))
        m_key = collatorFor(options).sortKey(foldString(text, options & ComparisonOption::DiacriticInsensitive));
    else
        m_folded = foldString(text, options);
}

int PreparedString::compare(const PreparedString &other) const
{
    if (m_key && other.m_key)
        return sign(m_key->compare(*other.m_key));
    return sign(m_folded.compare(other.m_folded));
}

bool isNil(const QVariant &value)
{
    if (!value.isValid())
        return true;
    if (value.metaType().flags() & QMetaType::PointerToQObject)
        return *static_cast<QObject *const *>(value.constData()) == nullptr;
    if (value.typeId() == QMetaType::Nullptr)
        return true;
    return false;
}

QString foldString(const QString &text, ComparisonOptions options)
{
    QString result = text;
    // Plain ASCII has no marks to drop and is its own normal form.
    const bool ascii = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if ((options & ComparisonOption::DiacriticInsensitive) && !ascii) {
        const QString decomposed = result.normalized(QString::NormalizationForm_D);
        result.clear();
        result.reserve(decomposed.size());
        for (const QChar c : decomposed) {
            const auto category = c.category();
            if (category != QChar::Mark_NonSpacing && category != QChar::Mark_SpacingCombining
                && category != QChar::Mark_Enclosing)
                result.append(c);
        }
        result = result.normalized(QString::NormalizationForm_C);
    }
    if (options & ComparisonOption::CaseInsensitive) {
        if (ascii) {
            // Case folding maps A to Z onto a to z and leaves the rest of
            // ASCII as it is: done in place, without Unicode's tables
            // (sorts fold every string of a list this way).
            char16_t *unit = reinterpret_cast<char16_t *>(result.data());
            for (const char16_t *const end = unit + result.size(); unit != end; ++unit)
                if (*unit >= u'A' && *unit <= u'Z')
                    *unit = char16_t(*unit + (u'a' - u'A'));
        } else {
            result = result.toCaseFolded();
        }
    }
    return result;
}

std::optional<int> compareValues(const QVariant &a, const QVariant &b, ComparisonOptions options)
{
    const bool aNil = isNil(a), bNil = isNil(b);
    if (aNil || bNil)
        return (aNil && bNil) ? std::optional<int>(0) : std::nullopt;

    if (isNumberValue(a) && isNumberValue(b))
        return compareNumbers(a, b);
    if (isString(a) && isString(b))
        return compareStrings(a.toString(), b.toString(), options);
    if (isDate(a) && isDate(b)) {
        const qint64 x = toMoment(a).toMSecsSinceEpoch(), y = toMoment(b).toMSecsSinceEpoch();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isKeyValueCollection(a) && isKeyValueCollection(b)) {
        const QVariantList x = a.toList(), y = b.toList();
        for (qsizetype i = 0; i < std::min(x.size(), y.size()); ++i) {
            const auto c = compareValues(x.at(i), y.at(i), options);
            if (!c)
                return std::nullopt;
            if (*c != 0)
                return c;
        }
        return x.size() < y.size() ? -1 : (x.size() > y.size() ? 1 : 0);
    }
    const KeyValueTarget ta = keyValueTarget(a), tb = keyValueTarget(b);
    if ((ta.object || ta.codable) && (tb.object || tb.codable)) {
        const bool same = ta.object ? ta.object == tb.object : ta.codable == tb.codable;
        return same ? std::optional<int>(0) : std::nullopt;
    }
    if (a.metaType() == b.metaType()) {
        const QPartialOrdering order = QVariant::compare(a, b);
        if (order == QPartialOrdering::Less)
            return -1;
        if (order == QPartialOrdering::Greater)
            return 1;
        if (order == QPartialOrdering::Equivalent)
            return 0;
        if (a == b)
            return 0;
    }
    return std::nullopt;
}

bool valuesEqual(const QVariant &a, const QVariant &b, ComparisonOptions options)
{
    const auto c = compareValues(a, b, options);
    return c && *c == 0;
}

bool isNumberValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace platform
