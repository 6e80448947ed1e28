#pragma once

#include "WBRKDayClock.h"
#include "WBRKSmartGroupFilter.h"

#include <QByteArray>
#include <QPointer>

// What the task and the event smart groups add to their group class: the
// stored predicate format with relative dates, the rule editor's choice and
// rows, and a filter predicate built from the format for the current day.
// When the day changes the built predicate is dropped and "filterPredicate"
// and "predicate" are announced, so browsers fetch again with the new dates.
template <class Group> class WBRKSmartGroup : public Group
{
public:
    explicit WBRKSmartGroup(QObject *parent = nullptr)
        : Group(parent)
    {
        QObject::connect(WBRKDayClock::sharedInstance(), &WBRKDayClock::dayChanged, this, [this] {
            m_builtFilter.reset();
            this->didChangeValueForKey(QStringLiteral("filterPredicate"));
            this->didChangeValueForKey(QStringLiteral("predicate"));
        });
    }

    QString filterPredicateFormat() const
    {
        return this->valueForKey(QStringLiteral("filterPredicateFormat")).toString();
    }
    void setFilterPredicateFormat(const QString &format)
    {
        this->setValueForKey(
            format.isEmpty() ? QVariant() : QVariant(format), QStringLiteral("filterPredicateFormat"));
    }
    QVariant conjonction() const { return this->valueForKey(QStringLiteral("conjonction")); }
    void setConjonction(const QVariant &conjonction)
    {
        this->setValueForKey(conjonction, QStringLiteral("conjonction"));
    }
    QByteArray predicateData() const
    {
        return this->valueForKey(QStringLiteral("predicateData")).toByteArray();
    }
    void setPredicateData(const QByteArray &data)
    {
        this->setValueForKey(data.isNull() ? QVariant() : QVariant(data), QStringLiteral("predicateData"));
    }

    // Never called by this library; not owned.
    QObject *delegate() const { return m_delegate.data(); }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // The predicate the owner set, else the one built from the format for
    // today (rebuilt when the day or the format changes), else none.
    platform::Predicate filterPredicate() const override
    {
        if (const platform::Predicate set = this->storedFilterPredicate(); set.isValid())
            return set;
        return m_builtFilter.predicateFor(filterPredicateFormat(), WBRKDayClock::sharedInstance()->now());
    }

    void didChangeValueForKey(const QString &key) override
    {
        if (key == QLatin1String("filterPredicateFormat"))
            m_builtFilter.reset();
        Group::didChangeValueForKey(key);
    }

    // A fault forgets the predicate built from its format (the stored format
    // may differ once read again) and its delegate.
    void didTurnIntoFault() override
    {
        m_builtFilter.reset();
        m_delegate.clear();
        Group::didTurnIntoFault();
    }

private:
    mutable WBRKSmartGroupFilter m_builtFilter;
    QPointer<QObject> m_delegate;
};
