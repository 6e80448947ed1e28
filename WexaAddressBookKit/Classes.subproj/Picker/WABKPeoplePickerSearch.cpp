#include "WABKPeoplePickerSearch.h"

#include "WTKPickerListModel.h"

#include <bit>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if !defined(__SSE2__)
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
#endif

// Whether word occurs in text at `at`, its first `known` units being known
// to be there (words are short: compared in place rather than by a call).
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

// Where word first occurs in text after `from` (a place before the last one
// the word fits in), code unit for code unit; -1 when nowhere. Most texts a
// search reads hold no match, and this passes over them faster than a
// general substring search: sixteen places at a time are asked whether they
// hold the word's first and last code units (vector compares), and only the
// places holding both are compared through. Without vectors it steps from
// one occurrence of the first code unit to the next.
qsizetype placeAfter(QStringView text, QStringView word, qsizetype from)
{
    const qsizetype size = word.size();
    const char16_t *const w = word.utf16();
    const char16_t *const start = text.utf16();
    const char16_t *at = start + from + 1;
    // One past the last place the word can start.
    const char16_t *const end = start + (text.size() - size) + 1;
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi16(short(w[0]));
    const __m128i last = _mm_set1_epi16(short(w[size - 1]));
    // Sixteen places from `at` on, one bit each: whether the place holds the
    // word's first unit and the word's last unit lies where it would end.
    // The last units read lie inside the text.
    const auto candidates = [&](const char16_t *place) {
        const auto unitsAt = [](const char16_t *units) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i *>(units));
        };
        const __m128i low = _mm_and_si128(_mm_cmpeq_epi16(unitsAt(place), first),
                                          _mm_cmpeq_epi16(unitsAt(place + size - 1), last));
        const __m128i high = _mm_and_si128(_mm_cmpeq_epi16(unitsAt(place + 8), first),
                                           _mm_cmpeq_epi16(unitsAt(place + 8 + size - 1), last));
        return unsigned(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
    };
    if (end - at >= 16) {
        for (; end - at >= 16; at += 16)
            for (unsigned bits = candidates(at); bits; bits &= bits - 1) {
                const char16_t *const place = at + std::countr_zero(bits);
                if (continuesAt(text, place - start, word, 1))
                    return place - start;
            }
        // The last sixteen places, less those already asked.
        const char16_t *const block = end - 16;
        for (unsigned bits = candidates(block) >> (at - block); bits; bits &= bits - 1) {
            const char16_t *const place = at + std::countr_zero(bits);
            if (continuesAt(text, place - start, word, 1))
                return place - start;
        }
        return -1;
    }
    for (; at < end; ++at)
        if (*at == w[0] && continuesAt(text, at - start, word, 1))
            return at - start;
    return -1;
#else
    for (;; ++at) {
        if (*at != w[0]) {
            at = findUnit(at + 1, end, w[0]);
            if (at == end)
                return -1;
        }
        if (continuesAt(text, at - start, word, 1))
            return at - start;
        if (at + 1 == end)
            return -1;
    }
#endif
}

// Where word first occurs in text, from `from` on; -1 when nowhere. A word
// at `from` itself (a name typed from its start) is found without a scan.
inline qsizetype placeIn(QStringView text, QStringView word, qsizetype from = 0)
{
    const qsizetype size = word.size();
    if (size == 0 || from < 0 || size > text.size() - from)
        return -1;
    if (continuesAt(text, from, word, 0))
        return from;
    return size == text.size() - from ? -1 : placeAfter(text, word, from);
}

