#include "WCKiPhonePerson.h"

#include "WCKGlobals.h"
#include "WCKiPhoneAddressBook.h"
#include "WCKiPhoneAddressBookManagedObjectContext.h"
#include "WCKiPhoneException.h"
#include "WCKiPhoneGroup.h"
#include "WCKiPhoneObjectCasts.h"
#include "WCKiPhonePersonRole.h"
#include "WCKiPhoneProperty.h"

#include "WFKImageAdditions.h"
#include "WFKManagedObjectContextAdditions.h"
#include "WFKStringAdditions.h"

#include "platform/foundation/Log.h"

#include <QBuffer>
#include <QImage>

namespace {

struct MultiValueKey
{
    QString transientKey;
    QString relationship;
    QString entity;
};

const QList<MultiValueKey> &multiValueKeys()
{
    static const QList<MultiValueKey> keys = {
        {QStringLiteral("emailAddressesProperty"), QStringLiteral("emailAddresses"), QStringLiteral("EmailAddress")},
        {QStringLiteral("phoneNumbersProperty"), QStringLiteral("phoneNumbers"), QStringLiteral("PhoneNumber")},
        {QStringLiteral("otherDatesProperty"), QStringLiteral("otherDates"), QStringLiteral("OtherDate")},
        {QStringLiteral("urlsProperty"), QStringLiteral("urls"), QStringLiteral("URL")},
        {QStringLiteral("postalAddressesProperty"), QStringLiteral("postalAddresses"), QStringLiteral("PostalAddress")},
        {QStringLiteral("customFieldsProperty"), QStringLiteral("customFields"), QStringLiteral("CustomProperty")},
    };
    return keys;
}

const MultiValueKey *multiValueKey(const QString &transientKey)
{
    for (const MultiValueKey &key : multiValueKeys()) {
        if (key.transientKey == transientKey)
            return &key;
    }
    return nullptr;
}

// Address book property name -> key of the person that holds it.
const QHash<QString, QString> &propertyTable()
{
    static const QHash<QString, QString> table = {
        {kWCKUIDProperty, QStringLiteral("uniqueId")},
        {kWCKFirstNameProperty, QStringLiteral("firstName")},
        {kWCKLastNameProperty, QStringLiteral("lastName")},
        {kWCKMiddleNameProperty, QStringLiteral("middleName")},
        {kWCKMaidenNameProperty, QStringLiteral("maidenName")},
        {kWCKJobTitleProperty, QStringLiteral("jobTitle")},
        {kWCKOrganizationProperty, QStringLiteral("organizationName")},
        {kWCKPersonFlags, QStringLiteral("personFlags")},
        {kWCKDepartmentProperty, QStringLiteral("department")},
        {kWCKTitleProperty, QStringLiteral("title")},
        {kWCKSuffixProperty, QStringLiteral("suffix")},
        {kWCKRatingProperty, QStringLiteral("rating")},
        {kWCKBirthdayProperty, QStringLiteral("birthdayDate")},
        {kWCKNoteProperty, QStringLiteral("note")},
        {kWCKUnitTwoProperty, QStringLiteral("unitTwo")},
        {kWCKUnitThreeProperty, QStringLiteral("unitThree")},
        {kWCKIdceeProperty, QStringLiteral("companyId")},
        {kWCKNicknameProperty, QStringLiteral("nickName")},
        {kWCKFirstNamePhoneticProperty, QStringLiteral("firstNamePhonetic")},
        {kWCKLastNamePhoneticProperty, QStringLiteral("lastNamePhonetic")},
        {kWCKMiddleNamePhoneticProperty, QStringLiteral("middleNamePhonetic")},
        {kWCKEmailProperty, QStringLiteral("emailAddressesProperty")},
        {kWCKCustomFieldProperty, QStringLiteral("customFieldsProperty")},
        {kWCKPhoneProperty, QStringLiteral("phoneNumbersProperty")},
        {kWCKOtherDatesProperty, QStringLiteral("otherDatesProperty")},
        {kWCKURLsProperty, QStringLiteral("urlsProperty")},
        {kWCKAddressProperty, QStringLiteral("postalAddressesProperty")},
    };
    return table;
}

bool isInstantMessageProperty(const QString &property)
{
    return property == kWCKAIMInstantProperty || property == kWCKJabberInstantProperty
        || property == kWCKMSNInstantProperty || property == kWCKYahooInstantProperty
        || property == kWCKICQInstantProperty || property == kWCKIMSkypeProperty;
}

// Properties the person accepts and ignores (none so far).
bool isIgnoredProperty(const QString &)
{
    return false;
}

[[noreturn]] void raiseUnknownProperty(const QString &property)
{
    throw WCKiPhoneException(QStringLiteral("Unknown Property!"),
                             QStringLiteral("The given property:%1 is not managed in this class!").arg(property));
}

WCKiPhoneMultiValuePtr requireMultiValue(const QVariant &value, const QString &key)
{
    if (WCKiPhoneMultiValuePtr multiValue = WCKiPhoneMultiValue::fromAnyMultiValue(value))
        return multiValue;
    throw WCKiPhoneException(
        QStringLiteral("Unknown MultiValue class!"),
        QStringLiteral("The given multiValue class(%1 - \n%2) is not managed by this class! transient key:%3")
            .arg(QString::fromLatin1(value.typeName()), value.toString(), key));
}

constexpr qsizetype kLargestStoredImage = 102400;

} // namespace

