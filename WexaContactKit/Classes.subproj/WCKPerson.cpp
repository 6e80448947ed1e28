#include "WCKPerson.h"
#include "ABPersonWCKAdditions.h"
#include "WFKStepDescription.h"

#include "WCKAddressBook.h"
#include "WCKGlobals.h"
#include "WCKMultiValue.h"
#include "WCKRemotePerson.h"
#include "WFKNodeCoding.h"
#include "WFKStringAdditions.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABGroup.h"
#include "platform/addressbook/ABUuid.h"
#include "platform/addressbook/ABValueCodec.h"
#include "platform/addressbook/ABVCard.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Log.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <typeinfo>

using namespace platform;

namespace {

const QString kFastPersonKey = QStringLiteral("WCKPerson_fastPerson");

// A person made here, free of any book (imports make them by the thousand):
// the object and its count in one allocation.
struct FreeWCKPerson final : WCKPerson
{
    FreeWCKPerson() : WCKPerson(FreeTag{}) {}
};
const QString kCustomFieldKeyPrefix = QStringLiteral("customFieldValueForLabel:");

struct KeyTables
{
    QHash<QString, QString> keysToProperties;
    QHash<QString, QString> propertiesToKeys;
};

const KeyTables &keyTables()
{
    static const KeyTables tables = [] {
        const std::pair<const char *, QString> pairs[] = {
            {"uniqueId", kABUIDProperty},
            {"firstName", kABFirstNameProperty},
            {"lastName", kABLastNameProperty},
            {"middleName", kABMiddleNameProperty},
            {"firstNamePhonetic", kABFirstNamePhoneticProperty},
            {"lastNamePhonetic", kABLastNamePhoneticProperty},
            {"middleNamePhonetic", kABMiddleNamePhoneticProperty},
            {"nickName", kABNicknameProperty},
            {"suffix", kABSuffixProperty},
            {"prefix", kABTitleProperty},
            {"maidenName", kABMaidenNameProperty},
            {"isCompany", kABPersonFlags},
            {"birthday", kABBirthdayProperty},
            {"companyId", kWCKIdceeProperty},
            {"dates", kABOtherDatesProperty},
            {"relatednames", kABRelatedNamesProperty},
            {"emails", kABEmailProperty},
            {"phones", kABPhoneProperty},
            {"addresses", kABAddressProperty},
            {"territory", kWCKTerritoryProperty},
            {"sic", kWCKSicProperty},
            {"ape", kWCKAPEProperty},
            {"bankNumber", kWCKBankNumberProperty},
            {"vatNumber", kWCKVATNumberProperty},
            {"aim", kABAIMInstantProperty},
            {"jabber", kABJabberInstantProperty},
            {"msn", kABMSNInstantProperty},
            {"yahoo", kABYahooInstantProperty},
            {"skype", kWCKIMSkypeProperty},
            {"icq", kABICQInstantProperty},
            {"homepage", kABHomePageProperty},
            {"urls", kABURLsProperty},
            {"organization", kABOrganizationProperty},
            {"jobTitle", kABJobTitleProperty},
            {"unit", kABDepartmentProperty},
            {"unitTwo", kWCKUnitTwoProperty},
            {"unitThree", kWCKUnitThreeProperty},
            {"entCategory", kWCKCategoryProperty},
            {"stock", kWCKStockProperty},
            {"division", kWCKDivisionProperty},
            {"industry", kWCKIndustryProperty},
            {"employees", kWCKEmployeesProperty},
            {"region", kWCKRegionProperty},
            {"customerNumber", kWCKCustomerNumberProperty},
            {"rating", kWCKRatingProperty},
            {"note", kABNoteProperty},
            {"customField", kWCKCustomFieldProperty},
            {"creationDate", kABCreationDateProperty},
            {"modificationDate", kABModificationDateProperty},
        };
        KeyTables t;
        for (const auto &[key, property] : pairs) {
            t.keysToProperties.insert(QString::fromLatin1(key), property);
            t.propertiesToKeys.insert(property, QString::fromLatin1(key));
        }
        return t;
    }();
    return tables;
}

const QStringList &multiValueDictionaryProperties()
{
    static const QStringList list = {kABAddressProperty,      kABEmailProperty,         kABOtherDatesProperty,
                                     kABRelatedNamesProperty, kABPhoneProperty,         kABAIMInstantProperty,
                                     kABJabberInstantProperty, kABMSNInstantProperty,   kABYahooInstantProperty,
                                     kABICQInstantProperty,   kABURLsProperty,          kWCKLabelProperty,
                                     kWCKIMSkypeProperty,     kWCKCustomFieldProperty};
    return list;
}

// Multi-values are kept in one stored kind in every cache.
QVariant normalized(const QVariant &value)
{
    if (auto mv = ABMultiValue::fromVariant(value))
        return mv->toVariant();
    return value;
}

// The address book's own maker of record ids: the same upper-case random
// UUID, without a round through QUuid's text and a second upper-cased copy.
QString newPersonId() { return abNewUniqueId(kABPersonRecordType); }

} // namespace

