#include "WABMosswickTableModel.h"

#include "WABMosswickTransfer.h"

#include <algorithm>

#include "WABMosswickColumns.h"
#include "WABMosswickDefaults.h"

#include "WABColumnIdentifiers.h"
#include "WABLabelRowColors.h"
#include "WABTaskCellText.h"
#include "WABTaskImages.h"
#include "WBRKTodo.h"

#include "platform/foundation/UserDefaults.h"

WABMosswickTableModel::Look WABMosswickTableModel::Look::fromUserDefaults()
{
    namespace D = WABMosswickDefaults;
    platform::UserDefaults &d = platform::UserDefaults::standardUserDefaults();
    Look look;
    look.statusMode = int(d.integerForKey(D::taskStatusMode));
    look.checkBoxColorMode = int(d.integerForKey(QStringLiteral("TaskCheckBoxButtonMode")));
    look.colorWithLabel = d.boolForKey(D::colorWithLabel);
    look.taskLightened = d.boolForKey(D::taskLightened);
    look.cancelledLightened = d.boolForKey(D::taskCancelledLightened);
    look.colorText = d.boolForKey(D::colorText);
    look.colorBackground = d.boolForKey(D::colorBackground);
    look.brightness = d.doubleForKey(D::colorBrightness);
    return look;
}

WABMosswickTableModel::WABMosswickTableModel(platform::ArrayController *controller, const QStringList &columns,
                                             QObject *parent)
    : platform::ArrangedObjectsModel(controller, columns, parent)
    , m_cells(new WABListCellContext(this))
{
}

void WABMosswickTableModel::setLook(const Look &look)
{
    m_look = look;
    refreshRows();
}

void WABMosswickTableModel::refreshRows()
{
    m_cells->forget();
    if (rowCount() > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

WBRKTodo *WABMosswickTableModel::taskAt(int row) const
{
    return qobject_cast<WBRKTodo *>(platform::ArrangedObjectsModel::data(index(row, 0), ObjectRole).value<QObject *>());
}

WABMosswickRows::TaskState WABMosswickTableModel::stateOf(const WBRKTodo *task) const
{
    return m_state && task ? m_state(task) : WABMosswickRows::TaskState{};
}

QColor WABMosswickTableModel::labelColor(const WBRKTodo *task) const
{
    return m_labelColor ? m_labelColor(task) : QColor();
}

QVariant WABMosswickTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columns().size())
        return platform::ArrangedObjectsModel::headerData(section, orientation, role);
    const WABMosswickColumns::Column *column = WABMosswickColumns::column(columns().at(section));
    if (!column)
        return {};
    // The narrow flag columns show their title as a tool tip only.
    const bool narrow = column->maxWidth <= 20;
    if (role == Qt::DisplayRole)
        return narrow ? QString() : column->header;
    if (role == Qt::ToolTipRole)
        return column->header;
    if (role == Qt::TextAlignmentRole && column->identifier == TASK_PRIORITY)
        return int(Qt::AlignCenter);
    return {};
}

QString WABMosswickTableModel::displayText(const WBRKTodo *task, const QString &column, const QDateTime &now)
{
    return WABTaskCellText::text(task, column, now);
}

