#pragma once

#include "platform/ui/ArrangedObjectsModel.h"

// The task table's rows: the arranged tasks of the list, with the titles
// of its columns (the list's four, or the columns named by identifier).
class WABTaskTableModel : public platform::ArrangedObjectsModel
{
    Q_OBJECT

public:
    using platform::ArrangedObjectsModel::ArrangedObjectsModel;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The title shows on one line.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // The columns by identifier (TASK_*), one per key of the model.
    void setColumnIdentifiers(const QStringList &identifiers) { m_identifiers = identifiers; }

private:
    QStringList m_identifiers;
};