// ---- creation -------------------------------------------------------------

WCKPerson::WCKPerson()
    : m_person(ABPerson::create())
{
    m_fastPerson.insert(kABUIDProperty, m_person->uniqueId());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    m_fastPerson.insert(kABCreationDateProperty, now);
    m_fastPerson.insert(kABModificationDateProperty, now);
}

WCKPerson::WCKPerson(FreeTag) {}

WCKPerson::~WCKPerson() = default;

WCKPersonPtr WCKPerson::create() { return std::make_shared<WCKPerson>(); }

void WCKPerson::fillFromDictionary(const QVariantMap &dictionary, ABAddressBook *book, CacheForm form)
{
    QVariantMap cache = WCKMultiValue::wckpersonOptimizedDeepMutableCopy(dictionary);
    // The record's values: the map as it comes, before a new id is added
    // (the record keeps its id apart and shares the values).
    const QVariantMap values = cache;
    QString uid = cache.value(kABUIDProperty).toString();
    if (uid.isEmpty()) {
        uid = newPersonId();
        cache.insert(kABUIDProperty, uid);
    }
    ABPersonPtr found;
    if (book)
        found = std::dynamic_pointer_cast<ABPerson>(book->recordForUniqueId(uid));
    std::lock_guard guard(m_lock);
    m_fastPerson = cache;
    if (found) {
        m_person = found;
        m_isRecorded = true;
        return;
    }
    m_person = ABPerson::createWithUniqueId(uid);
    m_isRecorded = false;
    const QStringList refused = m_person->setValuesForProperties(values);
    for (const QString &property : refused) {
        if (property != kABUIDProperty)
            log(QStringLiteral("%1 - Can't setValue for property:%2")
                    .arg(QStringLiteral("-[WCKPerson initWithDictionaryRepresentation:]"), property));
    }
    // The record took every value of the cache a book would take from it.
    m_personHoldsCache = true;
    // When it took all of them (the id aside, a text) into its stored form,
    // the cache is that row less the dates the record gave itself, plus the id.
    const auto givenId = values.constFind(kABUIDProperty);
    const bool hasId = givenId != values.cend();
    qsizetype offset;
    QByteArray row = m_person->storedProperties(&offset);
    if (form == CacheForm::Stored && !row.isEmpty() && refused.size() == (hasId ? 1 : 0)
        && (!hasId || givenId->metaType() == QMetaType::fromType<QString>())) {
        m_storedCache = {std::move(row), offset, uid, !values.contains(kABCreationDateProperty),
                         !values.contains(kABModificationDateProperty)};
        m_fastPerson = QVariantMap();
    }
}

namespace {

// The properties a person of the book keeps in its cache.
const QSet<QString> &personPropertySet()
{
    static const QSet<QString> set = [] {
        const QStringList names = WCKPerson::defaultPersonPropertiesAndOnlyProperties();
        return QSet<QString>(names.cbegin(), names.cend());
    }();
    return set;
}

} // namespace

