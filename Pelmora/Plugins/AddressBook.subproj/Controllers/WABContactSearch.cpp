#include "WABContactSearch.h"

#include "WABKPeoplePickerSearch.h"
#include "WABKPersonTextCache.h"

namespace WABContactSearch {

QString cleanText(const QString &text)
{
    QString cleaned = text.trimmed();
    // Any run of spaces is one separator.
    while (cleaned.contains(QLatin1String("  ")))
        cleaned.replace(QLatin1String("  "), QLatin1String(" "));
    return cleaned;
}

bool isRefinement(const QString &text, const QString &previous)
{
    if (previous.isEmpty())
        return false;
    return text.startsWith(previous, Qt::CaseInsensitive);
}

QString restAfter(const QString &text, const QString &previous)
{
    if (!isRefinement(text, previous))
        return text;
    return text.mid(previous.size());
}

Words splitWords(const QString &text)
{
    Words result;
    const QLatin1Char quote('"');
    QString plain = text;
    if (text.size() >= 2 && text.startsWith(quote) && text.endsWith(quote)) {
        plain.remove(quote);
        result.storedText = plain;
        if (!plain.isEmpty())
            result.words << plain;
        return result;
    }
    if (text.startsWith(quote))
        plain.remove(quote);
    result.storedText = plain;
    for (const QString &word : plain.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        result.words << word;
    return result;
}

bool textMatches(const QString &text, const QStringList &words, const Options &options)
{
    if (words.isEmpty())
        return true;
    using namespace WABKPeoplePickerSearch;
    return matches(options.caseSensitive ? text : foldedKey(text), comparedWords(words, options.caseSensitive),
                   options.allWords);
}

QList<WCKPersonPtr> filter(const QList<WCKPersonPtr> &candidates, const QStringList &words, const Options &options,
                           WABKPersonTextCache &texts)
{
    const QStringList compared = WABKPeoplePickerSearch::comparedWords(words, options.caseSensitive);
    const WABKPeoplePickerSearch::Matcher matcher(compared, options.allWords, options.caseSensitive);
    // The candidates are most often the list the previous keystroke kept,
    // whose texts the cache answers at once.
    WABKPersonTextCache::SearchTexts &candidateTexts = texts.searchTexts(candidates);
    std::vector<WABKPersonTextCache::ListText> &items = candidateTexts.items;
    const QString placed = candidateTexts.placedWord;
    // No words: every person is kept.
    const auto next = [&](std::size_t from, bool wanted) {
        if (!compared.isEmpty())
            return matcher.find(items, from, wanted, placed);
        while (from < items.size() && bool(items[from].text) != wanted)
            ++from;
        return from;
    };
    // The first letters typed keep most of the list: while every candidate
    // matches, nothing is copied, and when all do the list itself answers.
    std::size_t i = next(0, false);
    const bool all = i == items.size();
    QList<WCKPersonPtr> results;
    WABKPersonTextCache::SearchTexts resultTexts;
    if (!all) {
        results = candidates.first(qsizetype(i));
        resultTexts.storage = candidateTexts.storage;
        resultTexts.items.assign(items.begin(), items.begin() + std::ptrdiff_t(i));
        for (i = next(i + 1, true); i < items.size(); i = next(i + 1, true)) {
            results << candidates[qsizetype(i)];
            resultTexts.items.push_back(items[i]);
        }
    }
    // Every item has been tested: the places noted stand for this word.
    candidateTexts.placedWord = matcher.placedWord();
    if (all)
        return candidates;
    // The next keystroke searches what this one kept.
    resultTexts.placedWord = candidateTexts.placedWord;
    texts.keepSearchTexts(results, std::move(resultTexts));
    return results;
}

} // namespace WABContactSearch