QVariant WABMosswickTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= columns().size())
        return {};
    WBRKTodo *task = taskAt(index.row());
    if (!task)
        return platform::ArrangedObjectsModel::data(index, role);
    const QString column = columns().at(index.column());
    const int status = task->status().toInt();
    switch (role) {
    case Qt::DisplayRole:
        if (column == TASK_STATUS)
            return {};
        return WABTaskCellText::text(task, column, m_cells->now(), m_cells->settings());
    case Qt::EditRole:
        if (column == TASK_PRIORITY)
            return task->priority().toInt();
        return WABTaskCellText::text(task, column, m_cells->now(), m_cells->settings());
    case Qt::CheckStateRole:
        if (column == TASK_STATUS)
            return WABMosswickRows::checkState(status, m_look.statusMode);
        return {};
    case Qt::ForegroundRole: {
        const bool lightened = WABMosswickRows::isLightened(status, m_look.taskLightened, m_look.cancelledLightened);
        return WABLabelRowColors::textColor(labelColor(task), m_look.colorText, stateOf(task).quickEdited, lightened);
    }
    case Qt::BackgroundRole: {
        const QColor background =
            WABLabelRowColors::backgroundColor(labelColor(task), m_look.colorBackground, m_look.brightness);
        return background.isValid() ? QVariant(background) : QVariant();
    }
    case Qt::DecorationRole: {
        if (column == TASK_STATUS) {
            const QColor box = WABMosswickRows::checkBoxColor(labelColor(task), status, m_look.checkBoxColorMode,
                                                              false, m_look.colorWithLabel, m_look.taskLightened);
            return box.isValid() ? QVariant(box) : QVariant();
        }
        // The flag columns: the browser base's pictures.
        if (column != TASK_REMINDER && column != TASK_RECURRENCE && column != TASK_HASNOTE && column != TASK_WARNING)
            return {};
        const QImage flag = WABTaskImages::imageForName(
            WABTaskCellText::imageName(task, column, m_cells->now(), m_cells->settings()));
        return flag.isNull() ? QVariant() : QVariant(flag);
    }
    case TitleStruckOutRole:
    case SourceButtonRole: {
        if (column != TASK_TITLE)
            return false;
        const WABListCellLook look = WABTaskListDisplay().cellLook(task, column, 0, m_cells->now(), m_cells->settings());
        return role == TitleStruckOutRole ? look.lined : look.showActionCell;
    }
    case Qt::TextAlignmentRole:
        if (column == TASK_PEOPLE || column == TASK_WARNING)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (column == TASK_PRIORITY || column == TASK_REMINDER || column == TASK_RECURRENCE || column == TASK_HASNOTE)
            return int(Qt::AlignCenter);
        return {};
    default:
        return platform::ArrangedObjectsModel::data(index, role);
    }
}

Qt::ItemFlags WABMosswickTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = platform::ArrangedObjectsModel::flags(index);
    WBRKTodo *task = index.isValid() && index.column() < columns().size() ? taskAt(index.row()) : nullptr;
    if (!task)
        return flags;
    const QString column = columns().at(index.column());
    const WABMosswickRows::TaskState state = stateOf(task);
    if (column == TASK_STATUS && WABMosswickRows::checkBoxEnabled(state)) {
        flags |= Qt::ItemIsUserCheckable;
        if (m_look.statusMode != 0)
            flags |= Qt::ItemIsUserTristate;
    }
    if (column == TASK_PRIORITY && WABMosswickRows::shouldEditColumn(state, column))
        flags |= Qt::ItemIsEditable;
    if (m_dragData && column != TASK_STATUS && column != TASK_PRIORITY && column != TASK_PERCENTCOMPLETE)
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

QStringList WABMosswickTableModel::mimeTypes() const
{
    return {QStringLiteral("text/uri-list"), WABMosswickTransfer::dragMarkMimeType()};
}

QMimeData *WABMosswickTableModel::mimeData(const QModelIndexList &indexes) const
{
    if (!m_dragData)
        return nullptr;
    QList<WBRKTodo *> tasks;
    for (int row : distinctRows(indexes))
        if (WBRKTodo *task = taskAt(row))
            tasks << task;
    return tasks.isEmpty() ? nullptr : m_dragData(tasks);
}

bool WABMosswickTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    WBRKTodo *task = index.isValid() && index.column() < columns().size() ? taskAt(index.row()) : nullptr;
    if (!task || !m_edit)
        return false;
    const QString column = columns().at(index.column());
    const WABMosswickRows::TaskState state = stateOf(task);
    bool changed = false;
    if (column == TASK_STATUS && role == Qt::CheckStateRole) {
        // Quick-edited or read-only tasks keep their status.
        if (state.quickEdited || state.readOnly() || !WABMosswickRows::checkBoxEnabled(state))
            return false;
        changed = m_edit(task, column, WABMosswickRows::statusFromCheck(value.toInt(), m_look.statusMode));
    } else if (column == TASK_PRIORITY && role == Qt::EditRole) {
        if (!WABMosswickRows::shouldEditColumn(state, column))
            return false;
        changed = m_edit(task, column, qBound(0, value.toInt(), 5));
    }
    if (changed)
        Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return changed;
}