WCKiPhonePerson *WCKiPhonePerson::create(WCKiPhoneAddressBook *addressBook)
{
    if (!addressBook || !addressBook->managedObjectContext())
        return nullptr;
    return addressBook->managedObjectContext()->insertNewObject<WCKiPhonePerson>(QStringLiteral("Person"));
}

void WCKiPhonePerson::awakeFromInsert()
{
    WCKiPhoneRecord::awakeFromInsert();
    setPrimitiveValueForKey(WFKStringAdditions::uniqueString() + QStringLiteral(":ABPerson"), QStringLiteral("uniqueId"));
}

void WCKiPhonePerson::awakeFromFetch()
{
    WCKiPhoneRecord::awakeFromFetch();
    m_multiValues.clear();
}

void WCKiPhonePerson::didTurnIntoFault()
{
    WCKiPhoneRecord::didTurnIntoFault();
    m_multiValues.clear();
}

QStringList WCKiPhonePerson::properties()
{
    return {kWCKUIDProperty,
            kWCKFirstNameProperty,
            kWCKLastNameProperty,
            kWCKMiddleNameProperty,
            kWCKMaidenNameProperty,
            kWCKJobTitleProperty,
            kWCKOrganizationProperty,
            kWCKPersonFlags,
            kWCKRatingProperty,
            kWCKBirthdayProperty,
            kWCKDepartmentProperty,
            kWCKNoteProperty,
            kWCKTitleProperty,
            kWCKSuffixProperty,
            kWCKUnitTwoProperty,
            kWCKUnitThreeProperty,
            kWCKIdceeProperty,
            kWCKNicknameProperty,
            kWCKFirstNamePhoneticProperty,
            kWCKLastNamePhoneticProperty,
            kWCKMiddleNamePhoneticProperty,
            kWCKRelatedNamesProperty,
            kWCKCustomFieldProperty,
            kWCKEmailProperty,
            kWCKPhoneProperty,
            kWCKOtherDatesProperty,
            kWCKURLsProperty,
            kWCKAddressProperty,
            kWCKAIMInstantProperty,
            kWCKJabberInstantProperty,
            kWCKMSNInstantProperty,
            kWCKYahooInstantProperty,
            kWCKICQInstantProperty,
            kWCKIMSkypeProperty,
            kWCKLabelProperty};
}

// ---- properties by name -----------------------------------------------------

