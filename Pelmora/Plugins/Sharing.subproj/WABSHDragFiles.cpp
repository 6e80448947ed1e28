#include "WABSHDragFiles.h"

#include "WABColumnIdentifiers.h"

#include "WBRKSchedulingMessages.h"

#include "WFKStringAdditions.h"

#include "platform/foundation/Paths.h"

#include <QDir>
#include <QSaveFile>
#include <QSet>

namespace WABSHDragFiles {

namespace {

bool writeFile(const QString &path, const QByteArray &data)
{
    if (path.isEmpty() || data.isEmpty())
        return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
}

} // namespace

QStringList fileNames(const QStringList &summaries, const QString &fallback)
{
    QStringList names;
    QSet<QString> taken;
    for (const QString &summary : summaries) {
        // One name component: separators and a leading dot are encoded, so
        // no summary leaves the folder or hides its file; long ones are cut.
        const QString base =
            platform::paths::encodedFileName((summary.trimmed().isEmpty() ? fallback : summary.trimmed()).left(120));
        QString name = base;
        for (int n = 1; taken.contains(name); ++n)
            name = QStringLiteral("%1_%2").arg(base).arg(n);
        taken.insert(name);
        names.append(name + QStringLiteral(".ics"));
    }
    return names;
}

QStringList writeFiles(const QString &folder, const QStringList &summaries, bool oneFilePerRecord,
                       const QString &fallbackName, const QString &allName,
                       const std::function<QByteArray(const QList<int> &indexes)> &calendarOf)
{
    QDir().mkpath(folder);
    if (!oneFilePerRecord) {
        QList<int> all;
        for (int i = 0; i < summaries.size(); ++i)
            all.append(i);
        const QString path = platform::paths::pathInside(
            folder, platform::paths::encodedFileName(QStringLiteral("%1-%2").arg(allName, WFKStringAdditions::uniqueString()))
                        + QStringLiteral(".ics"));
        if (path.isEmpty())
            return {};
        writeFile(path, calendarOf(all));
        return {path};
    }
    QStringList paths;
    const QStringList names = fileNames(summaries, fallbackName);
    for (int i = 0; i < names.size(); ++i) {
        const QString path = platform::paths::pathInside(folder, names.at(i));
        if (path.isEmpty())
            continue;
        writeFile(path, calendarOf({i}));
        paths.append(path);
    }
    return paths;
}

QByteArray publishedCalendar(std::vector<WBRKIcalComponentPtr> components, const QString &className)
{
    const WBRKIcalComponentPtr calendar = WBRKSchedulingMessages::publishComponent(std::move(components), PRO_ID);
    return WBRKSchedulingMessages::icsStringRepresentation(calendar.get(), className, QStringLiteral("writeDragFiles")).toUtf8();
}

} // namespace WABSHDragFiles
