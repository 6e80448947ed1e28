#include "WABCategoryTableModel.h"

#include "WABCategory.h"
#include "WABCategoryArrayController.h"
#include "WABHeaderArtwork.h"
#include "WABShellArtwork.h"


#include <QMimeData>
#include <QPainter>

const QList<qint16> &WABCategoryTableModel::columnTypes()
{
    static const QList<qint16> types{ WABCategory::personCategoryType, WABCategory::groupCategoryType,
                                      WABCategory::taskCategoryType, WABCategory::eventCategoryType,
                                      WABCategory::recordCategoryType, WABCategory::projectCategoryType };
    return types;
}

WABCategoryTableModel::WABCategoryTableModel(WABCategoryArrayController *list, QObject *parent)
    : QAbstractTableModel(parent)
    , m_list(list)
{
    connect(list, &WABCategoryArrayController::arrangedObjectsChanged, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

WABCategory *WABCategoryTableModel::categoryAt(int row) const { return m_list->arrangedObjectAt(row); }

qint16 WABCategoryTableModel::typeOfColumn(int column)
{
    return columnTypes().value(column - FirstTypeColumn, 0);
}

QImage WABCategoryTableModel::swatch(const WABCategory *category)
{
    return category ? category->image() : QImage();
}

int WABCategoryTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_list->arrangedObjects().size());
}

int WABCategoryTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : FirstTypeColumn + int(columnTypes().size());
}

QVariant WABCategoryTableModel::data(const QModelIndex &index, int role) const
{
    const WABCategory *category = categoryAt(index.row());
    if (!category)
        return {};
    if (index.column() == ColorColumn) {
        if (role == Qt::DecorationRole)
            return swatch(category);
        return {};
    }
    if (index.column() == NameColumn) {
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return category->name();
        return {};
    }
    if (role == Qt::CheckStateRole)
        return category->containsType(typeOfColumn(index.column())) ? Qt::Checked : Qt::Unchecked;
    return {};
}

QString WABCategoryTableModel::kindTitle(qint16 type)
{
    switch (type) {
    case WABCategory::personCategoryType:
        return WABCategory::localizedString("Contacts");
    case WABCategory::groupCategoryType:
        return WABCategory::localizedString("Groups");
    case WABCategory::taskCategoryType:
        return WABCategory::localizedString("Tasks");
    case WABCategory::eventCategoryType:
        return WABCategory::localizedString("Events");
    case WABCategory::recordCategoryType:
        return WABCategory::localizedString("Communications");
    case WABCategory::projectCategoryType:
        return WABCategory::localizedString("Projects");
    default:
        return {};
    }
}

QImage WABCategoryTableModel::headerPicture(int section)
{
    if (section == ColorColumn)
        return WABHeaderArtwork::image(QStringLiteral("flagged_header"));
    switch (typeOfColumn(section)) {
    case WABCategory::personCategoryType:
        return WABShellArtwork::image(QStringLiteral("ContactNormal"));
    case WABCategory::groupCategoryType:
        return WABShellArtwork::image(QStringLiteral("GroupNormal"));
    case WABCategory::taskCategoryType:
        return WABShellArtwork::image(QStringLiteral("TaskNormal"));
    case WABCategory::eventCategoryType:
        return WABShellArtwork::image(QStringLiteral("EventNormal"));
    case WABCategory::recordCategoryType:
        return WABShellArtwork::image(QStringLiteral("ComNormal"));
    case WABCategory::projectCategoryType:
        return WABShellArtwork::image(QStringLiteral("ProjectNormal"));
    default:
        return {};
    }
}

QVariant WABCategoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The name column has a title; the others show the picture of what
    // they stand for, their title as the tooltip.
    if (section == NameColumn)
        return role == Qt::DisplayRole ? QVariant(WABCategory::localizedString("Name")) : QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return QString();
    case Qt::DecorationRole:
        return headerPicture(section);
    case Qt::ToolTipRole:
        return section == ColorColumn ? WABCategory::localizedString("Color") : kindTitle(typeOfColumn(section));
    default:
        return {};
    }
}

Qt::ItemFlags WABCategoryTableModel::flags(const QModelIndex &index) const
{
    const WABCategory *category = categoryAt(index.row());
    if (!category)
        return m_list->canMoveRows() ? Qt::ItemIsDropEnabled : Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (m_list->canMoveRows() && !category->isNoneCategory())
        flags |= Qt::ItemIsDragEnabled;
    if (!category->isEditable())
        return flags;
    if (index.column() == NameColumn)
        flags |= Qt::ItemIsEditable;
    else if (index.column() >= FirstTypeColumn)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool WABCategoryTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    WABCategory *category = categoryAt(index.row());
    if (!category || !category->isEditable())
        return false;
    if (index.column() == NameColumn && role == Qt::EditRole) {
        // Taken as typed; an empty name is refused, as the sheet's OK is.
        const QString name = value.toString();
        if (name.isEmpty())
            return false;
        category->setName(name);
    } else if (index.column() >= FirstTypeColumn && role == Qt::CheckStateRole) {
        const qint16 type = typeOfColumn(index.column());
        Q_ASSERT_X(type >= 1, "setData", "Changing for a 0 or negative type!");
        if (category->containsType(type))
            category->removeType(type);
        else
            category->addType(type);
    } else {
        return false;
    }
    Q_EMIT dataChanged(index, index);
    return true;
}

QMimeData *WABCategoryTableModel::mimeData(const QModelIndexList &indexes) const
{
    QList<int> rows;
    for (const QModelIndex &index : indexes) {
        if (!rows.contains(index.row()))
            rows.append(index.row());
    }
    QByteArray encoded;
    for (int row : std::as_const(rows))
        encoded += QByteArray::number(row) + '\n';
    auto *data = new QMimeData;
    data->setData(movedRowsType, encoded);
    return data;
}

bool WABCategoryTableModel::canDropMimeData(const QMimeData *data, Qt::DropAction, int, int,
                                            const QModelIndex &) const
{
    return m_list->canMoveRows() && data && data->hasFormat(movedRowsType);
}

bool WABCategoryTableModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                         const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    // Dropped on a row: above it; on nothing: at the end.
    int destination = row >= 0 ? row : (parent.isValid() ? parent.row() : rowCount());
    QList<qsizetype> rows;
    for (const QByteArray &line : data->data(movedRowsType).split('\n')) {
        bool ok = false;
        const int moved = line.toInt(&ok);
        if (ok)
            rows.append(moved);
    }
    m_list->moveObjectsInArrangedObjectsFromIndexes(rows, WABCategoryArrayController::dropRow(destination));
    // The list was rearranged; removing the dragged rows is refused by the
    // model, so the view's move ends there.
    return true;
}
