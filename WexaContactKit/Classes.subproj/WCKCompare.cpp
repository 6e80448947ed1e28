#include "WCKCompare.h"

#include "platform/foundation/Collation.h"
#include "platform/foundation/ValueComparison.h"

#include <QCollator>

namespace {

int sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

const QCollator &collator()
{
    // QCollator is not safe to share between threads; one per thread.
    thread_local const QCollator c = [] {
        QCollator made = platform::makeCollator();
        made.setCaseSensitivity(Qt::CaseInsensitive);
        return made;
    }();
    return c;
}

} // namespace

int WCKLocalizedCaseInsensitiveCompare(const QString &a, const QString &b)
{
    const int r = sign(collator().compare(a, b));
    return r != 0 ? r : sign(QString::compare(a, b, Qt::CaseInsensitive));
}

WCKTextSortKey WCKMakeTextSortKey(const QString &text)
{
    return {collator().sortKey(text), text};
}

int WCKCompareTextSortKeys(const WCKTextSortKey &a, const WCKTextSortKey &b)
{
    const int r = sign(a.collation.compare(b.collation));
    return r != 0 ? r : sign(QString::compare(a.text, b.text, Qt::CaseInsensitive));
}

int WCKCompareValues(const QVariant &a, const QVariant &b)
{
    if (a.metaType().id() == QMetaType::QString && b.metaType().id() == QMetaType::QString)
        return WCKLocalizedCaseInsensitiveCompare(a.toString(), b.toString());
    return sign(platform::compareValues(a, b).value_or(0));
}

int WCKCompareStrings(const QString &a, const QString &b) { return sign(QString::compare(a, b)); }

bool WCKContainsIgnoringCaseAndDiacritics(const QString &text, const QString &part)
{
    using platform::ComparisonOption;
    const auto options = ComparisonOption::CaseInsensitive | ComparisonOption::DiacriticInsensitive;
    return platform::foldString(text, options).contains(platform::foldString(part, options));
}

bool WCKIsEmptyValue(const QVariant &value)
{
    if (platform::isNil(value))
        return true;
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return value.toString().isEmpty();
    case QMetaType::QByteArray:
        return value.toByteArray().isEmpty();
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return value.toList().isEmpty();
    case QMetaType::QVariantMap:
        return value.toMap().isEmpty();
    default:
        return false;
    }
}

int WCKCompareGroupNames(const QString &nameA, const QString &idA, const QString &nameB, const QString &idB)
{
    if (!nameA.isEmpty() && !nameB.isEmpty()) {
        if (const int r = WCKLocalizedCaseInsensitiveCompare(nameA, nameB))
            return r;
    } else if (!nameA.isEmpty() || !nameB.isEmpty()) {
        return nameA.isEmpty() ? 1 : -1;
    }
    return WCKCompareStrings(idA, idB);
}

int WCKCompareGroupCounts(qsizetype countA, const QString &idA, qsizetype countB, const QString &idB)
{
    if (countA != countB)
        return countA > countB ? -1 : 1;
    return WCKCompareStrings(idA, idB);
}
