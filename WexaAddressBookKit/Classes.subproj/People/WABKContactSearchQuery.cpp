#include "WABKContactSearchQuery.h"

namespace WABKContactSearchQuery {

QString normalizedQuery(const QString &query)
{
    QString normalized = query.trimmed();
    normalized.replace(QLatin1String("   "), QLatin1String(" "));
    normalized.replace(QLatin1String("  "), QLatin1String(" "));
    return normalized;
}

QStringList queryWords(const QString &query)
{
    const QChar quote(u'"');
    if (!query.startsWith(quote))
        return query.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString unquoted = query;
    unquoted.remove(quote);
    if (query.endsWith(quote))
        return {unquoted};
    return unquoted.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool continuesSearch(const QString &query, const QString &previous)
{
    return query.startsWith(previous, Qt::CaseInsensitive);
}

QString withoutPrevious(const QString &query, const QString &previous, Removal removal, qsizetype *times)
{
    qsizetype found = 0;
    QString remainder;
    if (previous.isEmpty()) {
        remainder = query;
    } else if (removal == Removal::Leading) {
        // The first previous.size() characters hold the previous text at
        // most once: exactly when the query begins with it, case and all.
        const bool leads = query.startsWith(previous, Qt::CaseSensitive);
        found = leads ? 1 : 0;
        remainder = leads ? query.mid(previous.size()) : query;
    } else {
        qsizetype from = 0;
        for (qsizetype at; (at = query.indexOf(previous, from, Qt::CaseSensitive)) >= 0; from = at + previous.size()) {
            remainder += QStringView(query).sliced(from, at - from);
            ++found;
        }
        remainder += QStringView(query).sliced(from);
    }
    if (times)
        *times = found;
    return remainder;
}

bool narrows(const QString &query, const QString &previous, bool allWords, Removal removal)
{
    if (!continuesSearch(query, previous))
        return false;
    return allWords || !withoutPrevious(query, previous, removal).contains(QLatin1Char(' '));
}

QString removalProblem(qsizetype times)
{
    return QStringLiteral("there must be a problem with searching because we replaced occurences of string not 1 "
                          "time but %1 times!")
        .arg(times);
}

} // namespace WABKContactSearchQuery
