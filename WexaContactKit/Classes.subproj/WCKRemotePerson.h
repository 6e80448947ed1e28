#pragma once

// A contact of a snapshot sent to peers: its properties in the record's
// dictionary only, the ids of its groups and its picture. The link to its
// snapshot is weak: a contact never keeps a snapshot alive.

#include "WCKPerson.h"

#include <QSet>

class WCKRemoteAddressBook;
class WCKRemotePerson;
using WCKRemotePersonPtr = std::shared_ptr<WCKRemotePerson>;

class WCKRemotePerson : public WCKPerson
{
public:
    static WCKRemotePersonPtr create(const std::shared_ptr<WCKRemoteAddressBook> &snapshot = nullptr);
    static WCKRemotePersonPtr personFromDictionary(const QVariantMap &dictionary);

    std::shared_ptr<WCKRemoteAddressBook> attachedRemoteAB() const { return m_attached.lock(); }
    void setAttachedRemoteAB(const std::shared_ptr<WCKRemoteAddressBook> &snapshot) { m_attached = snapshot; }

    void parentToGroupUID(const QString &groupUid) { m_parentGroupUids.insert(groupUid); }
    void unparentFromGroupUID(const QString &groupUid) { m_parentGroupUids.remove(groupUid); }
    QSet<QString> parentGroupUidSet() const { return m_parentGroupUids; }
    QList<WCKRecordPtr> parentGroups() const override;
    QStringList parentGroupUids() const override;

    // A null picture is none; an empty, non-null one stands for a picture
    // that was not sent.
    QByteArray imageData() const override { return m_imageData; }
    bool setImageData(const QByteArray &data) override;
    void setRawImageData(const QByteArray &data) override { m_imageData = data; }

    // A snapshot's contact has no book person: only none is taken.
    void setPerson(const platform::ABPersonPtr &person) override;
    void internalABPersonChecking() override {}
    void replaceWithWCKPerson(const WCKPerson &other) override;
    WCKRemotePersonPtr copy() const;

    // Refused: a snapshot's contact is already the copy for peers, has no
    // book person to load a picture from, and does not speak for the book's
    // property registry.
    std::shared_ptr<WCKRemotePerson> remoteCopy() const = delete;
    std::shared_ptr<WCKRemotePerson> remoteCopyKeepImage(bool keepImage) const = delete;
    qint64 beginLoadingImageDataForClient(QObject *, platform::ABPerson::ImageDataConsumer) const = delete;
    static int addPropertiesAndTypes(const QVariantMap &) = delete;
    static int removeProperties(const QStringList &) = delete;
    static QStringList properties() = delete;
    static int typeOfProperty(const QString &) = delete;
    static platform::ABSearchElement searchElementForProperty(const QString &, const QString &, const QString &,
                                                              const QVariant &, int) = delete;

    QByteArray vCardRepresentation() const override;
    QString vCardRepresentationAsString() const override;
    QString vCardRepresentationAsStringWithNote() const override;

    QString archiveClassName() const override;
    QStringList archiveSuperclassNames() const override { return {QStringLiteral("WCKPerson")}; }
    void encodeWithCoder(platform::KeyedArchiver &coder) const override;
    static platform::CodingPtr decode(platform::KeyedUnarchiver &coder);

    // Limits of what a peer may send.
    static constexpr int kMaxProperties = 1000;
    static constexpr qsizetype kMaxImageBytes = 16 * 1024 * 1024;
    static constexpr int kMaxParentGroups = 10000;

    explicit WCKRemotePerson(FreeTag tag) : WCKPerson(tag) {}

protected:
    bool keepsWritesInCache() const override { return true; }

private:
    platform::ABPersonPtr temporaryPerson() const;
    std::weak_ptr<WCKRemoteAddressBook> m_attached;
    QSet<QString> m_parentGroupUids;
    QByteArray m_imageData;
};
