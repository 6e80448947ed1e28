#pragma once

#include "WABDavCollection.h"

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <memory>

struct WABDavLocalStores;

// The local half of a sync: the records of one mirror (a calendar, task
// source or contact group) read and written as server bodies. Local ids are
// the records' unique ids; for calendar items they are the items' UIDs.
class WABDavLocalSide
{
public:
    virtual ~WABDavLocalSide() = default;

    // The side for the collection's kind; nullptr when its store is missing.
    static std::unique_ptr<WABDavLocalSide> make(WABDavCollection::Kind kind, const WABDavLocalStores &stores);

    // The mirror of that id when it still exists, else a new one with the
    // name and colour; empty when none can be made. A side whose records
    // the user already sorts under names (calendars, task sources) may take
    // an existing one of that name instead, when it is none of taken (the
    // mirrors of other collections), giving it the colour.
    virtual QString ensureMirror(const QString &knownId, const QString &name, const QColor &color,
                                 const QSet<QString> &taken) = 0;
    // Gives the existing mirror the server's name and colour.
    virtual void renameMirror(const QString &mirrorId, const QString &name, const QColor &color) = 0;
    // The mirror's name and colour as they are here (an invalid colour for
    // a mirror that has none).
    virtual std::pair<QString, QColor> mirrorLook(const QString &mirrorId) const = 0;

    // Every record of the mirror (read once, when a collection is first
    // linked to it).
    virtual QSet<QString> records(const QString &mirrorId) = 0;
    // The records of the mirror whose modification stamp is at or after the
    // time: how changes saved by another process, whose saves this one does
    // not see, are found.
    virtual QSet<QString> changedSince(const QString &mirrorId, const QDateTime &time) = 0;

    // The records a save of the store touched: those of the mirror written
    // (made, changed, or moved into it), and those removed (deleted, or moved
    // out of the mirror: whether they were ever synced is the caller's to
    // know).
    struct Saved
    {
        QStringList written;
        QStringList removed;
        // The mirror's membership changed (a contact group's members): who
        // joined and who left is found by comparing it with what was synced.
        bool membersChanged = false;
        bool isEmpty() const { return written.isEmpty() && removed.isEmpty() && !membersChanged; }
    };
    // Tells each later save of the store that touched records to the
    // callback (on the store's thread, once the save is done), until the side
    // goes or watch() is called again.
    virtual void watch(const QString &mirrorId, std::function<void(const Saved &)> saved) = 0;
    // The record as a server body, under the identity (UID) the server knows
    // it by (empty: one the side chooses); empty when the record is gone.
    virtual QByteArray exportRecord(const QString &localId, const QString &uid) = 0;
    // Reads a server body into the mirror: into the record of that local id
    // (or of the body's identity) when there is one, else into a new one.
    // Answers the record's id, empty when the body could not be read.
    virtual QString applyBody(const QString &mirrorId, const QByteArray &body, const QString &localId) = 0;
    virtual bool removeRecord(const QString &localId) = 0;
    // Saves the store; false with a reason when it could not.
    virtual bool save(QString *error) = 0;

    // The identity a body carries (UID for calendar items and cards).
    static QString uidOf(const QByteArray &body);
    // The id of the record a body of that identity is read into: known
    // before it is read, so that a quit in between can be mended.
    virtual QString localIdForUid(const QString &uid) const = 0;
    // The same body under a new identity, its title marked (for a copy that
    // is kept).
    static QByteArray withNewIdentity(const QByteArray &body, const QString &uid, const QString &titleSuffix);
    virtual QByteArray contentType() const = 0;
    virtual QString fileExtension() const = 0;
};
