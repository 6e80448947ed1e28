#include "WCMKRelatedPeople.h"

#include "WCMKEditionRules.h"
#include "platform/foundation/Collation.h"

#include <QCollator>

#include <algorithm>

void WCMKRelatedPeople::build(const QList<Contact> &contacts, const QStringList &wanted, const QString &sender,
                              bool isDocument, bool isStoredDocument, const QHash<QString, QString> &storedAddresses)
{
    m_contacts.clear();
    for (const Contact &contact : contacts)
        m_contacts.insert(contact.uniqueId, contact);
    m_isDocument = isDocument;
    m_isStoredDocument = isStoredDocument;
    m_additionOrder.clear();
    for (const QString &id : wanted) {
        if (m_contacts.contains(id) && !m_additionOrder.contains(id))
            m_additionOrder << id;
    }
    m_related = m_additionOrder;
    sortByName(m_related);
    m_available = allAvailable();
    m_sender = m_additionOrder.contains(sender) ? sender : QString();
    m_addresses.clear();
    if (isDocument) {
        if (!storedAddresses.isEmpty()) {
            for (const QString &id : std::as_const(m_related)) {
                if (storedAddresses.contains(id))
                    m_addresses.insert(id, storedAddresses.value(id));
            }
        } else if (isStoredDocument) {
            for (const QString &id : std::as_const(m_related)) {
                if (!primaryAddressOf(id).isEmpty())
                    m_addresses.insert(id, primaryAddressOf(id));
            }
        }
    }
    m_searchText.clear();
    m_addressesEdited = false;
    m_built = true;
}

void WCMKRelatedPeople::add(const QStringList &ids)
{
    for (const QString &id : ids) {
        if (!m_contacts.contains(id) || m_related.contains(id))
            continue;
        m_related << id;
        m_additionOrder << id;
        m_available.removeAll(id);
        if (m_isStoredDocument && !primaryAddressOf(id).isEmpty())
            m_addresses.insert(id, primaryAddressOf(id));
    }
    sortByName(m_related);
}

void WCMKRelatedPeople::remove(const QStringList &ids)
{
    for (const QString &id : ids) {
        if (!m_related.removeAll(id))
            continue;
        m_additionOrder.removeAll(id);
        m_available << id;
        if (m_addresses.remove(id))
            m_addressesEdited = true;
        if (m_sender == id)
            m_sender.clear();
    }
    sortByName(m_available);
}

QStringList WCMKRelatedPeople::groupMembersToAdd(const QStringList &members) const
{
    QStringList ids;
    for (const QString &id : members) {
        if (m_contacts.contains(id) && !m_related.contains(id) && !ids.contains(id))
            ids << id;
    }
    sortByName(ids);
    return ids;
}

void WCMKRelatedPeople::contactsChanged(const QList<Contact> &inserted, const QList<Contact> &updated,
                                        const QStringList &deleted)
{
    if (!m_built)
        return;
    for (const QString &id : deleted) {
        m_available.removeAll(id);
        if (m_related.removeAll(id)) {
            m_additionOrder.removeAll(id);
            m_addresses.remove(id);
            if (m_sender == id)
                m_sender.clear();
        }
        m_contacts.remove(id);
    }
    for (const Contact &contact : updated) {
        if (m_contacts.contains(contact.uniqueId))
            m_contacts.insert(contact.uniqueId, contact);
    }
    for (const Contact &contact : inserted) {
        m_contacts.insert(contact.uniqueId, contact);
        if (!m_related.contains(contact.uniqueId) && !m_available.contains(contact.uniqueId))
            m_available << contact.uniqueId;
    }
    sortByName(m_available);
    sortByName(m_related);
}

void WCMKRelatedPeople::search(const QString &text)
{
    if (text.isEmpty()) {
        m_available = allAvailable();
    } else {
        const QStringList from = WCMKEditionRules::searchNarrows(m_searchText, text) ? m_available : allAvailable();
        m_available.clear();
        for (const QString &id : from) {
            if (WCMKEditionRules::searchMatches(m_contacts.value(id).flatText, text))
                m_available << id;
        }
    }
    m_searchText = text;
}

void WCMKRelatedPeople::setSender(const QString &uniqueId)
{
    if (m_related.contains(uniqueId))
        m_sender = uniqueId;
}

void WCMKRelatedPeople::chooseAddress(const QString &uniqueId, const QString &address)
{
    if (!m_related.contains(uniqueId) || m_addresses.value(uniqueId) == address)
        return;
    m_addresses.insert(uniqueId, address);
    m_addressesEdited = true;
}

void WCMKRelatedPeople::sortByName(QStringList &ids) const
{
    QCollator collator = platform::makeCollator();
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // As the contact store sorts by full name: a contact without a name
    // comes after every named one; equal names keep the unique ids' order.
    std::stable_sort(ids.begin(), ids.end(), [&](const QString &a, const QString &b) {
        const QString nameA = nameOf(a), nameB = nameOf(b);
        if (nameA.isEmpty() != nameB.isEmpty())
            return nameB.isEmpty();
        const int order = collator.compare(nameA, nameB);
        return order != 0 ? order < 0 : a < b;
    });
}

QStringList WCMKRelatedPeople::allAvailable() const
{
    QStringList ids;
    for (auto it = m_contacts.cbegin(); it != m_contacts.cend(); ++it) {
        if (!m_related.contains(it.key()))
            ids << it.key();
    }
    sortByName(ids);
    return ids;
}