QVariant WCKiPhonePerson::valueForProperty(const QString &property) const
{
    const QVariant base = WCKiPhoneRecord::valueForProperty(property);
    if (base.isValid())
        return base;
    if (property == kWCKHomePageProperty) {
        const WCKiPhoneMultiValuePtr urls = urlsProperty();
        return urls ? urls->primaryValue() : QVariant();
    }
    if (property == kWCKRelatedNamesProperty)
        return relatedNamesMultiValue();
    const auto key = propertyTable().constFind(property);
    if (key != propertyTable().cend())
        return valueForKey(*key);
    if (property == kWCKLabelProperty)
        return categoriesMultiValue();
    if (isInstantMessageProperty(property)) {
        const QList<WCKiPhoneProperty *> rows = instantMessageRows(property);
        if (rows.isEmpty())
            return {};
        return WCKiPhoneMultiValue::toVariant(WCKiPhoneMultiValue::initWithPersistentValues(rows));
    }
    if (isIgnoredProperty(property) || property == kWCKModificationDateProperty
        || property == kWCKCreationDateProperty || property == kWCKUIDProperty)
        return {};
    raiseUnknownProperty(property);
}

void WCKiPhonePerson::setValueForProperty(const QVariant &value, const QString &property)
{
    if (!value.isValid())
        return;
    const auto key = propertyTable().constFind(property);
    if (key != propertyTable().cend()) {
        setValueForKey(value, *key);
    } else if (property == kWCKLabelProperty) {
        setCategoriesFromMultiValue(value);
    } else if (property == kWCKHomePageProperty) {
        setHomePage(value);
    } else if (isInstantMessageProperty(property)) {
        const WCKiPhoneMultiValuePtr multiValue = requireMultiValue(value, property);
        deleteRows(instantMessageRows(property));
        const QList<WCKiPhoneProperty *> rows =
            _insertPersistentObjectsForEntityName(QStringLiteral("InstantMessageService"), *multiValue);
        for (WCKiPhoneProperty *row : rows)
            row->setValueForKey(property, QStringLiteral("serviceName"));
    } else if (property == kWCKRelatedNamesProperty) {
        const WCKiPhoneMultiValuePtr multiValue = requireMultiValue(value, property);
        const QList<platform::ManagedObject *> old = objectsForKey(QStringLiteral("relatedRoles"));
        for (platform::ManagedObject *role : old)
            role->setObjectForKey(nullptr, QStringLiteral("owner"));
        WFKManagedObjectContextAdditions::deleteObjects(managedObjectContext(), old);
        for (qint64 i = 0; i < multiValue->count(); ++i) {
            auto *role = managedObjectContext()->insertNewObject<WCKiPhonePersonRole>(QStringLiteral("PersonRole"));
            if (!role)
                break;
            role->setLabel(multiValue->labelAtIndex(i));
            role->setRelatedName(multiValue->valueAtIndex(i).toString());
            role->setOwner(this);
        }
    } else if (!isIgnoredProperty(property)) {
        WCKiPhoneRecord::setValueForProperty(value, property);
    }
    if (property != kWCKModificationDateProperty)
        stampModificationDate();
}

void WCKiPhonePerson::removeValueForProperty(const QString &property)
{
    const auto key = propertyTable().constFind(property);
    if (key != propertyTable().cend()) {
        setValueForKey(QVariant(), *key);
    } else if (property == kWCKLabelProperty) {
        setPrimaryCategoryId(QStringLiteral("0"));
    } else if (property == kWCKHomePageProperty) {
        removeValueForProperty(kWCKURLsProperty);
    } else if (isInstantMessageProperty(property)) {
        deleteRows(instantMessageRows(property));
    } else if (property == kWCKRelatedNamesProperty) {
        const QList<platform::ManagedObject *> old = objectsForKey(QStringLiteral("relatedRoles"));
        for (platform::ManagedObject *role : old)
            role->setObjectForKey(nullptr, QStringLiteral("owner"));
        WFKManagedObjectContextAdditions::deleteObjects(managedObjectContext(), old);
    } else if (!isIgnoredProperty(property)) {
        raiseUnknownProperty(property);
    }
    if (property != kWCKModificationDateProperty)
        stampModificationDate();
}