QVariantMap &WCKPerson::cache() const
{
    if (!m_storedCache.row.isEmpty()) {
        m_fastPerson = ABRecord::decodeStoredProperties(m_storedCache.row, m_storedCache.offset);
        if (m_storedCache.dropCreationDate)
            m_fastPerson.remove(kABCreationDateProperty);
        if (m_storedCache.dropModificationDate)
            m_fastPerson.remove(kABModificationDateProperty);
        if (m_storedCache.personPropertiesOnly) {
            const QSet<QString> &kept = personPropertySet();
            m_fastPerson.removeIf([&kept](const auto &entry) { return !kept.contains(entry.key()); });
        }
        m_fastPerson.insert(kABUIDProperty, m_storedCache.uniqueId);
        m_storedCache = {};
    }
    return m_fastPerson;
}

QVariant WCKPerson::storedCacheValue(const QString &property) const
{
    const StoredCache &stored = m_storedCache;
    if (property == kABUIDProperty)
        return stored.uniqueId;
    if ((stored.dropCreationDate && property == kABCreationDateProperty)
        || (stored.dropModificationDate && property == kABModificationDateProperty)
        || (stored.personPropertiesOnly && !personPropertySet().contains(property)))
        return {};
    return ABValueCodec::valueInMapAt(stored.row, stored.offset, property);
}

WCKPersonPtr WCKPerson::personFromDictionary(const QVariantMap &dictionary, ABAddressBook *book)
{
    if (dictionary.isEmpty())
        return nullptr;
    return personFromDictionaryIn(dictionary, book ? book : WCKAddressBook::currentABAddressBook());
}

WCKPersonPtr WCKPerson::personFromNewDictionary(const QVariantMap &dictionary)
{
    return dictionary.isEmpty() ? nullptr : personFromDictionaryIn(dictionary, nullptr);
}

WCKPersonPtr WCKPerson::personFromNewStoredPerson(const ABPersonPtr &stored)
{
    qsizetype offset;
    QByteArray row = stored->storedProperties(&offset);
    Q_ASSERT(!row.isEmpty() && !stored->addressBook());
    WCKPersonPtr person = std::make_shared<FreeWCKPerson>();
    // As fillFromDictionary leaves a person whose record took every value.
    person->m_person = stored;
    person->m_isRecorded = false;
    person->m_personHoldsCache = true;
    person->m_storedCache = {std::move(row), offset, stored->uniqueId(), true, true};
    return person;
}

WCKPersonPtr WCKPerson::personFromBookPerson(const ABPersonPtr &stored)
{
    qsizetype offset;
    QByteArray row = stored ? stored->storedProperties(&offset) : QByteArray();
    if (row.isEmpty())
        return nullptr;
    WCKPersonPtr person = std::make_shared<FreeWCKPerson>();
    // As fillFromDictionary leaves a person the book holds.
    person->m_person = stored;
    person->m_isRecorded = true;
    person->m_storedCache = {std::move(row), offset, stored->uniqueId(), false, false, true};
    return person;
}

WCKPersonPtr WCKPerson::fromRecord(const WCKRecordPtr &record)
{
    const WCKRecord *plain = record.get();
    if (plain && typeid(*plain) == typeid(FreeWCKPerson))
        return WCKPersonPtr(record, static_cast<FreeWCKPerson *>(record.get()));
    return std::dynamic_pointer_cast<WCKPerson>(record);
}

WCKPersonPtr WCKPerson::personFromDictionaryIn(const QVariantMap &dictionary, ABAddressBook *book)
{
    WCKPersonPtr person = std::make_shared<FreeWCKPerson>();
    person->fillFromDictionary(dictionary, book);
    return person;
}

