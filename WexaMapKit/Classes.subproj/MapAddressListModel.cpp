#include "MapAddressListModel.h"

#include "MapPages.h"
#include "WCKPerson.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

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
    case Qt::SizeHintRole:
        // Rows are 40 points high, room for a three-line address at 10 points.
        return QSize(0, rowHeight);
    case Qt::DecorationRole:
        if (index.row() == m_busyRow)
            return busyIcon();
        return markerIcon(index.row() == m_selectedRow);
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
    m_busyRow = -1;
    endResetModel();
}

void MapAddressListModel::setSelectedRow(int row)
{
    const int old = m_selectedRow;
    m_selectedRow = row;
    decorationChanged(old);
    decorationChanged(row);
}

void MapAddressListModel::setBusyRow(int row)
{
    if (row == m_busyRow)
        return;
    const int old = m_busyRow;
    m_busyRow = row;
    decorationChanged(old);
    decorationChanged(row);
}

void MapAddressListModel::decorationChanged(int row)
{
    if (row >= 0 && row < m_entries.size())
        Q_EMIT dataChanged(index(row), index(row), {Qt::DecorationRole});
}

QIcon MapAddressListModel::busyIcon()
{
    return QIcon(QPixmap::fromImage(MapPages::waitImage(16)));
}

QIcon MapAddressListModel::markerIcon(bool selected)
{
    QPixmap pixmap(16, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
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
    return QIcon(pixmap);
}