void WCKiPhonePerson::setHomePage(const QVariant &value)
{
    // The home page is the primary URL: it replaces that entry's value and
    // keeps the person's other URLs.
    const WCKiPhoneMultiValuePtr current = urlsProperty();
    WCKiPhoneMultiValuePtr urls = current ? current->copy() : WCKiPhoneMultiValue::create();
    const QString primary = urls->primaryIdentifier();
    if (!primary.isEmpty()) {
        urls->replaceValueAtIndex(urls->indexForIdentifier(primary), value);
    } else {
        const QString identifier = urls->addValue(value, kWCKWorkLabel);
        urls->setPrimaryIdentifier(identifier);
    }
    setUrlsProperty(WCKiPhoneMultiValue::toVariant(urls));
}

QList<WCKiPhoneProperty *> WCKiPhonePerson::instantMessageRows(const QString &serviceName) const
{
    QList<WCKiPhoneProperty *> rows;
    for (WCKiPhoneProperty *row : propertyRowsForKey(QStringLiteral("instantMessageServices"))) {
        if (row->valueForKey(QStringLiteral("serviceName")).toString() == serviceName)
            rows.append(row);
    }
    return rows;
}

QVariant WCKiPhonePerson::relatedNamesMultiValue() const
{
    const auto roles = WCKiPhoneObjectsOfClass<WCKiPhonePersonRole>(objectsForKey(QStringLiteral("relatedRoles")));
    if (roles.isEmpty())
        return {};
    auto multiValue = WCKiPhoneMultiValue::create();
    for (WCKiPhonePersonRole *role : roles) {
        QString name;
        const QString relatedId = role->relatedUniqueId();
        if (!relatedId.isEmpty()) {
            WCKiPhoneAddressBook *book = addressBook();
            WCKiPhoneRecord *related = book ? book->recordForUniqueId(relatedId) : nullptr;
            if (auto *person = qobject_cast<WCKiPhonePerson *>(related))
                name = person->displayName();
            else if (auto *group = qobject_cast<WCKiPhoneGroup *>(related))
                name = group->name();
            if (name.isEmpty())
                continue;
        } else if (!role->relatedName().isEmpty()) {
            name = role->relatedName();
        } else {
            // The row itself is logged by id only: its fields are personal data.
            platform::log(QStringLiteral("%1 - Invalid relatedRole! must have at least a relatedUniqueId OR a relatedName "
                                         "but both are empty:%2")
                              .arg(QStringLiteral("-[WCKiPhonePerson relatedNames]"), role->objectID().URIRepresentation().toString()));
            continue;
        }
        multiValue->addValue(name, role->label().isEmpty() ? kWCKOtherLabel : role->label());
    }
    return WCKiPhoneMultiValue::toVariant(multiValue);
}

// ---- multi-value keys -------------------------------------------------------

QList<WCKiPhoneProperty *> WCKiPhonePerson::propertyRowsForKey(const QString &relationship) const
{
    return WCKiPhoneObjectsOfClass<WCKiPhoneProperty>(objectsForKey(relationship));
}

WCKiPhoneMultiValuePtr WCKiPhonePerson::multiValueForTransientKey(const QString &transientKey) const
{
    if (const WCKiPhoneMultiValuePtr cached = m_multiValues.value(transientKey))
        return cached;
    const MultiValueKey *key = multiValueKey(transientKey);
    if (!key || propertyRowsForKey(key->relationship).isEmpty())
        return nullptr;
    WCKiPhoneMultiValuePtr multiValue = WCKiPhoneMultiValue::initWithPerson(this, key->relationship);
    m_multiValues.insert(transientKey, multiValue);
    return multiValue;
}

