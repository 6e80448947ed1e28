#include "platform/ui/ArrangedObjectsModel.h"

#include "platform/foundation/KeyValueCoding.h"
#include "platform/ui/ArrayController.h"

#include <algorithm>

#include <QItemSelectionModel>
#include <QMimeData>

namespace platform {

ArrangedObjectsModel::ArrangedObjectsModel(ArrayController *controller, const QStringList &columnKeyPaths,
                                           QObject *parent)
    : QAbstractTableModel(parent), m_controller(controller), m_keyPaths(columnKeyPaths)
{
    Q_ASSERT(controller);
    connect(controller, &ArrayController::arrangedObjectsChanged, this, [this] {
        beginResetModel();
        endResetModel();
        selectionFromController();
    });
    connect(controller, &ArrayController::selectionChanged, this, &ArrangedObjectsModel::selectionFromController);
    connect(controller, &QObject::destroyed, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

ArrayController *ArrangedObjectsModel::arrayController() const { return m_controller; }
QStringList ArrangedObjectsModel::columnKeyPaths() const { return m_keyPaths; }

void ArrangedObjectsModel::setColumnKeyPaths(const QStringList &keyPaths)
{
    beginResetModel();
    m_keyPaths = keyPaths;
    endResetModel();
}

void ArrangedObjectsModel::appendColumnKeyPaths(const QStringList &keyPaths)
{
    if (keyPaths.isEmpty())
        return;
    const int first = int(m_keyPaths.size());
    beginInsertColumns({}, first, first + int(keyPaths.size()) - 1);
    m_keyPaths += keyPaths;
    endInsertColumns();
}

int ArrangedObjectsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_controller ? 0 : int(m_controller->count());
}

int ArrangedObjectsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_keyPaths.size());
}

QVariant ArrangedObjectsModel::data(const QModelIndex &index, int role) const
{
    if (!m_controller || !index.isValid() || index.row() >= m_controller->count())
        return QVariant();
    const QVariant object = m_controller->arrangedObjectAt(index.row());
    if (role == ObjectRole)
        return object;
    // A column without a key path shows nothing (its cells are the client's).
    if (role != Qt::DisplayRole || index.column() >= m_keyPaths.size() || m_keyPaths.at(index.column()).isEmpty())
        return QVariant();
    return valueForKeyPath(object, m_keyPaths.at(index.column()));
}

Qt::ItemFlags ArrangedObjectsModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (m_dragWriter && index.isValid())
        result |= Qt::ItemIsDragEnabled;
    return result;
}

QMimeData *ArrangedObjectsModel::mimeData(const QModelIndexList &indexes) const
{
    if (!m_dragWriter)
        return nullptr;
    return m_dragWriter(distinctRows(indexes)).release();
}

QList<int> ArrangedObjectsModel::distinctRows(const QModelIndexList &indexes)
{
    QList<int> rows;
    for (const QModelIndex &index : indexes)
        if (index.isValid() && !rows.contains(index.row()))
            rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void ArrangedObjectsModel::followSelection(QItemSelectionModel *selectionModel)
{
    Q_ASSERT(selectionModel && selectionModel->model() == this);
    m_selectionModel = selectionModel;
    connect(selectionModel, &QItemSelectionModel::selectionChanged, this, &ArrangedObjectsModel::selectionFromView);
    selectionFromController();
}

void ArrangedObjectsModel::selectionFromController()
{
    if (!m_selectionModel || !m_controller || m_syncing)
        return;
    m_syncing = true;
    QItemSelection selection;
    for (qsizetype row : m_controller->selectionIndexes())
        selection.select(index(int(row), 0), index(int(row), qMax(0, columnCount() - 1)));
    m_selectionModel->select(selection, QItemSelectionModel::ClearAndSelect);
    const QList<qsizetype> rows = m_controller->selectionIndexes();
    if (!rows.isEmpty())
        m_selectionModel->setCurrentIndex(index(int(rows.first()), 0), QItemSelectionModel::NoUpdate);
    m_syncing = false;
}

void ArrangedObjectsModel::selectionFromView()
{
    if (!m_selectionModel || !m_controller || m_syncing)
        return;
    m_syncing = true;
    QList<qsizetype> rows;
    for (const QModelIndex &cell : m_selectionModel->selectedIndexes())
        if (!rows.contains(cell.row()))
            rows.append(cell.row());
    m_controller->setSelectionIndexes(rows);
    m_syncing = false;
    // The controller may refuse an empty selection: show what it kept.
    selectionFromController();
}

} // namespace platform
