#include "WABMergeNaming.h"

#include <QDir>
#include <QFileInfo>

namespace WABMergeNaming {

QString timeStamp(const QDateTime &when)
{
    // The hour on the 12-hour clock (01 to 12), with no morning or afternoon marker.
    const int hour = when.time().hour() % 12 == 0 ? 12 : when.time().hour() % 12;
    return when.toString(QStringLiteral("MM-dd-yy-")) + QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0'))
         + when.toString(QStringLiteral("-mm"));
}

QString outputPath(const QString &folder, const QString &chosenName, const QString &extension, const QDateTime &when,
                   const std::function<bool(const QString &)> &exists, int firstChosenNumber)
{
    const auto taken = exists ? exists : [](const QString &path) { return QFileInfo::exists(path); };
    // The chosen name stands as typed, but may not lead out of the folder.
    const bool chosen = !chosenName.isEmpty();
    QString head = chosen ? chosenName : QStringLiteral("merged_Contact");
    head.replace(QLatin1Char('/'), QLatin1Char('-'));
    QString base = head + QLatin1Char('-') + timeStamp(when);
    if (!chosen)
        base.remove(QLatin1Char(' '));
    const QDir dir(folder);
    QString path = dir.filePath(base + QLatin1Char('.') + extension);
    // The default name that is taken is numbered from 1.
    for (int n = chosen ? firstChosenNumber : 1; taken(path); ++n)
        path = dir.filePath(QStringLiteral("%1-%2.%3").arg(base).arg(n).arg(extension));
    return path;
}

QString creatingForText(QString format, const QString &name, qsizetype number, qsizetype count)
{
    return format.replace(QStringLiteral("%d/%d"), QStringLiteral("%1/%2").arg(number).arg(count))
        .replace(QStringLiteral("%@"), name);
}

} // namespace WABMergeNaming
