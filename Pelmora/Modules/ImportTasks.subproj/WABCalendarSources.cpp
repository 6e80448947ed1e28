#include "WABCalendarSources.h"

#include "platform/foundation/HexColor.h"
#include "platform/foundation/PropertyList.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>

namespace WABCalendarSources {

namespace {

QVariantMap row(const QString &key, const QString &name, const QString &path, const QColor &color)
{
    return {{QStringLiteral("key"), key},
            {QStringLiteral("name"), name},
            {QStringLiteral("importEvents"), false},
            {QStringLiteral("importTasks"), false},
            {QStringLiteral("subscribed"), false},
            {QStringLiteral("path"), path},
            {QStringLiteral("ThemeColor"), color.isValid() ? color : QColor(Qt::black)}};
}

} // namespace

QVariantList evolutionRows(const QString &home)
{
    QVariantList rows;
    const QDir sources(home + QStringLiteral("/.config/evolution/sources"));
    const QStringList files = sources.entryList({QStringLiteral("*.source")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        const QString uid = QFileInfo(file).completeBaseName();
        QSettings source(sources.filePath(file), QSettings::IniFormat);
        const QString name = source.value(QStringLiteral("Data Source/DisplayName")).toString();
        if (name.isEmpty() || !source.value(QStringLiteral("Data Source/Enabled"), true).toBool())
            continue;
        // Only local sources keep their items in a file of their own; remote
        // ones (web calendars, servers) are subscriptions.
        for (const auto &[group, folder, fileName] :
             {std::tuple{QStringLiteral("Calendar"), QStringLiteral("calendar"), QStringLiteral("calendar.ics")},
              std::tuple{QStringLiteral("Task List"), QStringLiteral("tasks"), QStringLiteral("tasks.ics")}}) {
            if (!source.childGroups().contains(group))
                continue;
            if (source.value(group + QStringLiteral("/BackendName")).toString() != QLatin1String("local"))
                continue;
            const QString path = QStringLiteral("%1/.local/share/evolution/%2/%3/%4").arg(home, folder, uid, fileName);
            if (!QFileInfo::exists(path))
                continue;
            const QColor color = platform::colorWithHexadecimalCode(source.value(group + QStringLiteral("/Color")).toString());
            rows.append(row(uid + QLatin1Char(':') + folder, name, path, color));
        }
    }
    return rows;
}

QVariantList calendarFolderRows(const QString &home)
{
    const QString folder = home + QStringLiteral("/Library/Calendars/");
    const QDir dir(folder);
    if (!dir.exists())
        return {};
    QStringList entries = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // Of two calendars with one key the later one in the walk (from the
    // last entry to the first) wins.
    QMap<QString, QVariantMap> byKey;
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        if (QFileInfo(*it).suffix() != QLatin1String("calendar"))
            continue;
        QFile plist(dir.filePath(*it) + QStringLiteral("/Info.plist"));
        if (!plist.open(QIODevice::ReadOnly) || plist.size() > 1024 * 1024)
            continue;
        const QVariantMap info = platform::PropertyList::read(plist.readAll()).toMap();
        if (info.isEmpty() || info.contains(QStringLiteral("SubscriptionID"))
            || info.value(QStringLiteral("Type")).toString() == QLatin1String("Birthday"))
            continue;
        const QString title = info.value(QStringLiteral("Title")).toString();
        const QString key = info.value(QStringLiteral("Key")).toString();
        if (title.isEmpty() || key.isEmpty())
            continue;
        const QColor color = platform::colorWithHexadecimalCode(info.value(QStringLiteral("Color")).toString());
        byKey.insert(key, row(key, title, QStringLiteral("%1%2.calendar/").arg(folder, key), color));
    }
    QVariantList rows;
    for (const QVariantMap &r : std::as_const(byKey))
        rows.append(r);
    return rows;
}

QVariantList calendarRows(const QString &home)
{
    return evolutionRows(home) + calendarFolderRows(home);
}

} // namespace WABCalendarSources
