#pragma once

#include "platform/foundation/SortDescriptor.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the record lists share about their order: the descriptor a click on
// a column's header sorts by, the column the order is shown on, the order
// of a first launch, and the order kept in the user's defaults (a keyed
// archive of key, direction and comparison entries). Each list gives its
// columns' descriptors and the keys not kept.
class WABArrayController;

class WABListSortRules
{
public:
    // The key sorts in the user's order of the categories of that type,
    // then by unique id.
    static void installCategoryOrder(WABArrayController *controller, const QString &key, qint16 categoryType);

    WABListSortRules(QHash<QString, platform::SortDescriptor> byColumn, QStringList unstoredKeys,
                     QList<platform::SortDescriptor> defaults);

    // None for the columns that show no value to sort on.
    std::optional<platform::SortDescriptor> descriptorForColumn(const QString &identifier) const;
    // The column whose descriptor sorts first; empty when none does.
    QString columnSortedBy(const QList<platform::SortDescriptor> &descriptors) const;
    QList<platform::SortDescriptor> defaultDescriptors() const { return m_defaults; }
    // The sort after a click on the column's header; the same sort for a
    // column that does not sort.
    QList<platform::SortDescriptor> afterClick(const QList<platform::SortDescriptor> &current,
                                               const QString &identifier) const;
    // The unstored keys and keys no column sorts by are left out.
    QByteArray archived(const QList<platform::SortDescriptor> &descriptors) const;
    // Nothing kept or an unreadable archive gives the default order; a kept
    // empty list sorts by nothing.
    QList<platform::SortDescriptor> unarchived(const QByteArray &data) const;

private:
    bool isKnownKey(const QString &key) const;

    QHash<QString, platform::SortDescriptor> m_byColumn;
    QStringList m_unstoredKeys;
    QList<platform::SortDescriptor> m_defaults;
};
