#include "WABProjectLabels.h"

#include "platform/foundation/LocalizedString.h"

#include <QList>
#include <QPair>

namespace {

QString labelOf(const QList<QPair<int, const char *>> &table, int code)
{
    for (const auto &entry : table) {
        if (entry.first == code)
            return WABProjectLocalizedString(QString::fromUtf8(entry.second));
    }
    return {};
}

} // namespace

QString WABProjectLocalizedString(const QString &key)
{
    return platform::localizedString(key, QStringLiteral("ProjectStrings"));
}

QString WABHumanReadableProjectStatus(int status)
{
    static const QList<QPair<int, const char *>> table {
        { 0, "Not Started Yet" },
        { 1, "Delayed" },
        { 2, "Delegated" },
        { 4, "Completed" },
        { 8, "In Progress" },
        { 16, "On Hold" },
        { 32, "Cancelled" },
    };
    return labelOf(table, status);
}

QString WABHumanReadableStepStatus(int status)
{
    static const QList<QPair<int, const char *>> table { { 0, "None" }, { 1, "In Process" },
        { 2, "Completed_STATUS" }, { 3, "On Hold" } };
    return labelOf(table, status);
}

QString WABHumanReadableProjectProperty(const QString &key)
{
    static const QList<QPair<QString, QString>> table {
        { QStringLiteral("summary"), QStringLiteral("Title") },
        { QStringLiteral("location"), QStringLiteral("Location") },
        { QStringLiteral("dtstart"), QStringLiteral("Start date") },
        { QStringLiteral("dtend"), QStringLiteral("End date") },
        { QStringLiteral("priority"), QStringLiteral("Priority") },
        { QStringLiteral("status"), QStringLiteral("Status") },
        { QStringLiteral("category"), QStringLiteral("Category") },
        { QStringLiteral("note"), QStringLiteral("Comments") },
        { QStringLiteral("url"), QStringLiteral("Url") },
        { QStringLiteral("percentComplete"), QStringLiteral("Percent") },
        { QStringLiteral("process"), QStringLiteral("Process") },
        { QStringLiteral("projectresources"), QStringLiteral("Project Resources") },
        { QStringLiteral("steps"), QStringLiteral("Steps") },
        { QStringLiteral("stepsresources"), QStringLiteral("Step Resources") },
        { QStringLiteral("completedDate"), QStringLiteral("Completed") },
        { QStringLiteral("due"), QStringLiteral("Due date") },
        { QStringLiteral("dtstamp"), QStringLiteral("Modification date") },
        { QStringLiteral("customfields"), QStringLiteral("Custom Fields") },
    };
    for (const auto &entry : table) {
        if (entry.first == key)
            return WABProjectLocalizedString(entry.second);
    }
    return key;
}
