#pragma once

#include "WBRKManagedObjectContext.h"
#include "WBRKTodoGroup.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

class QAbstractItemView;
class QWidget;

namespace platform {
class ManagedObject;
class PersistentStore;
} // namespace platform

// The smart filters of the task and event source lists as rows of their
// store file: smart filters have order 4, their heading order 5; the heading
// exists while a smart filter does.
namespace WABSmartFilterRows {

// Where the rows live: the context, the store file, the entity
// ("TodoSmartGroup", "EventSmartGroup"), the manager's save and the name of
// the controller for the log.
struct Place
{
    WBRKManagedObjectContext *context = nullptr;
    platform::PersistentStore *primaryStore = nullptr;
    QString entity;
    std::function<void()> saveToArchive;
    const char *owner = "";
};

// The rows of the store file with that order. A fetch that fails is logged
// and shown to the user, sets `failed` and answers none.
QList<platform::ManagedObject *> primaryRows(const Place &place, int order, bool *failed = nullptr);
// Saves the context; a failure is logged and shown to the user.
void save(const Place &place, const char *operation);
// Adds the heading when the store file has none; none is made when the
// headings cannot be read.
void ensureHeading(const Place &place);
// What deleting a row did: nothing (a row that is no smart filter: the
// caller beeps); the filter deleted, the heading gone with the store
// file's last one (the caller selects the all row); or the filter deleted
// but the filters or the heading could not be read (shown to the user):
// the heading stays and the selection is left as it is.
enum class Deletion { None, Deleted, DeletedRowsUnread };
Deletion deleteRow(const Place &place, WBRKTodoGroup *row);

// The editor's result into `row`, or into a new row (editable, selectable,
// order 4) when `row` is null; a new one brings the heading. Answers the row.
template <class Row>
Row *store(const Place &place, Row *row, const QByteArray &data, bool all, const QString &predicateText,
           const QString &title)
{
    const bool isNew = !row;
    if (isNew) {
        row = place.context->template insertNewObject<Row>(place.entity);
        place.context->assignObjectToPersistentStore(row, place.primaryStore);
        row->setOrder(4);
        row->setIsEditable(true);
        row->setIsSelectable(true);
    }
    row->setPredicateData(data);
    row->setConjonction(all);
    row->setFilterPredicateFormat(predicateText);
    row->setName(title);
    save(place, "smartPanelClosedWithData");
    if (isNew)
        ensureHeading(place);
    return row;
}

// Whether a source-list row is a smart filter the user made (order 4).
bool isSmartFilter(const WBRKTodoGroup *row);
// The source list's gestures on its rows: a double click calls `edit`, the
// delete and backspace keys call `remove`.
void connectGestures(QAbstractItemView *sources, std::function<void()> edit, std::function<void()> remove);
// The main window's search field shows that text without searching.
void showSearch(const QString &text);
// The window the rule editor opens on: `preferred`, else the program's main
// window (none in tests without the shell).
QWidget *editorParent(QWidget *preferred);

} // namespace WABSmartFilterRows
