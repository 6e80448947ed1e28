#pragma once

// A record of the contact database: a unique id, a class ("ABPerson",
// "ABGroup", "ABSmartGroup") and properties by name. Records are shared
// (std::shared_ptr): the book that stores them and every holder.

#include <QVariantMap>

#include <memory>

namespace platform {

class ABAddressBook;

class ABRecord : public std::enable_shared_from_this<ABRecord>
{
public:
    virtual ~ABRecord();
    ABRecord(const ABRecord &) = delete;
    ABRecord &operator=(const ABRecord &) = delete;

    QString uniqueId() const { return m_uniqueId; }
    virtual QString className() const = 0;
    // Class test by name: a smart group is also an "ABGroup".
    bool isKindOfClassNamed(const QString &name) const;

    // kABUIDProperty answers the unique id. An unset property answers an
    // empty QVariant.
    QVariant valueForProperty(const QString &property) const;
    // Refused (false) for an unregistered property, a value of the wrong
    // type, the unique id, or an invalid value (use removeValueForProperty).
    bool setValueForProperty(const QVariant &value, const QString &property);
    // Sets every value of the map as setValueForProperty would, one after
    // the other; answers the properties it refused, in the map's order. A new
    // person outside a book keeps them in the stored form at once (see
    // keepStoredForm); a record without properties yet shares the map's.
    QStringList setValuesForProperties(const QVariantMap &values);
    bool removeValueForProperty(const QString &property);
    // Every property set, without the unique id.
    QVariantMap properties() const;
    // The properties in their stored form while the record keeps that form
    // (a new person outside a book that took a dictionary whole, or a person
    // read from its book, neither changed nor listed since): a share of the
    // row, not a copy, with *offset set for decodeStoredProperties. An empty
    // array otherwise.
    QByteArray storedProperties(qsizetype *offset) const;
    // The properties, without the unique id, of such a row.
    static QVariantMap decodeStoredProperties(const QByteArray &row, qsizetype offset);

    // The book the record is stored in, or nullptr.
    ABAddressBook *addressBook() const { return m_book; }

protected:
    ABRecord(const QString &uniqueId, const QString &recordType);
    // Records made with a given id keep it as it is.
    struct KeepId {};
    ABRecord(const QString &uniqueId, KeepId);
    // A record made with KeepId takes its properties in the stored form: a
    // row and where its property map starts.
    void takeStoredForm(QByteArray row, qsizetype offset);
    void markChanged();

private:
    friend class ABAddressBook;
    friend class ABRecordStore;
    friend class ABVCardReader;
    // The properties, decoded from m_stored on first need (under abLock).
    QVariantMap &decodedProperties() const;
    // Moves the properties into the stored form, as a record read from its
    // book keeps them, when every value comes back from it exactly; for
    // records made in bulk and not yet shared.
    void keepStoredForm();

    QString m_uniqueId;
    mutable QVariantMap m_properties;
    // A record read from its book keeps the stored row until a property is
    // changed or listed: most records are only ever shown by name, and
    // single values are read straight from these bytes. Empty once decoded.
    mutable QByteArray m_stored;
    mutable qsizetype m_storedProperties = -1; // where the property map starts in m_stored
    ABAddressBook *m_book = nullptr;
};

using ABRecordPtr = std::shared_ptr<ABRecord>;

} // namespace platform