WCKPersonPtr WCKPerson::personFromWCKPerson(const WCKPerson &other)
{
    const QString uid = newPersonId();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    WCKPersonPtr copy = std::make_shared<FreeWCKPerson>();
    // A person still in the stored form whose row holds its cache's values
    // and nothing else (a card read from a file): the copy's row is that
    // row with both dates set to now, without decoding and encoding it again.
    QByteArray row;
    qsizetype offset = -1;
    {
        std::lock_guard guard(other.m_lock);
        const StoredCache &stored = other.m_storedCache;
        if (!stored.row.isEmpty() && !stored.personPropertiesOnly) {
            row = ABValueCodec::withDateTimesInMapAt(stored.row, stored.offset,
                                                     {kABCreationDateProperty, kABModificationDateProperty}, now);
            offset = stored.offset;
        }
    }
    if (!row.isEmpty()) {
        // As fillFromDictionary leaves the copy of that dictionary.
        copy->m_person = ABPerson::createWithStoredProperties(uid, row, offset);
        copy->m_isRecorded = false;
        copy->m_personHoldsCache = true;
        copy->m_storedCache = {std::move(row), offset, uid, false, false};
    } else {
        QVariantMap dictionary = other.dictionaryRepresentation();
        dictionary.insert(kABUIDProperty, uid);
        dictionary.insert(kABCreationDateProperty, now);
        dictionary.insert(kABModificationDateProperty, now);
        // No book holds an id just made. A copy is made to be added and
        // listed (imports, pastes), and a list reads every name at once: the
        // cache stays the dictionary it already is, not a row decoded again
        // on the first read.
        copy->fillFromDictionary(dictionary, nullptr, CacheForm::Decoded);
    }
    // The picture of a card read from a file is held by its parsed record
    // alone: the person is not in a book yet, which imageData() asks.
    const platform::ABPersonPtr source = other.abPerson();
    const QByteArray image = source ? source->imageData() : QByteArray();
    if (copy && !image.isEmpty())
        copy->setRawImageData(image);
    return copy;
}

WCKPersonPtr WCKPerson::personWithVCardRepresentation(const QByteArray &vCard)
{
    const QList<ABPersonPtr> parsed = ABVCard::parse(vCard);
    if (parsed.isEmpty())
        return nullptr;
    WCKPersonPtr person = std::make_shared<FreeWCKPerson>();
    const QVariantMap dictionary = ABPersonWCKAdditions::wckDictionaryRepresentation(*parsed.last());
    person->m_fastPerson = WCKMultiValue::wckpersonOptimizedDeepMutableCopy(dictionary);
    person->m_fastPerson.insert(kABUIDProperty, parsed.last()->uniqueId());
    person->m_person = parsed.last();
    return person;
}

QList<WCKPersonPtr> WCKPerson::peopleFromVCardData(const QByteArray &vCards, QList<std::pair<qsizetype, int>> *cutShort)
{
    QList<WCKPersonPtr> out;
    QList<ABVCard::LeftOut> leftOut;
    const QList<ABPersonPtr> read = ABVCard::parse(vCards, ABVCard::kMaxInputBytes, cutShort ? &leftOut : nullptr);
    if (cutShort) {
        for (const ABVCard::LeftOut &entry : std::as_const(leftOut)) {
            const qsizetype at = read.indexOf(entry.person);
            if (at >= 0)
                cutShort->append({ at, entry.lines });
        }
    }
    for (const ABPersonPtr &parsed : read) {
        // A card the reader keeps in the stored form is the cache as it
        // stands, its own dates with it: the person shares that row rather
        // than decoding it into a dictionary and encoding it again.
        qsizetype offset;
        QByteArray row = parsed->storedProperties(&offset);
        if (!row.isEmpty()) {
            auto person = std::make_shared<FreeWCKPerson>();
            person->m_person = parsed;
            person->m_storedCache = {std::move(row), offset, parsed->uniqueId(), false, false};
            out << std::move(person);
            continue;
        }
        const QVariantMap dictionary = ABPersonWCKAdditions::wckDictionaryRepresentation(*parsed);
        if (auto person = personFromDictionary(dictionary)) {
            person->setPerson(parsed);
            person->setIsRecorded(false);
            out << person;
        }
    }
    return out;
}

QList<QByteArray> WCKPerson::arrayOfVCardData(const QString &text)
{
    // Split in memory: no scratch file is involved.
    static const QString begin = QStringLiteral("BEGIN:VCARD");
    QList<QByteArray> out;
    const QStringList pieces = text.split(begin);
    for (qsizetype i = 1; i < pieces.size(); ++i)
        out << (begin + pieces.at(i)).toUtf8();
    return out;
}

// ---- registry and keys ------------------------------------------------------

