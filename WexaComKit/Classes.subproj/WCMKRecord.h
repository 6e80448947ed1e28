#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include "platform/foundation/PropertyList.h"

#include <memory>
#include <optional>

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
    template<class Kind>
    static std::unique_ptr<Kind> fromFile(const QString &path, QString *error = nullptr)
    {
        std::optional<QVariantMap> dictionary = readDictionary(path, error);
        return dictionary ? std::make_unique<Kind>(*dictionary) : nullptr;
    }
    static std::optional<QVariantMap> readDictionary(const QString &path, QString *error = nullptr);
    static constexpr qint64 maxFileSize = 16 * 1024 * 1024;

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
    // By main date, then by unique id.
    int compare(const WCMKRecord &other) const;
    bool isEqualToRecord(const WCMKRecord &other) const;

    virtual QString fileExtension() const;
    virtual bool isOpenable() const;
    virtual bool isEditable() const;

    // Writes "<folder>/<name>.<extension>" atomically; the name is encoded into
    // a single file name, so it can never leave the folder.
    bool writeToFile(const QString &folder, const QString &name,
                     platform::PlistFormat format = platform::PlistFormat::Xml, QString *error = nullptr) const;
    // The path writeToFile uses, empty when none is possible.
    QString filePath(const QString &folder, const QString &name) const;

    // The keys whose values make up the flat string; kinds add theirs.
    static QSet<QString> keysUsedInRecursiveFlatString();
    static void addPropertiesToRecursiveFlatString(const QStringList &keys);

protected:
    void storeValue(const QVariant &value, const QString &property);
    QVariant storedValue(const QString &property) const { return m_record.value(property); }
    bool isOutgoing() const;
    // The localized text of the key, or of the fallback key when the value is empty.
    static QString textOr(const QVariant &value, const char *fallbackKey);
    static QString durationText(qint64 seconds, bool withSeconds);

private:
    void stamp();

    QVariantMap m_record;
    bool m_inTransaction = false;
};
