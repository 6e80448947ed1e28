#include "WABTaskTableModel.h"

#include "WABTasksString.h"

#include "WABTaskForContactColumns.h"

QVariant WABTaskTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::ToolTipRole && !m_identifiers.isEmpty())
        return WABTaskForContactColumns::toolTip(m_identifiers.value(section));
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return platform::ArrangedObjectsModel::headerData(section, orientation, role);
    if (!m_identifiers.isEmpty())
        return WABTaskForContactColumns::header(m_identifiers.value(section));
    switch (section) {
    case 0:
        return QString();
    case 1:
        return WABTasksString("Title");
    case 2:
        return WABTasksString("Priority");
    case 3:
        return WABTasksString("Due Date");
    default:
        return {};
    }
}
