#pragma once

#include "WBRKSpotlightQueue.h"

#include <QSet>
#include <QString>
#include <QVariantMap>

class WBRKTodo;

// The request keys of the metadata queue are those of WBRKSpotlightQueue.h.

// The desktop-search metadata file of each plain task and recurring source:
// an XML property list named after the task's unique id in the store's
// metadata folder, written and removed by one background writer in the
// order requested.
namespace WBRKTodoMetadata {

QVariantMap representation(const WBRKTodo *task);
QSet<QString> propertiesUsedForMetadataRepresentation();

// Requests made for a task (nothing when its store makes no metadata).
void requestUpdate(WBRKTodo *task);
// Queues the writing of the task's file in the folder: its values are read
// now, its dictionary (representation) is made by the writer.
void enqueueWrite(const WBRKTodo *task, const QString &folder, const QString &extension);
// The removal request of a task about to be deleted (made before the save,
// while the task still reaches its store); empty when none is due.
QVariantMap deletionRequest(const WBRKTodo *task);

// The writer's queue: requests are carried out one at a time in order.
void enqueue(const QVariantMap &request);
// Blocks until every request enqueued so far has been carried out.
void waitUntilIdle();
// The writer's queue itself.
WFKMetadataQueue &queue();

// The file a request names: the encoded name inside the folder; empty when
// no safe path can be made.
QString filePath(const QString &folder, const QString &name, const QString &extension);
// Carries one request out on the calling thread (the writer uses it).
void performRequest(const QVariantMap &request);

} // namespace WBRKTodoMetadata
