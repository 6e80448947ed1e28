#pragma once

#include "platform/ui/ArrangedObjectsModel.h"

#include <QMimeData>

#include <functional>
#include <memory>

// The event list's rows: the arranged events of the pane, with the titles
// of its columns (title, start, end, location).
class WABEventTableModel : public platform::ArrangedObjectsModel
{
    Q_OBJECT

public:
    explicit WABEventTableModel(platform::ArrayController *controller, QObject *parent = nullptr);
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // What a drag of rows carries (the pane's drag data); without one the
    // rows are not dragged.
    using DragWriter = std::function<std::unique_ptr<QMimeData>(const QList<int> &rows)>;
    void setDragWriter(DragWriter writer) { m_dragWriter = std::move(writer); }
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;

private:
    DragWriter m_dragWriter;
};
