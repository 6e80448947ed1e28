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
    const QString key = columnKeyPaths().value(section);
    if (key == QLatin1String("status"))
        return QString();
    if (key == QLatin1String("summary"))
        return WABTasksString("Title");
    if (key == QLatin1String("priority"))
        return WABTasksString("Priority");
    if (key == QLatin1String("due"))
        return WABTasksString("Due Date");
    return {};
}