int WCKPerson::addPropertiesAndTypes(const QVariantMap &namesAndTypes)
{
    return ABPerson::addPropertiesAndTypes(namesAndTypes);
}
int WCKPerson::removeProperties(const QStringList &names) { return ABPerson::removeProperties(names); }
QStringList WCKPerson::properties() { return ABPerson::properties(); }
int WCKPerson::typeOfProperty(const QString &property) { return ABPerson::typeOfProperty(property); }

ABSearchElement WCKPerson::searchElementForProperty(const QString &property, const QString &label, const QString &key,
                                                    const QVariant &value, int comparison)
{
    return ABPerson::searchElementForProperty(property, label, key, value, comparison);
}

QString WCKPerson::keyForProperty(const QString &property) { return keyTables().propertiesToKeys.value(property); }
QString WCKPerson::propertyForKey(const QString &key) { return keyTables().keysToProperties.value(key); }

// ---- state ------------------------------------------------------------------

bool WCKPerson::isRecorded() const
{
    std::lock_guard guard(m_lock);
    return m_isRecorded;
}

void WCKPerson::setIsRecorded(bool recorded)
{
    std::lock_guard guard(m_lock);
    m_isRecorded = recorded;
}

ABPersonPtr WCKPerson::abPerson() const
{
    std::lock_guard guard(m_lock);
    return m_person;
}

void WCKPerson::setPerson(const ABPersonPtr &person)
{
    std::lock_guard guard(m_lock);
    m_person = person;
    m_personHoldsCache = false;
}

ABPersonPtr WCKPerson::recordHoldingCache() const
{
    std::lock_guard guard(m_lock);
    if (!m_personHoldsCache || m_isRecorded || !m_person || m_person->addressBook())
        return nullptr;
    return m_person;
}

QVariantMap WCKPerson::dictionaryRepresentation() const
{
    std::lock_guard guard(m_lock);
    QVariantMap dictionary = cache();
    const QVariant stamped = bookModificationDate();
    if (stamped.isValid())
        dictionary.insert(kABModificationDateProperty, stamped);
    return dictionary;
}

// The book stamps a record's modification date when it saves a change; the
// cache does not see that save, so a recorded contact answers the book's date.
// Called with m_lock held.
QVariant WCKPerson::bookModificationDate() const
{
    if (!m_isRecorded || !m_person || keepsWritesInCache())
        return {};
    return m_person->valueForProperty(kABModificationDateProperty);
}

void WCKPerson::setDictionaryRepresentation(const QVariantMap &dictionary)
{
    const QVariantMap cache = WCKMultiValue::wckpersonOptimizedDeepMutableCopy(dictionary);
    std::lock_guard guard(m_lock);
    m_fastPerson = cache;
    m_storedCache = {};
    m_personHoldsCache = false;
}

QVariantMap WCKPerson::abDictionaryRepresentation() const
{
    QVariantMap out = dictionaryRepresentation();
    for (const QString &property : multiValueDictionaryProperties())
        if (auto mv = ABMultiValue::fromVariant(out.value(property)))
            out.insert(property, mv->dictionary());
    return out;
}

QString WCKPerson::uniqueId() const
{
    std::lock_guard guard(m_lock);
    if (!m_storedCache.row.isEmpty())
        return m_storedCache.uniqueId;
    return m_fastPerson.value(kABUIDProperty).toString();
}

QVariant WCKPerson::valueForProperty(const QString &property) const
{
    std::lock_guard guard(m_lock);
    if (property == kABModificationDateProperty) {
        const QVariant stamped = bookModificationDate();
        if (stamped.isValid())
            return stamped;
    }
    if (!m_storedCache.row.isEmpty())
        return storedCacheValue(property);
    return cache().value(property);
}

bool WCKPerson::setCachedValue(const QVariant &value, const QString &property)
{
    return withChangeNotices(keyForProperty(property), [&] {
        std::lock_guard guard(m_lock);
        if (value.isValid())
            cache().insert(property, normalized(value));
        else
            cache().remove(property);
        m_personHoldsCache = false;
        return true;
    });
}

