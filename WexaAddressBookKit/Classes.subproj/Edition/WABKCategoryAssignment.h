#pragma once

// The categories the edition panel gives a contact, by unique id: any
// number of person categories, one of them primary, or the no-category
// entry ("0") alone. Every operation keeps the rules: the no-category entry
// is never assigned with a real category, when assigned it is the primary,
// and unticking the last real category assigns it again.

#include <QString>
#include <QStringList>

class WABKCategoryAssignment
{
public:
    static QString noneId() { return QStringLiteral("0"); }

    // offered: the person categories in the pop-up's order, no-category first.
    explicit WABKCategoryAssignment(QStringList offered = {noneId()});

    // From the contact: its category ids and primary id (an empty or unknown
    // primary gives the no-category entry). kept: ids of existing categories
    // that are not offered (no longer of the person kind); the contact keeps
    // them unless the no-category entry is chosen.
    void load(const QStringList &categoryIds, const QString &primaryId, const QStringList &kept = {});

    // A pop-up choice: the category becomes the primary and is assigned.
    void choose(const QString &id);
    // A tick in the sheet's table (also Space and Return).
    void setTicked(const QString &id, bool on);
    // The sheet's primary button.
    void makePrimary(const QString &id);
    // The offered list changed (categories added or removed elsewhere);
    // kept as for load.
    void setOffered(const QStringList &offered, const QStringList &kept = {});

    QStringList assigned() const { return m_assigned; }
    QString primary() const { return m_primary; }
    bool isAssigned(const QString &id) const { return m_assigned.contains(id); }
    // The pop-up item shown selected: the primary's, 0 when none.
    int popupIndex() const;

    // What saving writes, in order: remove every current id, set the primary
    // (the no-category entry clears them), then add the assigned ids (none
    // when only the no-category entry is assigned).
    struct Save
    {
        QString primary;
        QStringList added;
    };
    Save save() const;

private:
    void assignNoneOnly();
    void add(const QString &id);

    int rank(const QString &id) const;

    QStringList m_offered;
    QStringList m_kept;
    QStringList m_assigned; // in the order offered, kept ones last
    QString m_primary;
};
