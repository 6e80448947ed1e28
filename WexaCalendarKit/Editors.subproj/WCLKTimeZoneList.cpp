#include "WCLKTimeZoneList.h"

#include <algorithm>

namespace WCLKTimeZoneList {

namespace {

QString folded(const QString &text)
{
    QString s = text.toCaseFolded();
    s.replace(QLatin1Char('_'), QLatin1Char(' '));
    return s;
}

} // namespace

const QList<QByteArray> &zoneIds()
{
    static const QList<QByteArray> ids = [] {
        QList<QByteArray> all;
        for (const QByteArray &id : QTimeZone::availableTimeZoneIds()) {
            if (QTimeZone(id).isValid())
                all.append(id);
        }
        std::sort(all.begin(), all.end());
        all.erase(std::unique(all.begin(), all.end()), all.end());
        return all;
    }();
    return ids;
}

QString displayName(const QByteArray &id)
{
    QString name = QString::fromLatin1(id);
    name.replace(QLatin1Char('_'), QLatin1Char(' '));
    return name;
}

QList<QByteArray> matching(const QString &search)
{
    const QStringList words = folded(search).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QList<QByteArray> found;
    for (const QByteArray &id : zoneIds()) {
        const QString name = folded(QString::fromLatin1(id));
        if (std::all_of(words.begin(), words.end(), [&](const QString &w) { return name.contains(w); }))
            found.append(id);
    }
    return found;
}

std::optional<QTimeZone> zoneNamed(const QString &text)
{
    const QString wanted = folded(text.trimmed());
    if (wanted.isEmpty())
        return std::nullopt;
    for (const QByteArray &id : zoneIds()) {
        if (folded(QString::fromLatin1(id)) == wanted)
            return QTimeZone(id);
    }
    return std::nullopt;
}

} // namespace WCLKTimeZoneList
