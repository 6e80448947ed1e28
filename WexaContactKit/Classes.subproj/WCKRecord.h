#pragma once

// What persons and groups of the contact store have in common: a unique id,
// properties by address-book name, key-value coding (so predicates and sort
// descriptors read records), and change notices for observers of a key.

#include "platform/foundation/KeyValueCoding.h"

#include <QMetaType>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class WCKRecord : public platform::KeyValueCodable
{
public:
    ~WCKRecord() override;

    virtual QString uniqueId() const = 0;
    virtual QVariant valueForProperty(const QString &property) const = 0;
    virtual bool setValueForProperty(const QVariant &value, const QString &property) = 0;
    virtual bool removeValueForProperty(const QString &property) = 0;
    QVariant objectForKey(const QString &property) const { return valueForProperty(property); }

    // Called with (key, true) before a change of the key and (key, false) after it.
    using ChangeObserver = std::function<void(const QString &key, bool prior)>;
    int addChangeObserver(ChangeObserver observer);
    void removeChangeObserver(int token);

protected:
    // The computed keys whose value follows from key (a view bound to
    // "fullname" refreshes when "firstName" changes); none by default.
    virtual QStringList keysAffectedByKey(const QString &key) const;
    void willChangeValueForKey(const QString &key) const { notify(key, true); }
    void didChangeValueForKey(const QString &key) const { notify(key, false); }
    // Runs the change between the notices of key (none for an empty key).
    template<class Change>
    auto withChangeNotices(const QString &key, Change change) const
    {
        if (!key.isEmpty())
            willChangeValueForKey(key);
        auto result = change();
        if (!key.isEmpty())
            didChangeValueForKey(key);
        return result;
    }

private:
    void notify(const QString &key, bool prior) const;
    // A Qt mutex is a pointer wide, a standard one five: records come by
    // the thousand.
    mutable QMutex m_observersLock;
    std::vector<std::pair<int, ChangeObserver>> m_observers;
    int m_nextToken = 1;
};

using WCKRecordPtr = std::shared_ptr<WCKRecord>;
// A shared pointer moves as its bytes: held in place in a QVariant (change
// notices carry thousands of them) and moved without copying in a QList.
Q_DECLARE_TYPEINFO(WCKRecordPtr, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(WCKRecordPtr)

// Key-value writes of persons and groups: a key of the record's table writes
// its property (nil removes it); "primaryCategoryId" sets the primary category.
template<class Record>
bool WCKSetRecordValueForKey(Record &record, const QVariant &value, const QString &key)
{
    const QString property = Record::propertyForKey(key);
    if (!property.isEmpty())
        return value.isValid() ? record.setValueForProperty(value, property) : record.removeValueForProperty(property);
    if (key == QLatin1String("primaryCategoryId")) {
        record.setPrimaryCategoryId(value.toString());
        return true;
    }
    return false;
}

// Records travel in QVariants (notification lists, key-value collections) as WCKRecordPtr.
QVariant WCKRecordToVariant(const WCKRecordPtr &record);
WCKRecordPtr WCKRecordFromVariant(const QVariant &value);
QVariantList WCKRecordsToVariantList(const QList<WCKRecordPtr> &records);
