#include "MapAddressListModel.h"

#include "WCKPerson.h"

#include <QPainter>
#include <QPainterPath>

MapAddressListModel::MapAddressListModel(QObject *parent) : QAbstractListModel(parent) {}

int MapAddressListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant MapAddressListModel::data(const QModelIndex &index, int role) const
{
    const MapDataPtr entry = m_entries.value(index.row());
    if (!entry)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return WCKPerson::prettyPrintFormattedAddress(entry->addressDictionary()).trimmed();
    case Qt::DecorationRole:
        return markerImage(index.row() == m_selectedRow);
    default:
        return {};
    }
}

void MapAddressListModel::append(const MapDataPtr &mapData)
{
    beginInsertRows({}, int(m_entries.size()), int(m_entries.size()));
    m_entries.append(mapData);
    endInsertRows();
}

void MapAddressListModel::clear()
{
    beginResetModel();
    m_entries.clear();
    m_selectedRow = -1;
    endResetModel();
}

void MapAddressListModel::setSelectedRow(int row)
{
    const int old = m_selectedRow;
    m_selectedRow = row;
    decorationChanged(old);
    decorationChanged(row);
}

void MapAddressListModel::decorationChanged(int row)
{
    if (row >= 0 && row < m_entries.size())
        Q_EMIT dataChanged(index(row), index(row), {Qt::DecorationRole});
}

QImage MapAddressListModel::markerImage(bool selected)
{
    QImage image(16, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath pin;
    pin.moveTo(8, 19);
    pin.cubicTo(2, 11, 1, 9, 1, 7);
    pin.arcTo(QRectF(1, 0, 14, 14), 180, -180);
    pin.cubicTo(15, 9, 14, 11, 8, 19);
    painter.setPen(QPen(selected ? QColor(130, 0, 10) : QColor(110, 110, 110), 1));
    painter.setBrush(selected ? QColor(208, 2, 27) : QColor(180, 180, 180));
    painter.drawPath(pin);
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(8, 7), 2.5, 2.5);
    painter.end();
    return image;
}
