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

QString foldForTypeSelect(const QString &text)
{
    // Compatibility decomposition folds widths and splits off the accents,
    // which are then dropped; case is folded last.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            folded.append(c);
    }
    return folded.toCaseFolded();
}

namespace {

// The comparison over the typed text's length; nothing when the row's text
// is shorter than the typed text.
std::optional<int> comparePrefix(const QString &rowText, const QString &typed)
{
    const QString row = foldForTypeSelect(rowText);
    if (row.size() < typed.size())
        return std::nullopt;
    return QString::compare(row.left(typed.size()), typed);
}

} // namespace

int typeSelectMatch(const QStringList &rows, int selectedRow, const QString &typed, bool ascending)
{
    if (selectedRow < 0 || selectedRow >= rows.size() || typed.isEmpty())
        return -1;
    const QString key = foldForTypeSelect(typed);
    const std::optional<int> selected = comparePrefix(rows.at(selectedRow), key);
    if (selected && *selected == 0)
        return selectedRow;
    // A selected text shorter than the typed text sorts before it when it
    // is a prefix of it, else by plain comparison.
    const int order = selected ? *selected : QString::compare(foldForTypeSelect(rows.at(selectedRow)), key);
    const bool below = ascending ? order < 0 : order > 0;
    if (below) {
        for (int row = selectedRow; row < rows.size(); ++row) {
            const std::optional<int> c = comparePrefix(rows.at(row), key);
            if (c && *c == 0)
                return row;
        }
    } else {
        for (int row = selectedRow; row >= 0; --row) {
            const std::optional<int> c = comparePrefix(rows.at(row), key);
            if (c && *c == 0)
                return row;
        }
    }
    return -1;
}

RowFonts rowFonts(const QString &sizeCode)
{
    const QString family = QStringLiteral("Lucida Grande");
    if (sizeCode == QLatin1String("0"))
        return {family, 11, 12};
    if (sizeCode == QLatin1String("1"))
        return {family, 13, 13};
    return {family, 15, 14};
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
