#pragma once

// The desktop-search metadata file of each plain event or task and of each
// recurring source: an XML property list of its searchable values, named
// after its unique id in its store's metadata folder, written and removed by
// one background writer per kind in the order requested. The request keys
// are those of WBRKSpotlightQueue.h; the dictionary is made by the writer
// from the values read when the request is queued (WBRKMetadataSnapshot).

#include "WBRKSpotlightQueue.h"

#include <QSet>
#include <QString>
#include <QVariantMap>

class WBRKEvent;
class WBRKTodo;

namespace WBRKElementMetadataFile {

// The writers: each carries out its kind's requests one at a time in order.
WBRKSpotlightQueue &eventQueue();
WBRKSpotlightQueue &taskQueue();

// The properties whose change calls for a new file.
const QSet<QString> &eventPropertyKeys();
const QSet<QString> &taskPropertyKeys();

// The searchable values of the element's file.
QVariantMap representation(const WBRKEvent &event);
QVariantMap representation(const WBRKTodo &task);

// Queues the writing of the element's file in the folder.
void enqueueWrite(const WBRKEvent &event, const QString &folder, const QString &extension);
void enqueueWrite(const WBRKTodo &task, const QString &folder, const QString &extension);

// When the element's store makes metadata files: marks the element as
// having one and queues its writing. Nothing for occurrences; an element
// without unique id is logged and left without file.
void requestUpdate(WBRKEvent &event);
void requestUpdate(WBRKTodo &task);

// The removal request of an element about to be deleted, made while it
// still reaches its store; empty when none is due (no file is made for it:
// its store makes none, it has no unique id, or it is an occurrence, save a
// task's occurrence detached from a file, which has its own).
QVariantMap deletionRequest(const WBRKEvent &event);
QVariantMap deletionRequest(const WBRKTodo &task);

} // namespace WBRKElementMetadataFile
