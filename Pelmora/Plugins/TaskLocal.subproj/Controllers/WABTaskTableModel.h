#pragma once

#include "platform/ui/ArrangedObjectsModel.h"

// The task table's rows: the arranged tasks of the list, with the titles
// of its columns.
class WABTaskTableModel : public platform::ArrangedObjectsModel
{
    Q_OBJECT

public:
    using platform::ArrangedObjectsModel::ArrangedObjectsModel;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
};
