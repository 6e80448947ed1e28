#pragma once

#include "WCMKConstants.h"

#include "platform/foundation/PropertyList.h"
#include "platform/objectstore/ManagedObject.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <initializer_list>

class WCMKRecordManagerProtocol;

// The base of every communication held in the communication store.
//
// Values are reachable by the property names of the property-list records
// ("SUBJECT", "MAIN-DATE", ...) through a table per class; the unique id,
// dates and format version are kept up to date automatically, and a
// transaction groups several changes into one modification stamp.
class WCMKCoreRecord : public platform::ManagedObject
{
    Q_OBJECT
public:
    WCMKCoreRecord();

    // The record manager; kind classes answer their own kind manager.
    static WCMKRecordManagerProtocol *manager();
    virtual WCMKRecordManagerProtocol *kindManager() const;

    static QString metadataDirectoryPath();
    static void setMetadataDirectoryPath(const QString &path);

    // Property name <-> key, the base table first, then the kind's.
    QString keyForProperty(const QString &property) const;
    QString propertyForKey(const QString &key) const;
    static const QHash<QString, QString> &basePropertyTable();

    virtual QVariant valueForProperty(const QString &property) const;
    virtual void setValueForProperty(const QVariant &value, const QString &property);
    virtual void removeValueForProperty(const QString &property);

    // Computed keys answer here too ("summary", "categoryIds", ...).
    QVariant valueForKey(const QString &key) const override;
    bool setValueForKey(const QVariant &value, const QString &key) override;

    QString uniqueId() const { return primitiveValueForKey(QStringLiteral("uniqueId")).toString(); }
    void setUniqueId(const QString &uniqueId) { setValueForKey(uniqueId, QStringLiteral("uniqueId")); }
    QString subject() const { return valueForKey(QStringLiteral("subject")).toString(); }
    QString comment() const { return primitiveValueForKey(QStringLiteral("comment")).toString(); }
    virtual QDateTime date() const { return primitiveValueForKey(QStringLiteral("date")).toDateTime(); }
    QDateTime creationDate() const { return primitiveValueForKey(QStringLiteral("creationDate")).toDateTime(); }
    QDateTime modificationDate() const { return primitiveValueForKey(QStringLiteral("modificationDate")).toDateTime(); }
    int direction() const { return primitiveValueForKey(QStringLiteral("direction")).toInt(); }
    void setDirection(int direction) { setValueForKey(direction, QStringLiteral("direction")); }
    double duration() const { return primitiveValueForKey(QStringLiteral("duration")).toDouble(); }
    double formatVersion() const { return primitiveValueForKey(QStringLiteral("formatVersion")).toDouble(); }
    // Stored with the home folder abbreviated to "~", answered expanded.
    QString representedFilePath() const;
    void setRepresentedFilePath(const QString &path);
    virtual QString fileExtension() const { return QStringLiteral("nv4communication"); }
    // The folder of the kind's metadata files below the metadata folder; empty: none.
    virtual QString metadataFolderName() const { return {}; }
    // Path of the metadata file, built from the encoded unique id and kept inside the folder.
    QString metadataFilePath() const;

    // People: the sender row and the recipient rows.
    platform::ManagedObject *sender() const { return objectForKey(QStringLiteral("sender")); }
    void setSender(platform::ManagedObject *sender) { setObjectForKey(sender, QStringLiteral("sender")); }
    QList<platform::ManagedObject *> recipients() const { return objectsForKey(QStringLiteral("recipients")); }
    QList<platform::ManagedObject *> relatedPeople() const;
    QSet<QString> relatedPeopleUniqueIds() const;
    // Display name of the contact behind the sender row; recipient names joined by ", ".
    virtual QString senderName() const;
    virtual QString recipientsName() const;

    // Categories and projects, mirrored by unique id.
    QSet<QString> categoryIds() const;
    void setCategoryIds(const QSet<QString> &ids);
    void addCategoriesIds(const QSet<QString> &ids);
    void removeCategoriesIds(const QSet<QString> &ids);
    QString primaryCategoryId() const { return primitiveValueForKey(QStringLiteral("primaryCategoryId")).toString(); }
    void setPrimaryCategoryId(const QString &id);
    // A category object (anything with a "uniqueId" value) becomes the
    // primary one; nothing changes for none.
    void setPrimaryCategory(const QVariant &category);
    QSet<QString> projectIds() const;
    void setProjectIds(const QSet<QString> &ids);
    void addProjectsIds(const QSet<QString> &ids);
    void removeProjectsIds(const QSet<QString> &ids);

