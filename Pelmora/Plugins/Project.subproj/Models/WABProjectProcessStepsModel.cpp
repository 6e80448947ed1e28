#include "WABProjectProcessStepsModel.h"

#include "WABProjectProcessSteps.h"

#include "WABProjectArtwork.h"

#include "WABProjectLabels.h"
#include "WABProjectProcess.h"
#include "WABProjectStep.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>

namespace {

// Marks a drag as this process's own: a drop from anywhere else is refused.
QString ownerKey(const QObject *model)
{
    return QString::number(reinterpret_cast<quintptr>(model), 16);
}

} // namespace

WABProjectProcessStepsModel::WABProjectProcessStepsModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void WABProjectProcessStepsModel::setProcess(WABProjectProcess *process)
{
    m_process = process;
    reload();
}

void WABProjectProcessStepsModel::reload()
{
    beginResetModel();
    endResetModel();
    Q_EMIT stepsChanged();
}

int WABProjectProcessStepsModel::total(int editedRow, int typedPercent) const
{
    if (!m_process)
        return 0;
    const QList<WABProjectStep *> steps = m_process->orderedSteps();
    int sum = 0;
    for (int row = 0; row < steps.size(); ++row)
        sum += row == editedRow ? typedPercent : steps.at(row)->percent();
    return sum;
}

int WABProjectProcessStepsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_process ? 0 : int(m_process->orderedSteps().size());
}

int WABProjectProcessStepsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant WABProjectProcessStepsModel::data(const QModelIndex &index, int role) const
{
    if (!m_process || !index.isValid())
        return {};
    WABProjectStep *step = m_process->orderedSteps().value(index.row());
    if (!step)
        return {};
    // The row number goes with a step's picture.
    if (role == Qt::DecorationRole)
        return index.column() == IndexColumn ? QVariant(WABProjectArtwork::pixmap(QStringLiteral("step16"))) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case IndexColumn:
        return index.row() + 1;
    case SummaryColumn:
        return step->summary();
    case PercentColumn:
        return step->percent();
    default:
        return {};
    }
}

bool WABProjectProcessStepsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_process || !index.isValid() || role != Qt::EditRole)
        return false;
    WABProjectStep *step = m_process->orderedSteps().value(index.row());
    if (!step)
        return false;
    if (index.column() == SummaryColumn) {
        step->setSummary(value.toString());
    } else if (index.column() == PercentColumn) {
        bool ok = false;
        const int percent = value.toInt(&ok);
        if (!ok || !WABProjectProcessSteps::isValidPercent(percent))
            return false;
        step->setPercent(percent);
    } else {
        return false;
    }
    Q_EMIT dataChanged(index, index);
    Q_EMIT stepsChanged();
    return true;
}

Qt::ItemFlags WABProjectProcessStepsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (index.column() != IndexColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant WABProjectProcessStepsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case IndexColumn:
        return QStringLiteral("#");
    case SummaryColumn:
        return WABProjectLocalizedString(QStringLiteral("Step"));
    case PercentColumn:
        return QStringLiteral("%");
    default:
        return {};
    }
}

QMimeData *WABProjectProcessStepsModel::mimeData(const QModelIndexList &indexes) const
{
    QList<int> rows;
    for (const QModelIndex &index : indexes) {
        if (index.isValid() && !rows.contains(index.row()))
            rows.append(index.row());
    }
    if (rows.isEmpty())
        return nullptr;
    std::sort(rows.begin(), rows.end());
    QJsonArray array;
    for (int row : rows)
        array.append(row);
    auto *data = new QMimeData;
    data->setData(movedRowsMimeType(),
                  QJsonDocument(QJsonObject{{QStringLiteral("owner"), ownerKey(this)}, {QStringLiteral("rows"), array}})
                      .toJson(QJsonDocument::Compact));
    return data;
}

QList<int> WABProjectProcessStepsModel::draggedRows(const QMimeData *data) const
{
    if (!data || !data->hasFormat(movedRowsMimeType()))
        return {};
    const QByteArray bytes = data->data(movedRowsMimeType());
    if (bytes.size() > 64 * 1024)
        return {};
    const QJsonObject object = QJsonDocument::fromJson(bytes).object();
    if (object.value(QStringLiteral("owner")).toString() != ownerKey(this))
        return {};
    QList<int> rows;
    const int count = rowCount();
    for (const QJsonValue &value : object.value(QStringLiteral("rows")).toArray()) {
        const int row = value.toInt(-1);
        if (row < 0 || row >= count)
            return {};
        rows.append(row);
    }
    return rows;
}

bool WABProjectProcessStepsModel::canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int,
                                                  const QModelIndex &parent) const
{
    if (action != Qt::MoveAction)
        return false;
    const QList<int> rows = draggedRows(data);
    // Dropped onto a row: above that row.
    const int target = row >= 0 ? row : parent.isValid() ? parent.row() : rowCount();
    return !rows.isEmpty() && WABProjectProcessSteps::isDropAllowed(rows, target);
}

bool WABProjectProcessStepsModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                               const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent) || !m_process)
        return false;
    const int target = row >= 0 ? row : parent.isValid() ? parent.row() : rowCount();
    const QList<int> moved = WABProjectProcessSteps::moveSteps(m_process, draggedRows(data), target);
    reload();
    Q_EMIT rowsMoved(moved);
    // The rows were moved here; the view must not remove the originals.
    return false;
}
