#pragma once

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include "platform/foundation/PropertyList.h"

#include <functional>
#include <memory>
#include <optional>

class WCMKRecordManagerProtocol;

// A communication record of the older generation: one property dictionary
// under the keys of WCMKConstants.h, kept in memory and written to or read
// from a property-list file "<name>.<fileExtension()>".
class WCMKRecord
{
public:
    // A new record: a fresh upper-case UUID, creation and main date now, format version 1.0.
    WCMKRecord();
    // A record over an existing dictionary (nothing added).
    explicit WCMKRecord(const QVariantMap &dictionary);
    virtual ~WCMKRecord();

    // Reads a record file: nullptr when it cannot be read, is larger than
    // maxFileSize, is not a property list or has no dictionary with a "UID" string.
    template <class Kind> static std::unique_ptr<Kind> fromFile(const QString &path, QString *error = nullptr)
    {
        std::optional<QVariantMap> dictionary = readDictionary(path, error, Kind(QVariantMap()).className());
        return dictionary ? std::make_unique<Kind>(*dictionary) : nullptr;
    }
    // A failure is logged under the class name of the kind being read.
    static std::optional<QVariantMap> readDictionary(
        const QString &path, QString *error = nullptr, const QString &className = QStringLiteral("WCMKRecord"));
    // The same from a file's bytes already in memory; nothing is logged.
    template <class Kind> static std::unique_ptr<Kind> fromData(const QByteArray &data, QString *error = nullptr)
    {
        std::optional<QVariantMap> dictionary = dictionaryFromData(data, error);
        return dictionary ? std::make_unique<Kind>(*dictionary) : nullptr;
    }
    static std::optional<QVariantMap> dictionaryFromData(const QByteArray &data, QString *error = nullptr);
    static constexpr qint64 maxFileSize = 16 * 1024 * 1024;

    // The stored value, or the value the kind computes for the key (summaries,
    // durations, dates and numbers that follow the direction, the extension).
    virtual QVariant valueForProperty(const QString &property) const;
    // Refuses (false) an invalid value or an empty property name.
    virtual bool setValueForProperty(const QVariant &value, const QString &property);
    // "UID" is never removed.
    void removeValueForProperty(const QString &property);
    // False when a transaction is already open.
    bool beginTransaction();
    bool endTransaction();
    bool isInTransaction() const { return m_inTransaction; }

    QSet<QString> categoryIds() const;
    void addCategoriesIds(const QSet<QString> &ids);
    void removeCategoriesIds(const QSet<QString> &ids);
    void setPrimaryCategoryId(const QString &id);
    QString primaryCategoryId() const;

    QString uniqueId() const;
    QDateTime date() const;
    QVariantMap dictionaryRepresentation() const { return m_record; }
    QString flatStringRepresentation() const;
    // The class name, then each key in ascending order with its value.
    QString description() const;
    // By main date, then by unique id.
    int compare(const WCMKRecord &other) const;
    // The same object, or a record of this kind (or a kind derived from it) that isEqualToRecord.
    bool isEqual(const WCMKRecord &other) const;
    virtual bool isEqualToRecord(const WCMKRecord &other) const;

    virtual QString className() const { return QStringLiteral("WCMKRecord"); }
    virtual QString fileExtension() const;
    // Whether the record stands for a file that may be opened: never an
    // executable or a desktop entry.
    virtual bool isOpenable() const;
    virtual bool isEditable() const;
    // The manager of the record's kind (nullptr for kinds without one).
    virtual WCMKRecordManagerProtocol *manager() const;

    // Writes "<folder>/<name>.<extension>" atomically; the name is encoded into
    // a single file name, so it can never leave the folder.
    bool writeToFile(const QString &folder, const QString &name,
        platform::PlistFormat format = platform::PlistFormat::Xml, QString *error = nullptr) const;
    // The path writeToFile uses, empty when none is possible.
    QString filePath(const QString &folder, const QString &name) const;

    // Archives of a record: the keyed form stores the dictionary under
    // "record", the sequential form as its one value; the transaction flag is
    // not kept.
    QByteArray archivedData(bool keyed = true) const;
    // The record of its kind from such an archive; nullptr when the archive
    // names a class that is not a record kind or holds no record dictionary.
    static std::shared_ptr<WCMKRecord> fromArchive(const QByteArray &data, QString *error = nullptr);

    // Makes records of a kind from archives and adds its flat-string keys;
    // each kind calls it once, when the library loads.
    template <class Kind>
    static bool registerKind(const QString &className, const QStringList &flatStringKeys)
    {
        registerKindMaker(
            className, [](const QVariantMap &dictionary) { return std::make_shared<Kind>(dictionary); });
        addPropertiesToRecursiveFlatString(flatStringKeys);
        return true;
    }

    // The keys whose values make up the flat string; kinds add theirs.
    static QSet<QString> keysUsedInRecursiveFlatString();
    static void addPropertiesToRecursiveFlatString(const QStringList &keys);

protected:
    static void registerKindMaker(
        const QString &className, std::function<std::shared_ptr<WCMKRecord>(const QVariantMap &)> maker);
    // A new record with the given unique id (not empty).
    explicit WCMKRecord(const QString &uniqueId, std::nullptr_t);
    // Fills a new record's dictionary without stamping it.
    void initialValue(const QVariant &value, const QString &property) { m_record.insert(property, value); }
    void storeValue(const QVariant &value, const QString &property);
    QVariant storedValue(const QString &property) const { return m_record.value(property); }
    bool isOutgoing() const;
    // The summary built when none is stored (empty: none).
    virtual QString builtSummary() const { return {}; }
    // The key under which the kind keeps "DURATION" (empty: "DURATION" itself).
    virtual QString durationProperty() const { return {}; }
    // The file the record stands for, when it has one.
    virtual QString representedFile() const { return {}; }
    // Whether other is of this record's kind or of one derived from it.
    virtual bool isOfKind(const WCMKRecord &) const { return true; }

private:
    void stamp();

    QVariantMap m_record;
    bool m_inTransaction = false;
};

inline size_t qHash(const WCMKRecord &record, size_t seed = 0)
{
    return qHash(record.uniqueId(), seed);
}

// Compares two record dictionaries by "MAIN-DATE", then by "UID".
int WCMKCompareByMainDate(const QVariantMap &first, const QVariantMap &second);
// Sort functions over keys whose records (or record dictionaries) are found in
// the context: by main date, then unique id; keys without a record come last.
int WCMKRecordCompareUsingUID(
    const QString &a, const QString &b, const QHash<QString, const WCMKRecord *> &context);
int WCMKRecordDictionaryRepresentationCompareUsingUID(
    const QString &a, const QString &b, const QHash<QString, QVariantMap> &context);
