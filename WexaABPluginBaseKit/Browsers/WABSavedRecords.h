#pragma once

#include <QMetaObject>
#include <QString>

#include <functional>

class QObject;
namespace platform {
class ManagedObjectContext;
struct ContextNotification;
}

// What a save of a calendar store means for those who show its records of
// one entity (the events' "Event", the tasks' "Todo"). Every list, grid and
// count reads a save through here, whoever made it: an editor, an import, a
// paste or another tab.
namespace WABSavedRecords {

enum class ListEffect {
    None,      // only the source list's rows were saved
    Rearrange, // related records (alarms, attendees, categories) or a
               // period's occurrences changed what rows show
    Fetch,     // records came, went or changed: they may enter or leave
               // the period and its filters
    Expand,    // a recurring record came: its occurrences are made for
               // the period, which is then fetched
};

// What the list of the entity's records does after the save.
ListEffect listEffect(const platform::ContextNotification &saved, const QString &entity);

// Whether records of the entity other than a period's occurrences were
// inserted, or any was deleted (a count of them may have changed).
bool insertedOrDeleted(const platform::ContextNotification &saved, const QString &entity);

// Calls `changed` (for as long as receiver lives) after every save of the
// context that inserted or deleted records of the entity.
QMetaObject::Connection whenRecordsComeOrGo(platform::ManagedObjectContext *context, const QString &entity,
                                            QObject *receiver, std::function<void()> changed);

} // namespace WABSavedRecords
