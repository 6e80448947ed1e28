#include "WABKPeoplePickerSearch.h"

#include "WTKPickerListModel.h"

#include <cstring>

namespace {

// Where the code unit ch next occurs in [from, end), or end. The C
// library's memchr (a vectorised scan) looks for the first byte of ch as it
// lies in memory; a hit that is not that code unit is stepped over.
const char16_t *findUnit(const char16_t *from, const char16_t *end, char16_t ch)
{
    const unsigned char firstByte = *reinterpret_cast<const unsigned char *>(&ch);
    const char *const start = reinterpret_cast<const char *>(from);
    const char *const stop = reinterpret_cast<const char *>(end);
    for (const char *at = start; at < stop;) {
        const auto *hit = static_cast<const char *>(std::memchr(at, firstByte, std::size_t(stop - at)));
        if (!hit)
            return end;
        const std::ptrdiff_t offset = hit - start;
        if (offset % 2 == 0 && from[offset / 2] == ch)
            return from + offset / 2;
        at = hit + 1;
    }
    return end;
}

// Where word first occurs in text, from `from` on, code unit for code
// unit; -1 when nowhere. Steps from one occurrence of the word's first code
// unit to the next and compares the rest there: most texts a search tests
// hold no match, and this passes over them faster than a general substring
// search.
inline qsizetype placeIn(QStringView text, QStringView word, qsizetype from = 0)
{
    const qsizetype size = word.size();
    if (size == 0 || from < 0 || size > text.size() - from)
        return -1;
    const char16_t *const w = word.utf16();
    const char16_t *const start = text.utf16();
    const char16_t *at = start + from;
    // One past the last place the word can start.
    const char16_t *const end = start + (text.size() - size) + 1;
    for (;; ++at) {
        if (*at != w[0]) {
            at = findUnit(at + 1, end, w[0]);
            if (at == end)
                return -1;
        }
        // Words are short: compared in place rather than by a call.
        qsizetype i = 1;
        while (i < size && at[i] == w[i])
            ++i;
        if (i == size)
            return at - start;
        if (at + 1 == end)
            return -1;
    }
}

inline bool holds(QStringView text, QStringView word) { return placeIn(text, word) >= 0; }

// Whether word occurs in text at `at`, its first `known` units being known
// to be there.
inline bool continuesAt(QStringView text, qsizetype at, QStringView word, qsizetype known)
{
    if (word.size() > text.size() - at)
        return false;
    const char16_t *const t = text.utf16() + at;
    const char16_t *const w = word.utf16();
    for (qsizetype i = known; i < word.size(); ++i)
        if (t[i] != w[i])
            return false;
    return true;
}

bool holdsWords(QStringView text, const std::vector<QStringView> &words, bool matchAll)
{
    if (words.empty())
        return false;
    for (const QStringView word : words) {
        const bool found = holds(text, word);
        if (matchAll != found)
            return found;
    }
    return matchAll;
}

std::vector<QStringView> viewsOf(const QStringList &words)
{
    return std::vector<QStringView>(words.cbegin(), words.cend());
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
    return holdsWords(text, viewsOf(words), matchAll);
}

bool matches(const WABKPersonTextCache::SearchText &text, const QStringList &words, bool matchAll, bool caseSensitive)
{
    return Matcher(words, matchAll, caseSensitive).matches(text);
}

Matcher::Matcher(const QStringList &words, bool matchAll, bool caseSensitive)
    : m_words(words)
    , m_views(viewsOf(m_words))
    , m_matchAll(matchAll)
    , m_caseSensitive(caseSensitive)
{
    if (!caseSensitive)
        for (const QStringView word : m_views)
            m_signatures.emplace_back(word);
}

QString Matcher::placedWord() const { return placing() ? m_words.front() : QString(); }

inline bool Matcher::foldedHolds(const WABKPersonTextCache::SearchText &text, QStringView folded) const
{
    // Most searches are one word.
    if (m_views.size() == 1) {
        return text.signature.mayHold(m_signatures.front()) && holds(folded, m_views.front());
    }
    if (m_views.empty())
        return false;
    for (std::size_t i = 0; i < m_views.size(); ++i) {
        const bool found = text.signature.mayHold(m_signatures[i]) && holds(folded, m_views[i]);
        if (m_matchAll != found)
            return found;
    }
    return m_matchAll;
}

bool Matcher::matches(const WABKPersonTextCache::SearchText &text) const
{
    return (m_caseSensitive ? holdsWords(text.flat, m_views, m_matchAll) : foldedHolds(text, text.folded))
        || (!text.labels.isEmpty()
            && holdsWords(m_caseSensitive ? text.labels : text.foldedLabels, m_views, m_matchAll));
}

inline bool Matcher::accepts(const WABKPersonTextCache::ListText &text) const
{
    if (m_caseSensitive ? holdsWords(text.text->flat, m_views, m_matchAll) : foldedHolds(*text.text, text.folded))
        return true;
    return text.hasLabels
        && holdsWords(m_caseSensitive ? text.text->labels : text.text->foldedLabels, m_views, m_matchAll);
}

bool Matcher::matches(const WABKPersonTextCache::ListText &text) const { return accepts(text); }

std::size_t Matcher::find(std::vector<WABKPersonTextCache::ListText> &items, std::size_t from, bool wanted,
                          const QString &placed) const
{
    using ListText = WABKPersonTextCache::ListText;
    const std::size_t count = items.size();
    if (from >= count)
        return count;
    if (placing()) {
        // One word against the folded texts (what typing mostly asks): the
        // same test as accepts(), noting where the word first occurs. When
        // it extends the word the items were placed for, it cannot occur
        // before that one did: it is looked for there first, and after.
        const WABKTextSignature::Word &signature = m_signatures.front();
        const QStringView word = m_views.front();
        const qsizetype known = !placed.isEmpty() && word.startsWith(placed) ? placed.size() : 0;
        ListText *const first = items.data();
        ListText *const last = first + count;
        for (ListText *item = first + from; item != last; ++item) {
            bool found = false;
            if (item->text) {
                qint32 &at = item->at;
                if (known == 0 || at == ListText::NotPlaced)
                    at = signature.mayHold(item->text->signature) ? qint32(placeIn(item->folded, word))
                                                                  : ListText::Absent;
                else if (at != ListText::Absent && !continuesAt(item->folded, at, word, known))
                    at = signature.mayHold(item->text->signature) ? qint32(placeIn(item->folded, word, at + 1))
                                                                  : ListText::Absent;
                found = at != ListText::Absent || (item->hasLabels && holds(item->text->foldedLabels, word));
            }
            if (found == wanted)
                return std::size_t(item - first);
        }
        return count;
    }
    for (; from < count; ++from) {
        const ListText &item = items[from];
        if ((item.text && accepts(item)) == wanted)
            return from;
    }
    return count;
}

} // namespace WABKPeoplePickerSearch