    bool isInTransaction() const { return m_isInTransaction; }
    bool beginTransaction();
    bool endTransaction();

    // Texts for lists and detail panes; empty means none.
    virtual QString summary() const { return {}; }
    virtual QString mainPartSummary() const { return {}; }
    virtual QString secondPartSummary() const { return {}; }
    virtual QString subPartSummary() const { return {}; }
    QStringList longSummary() const;
    QStringList shortSummary() const;
    virtual bool hasNote() const { return !comment().isEmpty(); }
    virtual bool isEmailMessage() const { return false; }
    virtual bool isOpenable() const { return false; }
    virtual bool isQuickLookable() const { return false; }
    virtual QUrl quickLookURL() const;
    virtual bool isEditable() const { return true; }
    virtual QString flatStringRepresentation() const;

    // The content of the metadata file.
    virtual QVariantMap dictionaryRepresentation() const;
    bool writeToFile(const QString &pathWithoutExtension) const;
    bool writeToFile(const QString &pathWithoutExtension, platform::PlistFormat format) const;

    int compare(const WCMKCoreRecord *other) const;

    // The keys whose changes change the value of key, for observers:
    // "relatedPeople" and "relatedPeopleUniqueIds" follow "sender" and
    // "recipients", "stepdescription" follows "modificationDate". A change
    // of one of them also announces the keys that follow it.
    static QSet<QString> keyPathsForValuesAffectingValueForKey(const QString &key);
    // The same for this record's kind: "summary" also follows the values its
    // kind's summary is made of.
    QSet<QString> keyPathsAffectingValueForKey(const QString &key) const;

    void awakeFromInsert() override;
    void prepareForDeletion() override;
    void didSave() override;
    void didChangeValueForKey(const QString &key) override;
    void didChangeValueForKeyWithSetMutation(const QString &key, platform::SetMutation mutation,
                                             const QList<platform::ManagedObject *> &objects) override;

protected:
    // `text`, then each part that is not empty followed by a line break: the
    // flat text of a record, made once per record when a list is filled.
    static QString withLines(QString text, std::initializer_list<QString> parts);
    // The record's own flat text (subject, comment, summary) followed by a
    // kind's lines, made in one text: what a kind's flat text is.
    QString flatStringWithLines(std::initializer_list<QString> parts) const;
    // The stored text of an attribute (empty when there is none).
    QString textForKey(const char *key) const;
    // The keys a kind's summary is made of; a change of one announces "summary".
    virtual const QSet<QString> &summaryKeys() const;
    // Setting "RELATED-PEOPLE" is a programming error (people are rows, not
    // ids): fails naming the class's source file.
    void failOnRelatedPeople(const QString &property, const char *source) const;
    // The kind's own property table (consulted after the base one).
    virtual const QHash<QString, QString> &ownPropertyTable() const;
    // Answers a computed key; *handled stays false for stored keys.
    virtual QVariant computedValueForKey(const QString &key, bool *handled) const;
    virtual bool setComputedValueForKey(const QVariant &value, const QString &key);
    static QString formattedPhoneNumber(const QString &number);
    static QString durationText(double seconds, bool withSeconds);
    QString textOr(const QString &value, const char *placeholder) const;
    void stamp();

private:
    void announceDependentKeys(const QString &key);
    // False when the mirror rows could not be read (the user is told).
    bool setMirrorIds(const QSet<QString> &ids, const QString &entity, const QString &relationship);
    QSet<QString> mirrorIds(const QString &relationship) const;

    bool m_isInTransaction = false;
    QString m_pendingMetadataDeletion;
};

// Sort functions over keys whose records are found in the context map.
int WCMKCoreRecordCompareUsingUID(const QString &a, const QString &b,
                                  const QHash<QString, WCMKCoreRecord *> &context);
int WCMKCoreRecordDictionaryRepresentationCompareUsingUID(const QString &a, const QString &b,
                                                          const QHash<QString, QVariantMap> &context);
