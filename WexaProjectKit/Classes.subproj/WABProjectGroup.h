#pragma once

#include "platform/foundation/Predicate.h"
#include "platform/objectstore/ManagedObject.h"

#include <QDateTime>
#include <QStringList>

// A group of the projects' source list ("ProjectGroup"): its name, order and
// flags, a remembered search text, the category or contact it stands for,
// and the predicates the projects module sets on it (its own rule, the
// search field's, the status segments', the current box's), which combine
// into the one predicate the project list is fetched with.
class WABProjectGroup : public platform::ManagedObject
{
    Q_OBJECT

public:
    using platform::ManagedObject::ManagedObject;

    QString name() const { return valueForKey(QStringLiteral("name")).toString(); }
    void setName(const QString &name) { setValueForKey(name, QStringLiteral("name")); }
    int order() const { return valueForKey(QStringLiteral("order")).toInt(); }
    void setOrder(int order) { setValueForKey(order, QStringLiteral("order")); }
    bool isEditable() const { return valueForKey(QStringLiteral("isEditable")).toBool(); }
    void setIsEditable(bool flag) { setValueForKey(flag, QStringLiteral("isEditable")); }
    bool isSelectable() const { return valueForKey(QStringLiteral("isSelectable")).toBool(); }
    void setIsSelectable(bool flag) { setValueForKey(flag, QStringLiteral("isSelectable")); }
    QString search() const { return valueForKey(QStringLiteral("search")).toString(); }
    // An empty text is stored as nil.
    void setSearch(const QString &text);
    QString reference() const { return valueForKey(QStringLiteral("reference")).toString(); }
    void setReference(const QString &text) { setValueForKey(text, QStringLiteral("reference")); }
    QString refUID() const { return valueForKey(QStringLiteral("refUID")).toString(); }
    void setRefUID(const QString &uid) { setValueForKey(uid, QStringLiteral("refUID")); }

    // The group's own rule (a smart group builds it from its stored format).
    virtual platform::Predicate filterPredicate() const;
    void setFilterPredicate(const platform::Predicate &predicate);
    platform::Predicate searchPredicate() const { return m_search; }
    void setSearchPredicate(const platform::Predicate &predicate);
    platform::Predicate statusPredicate() const { return m_status; }
    void setStatusPredicate(const platform::Predicate &predicate);
    platform::Predicate boxIndexPredicate() const { return m_box; }
    void setBoxIndexPredicate(const platform::Predicate &predicate);
    // "boxIndex == <box>", the box as an argument.
    static platform::Predicate predicateForBoxIndex(int box);
    int nbElements() const { return m_count; }
    void setNbElements(int count) { m_count = count; }

    // The AND of the filter, search, status and box predicates that are set
    // (in that order); the one alone when only one is; invalid when none is.
    platform::Predicate predicate() const;
    // The same with the filter resolved against a given moment (smart groups
    // speak of days relative to it).
    platform::Predicate predicateAt(const QDateTime &now) const;
    // Projects whose summary, location, url or note contain the search text,
    // ignoring case and diacritics; the text enters as an argument, so quotes
    // and backslashes in it are plain characters. Invalid without a text.
    platform::Predicate createSearchPredicate() const;

    static QStringList keyPathsForValuesAffectingValueForKey(const QString &key);

    // A group turned into a fault forgets its predicates and its count.
    void didTurnIntoFault() override;

protected:
    virtual platform::Predicate filterPredicateAt(const QDateTime &now) const;
    void announce(const QString &key) { Q_EMIT valueChanged(key); }

private:
    platform::Predicate m_filter;
    platform::Predicate m_search;
    platform::Predicate m_status;
    platform::Predicate m_box;
    int m_count = 0;
};
