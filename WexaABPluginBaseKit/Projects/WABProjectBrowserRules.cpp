#include "WABProjectBrowserRules.h"

#include "WABListDisplay.h"

#include "WABProject.h"
#include "WFKRelativeDateFormatter.h"

namespace WABProjectBrowserRules {

bool isEditableColumn(const QString &identifier)
{
    return identifier == QLatin1String("priority") || identifier == QLatin1String("status");
}

bool allowsTypeSelect(const QString &identifier)
{
    static const QStringList off = {QStringLiteral("status"), QStringLiteral("overdue"), QStringLiteral("hasNote"),
                                    QStringLiteral("priority"), QStringLiteral("dtstart"), QStringLiteral("dtend"),
                                    QStringLiteral("completedDate"), QStringLiteral("category")};
    return !identifier.isEmpty() && !off.contains(identifier);
}

RowFonts rowFonts(const QString &sizeCode)
{
    const int regular = WABListRowSize::forSetting(sizeCode).pointSize;
    // The bold title grows less than the text: 12 over 11, 13 over 13, 14 over 15.
    if (regular <= 11)
        return {regular, 12};
    if (regular <= 13)
        return {regular, 13};
    return {regular, 14};
}

bool isDateColumn(const QString &identifier)
{
    return identifier == QLatin1String("dtstart") || identifier == QLatin1String("dtend")
        || identifier == QLatin1String("completedDate");
}

QString dateCellTitle(const QDateTime &date)
{
    return dateCellTitle(date, QDateTime::currentDateTime());
}

QString dateCellTitle(const QDateTime &date, const QDateTime &now)
{
    if (!date.isValid())
        return {};
    return WFKRelativeDateFormatter::noTimeAndRelativeShortDateFormatter()->stringFromDate(date, now);
}

WABListCellLook cellLook(const WABProject *project, const QString &identifier, const QDateTime &now)
{
    WABListCellLook look;
    if (!project)
        return look;
    if (isDateColumn(identifier))
        look.mainTitle = dateCellTitle(project->valueForKey(identifier).toDateTime(), now);
    else if (identifier == QLatin1String("hasNote") && project->hasNote())
        look.imageName = QStringLiteral("HasNote.tiff");
    return look;
}

bool isDrawnColumn(const QString &identifier)
{
    return isDateColumn(identifier) || identifier == QLatin1String("hasNote") || identifier == QLatin1String("summary");
}

} // namespace WABProjectBrowserRules