inline bool holds(QStringView text, QStringView word) { return placeIn(text, word) >= 0; }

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
    // Most searches are one word. A letter or a digit is answered by the
    // signature alone.
    if (m_views.size() == 1) {
        const WABKTextSignature::Word &signature = m_signatures.front();
        return signature.mayHold(text.signature) && (signature.decides() || holds(folded, m_views.front()));
    }
    if (m_views.empty())
        return false;
    for (std::size_t i = 0; i < m_views.size(); ++i) {
        const WABKTextSignature::Word &signature = m_signatures[i];
        const bool found = signature.mayHold(text.signature) && (signature.decides() || holds(folded, m_views[i]));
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

template <typename Visit>
std::size_t Matcher::scan(std::vector<WABKPersonTextCache::ListText> &items, std::size_t from, const QString &placed,
                          Visit visit) const
{
    using ListText = WABKPersonTextCache::ListText;
    const std::size_t count = items.size();
    if (from >= count)
        return count;
    ListText *const first = items.data();
    ListText *const last = first + count;
    if (placing()) {
        // One word against the folded texts (what typing mostly asks): the
        // same test as accepts(), noting where the word first occurs. When
        // it extends the word the items were placed for, it cannot occur
        // before that one did: it is looked for there first, and after.
        const WABKTextSignature::Word &signature = m_signatures.front();
        const QStringView word = m_views.front();
        const qsizetype known = !placed.isEmpty() && word.startsWith(placed) ? placed.size() : 0;
        if (signature.decides()) {
            // A letter or a digit (the first keystroke): the signature
            // answers, and the text is only read where the letter would
            // begin it; elsewhere the place is left to the next keystroke.
            const char16_t unit = word.front().unicode();
            for (ListText *item = first + from; item != last; ++item) {
                bool found = false;
                if (item->text) {
                    item->at = !signature.mayHold(item->text->signature) ? ListText::Absent
                        : item->folded.front().unicode() == unit         ? 0
                                                                         : ListText::NotPlaced;
                    found = item->at != ListText::Absent
                        || (item->hasLabels && holds(item->text->foldedLabels, word));
                }
                if (visit(std::size_t(item - first), found))
                    return std::size_t(item - first);
            }
            return count;
        }
        // Where a text holds the earlier word, the word is sought from there
        // on; the text then holds the units and pairs of that word, and only
        // those of the rest are asked of its signature. One unit more (a
        // keystroke) is a single compare, made first; a longer rest is first
        // asked of the signature, which leaves out most texts lacking it.
        const WABKTextSignature::Word rest(known > 0 ? word.sliced(known - 1) : QStringView());
        // Where the word first occurs in the text of an item that has one.
        const auto placeOf = [&](const ListText &item, auto restFirst) -> qint32 {
            const qint32 at = item.at;
            const WABKTextSignature &text = item.text->signature;
            if (known > 0 && at >= 0) {
                if constexpr (restFirst) {
                    if (!rest.mayHold(text))
                        return ListText::Absent;
                    return continuesAt(item.folded, at, word, known) ? at : qint32(placeIn(item.folded, word, at + 1));
                } else {
                    if (continuesAt(item.folded, at, word, known))
                        return at;
                    return rest.mayHold(text) ? qint32(placeIn(item.folded, word, at + 1)) : ListText::Absent;
                }
            }
            if (known == 0 || at == ListText::NotPlaced)
                return signature.mayHold(text) ? qint32(placeIn(item.folded, word)) : ListText::Absent;
            return at;
        };
        const auto placeAll = [&](auto restFirst) {
            for (ListText *item = first + from; item != last; ++item) {
                bool found = false;
                if (item->text) {
                    item->at = placeOf(*item, restFirst);
                    found = item->at >= 0 || (item->hasLabels && holds(item->text->foldedLabels, word));
                }
                if (visit(std::size_t(item - first), found))
                    return std::size_t(item - first);
            }
            return count;
        };
        if (known > 0 && word.size() - known > 1)
            return placeAll(std::true_type());
        return placeAll(std::false_type());
    }
    for (ListText *item = first + from; item != last; ++item)
        if (visit(std::size_t(item - first), item->text && accepts(*item)))
            return std::size_t(item - first);
    return count;
}

std::size_t Matcher::find(std::vector<WABKPersonTextCache::ListText> &items, std::size_t from, bool wanted,
                          const QString &placed) const
{
    return scan(items, from, placed, [wanted](std::size_t, bool found) { return found == wanted; });
}

std::vector<std::size_t> Matcher::holders(std::vector<WABKPersonTextCache::ListText> &items, std::size_t from,
                                          const QString &placed) const
{
    std::vector<std::size_t> holding;
    scan(items, from, placed, [&holding](std::size_t index, bool found) {
        if (found)
            holding.push_back(index);
        return false;
    });
    return holding;
}

} // namespace WABKPeoplePickerSearch
