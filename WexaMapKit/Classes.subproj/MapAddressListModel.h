#pragma once

// The pane's list of addresses: one row per MapData, shown as its address
// laid out by its country, with a red marker on the selected row and a grey
// one on the others.

#include "MapData.h"

#include <QAbstractListModel>
#include <QIcon>

class MapAddressListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit MapAddressListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    void append(const MapDataPtr &mapData);
    void clear();
    const QList<MapDataPtr> &entries() const { return m_entries; }
    MapDataPtr entry(int row) const { return m_entries.value(row); }
    void setSelectedRow(int row);

    static QIcon markerIcon(bool selected);

private:
    QList<MapDataPtr> m_entries;
    int m_selectedRow = -1;
};