bool WCKPerson::setValueForProperty(const QVariant &value, const QString &property)
{
    if (keepsWritesInCache())
        return setCachedValue(value, property);
    return withChangeNotices(keyForProperty(property), [&] {
        // The book first; the cache only follows a value the book took.
        std::lock_guard guard(m_lock);
        if (!m_isRecorded || !m_person)
            return false;
        const bool done = value.isValid() ? m_person->setValueForProperty(value, property)
                                          : m_person->removeValueForProperty(property);
        if (done && value.isValid())
            cache().insert(property, normalized(value));
        else if (done)
            cache().remove(property);
        return done;
    });
}

bool WCKPerson::setObjectForKey(const QVariant &value, const QString &property)
{
    return withChangeNotices(keyForProperty(property), [&] { return setValueForProperty(value, property); });
}

bool WCKPerson::removeValueForProperty(const QString &property)
{
    if (keepsWritesInCache())
        return setCachedValue(QVariant(), property);
    static const QStringList removable = defaultPersonPropertiesAndOnlyProperties();
    if (!removable.contains(property))
        return false;
    return withChangeNotices(keyForProperty(property), [&] {
        std::lock_guard guard(m_lock);
        if (!m_person || !m_isRecorded || !m_person->removeValueForProperty(property))
            return false;
        cache().remove(property);
        return true;
    });
}

// ---- key-value coding -------------------------------------------------------

QStringList WCKPerson::keysAffectedByKey(const QString &key) const
{
    static const QHash<QString, QStringList> affected = [] {
        const QStringList names = {QStringLiteral("fullname"), QStringLiteral("fullName"), QStringLiteral("name")};
        QHash<QString, QStringList> table;
        for (const char *part : {"prefix", "firstName", "lastName", "middleName", "suffix"})
            table.insert(QString::fromLatin1(part), names);
        table.insert(QStringLiteral("organization"), {QStringLiteral("name"), QStringLiteral("organizationAndUnit")});
        table.insert(QStringLiteral("isCompany"), {QStringLiteral("name")});
        table.insert(QStringLiteral("unit"), {QStringLiteral("organizationAndUnit")});
        // The organization with its unit is written with the division.
        table.insert(QStringLiteral("division"), {QStringLiteral("organizationAndUnit")});
        table.insert(QStringLiteral("modificationDate"), {QStringLiteral("stepdescription")});
        return table;
    }();
    return affected.value(key);
}

QVariant WCKPerson::valueForKey(const QString &key) const
{
    if (key == QLatin1String("stepdescription"))
        return WFKStepDescription(QStringLiteral("Contact"), uniqueId());
    const QString property = propertyForKey(key);
    if (!property.isEmpty())
        return valueForProperty(property);
    if (key == QLatin1String("imageData") || key == QLatin1String("rawImageData")) {
        const QByteArray image = imageData();
        return image.isNull() ? QVariant() : QVariant(image);
    }
    if (key == QLatin1String("fullname"))
        return displayFullName();
    if (key == QLatin1String("name"))
        return displayName();
    if (key == QLatin1String("organizationAndUnit"))
        return displayOrganizationAndUnitName();
    if (key.startsWith(kCustomFieldKeyPrefix)) {
        const auto fields = ABMultiValue::fromVariant(valueForProperty(kWCKCustomFieldProperty));
        if (!fields)
            return {};
        const QString label = key.mid(kCustomFieldKeyPrefix.size());
        return label == QLatin1String("Primary") ? WCKMultiValue::primaryValue(*fields)
                                                 : WCKMultiValue::valueForLabel(*fields, label);
    }
    if (key == QLatin1String("primaryCategoryId")) {
        const QString id = primaryCategoryId();
        return id.isEmpty() ? QVariant() : QVariant(id);
    }
    if (key == QLatin1String("categoryIds")) {
        const QSet<QString> ids = categoryIds();
        return QStringList(ids.begin(), ids.end());
    }
    if (key == QLatin1String("displayName"))
        return displayName();
    if (key == QLatin1String("displayFullName"))
        return displayFullName();
    if (key == QLatin1String("displayOrganizationName"))
        return displayOrganizationName();
    if (key == QLatin1String("hasNote"))
        return hasNote();
    if (key == QLatin1String("isRecorded"))
        return isRecorded();
    return {};
}

