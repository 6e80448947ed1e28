#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The people filter of the communication center: which rows of the people
// list (the "All" row aside) stay for a filter text. Each candidate is the
// searchable texts of a contact, or nothing for a row without contact; a
// candidate stays when the filter holds for one of its texts as a whole.
//
// Typing on (the new text begins with the previous one) narrows within the
// rows shown, as long as the result cannot grow; new content restarts from
// the whole list.
class WABComCenterPeopleFilter
{
public:
    using Candidates = QList<std::optional<QStringList>>;

    // The indexes into candidates that stay, in order. An empty (or spaces
    // only) filter keeps every candidate.
    QList<int> arrange(const Candidates &candidates, const QString &filter, bool allWords, bool caseSensitive);
    // The list was filled again: the next arrangement starts from it whole.
    void contentDidChange();

    QString oldFilterString() const { return m_oldFilter; }

private:
    QString m_oldFilter;
    QList<int> m_shown;
    bool m_narrowable = false;
};
