#include "platform/foundation/LocalizedString.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

#include "platform/foundation/Log.h"

namespace platform {

namespace {

using Table = QHash<QString, QString>;

Table loadTable(const QString &table)
{
    Table entries;
    // A table name is one resource name, never a path.
    if (table.isEmpty() || table.contains(QLatin1Char('/')))
        return entries;
    QFile file(QStringLiteral(":/strings/") + table + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject()) {
        log(QStringLiteral("Strings table %1 is malformed: %2").arg(table, error.errorString()));
        return entries;
    }
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().isString())
            entries.insert(it.key(), it.value().toString());
    }
    return entries;
}

} // namespace

QString localizedString(const QString &key, const QString &table)
{
    static QMutex lock;
    static QHash<QString, Table> tables;
    QMutexLocker locker(&lock);
    auto found = tables.find(table);
    if (found == tables.end())
        found = tables.insert(table, loadTable(table));
    return found->value(key, key);
}

QString localizedString(const char *key, const QString &table)
{
    return localizedString(QString::fromUtf8(key), table);
}

} // namespace platform