bool WCKPerson::setValueForKey(const QVariant &value, const QString &key)
{
    // The picture and the primary category are written by key as they are
    // read by key (an image well, a category pop-up bound to the record).
    if (key == QLatin1String("imageData"))
        return setImageData(value.toByteArray());
    if (key == QLatin1String("rawImageData")) {
        setRawImageData(value.toByteArray());
        return true;
    }
    if (key == QLatin1String("primaryCategory")) {
        setPrimaryCategory(value);
        return true;
    }
    return WCKSetRecordValueForKey(*this, value, key);
}

// ---- small readers ----------------------------------------------------------

QVariant WCKPerson::rating() const { return valueForProperty(kWCKRatingProperty); }
bool WCKPerson::setRating(const QVariant &rating) { return setValueForProperty(rating, kWCKRatingProperty); }
bool WCKPerson::hasNote() const { return !valueForProperty(kABNoteProperty).toString().isEmpty(); }

// The picture lives with the person the book holds: this very person object,
// however it got there (found when the record was made, or added since by
// internalABPersonChecking), not a free person under the same id.
QByteArray WCKPerson::imageData() const
{
    const ABPersonPtr person = abPerson();
    if (!person || !person->addressBook())
        return {};
    return person->imageData();
}

bool WCKPerson::setImageData(const QByteArray &data)
{
    return withChangeNotices(QStringLiteral("rawImageData"), [&] {
        const ABPersonPtr person = abPerson();
        return person && person->addressBook() && person->setImageData(data);
    });
}

void WCKPerson::setRawImageData(const QByteArray &data)
{
    if (const ABPersonPtr person = abPerson())
        person->setImageData(data);
}

qint64 WCKPerson::beginLoadingImageDataForClient(QObject *client, ABPerson::ImageDataConsumer consume) const
{
    const ABPersonPtr person = abPerson();
    return person ? person->beginLoadingImageDataForClient(client, std::move(consume)) : 0;
}

QList<WCKRecordPtr> WCKPerson::parentGroups() const
{
    QList<WCKRecordPtr> out;
    const ABPersonPtr person = abPerson();
    if (!person)
        return out;
    WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
    for (const ABGroupPtr &group : person->parentGroups())
        if (WCKRecordPtr record = store->recordForUniqueId(group->uniqueId()))
            out << record;
    return out;
}

QStringList WCKPerson::parentGroupUids() const
{
    QStringList out;
    const QList<WCKRecordPtr> groups = parentGroups();
    for (auto it = groups.crbegin(); it != groups.crend(); ++it)
        out << (*it)->uniqueId();
    return out;
}

void WCKPerson::internalABPersonChecking()
{
    const ABPersonPtr person = abPerson();
    ABAddressBook *book = WCKAddressBook::currentABAddressBook();
    if (person && book && person->addressBook() != book)
        book->addRecord(person);
}

QByteArray WCKPerson::vCardRepresentation() const
{
    const ABPersonPtr person = abPerson();
    return person ? person->vCardRepresentation() : QByteArray();
}

QString WCKPerson::vCardRepresentationAsString() const
{
    ABPerson::setIncludeNotesInVCards(false);
    const ABPersonPtr person = abPerson();
    return person ? person->vCardRepresentationAsString() : QString();
}

QString WCKPerson::vCardRepresentationAsStringWithNote() const
{
    ABPerson::setIncludeNotesInVCards(true);
    const ABPersonPtr person = abPerson();
    return person ? person->vCardRepresentationAsString() : QString();
}

