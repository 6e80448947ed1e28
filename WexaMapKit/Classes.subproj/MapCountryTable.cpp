#include "MapCountryTable.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace MapCountryTable {

namespace {

struct Entry
{
    QString name;
    QString code;
};

// The names, longest first, read once.
const QList<Entry> &entries()
{
    static const QList<Entry> sorted = [] {
        QList<Entry> list;
        const QVariantMap names = table();
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            list.append({it.key(), it.value().toString()});
        std::stable_sort(list.begin(), list.end(),
                         [](const Entry &a, const Entry &b) { return a.name.size() > b.name.size(); });
        return list;
    }();
    return sorted;
}

} // namespace

QVariantMap table()
{
    static const QVariantMap names = [] {
        QFile file(QStringLiteral(":/maps/WMapLocalizedCountryNamesToCodes.json"));
        if (!file.open(QIODevice::ReadOnly))
            return QVariantMap();
        return QJsonDocument::fromJson(file.readAll()).object().toVariantMap();
    }();
    return names;
}

QString codeForCountry(const QString &country)
{
    const QString text = country.trimmed();
    if (text.isEmpty())
        return {};
    for (const Entry &entry : entries())
        if (entry.name.compare(text, Qt::CaseInsensitive) == 0)
            return entry.code;
    for (const Entry &entry : entries())
        if (text.contains(entry.name, Qt::CaseInsensitive))
            return entry.code;
    return {};
}

} // namespace MapCountryTable
