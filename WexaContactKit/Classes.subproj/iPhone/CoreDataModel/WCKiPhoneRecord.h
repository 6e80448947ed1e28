#pragma once

// What persons and groups of the phone contact store share: a unique id
// ("<UUID>:ABPerson" or "<UUID>:ABGroup"), creation and modification dates,
// categories with a primary one, access by address book property name, and
// the dictionary forms through which records are copied to and from other
// contact stores. Every change made through the property operations stamps
// the modification date.
//
// Records are objects of their store's context: made inside the store
// (WCKiPhonePerson::create, WCKiPhoneGroup::create), owned by the context.

#include "platform/objectstore/ManagedObject.h"

#include <QDateTime>
#include <QSet>
#include <QStringList>

class WCKiPhoneAddressBook;
class WCKiPhoneCategory;

class WCKiPhoneRecord : public platform::ManagedObject
{
    Q_OBJECT
public:
    // The record id meaning that no record of the phone system is attached.
    static constexpr qint32 kNoRecordID = 2147483647;

    explicit WCKiPhoneRecord(QObject *parent = nullptr);

    // The store whose context holds the record; nullptr once it is gone.
    WCKiPhoneAddressBook *addressBook() const;

    QString uniqueId() const { return valueForKey(QStringLiteral("uniqueId")).toString(); }
    void setUniqueId(const QString &uniqueId) { setValueForKey(uniqueId, QStringLiteral("uniqueId")); }
    QDateTime creationDate() const { return valueForKey(QStringLiteral("creationDate")).toDateTime(); }
    void setCreationDate(const QDateTime &date) { setValueForKey(date, QStringLiteral("creationDate")); }
    QDateTime modificationDate() const { return valueForKey(QStringLiteral("modificationDate")).toDateTime(); }
    void setModificationDate(const QDateTime &date) { setValueForKey(date, QStringLiteral("modificationDate")); }
    QString primaryCategoryId() const { return valueForKey(QStringLiteral("primaryCategoryId")).toString(); }
    qint32 recordID() const { return m_iPhoneOSRecordID; }

    // The address book property names the class's dictionary forms cover;
    // none for the record base.
    static QStringList properties() { return {}; }
    virtual QStringList propertiesOfClass() const { return properties(); }

    // The record base answers the unique id and the two dates; it stores
    // those three and raises "Unknown Property!" for any other name.
    virtual QVariant valueForProperty(const QString &property) const;
    virtual void setValueForProperty(const QVariant &value, const QString &property);
    virtual void removeValueForProperty(const QString &property);
    // The phone system's own properties: nothing to read, editing refused.
    QVariant valueForIphoneOSProperty(const QString &property) const;
    void setValueForIphoneOSProperty(const QVariant &value, const QString &property);

    // Categories, by the ids of the category store; "0" means none.
    QSet<QString> categoryIds() const;
    void setCategoryIds(const QSet<QString> &ids);
    void addCategoriesIds(const QSet<QString> &ids);
    void removeCategoriesIds(const QSet<QString> &ids);
    void setPrimaryCategoryId(const QString &categoryId);
    void setPrimaryCategory(const WCKiPhoneCategory *category);

    // Dictionary forms. A key that is not a string is an assertion failure.
    QVariant objectForKey(const QVariant &key) const;
    void setObjectForKey(const QVariant &value, const QVariant &key);
    // Every property of the class that has a value, under its name (phone
    // multi-values as copies).
    QVariantMap dictionaryRepresentation() const;
    // The same with the phone multi-values made address book multi-values.
    QVariantMap osxDictionaryRepresentation() const;
    // Sets every entry of the dictionary but "HomePage"; absent keys stay.
    void mergeWithDictionaryRepresentation(const QVariantMap &dictionary);
    // Sets every property of the class from the dictionary, removing those
    // it lacks.
    void loadFromDictionaryRepresentation(const QVariantMap &dictionary);

    void awakeFromInsert() override;
    void awakeFromFetch() override;
    void didTurnIntoFault() override;

protected:
    // Sets the modification date through the property operations.
    void stampModificationDate(const QDateTime &date = QDateTime::currentDateTimeUtc());
    // The category list as a multi-value (nothing without categories).
    QVariant categoriesMultiValue() const;
    // Sets primary id and ids from a category multi-value.
    void setCategoriesFromMultiValue(const QVariant &multiValue);
    // Relationship access of the object store (the names above are taken by
    // the dictionary forms).
    platform::ManagedObject *relatedObject(const QString &key) const { return ManagedObject::objectForKey(key); }
    void setRelatedObject(platform::ManagedObject *object, const QString &key) { ManagedObject::setObjectForKey(object, key); }

private:
    void setPrimitivePrimaryCategoryId(const QString &categoryId);
    void removeAllCategories();

    qint32 m_iPhoneOSRecordID = kNoRecordID;
};
