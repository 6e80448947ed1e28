#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class WBRKCalendarElement;

// What the desktop-search metadata file of an event or a task shows, read
// from the record on the saving thread. The metadata writer makes the file's
// dictionary of it, so that a save of thousands of records reads their
// values and no more: labels, localized texts and the dictionary itself are
// made on the writer thread.
struct WBRKMetadataSnapshot
{
    enum class Kind { Event, Task };

    Kind kind = Kind::Event;
    QString summary;
    bool isRecurrence = false;
    bool isInvitation = false;
    QDateTime dtstart;
    QDateTime end; // an event's end, a task's due date
    QVariant priority; // a task's stars
    QVariant status; // a status code
    QDateTime completed; // a task's completion
    QVariant type; // the type token or value, shown localized
    QString organizer;
    QStringList attendees;
    QString location;
    QVariant note;

    // The values events and tasks read alike: summary, flags, start, people
    // and place. Each kind reads the rest its own way.
    static WBRKMetadataSnapshot read(const WBRKCalendarElement *record, Kind kind);

    // The file's dictionary.
    QVariantMap dictionary() const;
};

// A metadata file to write: the record's snapshot and where the file goes.
struct WBRKMetadataWrite
{
    WBRKMetadataSnapshot snapshot;
    QString fileName;
    QString folder;
    QString extension;

    // The request a metadata queue carries for it.
    QVariant request() &&;
};

namespace WBRKMetadataWriter {
// Carries out one queued request: a dictionary request, or a
// WBRKMetadataWrite whose dictionary is made here.
void perform(const QVariant &request);
} // namespace WBRKMetadataWriter
