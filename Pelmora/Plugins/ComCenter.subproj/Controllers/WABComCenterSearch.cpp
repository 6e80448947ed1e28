#include "WABComCenterSearch.h"

#include <QRegularExpression>

namespace WABComCenterSearch {

QString normalized(const QString &text)
{
    static const QRegularExpression spaces(QStringLiteral(" {2,}"));
    QString result = text.trimmed();
    result.replace(spaces, QStringLiteral(" "));
    return result;
}

QStringList words(const QString &text, LeadingQuote leading)
{
    QString normal = normalized(text);
    // Spaces only are no search at all.
    if (normal.isEmpty())
        return {};
    const QChar quote = QLatin1Char('"');
    if (normal.size() >= 2 && normal.startsWith(quote) && normal.endsWith(quote)) {
        normal.remove(quote);
        normal = normal.trimmed();
        return normal.isEmpty() ? QStringList{} : QStringList{normal};
    }
    if (normal.startsWith(quote)) {
        if (leading == LeadingQuote::RemovesItself)
            normal.remove(0, 1);
        else
            normal.remove(quote);
    }
    return normal.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

platform::Predicate predicateForWords(const QStringList &words, const QString &keyPath, bool allWords,
                                      bool caseSensitive)
{
    if (words.isEmpty())
        return {};
    const QString left = keyPath.isEmpty() ? QStringLiteral("SELF") : QStringLiteral("%K");
    const QString format = left + (caseSensitive ? QStringLiteral(" CONTAINS %@") : QStringLiteral(" CONTAINS[cd] %@"));
    QList<platform::Predicate> parts;
    for (const QString &word : words) {
        if (word.isEmpty())
            continue;
        parts << platform::Predicate::predicateWithFormat(format, keyPath.isEmpty() ? QVariantList{word}
                                                                                    : QVariantList{keyPath, word});
    }
    if (parts.isEmpty())
        return {};
    if (parts.size() == 1)
        return parts.first();
    return allWords ? platform::Predicate::andPredicateWithSubpredicates(parts)
                    : platform::Predicate::orPredicateWithSubpredicates(parts);
}

} // namespace WABComCenterSearch