int WCKPerson::compare(const WCKPerson &other) const
{
    const int r = QString::compare(uniqueId(), other.uniqueId());
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

std::shared_ptr<WCKRemotePerson> WCKPerson::remoteCopyKeepImage(bool keepImage) const
{
    auto copy = WCKRemotePerson::personFromDictionary(dictionaryRepresentation());
    for (const WCKRecordPtr &group : parentGroups())
        copy->parentToGroupUID(group->uniqueId());
    const QByteArray image = imageData();
    if (image.isEmpty())
        copy->setImageData(QByteArray());
    else
        copy->setImageData(keepImage ? image : QByteArray(""));
    return copy;
}

// ---- categories -------------------------------------------------------------

QSet<QString> WCKPerson::categoryIds() const { return WCKCategoryList::categoryIds(valueForProperty(kWCKLabelProperty)); }

QString WCKPerson::primaryCategoryId() const
{
    return WCKCategoryList::primaryCategoryId(valueForProperty(kWCKLabelProperty));
}

void WCKPerson::applyCategoryChange(const WCKCategoryList::Change &change, bool notices)
{
    if (change.kind == WCKCategoryList::Change::None)
        return;
    static const QString keys[] = {QStringLiteral("primaryCategoryId"), QStringLiteral("primaryCategory")};
    if (notices)
        for (const QString &key : keys)
            willChangeValueForKey(key);
    WCKCategoryList::apply(*this, kWCKLabelProperty, change);
    if (notices)
        for (const QString &key : keys)
            didChangeValueForKey(key);
}

void WCKPerson::addCategoriesIds(const QSet<QString> &ids)
{
    const QVariant stored = valueForProperty(kWCKLabelProperty);
    const auto change = WCKCategoryList::addCategoriesIds(stored, ids);
    // Appending to an existing list leaves the primary category as it was.
    applyCategoryChange(change, change.kind == WCKCategoryList::Change::Remove || !stored.isValid());
}

void WCKPerson::removeCategoriesIds(const QSet<QString> &ids)
{
    const QVariant stored = valueForProperty(kWCKLabelProperty);
    const auto change = WCKCategoryList::removeCategoriesIds(stored, ids);
    // Observers hear of it when the primary category moves: the list went,
    // or its primary entry did (the first one left takes its place).
    bool primaryMoves = change.kind == WCKCategoryList::Change::Remove;
    if (change.kind == WCKCategoryList::Change::Store) {
        const auto before = platform::ABMultiValue::fromVariant(stored);
        const QString primary = before ? before->primaryIdentifier() : QString();
        primaryMoves = primary.isEmpty() || change.list.indexForIdentifier(primary) < 0;
    }
    applyCategoryChange(change, primaryMoves);
}

void WCKPerson::setPrimaryCategory(const QVariant &category)
{
    const QVariant id = platform::valueForKey(category, QStringLiteral("uniqueId"));
    if (id.isValid())
        setPrimaryCategoryId(id.toString());
}

void WCKPerson::setPrimaryCategoryId(const QString &id)
{
    applyCategoryChange(WCKCategoryList::setPrimaryCategoryId(valueForProperty(kWCKLabelProperty), id), true);
}

// ---- coding -----------------------------------------------------------------

QString WCKPerson::archiveKey() { return kFastPersonKey; }

QString WCKPerson::archiveClassName() const { return QStringLiteral("WCKPerson"); }

void WCKPerson::encodeWithCoder(KeyedArchiver &coder) const
{
    m_archivedForm = WCKMultiValueCoding::encodableDictionary(dictionaryRepresentation());
    const QVariantMap &dictionary = m_archivedForm;
    if (WFKSequentialNodeCoding::isActive())
        coder.encodeObject(dictionary);
    else
        coder.encodeObject(dictionary, kFastPersonKey);
}

void WCKPerson::registerArchiveClasses()
{
    WCKMultiValueCoding::registerArchiveClass();
    KeyedUnarchiver::registerClass(QStringLiteral("WCKPerson"), [](KeyedUnarchiver &coder) -> CodingPtr {
        const QVariant value =
            coder.containsValueForKey(kFastPersonKey) ? coder.decodeObject(kFastPersonKey) : coder.decodeObject();
        if (value.metaType().id() != QMetaType::QVariantMap) {
            coder.failWithError(QStringLiteral("a person archive without its dictionary"));
            return {};
        }
        auto person = personFromDictionary(WCKMultiValueCoding::decodedDictionary(value.toMap()));
        if (!person)
            coder.failWithError(QStringLiteral("an empty person archive"));
        return person;
    });
}
