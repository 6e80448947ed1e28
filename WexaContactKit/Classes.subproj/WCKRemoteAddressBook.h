#pragma once

// A self-contained copy of the contact store for peers: contacts, group
// trees and memberships, no address book behind them. Its archive is the
// wire form between peers (sequential, values in a fixed order); archives
// from peers are decoded against a fixed schema with size limits.

#include "WCKAddressBook.h"
#include "WCKRemoteGroup.h"
#include "WCKRemotePerson.h"

#include "platform/foundation/Coding.h"

class WCKRemoteAddressBook : public WCKAddressBook, public platform::Coding
{
    Q_OBJECT
    struct Tag {};

public:
    static constexpr qsizetype kMaxArchiveBytes = 256 * 1024 * 1024;
    static constexpr int kMaxPeople = 200000;
    static constexpr int kMaxGroups = 50000;

    explicit WCKRemoteAddressBook(Tag);
    ~WCKRemoteAddressBook() override;

    static std::shared_ptr<WCKRemoteAddressBook> create();
    // A copy of the live store: every contact, and the group trees from the
    // top-level groups (a group below several parents stands once).
    static std::shared_ptr<WCKRemoteAddressBook> createFromAddressBook(const WCKAddressBook &store);

    // Refused: a snapshot is never the shared store.
    static WCKAddressBook *sharedAddressBook() = delete;

    // Points every record of the snapshot at the given one (or at none).
    void attachRecordsToRemoteAddressBook(const std::shared_ptr<WCKRemoteAddressBook> &snapshot);

    // Refused on a snapshot: it is never saved and has no "me" to set.
    bool setMe(const WCKPersonPtr &person) override;
    bool save() override;
    bool saveAndReturnError(QString *error) override;
    bool hasUnsavedChanges() const override { return false; }
    QList<WCKRecordPtr> recordsMatchingSearchElement(const platform::ABSearchElement &element) override;
    // Addresses are laid out as the user's own book lays them out (its
    // default country for an address without one), not by the snapshot's
    // carried country code.
    QString formattedAddressFromDictionary(const QVariantMap &address) const override;
    QString defaultCountryCode() const override { return m_defaultCountryCode; }
    qint64 defaultNameOrdering() const override { return m_defaultNameOrdering; }

    QList<WCKRemoteGroupPtr> rootGroupNodes() const { return m_rootGroupNodes; }
    void setRootGroupNodes(const QList<WCKRemoteGroupPtr> &nodes) { m_rootGroupNodes = nodes; }
    void appendRootGroupNode(const WCKRemoteGroupPtr &node);
    void removeRootGroupNode(const WCKRemoteGroup &node);
    // Whether any top-level tree holds the group.
    bool forestContains(const WCKRemoteGroup &group) const;
    // "All Contacts": every contact as member; made on first use, never archived.
    WCKRemoteGroupPtr rootGroup();

    bool addRecord(const WCKRecordPtr &record) override;
    bool removeRecord(const WCKRecordPtr &record) override;

    // Wire form.
    QString archiveClassName() const override;
    void encodeWithCoder(platform::KeyedArchiver &coder) const override;
    static platform::CodingPtr decode(platform::KeyedUnarchiver &coder);
    // Sequential (peer) or keyed archive of the snapshot.
    QByteArray archivedData(bool sequential = true, QString *error = nullptr) const;
    // nullptr with *error set when the data is refused.
    static std::shared_ptr<WCKRemoteAddressBook> fromArchivedData(const QByteArray &data, QString *error = nullptr);
    // The record classes an archive of a snapshot may name.
    static QStringList allowedArchiveClasses();
    // The snapshot being written on this thread, for the conditional back links.
    static const WCKRemoteAddressBook *snapshotBeingEncoded();

private:
    std::shared_ptr<WCKRemoteAddressBook> selfSnapshot() const;
    WCKRemoteGroupPtr convertGroup(const WCKGroup &group, QSet<QString> &pending);

    QString m_defaultCountryCode;
    qint64 m_defaultNameOrdering = 0;
    QList<WCKRemoteGroupPtr> m_rootGroupNodes;
    WCKRemoteGroupPtr m_rootGroup;
};
