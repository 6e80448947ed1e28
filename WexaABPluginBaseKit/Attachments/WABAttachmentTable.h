#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// The attached items (file paths and web addresses, opaque strings compared
// exactly) of contacts, tasks and events, as kept in the attachment file:
//   root { "ContactsAttachments" | "EventsAttachments" | "TasksAttachments"
//          : { record unique id : { "All Attachments" : [item, ...] } } }
// Any other root key is kept as read and written back unchanged.
//
// Entries written by older builds hold their list under the "All Attachments"
// title of the user's language of the time; those lists are read too, and
// folded under the fixed title at the record's next change.
class WABAttachmentTable
{
public:
    enum class Kind { Contact, Task, Event };
    enum class LoadResult { Missing, Loaded, Unreadable };

    static inline const QString allAttachmentsTitle = QStringLiteral("All Attachments");
    static QString tableKey(Kind kind);

    // Three empty tables.
    WABAttachmentTable();

    // Replaces the content with the file's. A missing file gives three empty
    // tables; so does an unreadable one (not a property-list dictionary),
    // with *error saying why. A file without some of the three tables gains
    // empty ones.
    LoadResult load(const QString &path, QString *error = nullptr);
    // Writes the whole content as an XML property list, atomically.
    bool save(const QString &path, QString *error = nullptr) const;

    // The record's items, in the order they were added (a hand-edited file
    // may hold repeats); empty when the record has none.
    QStringList items(Kind kind, const QString &uniqueId) const;
    // Appends the item unless the record already has it; answers the
    // record's item count afterwards.
    int add(Kind kind, const QString &uniqueId, const QString &item);
    // Removes every copy of the item, keeping the (possibly empty) entry;
    // answers the count afterwards.
    int remove(Kind kind, const QString &uniqueId, const QString &item);
    // Forgets the record's entry.
    void clear(Kind kind, const QString &uniqueId);

    QVariantMap root() const { return m_root; }

private:
    void setItems(Kind kind, const QString &uniqueId, const QStringList &items);

    QVariantMap m_root;
};
