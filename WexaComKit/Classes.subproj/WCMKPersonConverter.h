#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

namespace platform {
class ManagedObject;
struct Notification;
}

// Joins e-mail addresses to contacts: an in-memory table from every contact's
// addresses (lower case) to the contacts that own them, kept current from the
// contact store's change notifications, and the e-mail person rows of a contact.
class WCMKPersonConverter : public QObject
{
    Q_OBJECT
public:
    static WCMKPersonConverter *sharedInstance();
    // Drops the shared converter (tests, or a new contact source).
    static void resetSharedInstance();

    WCMKPersonConverter();
    ~WCMKPersonConverter() override;

    // Contact unique ids owning the address, compared in lower case.
    QSet<QString> wckPersonsForEmailAddress(const QString &address);
    // One entry per address: a QStringList of unique ids, or the marker.
    QVariantList wckPersonsForEmailAddresses(const QStringList &addresses, const QVariant &notFoundMarker);
    QList<platform::ManagedObject *> emailPersonsForPerson(const QString &personUniqueId);
    QList<platform::ManagedObject *> emailPersonsForPersons(const QStringList &personUniqueIds);
    // The first, in text order, of the contact's stored addresses; empty when none.
    QString emailPersonForPerson(const QString &personUniqueId);

    void buildEmailAddressToWCKPersons();
    bool isBuilt() const { return m_table.has_value(); }
    // Applies a contact store change (user info with the lists of unique ids).
    void databaseChanged(const QVariantMap &userInfo);

private:
    void enterPerson(const QString &uniqueId, bool *changed);
    // Takes the contact out of the table; whether it owned any address there.
    bool forgetPerson(const QString &uniqueId);

    std::optional<QHash<QString, QSet<QString>>> m_table;
    QHash<QString, QStringList> m_addressesOfPerson; // what was entered for each contact
    QSet<platform::ManagedObject *> m_cachedEmailPersons;
};
