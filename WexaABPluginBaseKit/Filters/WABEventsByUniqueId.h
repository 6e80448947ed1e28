#pragma once

// The events among a browser's records in the order of their unique ids, as
// the source lists build their rows. Each id is read once: reading one goes
// to the record's stored values, and a sort that read two per comparison
// spent most of a start on a large calendar there.

#include "WBRKEvent.h"

#include <QList>
#include <QSet>

#include <algorithm>
#include <utility>
#include <vector>

// The events with the unique id each was sorted by, for callers that read
// the ids again.
using WABKeyedEvents = std::vector<std::pair<QString, WBRKEvent *>>;

inline WABKeyedEvents WABKeyedEventsByUniqueId(const QSet<QObject *> &records)
{
    WABKeyedEvents keyed;
    keyed.reserve(size_t(records.size()));
    for (QObject *object : records)
        if (auto *event = qobject_cast<WBRKEvent *>(object))
            keyed.emplace_back(event->uniqueId(), event);
    std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    return keyed;
}

inline QList<WBRKEvent *> WABEventsByUniqueId(const QSet<QObject *> &records)
{
    const WABKeyedEvents keyed = WABKeyedEventsByUniqueId(records);
    QList<WBRKEvent *> events;
    events.reserve(qsizetype(keyed.size()));
    for (const auto &entry : keyed)
        events << entry.second;
    return events;
}
