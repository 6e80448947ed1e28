#pragma once

#include "WBRKCalendarElementGroup.h"

#include "platform/foundation/Predicate.h"

#include <QSet>

// A row of the task list (entity "TodoGroup"). Besides its stored
// attributes it holds, in memory only, the predicates the browser fetches
// with: what the row stands for (filter), the search in force and the status
// filter, combined by `predicate`. An invalid predicate stands for none.
class WBRKTodoGroup : public WBRKCalendarElementGroup
{
    Q_OBJECT

public:
    explicit WBRKTodoGroup(QObject *parent = nullptr);
    ~WBRKTodoGroup() override;

    virtual platform::Predicate filterPredicate() const;
    void setFilterPredicate(const platform::Predicate &predicate);
    platform::Predicate searchPredicate() const;
    void setSearchPredicate(const platform::Predicate &predicate);
    platform::Predicate statusPredicate() const;
    void setStatusPredicate(const platform::Predicate &predicate);
    int nbElements() const { return m_nbElements; }
    void setNbElements(int count) { m_nbElements = count; }

    // The AND of the predicates that are set (filter, search, status in that
    // order); the one alone when only one is; none when none is.
    platform::Predicate predicate() const;
    void setPredicate(const platform::Predicate &) { }
    // The keys whose changes change `key`: the three predicates for
    // "predicate", nothing for any other key.
    static QSet<QString> keyPathsForValuesAffectingValueForKey(const QString &key);

    // Each of summary, location, url and note contains the row's search text,
    // ignoring case and diacritics; none without a search text. The text is
    // an argument of the predicate, never read as predicate syntax.
    platform::Predicate createSearchPredicate() const;
    static platform::Predicate searchPredicateForText(const QString &text);

    // The memory-only predicates and the element count go with the stored
    // values: the combined predicate is computed afresh on next use.
    void didTurnIntoFault() override;

protected:
    // Stores a memory-only predicate and announces the change of its key and
    // of "predicate".
    void storePredicate(platform::Predicate &slot, const platform::Predicate &predicate, const QString &key);
    platform::Predicate storedFilterPredicate() const { return m_filterPredicate; }

private:
    platform::Predicate m_filterPredicate;
    platform::Predicate m_searchPredicate;
    platform::Predicate m_statusPredicate;
    int m_nbElements = 0;
};
