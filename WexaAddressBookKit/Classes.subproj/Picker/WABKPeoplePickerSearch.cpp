#include "WABKPeoplePickerSearch.h"

#include "WTKPickerListModel.h"

namespace {

// Whether text holds word, code unit for code unit. Steps from one
// occurrence of the word's first character to the next (a vectorised scan)
// and compares the rest there: most texts a search tests hold no match, and
// this passes over them faster than a general substring search.
bool holds(QStringView text, QStringView word)
{
    const QChar first = word.front();
    const QStringView rest = word.sliced(1);
    const qsizetype last = text.size() - word.size();
    for (qsizetype at = 0; at <= last; ++at) {
        at = text.indexOf(first, at);
        if (at < 0 || at > last)
            return false;
        if (text.sliced(at + 1, rest.size()) == rest)
            return true;
    }
    return false;
}

} // namespace

namespace WABKPeoplePickerSearch {

QString normalizedQuery(const QString &text)
{
    QString query = text.trimmed();
    query.replace(QLatin1String("   "), QLatin1String(" "));
    query.replace(QLatin1String("  "), QLatin1String(" "));
    return query;
}

QStringList queryWords(const QString &query)
{
    const QChar quote(u'"');
    if (query.size() >= 2 && query.startsWith(quote) && query.endsWith(quote)) {
        QString phrase = query;
        phrase.remove(quote);
        return {phrase};
    }
    if (query.startsWith(quote)) {
        QString words = query;
        words.remove(quote);
        return words.split(QLatin1Char(' '));
    }
    return query.split(QLatin1Char(' '));
}

bool continuesSearch(const QString &query, const QString &previous)
{
    return query.startsWith(previous, Qt::CaseInsensitive);
}

bool narrows(const QString &query, const QString &previous, int syntaxTag)
{
    if (!continuesSearch(query, previous))
        return false;
    QString remainder = query;
    if (!previous.isEmpty())
        remainder.remove(previous, Qt::CaseSensitive);
    return syntaxTag != 0 || !remainder.contains(QLatin1Char(' '));
}

QString foldedKey(const QString &text)
{
    return WTKPickerListModel::searchKey(text);
}

QStringList comparedWords(const QStringList &words, bool caseSensitive)
{
    if (caseSensitive)
        return words;
    QStringList folded;
    folded.reserve(words.size());
    for (const QString &word : words)
        folded << foldedKey(word);
    return folded;
}

bool matches(const QString &text, const QStringList &words, bool matchAll)
{
    if (words.isEmpty())
        return false;
    for (const QString &word : words) {
        const bool found = !word.isEmpty() && holds(text, word);
        if (matchAll && !found)
            return false;
        if (!matchAll && found)
            return true;
    }
    return matchAll;
}

bool matches(const WABKPersonTextCache::SearchText &text, const QStringList &words, bool matchAll, bool caseSensitive)
{
    return matches(caseSensitive ? text.flat : text.folded, words, matchAll)
        || (!text.labels.isEmpty() && matches(caseSensitive ? text.labels : text.foldedLabels, words, matchAll));
}

} // namespace WABKPeoplePickerSearch
