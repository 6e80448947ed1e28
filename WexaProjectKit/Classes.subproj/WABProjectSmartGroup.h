#pragma once

#include "WABProjectGroup.h"

#include <QByteArray>
#include <QDate>

// A smart filter of the projects' source list ("ProjectSmartGroup"): its
// rule is kept as a predicate format that may speak of days relative to
// today ("$-10_start", "$0_end"). The rule is resolved against the current
// day whenever it is asked for on a new day, so "modified in the last 10
// days" keeps meaning that in a session that runs for weeks, and again
// whenever its stored format changes (an undo, a merged change) or it is
// turned into a fault. A rule given with setFilterPredicate() is used as it
// stands in place of the format's until the format is set again.
class WABProjectSmartGroup : public WABProjectGroup
{
    Q_OBJECT

public:
    using WABProjectGroup::WABProjectGroup;

    QString filterPredicateFormat() const
    {
        return valueForKey(QStringLiteral("filterPredicateFormat")).toString();
    }
    void setFilterPredicateFormat(const QString &format);
    bool conjonction() const { return valueForKey(QStringLiteral("conjonction")).toBool(); }
    void setConjonction(bool flag) { setValueForKey(flag, QStringLiteral("conjonction")); }
    QByteArray predicateData() const { return valueForKey(QStringLiteral("predicateData")).toByteArray(); }
    void setPredicateData(const QByteArray &data) { setValueForKey(data, QStringLiteral("predicateData")); }

    void didTurnIntoFault() override;

protected:
    platform::Predicate filterPredicateAt(const QDateTime &now) const override;

private:
    mutable platform::Predicate m_resolved;
    mutable QDate m_resolvedDay;
    mutable QString m_resolvedFormat;
};
