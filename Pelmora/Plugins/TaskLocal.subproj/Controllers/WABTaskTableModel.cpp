#include "WABTaskTableModel.h"

#include "WABTasksString.h"

#include "WABHeaderArtwork.h"
#include "WABHeaderPictures.h"
#include "WABTaskForContactColumns.h"
#include "WABTrimmedValueTransformer.h"
#include "WTKListViewProperties.h"

QVariant WABTaskTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Columns named by identifier say so: type-select and the list's rules
    // tell the type column from the type picture, which both sort by type.
    if (orientation == Qt::Horizontal && role == WTKColumnIdentifierRole && !m_identifiers.isEmpty())
        return m_identifiers.value(section);
    if (orientation == Qt::Horizontal && role == Qt::ToolTipRole && !m_identifiers.isEmpty())
        return WABTaskForContactColumns::toolTip(m_identifiers.value(section));
    // A plain table's header (a contact's Tasks tab) shows the picture
    // columns' pictures from here; the list's own header cells hold theirs.
    if (orientation == Qt::Horizontal && role == Qt::DecorationRole && !m_identifiers.isEmpty())
        return WABHeaderPictures::decoration(WABTaskForContactColumns::headerImageName(m_identifiers.value(section)));
    // The status column shows the flag picture, its title as the tooltip.
    if (orientation == Qt::Horizontal && m_identifiers.isEmpty()
        && columnKeyPaths().value(section) == QLatin1String("status")) {
        if (role == Qt::DecorationRole)
            return QPixmap::fromImage(WABHeaderArtwork::image(QStringLiteral("flagged_header")));
        if (role == Qt::ToolTipRole)
            return WABTasksString("Status");
    }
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

QVariant WABTaskTableModel::data(const QModelIndex &index, int role) const
{
    const QVariant value = platform::ArrangedObjectsModel::data(index, role);
    if (role != Qt::DisplayRole || columnKeyPaths().value(index.column()) != QLatin1String("summary"))
        return value;
    return WABTrimmedValueTransformer::oneLine(value.toString());
}
