#include "platform/addressbook/ABPerson.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABGroup.h"
#include "platform/addressbook/ABLock.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/addressbook/ABPerson_p.h"
#include "platform/addressbook/ABPropertyRegistry.h"
#include "platform/addressbook/ABVCard.h"

#include <QMutexLocker>
#include <QObject>

#include <atomic>

namespace platform {

namespace {
std::atomic<bool> g_includeNotes{true};
}

ABPersonPtr ABPerson::create() { return createWithUniqueId(QString()); }

ABPersonPtr ABPerson::createWithUniqueId(const QString &uniqueId)
{
    return ABPersonPtr(new ABPerson(uniqueId, kABPersonRecordType));
}

ABPersonPtr ABPerson::createWithStoredProperties(const QString &uniqueId, QByteArray row, qsizetype offset)
{
    auto person = std::make_shared<StoredPerson>(uniqueId);
    person->takeStoredForm(std::move(row), offset);
    return person;
}

ABPersonPtr ABPerson::fromVCardRepresentation(const QByteArray &vCard)
{
    const QList<ABPersonPtr> all = ABVCard::parse(vCard);
    return all.isEmpty() ? nullptr : all.last();
}

QList<ABPersonPtr> ABPerson::peopleFromVCardData(const QByteArray &vCards) { return ABVCard::parse(vCards); }

ABPersonPtr ABPerson::personFromDictionary(const QVariantMap &dictionary)
{
    auto person = createWithUniqueId(QString());
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it) {
        if (it.key() == kABUIDProperty || it.key() == QLatin1String("ABPropertyTypes"))
            continue;
        person->setValueForProperty(it.value(), it.key());
    }
    return person;
}

QString ABPerson::className() const { return kABPersonRecordType; }

QByteArray ABPerson::imageData() const
{
    QMutexLocker lock(&abLock());
    if (!m_imageLoaded) {
        m_image = addressBook() ? addressBook()->loadImage(uniqueId()) : QByteArray();
        m_imageLoaded = true;
    }
    return m_image;
}

qint64 ABPerson::beginLoadingImageDataForClient(QObject *client, ImageDataConsumer consume) const
{
    static std::atomic<qint64> lastTag{0};
    const qint64 tag = ++lastTag;
    if (!client || !consume)
        return tag;
    const auto person = std::static_pointer_cast<const ABPerson>(shared_from_this());
    QMetaObject::invokeMethod(
        client, [person, consume = std::move(consume), tag] { consume(person->imageData(), tag); },
        Qt::QueuedConnection);
    return tag;
}

bool ABPerson::setImageData(const QByteArray &data)
{
    QMutexLocker lock(&abLock());
    m_image = data;
    m_imageLoaded = true;
    m_imageChanged = true;
    markChanged();
    return true;
}

QList<ABGroupPtr> ABPerson::parentGroups() const
{
    QList<ABGroupPtr> result;
    if (!addressBook())
        return result;
    QMutexLocker lock(&abLock());
    for (const ABGroupPtr &g : addressBook()->groups())
        if (g->className() == kABGroupRecordType && g->m_memberIds.contains(uniqueId()))
            result.append(g);
    return result;
}

QByteArray ABPerson::vCardRepresentation() const { return ABVCard::write(*this, g_includeNotes.load()); }

QString ABPerson::vCardRepresentationAsString() const { return QString::fromUtf8(vCardRepresentation()); }

void ABPerson::setIncludeNotesInVCards(bool include) { g_includeNotes = include; }
bool ABPerson::includeNotesInVCards() { return g_includeNotes.load(); }

QVariantMap ABPerson::dictionaryRepresentation() const
{
    QVariantMap map = ABRecord::properties();
    map.insert(kABUIDProperty, uniqueId());
    QVariantMap types;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        types.insert(it.key(), typeOfProperty(it.key()));
    map.insert(QStringLiteral("ABPropertyTypes"), types);
    return map;
}

int ABPerson::addPropertiesAndTypes(const QVariantMap &namesAndTypes)
{
    if (ABAddressBook *book = ABAddressBook::sharedAddressBook())
        return book->addPropertiesAndTypes(kABPersonRecordType, namesAndTypes);
    return ABPropertyRegistry::addPropertiesAndTypes(kABPersonRecordType, namesAndTypes);
}

int ABPerson::removeProperties(const QStringList &names)
{
    return ABPropertyRegistry::removeProperties(kABPersonRecordType, names);
}

QStringList ABPerson::properties() { return ABPropertyRegistry::properties(kABPersonRecordType); }

int ABPerson::typeOfProperty(const QString &property)
{
    return ABPropertyRegistry::typeOfProperty(kABPersonRecordType, property);
}

ABSearchElement ABPerson::searchElementForProperty(const QString &property, const QString &label,
                                                   const QString &key, const QVariant &value, int comparison)
{
    return ABSearchElement::searchElementForProperty(kABPersonRecordType, property, label, key, value, comparison);
}

} // namespace platform
