#pragma once

#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>

class WBRKEvent;
class WBRKEventManager;
class WBRKTodo;
class WBRKTodoManager;

// The private copy a quick edit of a task or an event works on: the record
// read back from its iCalendar text into an in-memory store of its own,
// with its attendees and categories, so that an abandoned edit leaves the
// record as it was. Ending the edit writes the copy back into the record.
template<class Record, class Store>
class WABEditionCopy
{
public:
    // Makes the private store of each copy; the default is an in-memory
    // store that makes no occurrences.
    using StoreMaker = std::function<std::unique_ptr<Store>()>;

    WABEditionCopy();
    explicit WABEditionCopy(StoreMaker storeMaker);
    ~WABEditionCopy();

    // Makes the copy of `record` (dropping an earlier one). Answers the copy,
    // or the record itself when the private store cannot open (the user is
    // shown why and it is logged) or the record's text does not read back;
    // then the edit works on the record directly.
    Record *makeCopy(Record *record);
    Record *copy() const { return m_copy; }
    // The private store; null without a copy.
    Store *store() const { return m_store.get(); }
    // Drops the store and the copy.
    void reset();
    // Whether the copy differs from what it was made as: its text, its
    // categories or its attendees. An edit left with no change has nothing
    // to write back (and an occurrence nothing to be detached for).
    bool changed() const;

    // Writes the copy back into `record` of `store`: its text (the record
    // keeps its unique id, and its own alarms unless the edit changed them),
    // its categories, and its attendees on the record or, for a generated
    // occurrence, on its source; an attendee with neither unique id nor
    // e-mail is dropped. False, and the record is left as it was, when the
    // copy's text does not read back.
    bool loadBack(Record *record, Store *store) const;

private:
    struct Snapshot
    {
        QString text;
        QSet<QString> categoryIds;
        QString primaryCategoryId;
        QStringList attendees;
        bool operator==(const Snapshot &) const = default;
    };
    Snapshot snapshot() const;

    StoreMaker m_storeMaker;
    std::unique_ptr<Store> m_store;
    Record *m_copy = nullptr;
    QStringList m_alarmsAtStart;
    Snapshot m_atStart;
};

using WABTaskEditionCopy = WABEditionCopy<WBRKTodo, WBRKTodoManager>;
using WABEventEditionCopy = WABEditionCopy<WBRKEvent, WBRKEventManager>;
