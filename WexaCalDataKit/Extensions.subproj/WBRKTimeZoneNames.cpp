#include "WBRKTimeZoneNames.h"

#include "WFKStringAdditions.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

#include <QFile>
#include <QFileInfo>
#include <QReadWriteLock>
#include <QRegularExpression>
#include <QSet>

namespace WBRKTimeZoneNames {

namespace {

QReadWriteLock dictionaryLock;
// Whether the shared dictionary holds the library's tables (guarded by the lock).
bool dictionaryLoaded = false;
ConverterDictionary &sharedDictionary()
{
    static ConverterDictionary dictionary;
    return dictionary;
}

ConverterDictionary libraryTables()
{
    const QString folder = QStringLiteral(":/WexaCalDataKit/timezones/");
    return loadConverterDictionary({
        folder + QStringLiteral("WindowsTimeZones.plist"),
        folder + QStringLiteral("StandardTimeZonesForWindowsTimeZones.plist"),
        folder + QStringLiteral("StandardTimeZonesForEntourageTimeZones.plist"),
    });
}

} // namespace

QString systemZoneDirectory()
{
    const QString fromEnvironment = qEnvironmentVariable("TZDIR");
    return fromEnvironment.isEmpty() ? QStringLiteral("/usr/share/zoneinfo") : fromEnvironment;
}

QTimeZone utcIfEquivalent(const QTimeZone &zone)
{
    // The zoneinfo names of UTC (links to one another in the time-zone
    // database): zero offset at every date, never daylight-saving time.
    static const QSet<QByteArray> utcNames = { "UTC", "GMT", "UCT", "Universal", "Zulu", "Greenwich", "GMT0",
        "GMT+0", "GMT-0", "Etc/UTC", "Etc/GMT", "Etc/UCT", "Etc/Universal", "Etc/Zulu", "Etc/Greenwich",
        "Etc/GMT0", "Etc/GMT+0", "Etc/GMT-0" };
    return zone.isValid() && utcNames.contains(zone.id()) ? QTimeZone::utc() : zone;
}

QTimeZone systemTimeZoneNamed(const QString &name)
{
    // Zone names are looked up as files below the system's zoneinfo folder:
    // allow only the characters of zone names and no "." at all, so ".."
    // and hidden files are out of reach.
    static const QRegularExpression wellFormed(
        QStringLiteral("^[A-Za-z0-9_+-]+(/[A-Za-z0-9_+-]+)*$"));
    if (name.isEmpty() || name.size() > 64 || !wellFormed.match(name).hasMatch())
        return QTimeZone();
    if (name != QLatin1String("UTC") && !QFileInfo(systemZoneDirectory() + QLatin1Char('/') + name).isFile())
        return QTimeZone();
    const QTimeZone zone(name.toLatin1());
    return zone.isValid() ? zone : QTimeZone();
}

std::optional<int> standardOffsetFromGmtName(const QString &tzid)
{
    if (!tzid.startsWith(QStringLiteral("GMT ")) || !tzid.contains(QStringLiteral("(Standard)")))
        return std::nullopt;
    const QString offset =
        WFKStringAdditions::findRegexFirstString(tzid, QStringLiteral("GMT * (Standard)"));
    static const QRegularExpression form(QStringLiteral("^([+-])(\\d\\d)(\\d\\d)$"));
    const QRegularExpressionMatch match = form.match(offset.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const int seconds = match.captured(2).toInt() * 3600 + match.captured(3).toInt() * 60;
    return match.captured(1) == QLatin1String("-") ? -seconds : seconds;
}

Resolution resolveTimeZoneId(const QString &tzid, const ConverterDictionary &dictionary)
{
    if (tzid.isEmpty())
        return {};
    if (QTimeZone zone = systemTimeZoneNamed(tzid); zone.isValid())
        return {zone, Match::Exact};
    if (const auto entry = dictionary.constFind(tzid); entry != dictionary.constEnd()) {
        if (QTimeZone zone = systemTimeZoneNamed(entry.value()); zone.isValid())
            return {zone, Match::Table};
    }
    // The longest key contained in the TZID is the most specific one
    // ("Pacific Standard Time (Mexico)" over "Pacific Standard Time"); the
    // map's sorted order breaks ties.
    QTimeZone best;
    qsizetype bestLength = 0;
    for (auto it = dictionary.constBegin(); it != dictionary.constEnd(); ++it) {
        if (it.key().size() <= bestLength || it.key().isEmpty() || !tzid.contains(it.key()))
            continue;
        if (QTimeZone zone = systemTimeZoneNamed(it.value()); zone.isValid()) {
            best = zone;
            bestLength = it.key().size();
        }
    }
    if (best.isValid())
        return {best, Match::TableSubstring};
    if (const auto offset = standardOffsetFromGmtName(tzid))
        return {QTimeZone(*offset), Match::GmtOffset};
    return {};
}

Resolution resolveTimeZoneId(const QString &tzid)
{
    Resolution resolution = resolveTimeZoneId(tzid, timezoneConverterDictionary());
    if (resolution.match == Match::Unknown && !tzid.isEmpty())
        platform::log(QStringLiteral("Unknown time zone \"%1\": no system zone matches it").arg(tzid));
    return resolution;
}

ConverterDictionary loadConverterDictionary(const QStringList &paths)
{
    ConverterDictionary dictionary;
    for (const QString &path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QString error;
        const QVariant value = platform::PropertyList::read(file.readAll(), &error);
        if (value.typeId() != QMetaType::QVariantMap) {
            platform::log(QStringLiteral("Time-zone table %1 cannot be read: %2").arg(path, error));
            continue;
        }
        const QVariantMap entries = value.toMap();
        for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
            if (it.value().typeId() == QMetaType::QString)
                dictionary.insert(it.key(), it.value().toString());
        }
    }
    return dictionary;
}

void setupTimezoneConverterDictionary()
{
    ConverterDictionary dictionary = libraryTables();
    QWriteLocker locker(&dictionaryLock);
    sharedDictionary() = std::move(dictionary);
    dictionaryLoaded = true;
}

ConverterDictionary timezoneConverterDictionary()
{
    {
        QReadLocker locker(&dictionaryLock);
        if (dictionaryLoaded)
            return sharedDictionary();
    }
    // Read at the first lookup: most runs never meet a zone name outside the
    // system's database.
    QWriteLocker locker(&dictionaryLock);
    if (!dictionaryLoaded) {
        sharedDictionary() = libraryTables();
        dictionaryLoaded = true;
    }
    return sharedDictionary();
}

} // namespace WBRKTimeZoneNames