void WCKiPhonePerson::setMultiValueForTransientKey(const QVariant &multiValue, const QString &transientKey)
{
    if (!multiValue.isValid()) {
        if (const MultiValueKey *key = multiValueKey(transientKey))
            deleteRows(propertyRowsForKey(key->relationship));
        m_multiValues.remove(transientKey);
        didChangeValueForKey(transientKey);
        return;
    }
    _setMultiValue(multiValue, transientKey);
}

QList<WCKiPhoneProperty *> WCKiPhonePerson::_setMultiValue(const QVariant &multiValue, const QString &transientKey)
{
    const WCKiPhoneMultiValuePtr phone = requireMultiValue(multiValue, transientKey);
    const QList<WCKiPhoneProperty *> rows = _makeMultiValue(phone, transientKey);
    m_multiValues.insert(transientKey, phone);
    didChangeValueForKey(transientKey);
    return rows;
}

QList<WCKiPhoneProperty *> WCKiPhonePerson::_makeMultiValue(const WCKiPhoneMultiValuePtr &multiValue,
                                                            const QString &transientKey)
{
    const MultiValueKey *key = multiValueKey(transientKey);
    if (!key) {
        throw WCKiPhoneException(QStringLiteral("Unknown Transient Key!"),
                                 QStringLiteral("The given transient key:%1 is not managed in this class! multiValue:%2")
                                     .arg(transientKey, multiValue ? multiValue->description() : QStringLiteral("(null)")));
    }
    deleteRows(propertyRowsForKey(key->relationship));
    if (!multiValue)
        return {};
    return _insertPersistentObjectsForEntityName(key->entity, *multiValue);
}

QList<WCKiPhoneProperty *> WCKiPhonePerson::_insertPersistentObjectsForEntityName(const QString &entityName,
                                                                                 const WCKiPhoneMultiValue &multiValue)
{
    QList<WCKiPhoneProperty *> rows;
    platform::ManagedObjectContext *context = managedObjectContext();
    if (!context)
        return rows;
    const QString primary = multiValue.primaryIdentifier();
    for (qint64 i = 0; i < multiValue.count(); ++i) {
        auto *row = context->insertNewObject<WCKiPhoneProperty>(entityName);
        if (!row)
            break;
        row->setIndexValue(int(i));
        row->setIdentifier(multiValue.identifierAtIndex(i));
        row->setLabel(multiValue.labelAtIndex(i));
        row->setValue(multiValue.valueAtIndex(i));
        row->setTypeValue(int(multiValue.propertyType()));
        if (!primary.isEmpty() && multiValue.identifierAtIndex(i) == primary)
            row->setIsPrimaryValue(true);
        row->setOwner(this);
        rows.append(row);
    }
    return rows;
}

void WCKiPhonePerson::deleteRows(const QList<WCKiPhoneProperty *> &rows)
{
    QList<platform::ManagedObject *> objects;
    for (WCKiPhoneProperty *row : rows) {
        row->setOwner(nullptr);
        objects.append(row);
    }
    WFKManagedObjectContextAdditions::deleteObjects(managedObjectContext(), objects);
}

QVariant WCKiPhonePerson::valueForKey(const QString &key) const
{
    if (multiValueKey(key))
        return WCKiPhoneMultiValue::toVariant(multiValueForTransientKey(key));
    return WCKiPhoneRecord::valueForKey(key);
}

bool WCKiPhonePerson::setValueForKey(const QVariant &value, const QString &key)
{
    if (multiValueKey(key)) {
        setMultiValueForTransientKey(value, key);
        return true;
    }
    return WCKiPhoneRecord::setValueForKey(value, key);
}

WCKiPhoneMultiValuePtr WCKiPhonePerson::emailAddressesProperty() const
{
    return multiValueForTransientKey(QStringLiteral("emailAddressesProperty"));
}

WCKiPhoneMultiValuePtr WCKiPhonePerson::phoneNumbersProperty() const
{
    return multiValueForTransientKey(QStringLiteral("phoneNumbersProperty"));
}

