#include "WABEventTableModel.h"

#include "WTKListSupport.h"
#include "WABEventsString.h"

#include <QDateTime>
#include <algorithm>
#include "platform/foundation/ShortDateText.h"

WABEventTableModel::WABEventTableModel(platform::ArrayController *controller, QObject *parent)
    : platform::ArrangedObjectsModel(controller,
                                     {QStringLiteral("summary"), QStringLiteral("dtstart"), QStringLiteral("dtend"),
                                      QStringLiteral("location")},
                                     parent)
{
}

QVariant WABEventTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return platform::ArrangedObjectsModel::headerData(section, orientation, role);
    switch (section) {
    case 0:
        return WABEventsString("Title");
    case 1:
        return WABEventsString("Start");
    case 2:
        return WABEventsString("End");
    case 3:
        return WABEventsString("Location");
    default:
        return {};
    }
}

QVariant WABEventTableModel::data(const QModelIndex &index, int role) const
{
    const QVariant value = platform::ArrangedObjectsModel::data(index, role);
    if (role == Qt::DisplayRole && value.typeId() == QMetaType::QDateTime)
        return platform::shortDateTimeText(value.toDateTime());
    return value;
}

Qt::ItemFlags WABEventTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = platform::ArrangedObjectsModel::flags(index);
    if (m_dragWriter && index.isValid())
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

QMimeData *WABEventTableModel::mimeData(const QModelIndexList &indexes) const
{
    if (!m_dragWriter)
        return nullptr;
    const QList<int> rows = WTKSortedDistinctRows(indexes);
    return m_dragWriter(rows).release();
}
