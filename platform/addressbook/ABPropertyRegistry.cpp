#include "platform/addressbook/ABPropertyRegistry.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"

#include <QHash>
#include <QMutex>

namespace platform {

namespace {

struct Registry
{
    // Filled once at construction and only read afterwards, so read without
    // the lock: every property set or removed looks its type up here.
    QHash<QString, QHash<QString, int>> standard;
    // The persons' standard properties, asked for far more than the rest.
    const QHash<QString, int> *persons = nullptr;
    QMutex mutex; // guards custom
    QHash<QString, QHash<QString, int>> custom;

    Registry()
    {
        QHash<QString, int> person{
            {kABUIDProperty, kABStringProperty},
            {kABCreationDateProperty, kABDateProperty},
            {kABModificationDateProperty, kABDateProperty},
            {kABFirstNameProperty, kABStringProperty},
            {kABLastNameProperty, kABStringProperty},
            {kABMiddleNameProperty, kABStringProperty},
            {kABFirstNamePhoneticProperty, kABStringProperty},
            {kABLastNamePhoneticProperty, kABStringProperty},
            {kABMiddleNamePhoneticProperty, kABStringProperty},
            {kABTitleProperty, kABStringProperty},
            {kABSuffixProperty, kABStringProperty},
            {kABNicknameProperty, kABStringProperty},
            {kABMaidenNameProperty, kABStringProperty},
            {kABBirthdayProperty, kABDateProperty},
            {kABBirthdayTextProperty, kABStringProperty},
            {kABCategoriesProperty, kABArrayProperty},
            {kABOrganizationProperty, kABStringProperty},
            {kABJobTitleProperty, kABStringProperty},
            {kABDepartmentProperty, kABStringProperty},
            {kABHomePageProperty, kABStringProperty},
            {kABURLsProperty, kABMultiStringProperty},
            {kABEmailProperty, kABMultiStringProperty},
            {kABAddressProperty, kABMultiDictionaryProperty},
            {kABOtherDatesProperty, kABMultiDateProperty},
            {kABRelatedNamesProperty, kABMultiStringProperty},
            {kABPhoneProperty, kABMultiStringProperty},
            {kABAIMInstantProperty, kABMultiStringProperty},
            {kABJabberInstantProperty, kABMultiStringProperty},
            {kABMSNInstantProperty, kABMultiStringProperty},
            {kABYahooInstantProperty, kABMultiStringProperty},
            {kABICQInstantProperty, kABMultiStringProperty},
            {kABNoteProperty, kABStringProperty},
            {kABEnrichedNoteProperty, kABDataProperty},
            {kABPersonFlags, kABIntegerProperty},
        };
        standard.insert(kABPersonRecordType, person);
        QHash<QString, int> group{
            {kABUIDProperty, kABStringProperty},
            {kABCreationDateProperty, kABDateProperty},
            {kABModificationDateProperty, kABDateProperty},
            {kABGroupNameProperty, kABStringProperty},
        };
        standard.insert(kABGroupRecordType, group);
        persons = &*standard.constFind(kABPersonRecordType);
    }
};

Registry &registry()
{
    static Registry r;
    return r;
}

// Smart groups share the group class's properties.
const QString &classKey(const QString &recordClass)
{
    return recordClass == kABSmartGroupRecordType ? kABGroupRecordType : recordClass;
}

int typeIn(const QHash<QString, QHash<QString, int>> &classes, const QString &cls, const QString &name)
{
    const auto it = classes.constFind(cls);
    return it == classes.cend() ? 0 : it->value(name);
}

} // namespace

bool ABPropertyRegistry::isValidType(int type)
{
    const int base = type & ~kABMultiValueMask;
    return base >= kABStringProperty && base <= kABDataProperty
        && (type & ~(kABMultiValueMask | 0xff)) == 0;
}

bool ABPropertyRegistry::valueFitsType(const QVariant &value, int type)
{
    if (type & kABMultiValueMask) {
        const auto mv = ABMultiValue::fromVariant(value);
        if (!mv)
            return false;
        // Read through a const list: a loop over the shared copy itself
        // would detach it, copying every value.
        const QVariantList values = mv->values();
        for (const QVariant &v : values)
            if (!valueFitsType(v, type & ~kABMultiValueMask))
                return false;
        return true;
    }
    const int t = ABMultiValue::typeOfValue(value);
    return t == type || (type == kABRealProperty && t == kABIntegerProperty);
}

int ABPropertyRegistry::addPropertiesAndTypes(const QString &recordClass, const QVariantMap &namesAndTypes)
{
    const QString cls = classKey(recordClass);
    if (cls != kABPersonRecordType && cls != kABGroupRecordType)
        return -1;
    for (auto it = namesAndTypes.cbegin(); it != namesAndTypes.cend(); ++it) {
        bool ok = false;
        const int type = it.value().toInt(&ok);
        if (!ok || !isValidType(type) || it.key().isEmpty())
            return -1;
    }
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    int added = 0;
    for (auto it = namesAndTypes.cbegin(); it != namesAndTypes.cend(); ++it) {
        if (typeIn(r.standard, cls, it.key()) || r.custom[cls].contains(it.key()))
            continue;
        r.custom[cls].insert(it.key(), it.value().toInt());
        ++added;
    }
    return added;
}

int ABPropertyRegistry::removeProperties(const QString &recordClass, const QStringList &names)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    int removed = 0;
    for (const QString &n : names)
        removed += r.custom[classKey(recordClass)].remove(n) ? 1 : 0;
    return removed;
}

QStringList ABPropertyRegistry::properties(const QString &recordClass)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    const QString cls = classKey(recordClass);
    QStringList all = r.standard.value(cls).keys() + r.custom.value(cls).keys();
    all.sort();
    return all;
}

int ABPropertyRegistry::typeOfProperty(const QString &recordClass, const QString &name)
{
    Registry &r = registry();
    const QString &cls = classKey(recordClass);
    if (const int t = cls == kABPersonRecordType ? r.persons->value(name) : typeIn(r.standard, cls, name))
        return t;
    QMutexLocker lock(&r.mutex);
    return typeIn(r.custom, cls, name);
}

QVariantMap ABPropertyRegistry::customProperties(const QString &recordClass)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    QVariantMap m;
    const auto custom = r.custom.value(classKey(recordClass));
    for (auto it = custom.cbegin(); it != custom.cend(); ++it)
        m.insert(it.key(), it.value());
    return m;
}

} // namespace platform
