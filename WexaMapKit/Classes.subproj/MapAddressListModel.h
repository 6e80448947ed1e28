#pragma once

// The pane's list of addresses: one row per MapData, shown as its address
// laid out by its country, with a red marker on the selected row and a grey
// one on the others. The table showing it marks the row whose map is being
// fetched with its own progress square.

#include "MapData.h"

#include <QAbstractListModel>
#include <QImage>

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

    static constexpr int rowHeight = 40;
    static QImage markerImage(bool selected);

private:
    QList<MapDataPtr> m_entries;
    int m_selectedRow = -1;
    void decorationChanged(int row);
};
