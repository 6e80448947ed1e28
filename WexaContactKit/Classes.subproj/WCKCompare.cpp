#include "WCKCompare.h"

#include "platform/foundation/ValueComparison.h"

#include <QCollator>

namespace {

int sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

const QCollator &collator()
{
    // QCollator is not safe to share between threads; one per thread.
    thread_local const QCollator c = [] {
        QCollator made;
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
    const QCollator &c = collator();
    if (c.locale().language() != QLocale::C)
        return {c.sortKey(text), text};
    // The C locale's collator compares ignoring case (its own keys would
    // not): the text folded one character at a time compares the same way.
    // Read in place, a character (a surrogate pair, or U+FFFD for a lone
    // surrogate) at a time: the list sorts by one such key per person. A
    // character folds to at most two code units, written in place.
    QString folded(text.size() * 2, Qt::Uninitialized);
    QChar *out = folded.data();
    const QChar *at = text.constData();
    const QChar *const end = at + text.size();
    while (at < end) {
        char32_t ucs4 = at->unicode();
        if (at->isHighSurrogate() && at + 1 < end && at[1].isLowSurrogate()) {
            ucs4 = QChar::surrogateToUcs4(*at, at[1]);
            ++at;
        } else if (at->isSurrogate()) {
            ucs4 = QChar::ReplacementCharacter;
        }
        ++at;
        // ASCII folds A-Z only, as the Unicode case folding does.
        const char32_t f = ucs4 < 0x80 ? (ucs4 - U'A' < 26 ? ucs4 + 32 : ucs4) : QChar::toCaseFolded(ucs4);
        if (QChar::requiresSurrogates(f)) {
            *out++ = QChar(QChar::highSurrogate(f));
            *out++ = QChar(QChar::lowSurrogate(f));
        } else {
            *out++ = QChar(char16_t(f));
        }
    }
    folded.truncate(out - folded.constData());
    return {std::nullopt, folded};
}

int WCKCompareTextSortKeys(const WCKTextSortKey &a, const WCKTextSortKey &b)
{
    if (a.collation && b.collation) {
        const int r = sign(a.collation->compare(*b.collation));
        return r != 0 ? r : sign(QString::compare(a.text, b.text, Qt::CaseInsensitive));
    }
    return sign(QString::compare(a.text, b.text));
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
