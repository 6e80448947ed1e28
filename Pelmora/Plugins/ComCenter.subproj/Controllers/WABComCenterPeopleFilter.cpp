#include "WABComCenterPeopleFilter.h"

#include "WABComCenterSearch.h"

#include <QVariant>

#include <algorithm>

QList<int> WABComCenterPeopleFilter::arrange(const Candidates &candidates, const QString &filter, bool allWords,
                                             bool caseSensitive)
{
    QList<int> all;
    all.reserve(candidates.size());
    for (int i = 0; i < candidates.size(); ++i)
        all << i;

    const QString text = WABComCenterSearch::normalized(filter);
    const QStringList words = WABComCenterSearch::words(text, WABComCenterSearch::LeadingQuote::RemovesItself);
    if (words.isEmpty()) {
        m_oldFilter.clear();
        m_shown = all;
        m_narrowable = true;
        return all;
    }

    // Narrow within the rows shown when the text only grew and the result
    // cannot gain rows: all words, or any word without a new word added. A
    // case-sensitive search grows only from the same letters: "Inv" then
    // "invoice" may match rows that "Inv" left out.
    QList<int> pool = all;
    if (m_narrowable && !m_oldFilter.isEmpty()
        && text.startsWith(m_oldFilter, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive)) {
        const QString added = text.mid(m_oldFilter.size());
        if (allWords || !added.contains(QLatin1Char(' ')))
            pool = m_shown;
    }

    const platform::Predicate predicate =
        WABComCenterSearch::predicateForWords(words, QString(), allWords, caseSensitive);
    QList<int> kept;
    for (int index : std::as_const(pool)) {
        const std::optional<QStringList> &candidate = candidates.value(index);
        if (candidate && std::any_of(candidate->cbegin(), candidate->cend(), [&predicate](const QString &text) {
                return predicate.evaluateWithObject(QVariant(text));
            }))
            kept << index;
    }
    m_oldFilter = text;
    m_shown = kept;
    m_narrowable = true;
    return kept;
}

void WABComCenterPeopleFilter::contentDidChange()
{
    m_narrowable = false;
    m_shown.clear();
}
