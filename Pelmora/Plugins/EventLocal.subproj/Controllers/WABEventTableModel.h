#pragma once

#include "platform/ui/ArrangedObjectsModel.h"

// The event list's rows: the arranged events of the pane, with the titles
// of its columns (title, start, end, location).
class WABEventTableModel : public platform::ArrangedObjectsModel
{
    Q_OBJECT

public:
    explicit WABEventTableModel(platform::ArrayController *controller, QObject *parent = nullptr);
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};
