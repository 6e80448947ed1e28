#pragma once

#include "platform/addressbook/ABRecord.h"
#include "platform/addressbook/ABSearchElement.h"

#include <QByteArray>
#include <QList>

#include <functional>

class QObject;

namespace platform {

class ABGroup;
class ABPerson;
using ABPersonPtr = std::shared_ptr<ABPerson>;

class ABPerson : public ABRecord
{
public:
    // A new person with a fresh id ("<UUID>:ABPerson").
    static ABPersonPtr create();
    // A new person with the given id as it stands (empty: a fresh id).
    static ABPersonPtr createWithUniqueId(const QString &uniqueId);
    // A new person outside any book under the given id, holding the
    // properties of a row in the stored form (the creation and modification
    // dates among them) and where its property map starts, as
    // ABValueCodec::PropertiesWriter makes them: as a person that took a
    // dictionary whole keeps its values. Only for a row that keeps every
    // value exactly.
    static ABPersonPtr createWithStoredProperties(const QString &uniqueId, QByteArray row, qsizetype offset);
    // The person of a vCard (the last card when there are several), or nullptr.
    static ABPersonPtr fromVCardRepresentation(const QByteArray &vCard);
    // Every person of a vCard stream, in order.
    static QList<ABPersonPtr> peopleFromVCardData(const QByteArray &vCards);
    // A free person from a dictionary form (as dictionaryRepresentation gives).
    static ABPersonPtr personFromDictionary(const QVariantMap &dictionary);

    QString className() const override;

    // Picture data; empty when there is none.
    QByteArray imageData() const;
    bool setImageData(const QByteArray &data);
    // Hands the picture to a client later, from the client's event loop (a
    // picture may have to be read from the book first), as (data, tag);
    // answers that tag, a new one per call. Nothing is handed once the
    // client is gone.
    using ImageDataConsumer = std::function<void(const QByteArray &data, qint64 tag)>;
    qint64 beginLoadingImageDataForClient(QObject *client, ImageDataConsumer consume) const;

    QList<std::shared_ptr<ABGroup>> parentGroups() const;

    QByteArray vCardRepresentation() const;
    QString vCardRepresentationAsString() const;
    // Whether notes go into vCards made from now on (process-wide, on by default).
    static void setIncludeNotesInVCards(bool include);
    static bool includeNotesInVCards();

    // Every property plus "ABPropertyTypes" (name -> type of each property).
    QVariantMap dictionaryRepresentation() const;

    // Class-wide property registry of persons.
    static int addPropertiesAndTypes(const QVariantMap &namesAndTypes);
    static int removeProperties(const QStringList &names);
    static QStringList properties();
    static int typeOfProperty(const QString &property);
    static ABSearchElement searchElementForProperty(const QString &property, const QString &label,
                                                    const QString &key, const QVariant &value, int comparison);

protected:
    using ABRecord::ABRecord;

private:
    friend class ABAddressBook;
    friend class ABRecordStore;
    mutable QByteArray m_image;
    mutable bool m_imageLoaded = true;
    bool m_imageChanged = false;
};

} // namespace platform
