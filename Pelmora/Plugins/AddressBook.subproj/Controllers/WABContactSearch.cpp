#include "WABContactSearch.h"

#include "WABKPeoplePickerSearch.h"
#include "WABKPersonTextCache.h"

#include <algorithm>

namespace WABContactSearch {

QString cleanText(const QString &text)
{
    QString cleaned = text.trimmed();
    // Any run of spaces is one separator.
    while (cleaned.contains(QLatin1String("  ")))
        cleaned.replace(QLatin1String("  "), QLatin1String(" "));
    return cleaned;
}

bool isRefinement(const QString &text, const QString &previous, Qt::CaseSensitivity sensitivity)
{
    if (previous.isEmpty())
        return false;
    return text.startsWith(previous, sensitivity);
}

int previousTextOccurrences(const QString &text, const QString &previous)
{
    if (previous.isEmpty())
        return 0;
    return int(QStringView(text).left(previous.size()).count(previous, Qt::CaseSensitive));
}

QString restAfter(const QString &text, const QString &previous)
{
    if (previousTextOccurrences(text, previous) != 1)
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
    // The first letters typed keep most of the list: while every candidate
    // matches, nothing is copied, and when all do the list itself answers.
    // No words: every person is kept.
    const std::size_t firstLeft = compared.isEmpty()
        ? std::size_t(std::find_if(items.begin(), items.end(), [](const auto &item) { return !item.text; })
                      - items.begin())
        : matcher.find(items, 0, false, placed);
    const bool all = firstLeft == items.size();
    QList<WCKPersonPtr> results;
    WABKPersonTextCache::SearchTexts resultTexts;
    if (!all) {
        // The rest is gone through in one pass; the persons are copied once.
        std::vector<std::size_t> kept;
        if (compared.isEmpty()) {
            for (std::size_t i = firstLeft + 1; i < items.size(); ++i)
                if (items[i].text)
                    kept.push_back(i);
        } else {
            kept = matcher.holders(items, firstLeft + 1, placed);
        }
        // Sized once and written in place.
        results.resize(qsizetype(firstLeft + kept.size()));
        WCKPersonPtr *person = std::copy_n(candidates.cbegin(), firstLeft, results.data());
        resultTexts.storage = candidateTexts.storage;
        resultTexts.items.reserve(firstLeft + kept.size());
        resultTexts.items.assign(items.begin(), items.begin() + std::ptrdiff_t(firstLeft));
        for (const std::size_t i : kept) {
            *person++ = candidates[qsizetype(i)];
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
