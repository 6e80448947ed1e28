#pragma once

// One entry of a phone person's multi-valued property, kept as a row: its
// value, label, identifier, position and whether it is the primary entry.
// Rows are made as one of the seven kinds below (one per property of the
// person) and are never edited in place by the store: writing a property
// replaces all its rows.

#include "platform/objectstore/ManagedObject.h"

class WCKiPhonePerson;

class WCKiPhoneProperty : public platform::ManagedObject
{
    Q_OBJECT
public:
    using platform::ManagedObject::ManagedObject;

    virtual QVariant value() const { return primitiveValueForKey(QStringLiteral("value")); }
    virtual void setValue(const QVariant &value);
    QString label() const { return valueForKey(QStringLiteral("label")).toString(); }
    void setLabel(const QString &label) { setValueForKey(label, QStringLiteral("label")); }
    QString identifier() const { return valueForKey(QStringLiteral("identifier")).toString(); }
    void setIdentifier(const QString &identifier) { setValueForKey(identifier, QStringLiteral("identifier")); }
    int indexValue() const { return valueForKey(QStringLiteral("index")).toInt(); }
    void setIndexValue(int index) { setValueForKey(index, QStringLiteral("index")); }
    int typeValue() const { return valueForKey(QStringLiteral("type")).toInt(); }
    void setTypeValue(int type) { setValueForKey(type, QStringLiteral("type")); }
    bool isPrimaryValue() const { return valueForKey(QStringLiteral("isPrimary")).toBool(); }
    void setIsPrimaryValue(bool primary) { setValueForKey(primary, QStringLiteral("isPrimary")); }
    WCKiPhonePerson *owner() const;
    void setOwner(WCKiPhonePerson *owner);

    // "value" goes through value()/setValue() so that every reader sees the
    // same value (postal addresses build theirs from their parts).
    QVariant valueForKey(const QString &key) const override;
    bool setValueForKey(const QVariant &value, const QString &key) override;

    void awakeFromInsert() override;

protected:
    // The property type code a new row of the kind starts with.
    virtual int insertionType() const { return 0; }
};

class WCKiPhoneEmailAddressProperty : public WCKiPhoneProperty
{
    Q_OBJECT
public:
    using WCKiPhoneProperty::WCKiPhoneProperty;

protected:
    int insertionType() const override { return 257; }
};

class WCKiPhonePhoneNumberProperty : public WCKiPhoneProperty
{
    Q_OBJECT
public:
    using WCKiPhoneProperty::WCKiPhoneProperty;

protected:
    int insertionType() const override { return 257; }
};

class WCKiPhoneURLProperty : public WCKiPhoneProperty
{
    Q_OBJECT
public:
    using WCKiPhoneProperty::WCKiPhoneProperty;

protected:
    int insertionType() const override { return 257; }
};

class WCKiPhoneCustomProperty : public WCKiPhoneProperty
{
    Q_OBJECT
public:
    using WCKiPhoneProperty::WCKiPhoneProperty;

protected:
    int insertionType() const override { return 257; }
};

class WCKiPhoneOtherDateProperty : public WCKiPhoneProperty
{
    Q_OBJECT
public:
    using WCKiPhoneProperty::WCKiPhoneProperty;

protected:
    int insertionType() const override { return 260; }
};

// An account of one instant-messaging service; serviceName is the address
// book property it belongs to ("AIMInstant", "JabberInstant", ...).
class WCKiPhoneInstantMessageServiceProperty : public WCKiPhoneProperty
{
    Q_OBJECT
public:
    using WCKiPhoneProperty::WCKiPhoneProperty;

    QString serviceName() const { return valueForKey(QStringLiteral("serviceName")).toString(); }
    void setServiceName(const QString &name) { setValueForKey(name, QStringLiteral("serviceName")); }

protected:
    int insertionType() const override { return 257; }
};

// A postal address: its parts live in six attributes; its value is the
// address book's address dictionary ("Street", "City", "State", "ZIP",
// "Country", "CountryCode").
class WCKiPhonePostalAddressProperty : public WCKiPhoneProperty
{
    Q_OBJECT
public:
    using WCKiPhoneProperty::WCKiPhoneProperty;

    // The stored dictionary, or one built from the parts (parts not set are
    // left out).
    QVariant value() const override;
    // Sets every part from the dictionary (an absent key clears the part),
    // then keeps the dictionary as the value.
    void setValue(const QVariant &value) override;

    void awakeFromFetch() override;

protected:
    int insertionType() const override { return 262; }

private:
    mutable QVariant m_builtValue;
};
