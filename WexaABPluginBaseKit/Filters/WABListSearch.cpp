#include "WABListSearch.h"

namespace WABListSearch {

QStringList searchWords(const QString &normalized)
{
    if (normalized.isEmpty())
        return {};
    QString text = normalized;
    const QChar quote(u'"');
    if (text.size() >= 2 && text.startsWith(quote) && text.endsWith(quote)) {
        text.remove(quote);
        return text.isEmpty() ? QStringList() : QStringList{text};
    }
    if (text.startsWith(quote))
        text.remove(quote);
    return text.split(u' ', Qt::SkipEmptyParts);
}

platform::Predicate searchPredicate(const QStringList &words, const QStringList &fields, int syntax,
                                    bool caseSensitive)
{
    if (words.isEmpty())
        return {};
    const QString op = caseSensitive ? QStringLiteral("CONTAINS") : QStringLiteral("CONTAINS[cd]");
    QList<platform::Predicate> perField;
    for (const QString &field : fields) {
        QList<platform::Predicate> perWord;
        for (auto word = words.crbegin(); word != words.crend(); ++word)
            perWord << platform::Predicate::predicateWithFormat(QStringLiteral("%K ") + op + QStringLiteral(" %@"),
                                                                {field, *word});
        perField << (syntax != 0 ? platform::Predicate::andPredicateWithSubpredicates(perWord)
                                 : platform::Predicate::orPredicateWithSubpredicates(perWord));
    }
    return platform::Predicate::orPredicateWithSubpredicates(perField);
}

} // namespace WABListSearch
