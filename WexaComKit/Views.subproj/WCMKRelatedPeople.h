#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// The people concerned by a communication as the edition view edits them:
// the contacts still available (narrowed by a search) and those concerned,
// both in full-name order, the order in which people became concerned, the
// sender of an incoming communication, and for a document the postal
// address chosen for each person. Contacts are known by unique id.
class WCMKRelatedPeople
{
public:
    struct Contact
    {
        QString uniqueId;
        QString name;
        QString flatText;       // name and every value, searched
        QStringList addresses;  // postal addresses, in the card's order
        QString primaryAddress; // the primary one of them
    };

    // Starts from every contact; wanted (in the record's order, its sender
    // first) become concerned. Documents take the stored addresses of their
    // people, or, when a stored document has none, each person's primary one.
    void build(const QList<Contact> &contacts, const QStringList &wanted, const QString &sender,
               bool isDocument, bool isStoredDocument, const QHash<QString, QString> &storedAddresses);
    bool isBuilt() const { return m_built; }

    QStringList available() const { return m_available; }
    QStringList related() const { return m_related; }
    QStringList concernedInAdditionOrder() const { return m_additionOrder; }
    QString nameOf(const QString &uniqueId) const { return m_contacts.value(uniqueId).name; }
    QStringList addressesOf(const QString &uniqueId) const { return m_contacts.value(uniqueId).addresses; }
    QString primaryAddressOf(const QString &uniqueId) const { return m_contacts.value(uniqueId).primaryAddress; }

    void add(const QStringList &ids);
    void remove(const QStringList &ids);
    // Members of a group not yet concerned, each once, in full-name order.
    QStringList groupMembersToAdd(const QStringList &members) const;

    // The contact store changed while the lists are shown: a new contact is
    // offered at once, whatever the search; a changed one keeps its place
    // in the lists with its new name and text; a deleted one leaves both
    // lists. Both stay in full-name order.
    void contactsChanged(const QList<Contact> &inserted, const QList<Contact> &updated, const QStringList &deleted);

    // Narrows the previous result when the text extends the previous text,
    // else searches all contacts not concerned again.
    void search(const QString &text);
    QString searchText() const { return m_searchText; }

    QString sender() const { return m_sender; }
    void setSender(const QString &uniqueId);

    QHash<QString, QString> addresses() const { return m_addresses; }
    void chooseAddress(const QString &uniqueId, const QString &address);
    bool addressesEdited() const { return m_addressesEdited; }

private:
    void sortByName(QStringList &ids) const;
    QStringList allAvailable() const;

    QHash<QString, Contact> m_contacts;
    QStringList m_available;
    QStringList m_related;
    QStringList m_additionOrder;
    QString m_sender;
    QHash<QString, QString> m_addresses;
    QString m_searchText;
    bool m_isDocument = false;
    bool m_isStoredDocument = false;
    bool m_addressesEdited = false;
    bool m_built = false;
};
