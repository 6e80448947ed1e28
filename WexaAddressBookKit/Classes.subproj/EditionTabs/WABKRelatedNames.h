#pragma once

// The related names of a contact as the names page edits them: rows of a
// name and a label, the primary as a row, the names made by dropping
// contacts remembered with the dropped contact's id so that saving links
// that contact back (the edited contact's name added to its related names
// once). A row renamed or removed after its drop gets no back link.

#include "WCKPerson.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QMimeData;
class WCKAddressBook;

struct WABKRelatedNameRow
{
    QString name;
    QString label;
    bool operator==(const WABKRelatedNameRow &) const = default;
};

class WABKRelatedNames
{
public:
    // The labels the pop-up starts with, in menu order.
    static QStringList initialLabels();
    // The drag sources whose dragged contacts a drop may take, by the
    // pasteboard type that names them.
    static QString contactListSource() { return QStringLiteral("WABAddressBookController"); }
    static QString sharingSource() { return QStringLiteral("WABRDVController"); }

    WABKRelatedNames();

    // Rows: the primary name first, the others by name; the contact's own
    // value is not changed.
    void load(const WCKRecord &contact, const QStringList &recordedLabels = {});
    // Writes the names and links the dropped contacts back; the linked
    // contacts are changed in the store, not saved.
    void save(WCKPerson &contact, WCKAddressBook *store) const;

    const QList<WABKRelatedNameRow> &rows() const { return m_rows; }
    int primaryIndex() const { return m_primary; }
    QStringList labels() const { return m_labels; }
    QStringList titles() const;
    QString hint() const { return m_hint; }

    // No rows, no primary, no dropped contacts; the labels offered stay.
    void clear();
    int add();
    void remove(QList<int> rows);
    // An empty name keeps the previous one.
    void setName(int row, const QString &name);
    // An index past the labels (separator, "Custom...") changes nothing.
    void setLabelIndex(int row, int index);
    void setCustomLabel(int row, const QString &label);
    void togglePrimary(int row);

    // The contacts a drop carries, or nothing when the drop is refused: the
    // named drag source when it is one of the two known ones and is loaded,
    // a list of unique ids, or vCards (each within size limits).
    static std::optional<QList<WCKPersonPtr>> droppedContacts(const QMimeData *data, WCKAddressBook *store);
    // Appends one row per contact (its name, friend or assistant for a
    // company), remembers the links and says in the hint who will be
    // linked back (an empty drop shows the invitation to drop again).
    void dropContacts(const QList<WCKPersonPtr> &contacts);
    // The unique id a row links back to (empty when none).
    QString linkOfRow(int row) const;

    // The contacts each of the names matches, name after name (the context
    // menu); empty means "No contact found".
    static QList<WCKPersonPtr> matchingContacts(const QStringList &names, WCKAddressBook *store);

    // The pasteboard types a drop may hold.
    static QStringList dropMimeTypes();

private:
    void resetHint();

    QList<WABKRelatedNameRow> m_rows;
    int m_primary = -1;
    QStringList m_labels;
    QHash<QString, QString> m_dragged; // name -> unique id
    QString m_hint;
};
