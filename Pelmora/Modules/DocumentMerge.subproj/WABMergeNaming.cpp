#include "WABMergeNaming.h"

#include <QDir>
#include <QFileInfo>

namespace WABMergeNaming {

QString timeStamp(const QDateTime &when)
{
    return when.toString(QStringLiteral("MM-dd-yy-HH-mm"));
}

QString outputPath(const QString &folder, const QString &chosenName, const QString &extension, const QDateTime &when,
                   const std::function<bool(const QString &)> &exists)
{
    const auto taken = exists ? exists : [](const QString &path) { return QFileInfo::exists(path); };
    // The chosen name may not lead out of the folder.
    QString head = chosenName.trimmed();
    head.replace(QLatin1Char('/'), QLatin1Char('-'));
    if (head.isEmpty() || head == QLatin1String(".") || head == QLatin1String(".."))
        head = QStringLiteral("merged_Contact");
    QString base = head + QLatin1Char('-') + timeStamp(when);
    if (chosenName.trimmed().isEmpty())
        base.remove(QLatin1Char(' '));
    const QDir dir(folder);
    QString path = dir.filePath(base + QLatin1Char('.') + extension);
    for (int n = 1; taken(path); ++n)
        path = dir.filePath(QStringLiteral("%1-%2.%3").arg(base).arg(n).arg(extension));
    return path;
}

} // namespace WABMergeNaming
