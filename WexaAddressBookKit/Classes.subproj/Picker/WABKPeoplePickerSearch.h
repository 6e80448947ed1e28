#pragma once

// The people picker's search, as plain functions: whether a text matches
// a query's words (how the typed text becomes a query and words, and when a
// search may filter the rows listed now, is WABKContactSearchQuery).

#include "WABKPersonTextCache.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace WABKPeoplePickerSearch {

// The form compared without case sensitivity: case and accents folded.
QString foldedKey(const QString &text);
// The words as they are compared: folded unless caseSensitive.
QStringList comparedWords(const QStringList &words, bool caseSensitive);
// Whether the text holds the words (as comparedWords gives them, the text
// folded the same way): all of them (matchAll) or any, as literal
// substrings. An empty word matches nothing.
bool matches(const QString &text, const QStringList &words, bool matchAll);
// Whether a person's search text holds the words (as comparedWords gives
// them): its flat text, or failing that its custom fields' labels.
bool matches(const WABKPersonTextCache::SearchText &text, const QStringList &words, bool matchAll, bool caseSensitive);

// The same test as the function above, its words prepared once for the many
// persons one search goes through. Folded texts are first asked through
// their signatures, which leave most texts out without reading them.
class Matcher
{
public:
    Matcher(const QStringList &words, bool matchAll, bool caseSensitive);
    bool matches(const WABKPersonTextCache::SearchText &text) const;
    bool matches(const WABKPersonTextCache::ListText &text) const;

    // The first of items, from `from` on, that holds the words (wanted) or
    // does not (not wanted); items.size() when there is none. An item
    // without a text holds nothing. A search of one word without case notes
    // in each item it tests where the word first occurs (see ListText; a
    // letter or a digit, which the signature answers, is placed only where
    // it begins the text); placed is the word the items were placed for
    // before this search (SearchTexts::placedWord).
    std::size_t find(std::vector<WABKPersonTextCache::ListText> &items, std::size_t from, bool wanted,
                     const QString &placed) const;
    // The items from `from` on that hold the words, by index and in order:
    // find's test, places noted the same way, in one pass.
    std::vector<std::size_t> holders(std::vector<WABKPersonTextCache::ListText> &items, std::size_t from,
                                     const QString &placed) const;
    // The word the items' places stand for once find (or holders) has
    // tested each of them; empty when this search places nothing.
    QString placedWord() const;

private:
    bool placing() const { return !m_caseSensitive && m_views.size() == 1 && !m_views.front().isEmpty(); }
    // Tests the items from `from` on, in order, telling visit(index, found)
    // of each, until visit answers true; the index it stopped at, or
    // items.size().
    template <typename Visit>
    std::size_t scan(std::vector<WABKPersonTextCache::ListText> &items, std::size_t from, const QString &placed,
                     Visit visit) const;
    bool foldedHolds(const WABKPersonTextCache::SearchText &text, QStringView folded) const;
    bool accepts(const WABKPersonTextCache::ListText &text) const;

    QStringList m_words;
    std::vector<QStringView> m_views; // of m_words
    std::vector<WABKTextSignature::Word> m_signatures; // of m_words
    bool m_matchAll;
    bool m_caseSensitive;
};

} // namespace WABKPeoplePickerSearch
