#include "WABTaskTableModel.h"

#include "WABTasksString.h"

QVariant WABTaskTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return platform::ArrangedObjectsModel::headerData(section, orientation, role);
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