WCKiPhoneMultiValuePtr WCKiPhonePerson::otherDatesProperty() const
{
    return multiValueForTransientKey(QStringLiteral("otherDatesProperty"));
}

WCKiPhoneMultiValuePtr WCKiPhonePerson::urlsProperty() const
{
    return multiValueForTransientKey(QStringLiteral("urlsProperty"));
}

WCKiPhoneMultiValuePtr WCKiPhonePerson::postalAddressesProperty() const
{
    return multiValueForTransientKey(QStringLiteral("postalAddressesProperty"));
}

WCKiPhoneMultiValuePtr WCKiPhonePerson::customFieldsProperty() const
{
    return multiValueForTransientKey(QStringLiteral("customFieldsProperty"));
}

void WCKiPhonePerson::setEmailAddressesProperty(const QVariant &multiValue)
{
    setMultiValueForTransientKey(multiValue, QStringLiteral("emailAddressesProperty"));
}

void WCKiPhonePerson::setPhoneNumbersProperty(const QVariant &multiValue)
{
    setMultiValueForTransientKey(multiValue, QStringLiteral("phoneNumbersProperty"));
}

void WCKiPhonePerson::setOtherDatesProperty(const QVariant &multiValue)
{
    setMultiValueForTransientKey(multiValue, QStringLiteral("otherDatesProperty"));
}

void WCKiPhonePerson::setUrlsProperty(const QVariant &multiValue)
{
    setMultiValueForTransientKey(multiValue, QStringLiteral("urlsProperty"));
}

void WCKiPhonePerson::setPostalAddressesProperty(const QVariant &multiValue)
{
    setMultiValueForTransientKey(multiValue, QStringLiteral("postalAddressesProperty"));
}

void WCKiPhonePerson::setCustomFieldsProperty(const QVariant &multiValue)
{
    setMultiValueForTransientKey(multiValue, QStringLiteral("customFieldsProperty"));
}

// ---- picture and groups -----------------------------------------------------

QByteArray WCKiPhonePerson::imageData() const
{
    platform::ManagedObject *image = relatedObject(QStringLiteral("image"));
    return image ? image->valueForKey(QStringLiteral("data")).toByteArray() : QByteArray();
}

void WCKiPhonePerson::setImageData(const QByteArray &data)
{
    const QByteArray previous = imageData();
    QByteArray bytes = data;
    if (bytes.size() > kLargestStoredImage) {
        platform::log(QStringLiteral("%1 - Image Data is too large(%2)! limiting image to 320x320!")
                          .arg(QStringLiteral("-[WCKiPhonePerson setImageData:]"))
                          .arg(bytes.size()));
        const QImage image = WFKImageAdditions::resizeImageWithSize(QImage::fromData(bytes), QSizeF(320, 320));
        QByteArray jpeg;
        if (!image.isNull()) {
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            if (!image.save(&buffer, "JPEG", 80))
                jpeg.clear();
        }
        bytes = jpeg;
    }
    platform::ManagedObject *image = relatedObject(QStringLiteral("image"));
    if (bytes.isEmpty()) {
        if (image) {
            setRelatedObject(nullptr, QStringLiteral("image"));
            managedObjectContext()->deleteObject(image);
        }
    } else {
        if (!image) {
            image = managedObjectContext()->insertNewObjectForEntityForName(QStringLiteral("Image"));
            setRelatedObject(image, QStringLiteral("image"));
        }
        if (image)
            image->setValueForKey(bytes, QStringLiteral("data"));
    }
    if (previous.isEmpty() || bytes.isEmpty() || previous != bytes)
        stampModificationDate();
}

QList<WCKiPhoneGroup *> WCKiPhonePerson::parentGroups() const
{
    return WCKiPhoneObjectsOfClass<WCKiPhoneGroup>(objectsForKey(QStringLiteral("groups")));
}
