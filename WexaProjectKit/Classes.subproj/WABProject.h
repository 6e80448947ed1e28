#pragma once

#include "WABProjectValidation.h"

#include <QImage>
#include <QSet>
#include <QStringList>
#include <QVariantList>

#include <memory>

class WABProjectCategory;
class WABProjectCustomField;
class WABProjectProcess;
class WABProjectSpotlightQueue;
class WABProjectStep;
namespace platform {
class ManagedObjectContext;
class PersistentStore;
}

// Project status codes.
enum WABProjectStatus : int {
    WABProjectNotStartedYet = 0,
    WABProjectDelayed = 1,
    WABProjectDelegated = 2,
    WABProjectCompleted = 4,
    WABProjectInProgress = 8,
    WABProjectOnHold = 16,
    WABProjectCancelled = 32,
};

// One project of the project store ("Project"): its values, its one process
// whose steps carry its resources, its categories and custom fields. Every
// change stamps the modification date, unless a transaction is open.
class WABProject : public WABProjectValidatedObject
{
    Q_OBJECT

public:
    WABProject();
    ~WABProject() override;

    QString summary() const { return stringValue(QStringLiteral("summary")); }
    void setSummary(const QString &text) { setStringValue(text, QStringLiteral("summary")); }
    QString objective() const { return stringValue(QStringLiteral("objective")); }
    void setObjective(const QString &text) { setStringValue(text, QStringLiteral("objective")); }
    QString note() const { return stringValue(QStringLiteral("note")); }
    void setNote(const QString &text) { setStringValue(text, QStringLiteral("note")); }
    bool hasNote() const { return !note().isEmpty(); }
    QString location() const { return stringValue(QStringLiteral("location")); }
    void setLocation(const QString &text) { setStringValue(text, QStringLiteral("location")); }
    QString url() const { return stringValue(QStringLiteral("url")); }
    void setUrl(const QString &text) { setStringValue(text, QStringLiteral("url")); }
    int status() const { return intValue(QStringLiteral("status")); }
    void setStatus(int status) { setValueForKey(status, QStringLiteral("status")); }
    int priority() const { return intValue(QStringLiteral("priority")); }
    void setPriority(int stars) { setValueForKey(stars, QStringLiteral("priority")); }
    double percentComplete() const { return valueForKey(QStringLiteral("percentComplete")).toDouble(); }
    void setPercentComplete(double percent) { setValueForKey(percent, QStringLiteral("percentComplete")); }
    bool automaticPercentComplete() const { return boolValue(QStringLiteral("automaticPercentComplete")); }
    void setAutomaticPercentComplete(bool automatic)
    {
        setValueForKey(automatic, QStringLiteral("automaticPercentComplete"));
    }
    QDateTime dtstart() const { return dateValue(QStringLiteral("dtstart")); }
    void setDtstart(const QDateTime &date) { setValueForKey(date, QStringLiteral("dtstart")); }
    QDateTime dtend() const { return dateValue(QStringLiteral("dtend")); }
    void setDtend(const QDateTime &date) { setValueForKey(date, QStringLiteral("dtend")); }
    QDateTime completedDate() const { return dateValue(QStringLiteral("completedDate")); }
    void setCompletedDate(const QDateTime &date) { setValueForKey(date, QStringLiteral("completedDate")); }
    QDateTime dtstamp() const { return dateValue(QStringLiteral("dtstamp")); }
    void setDtstamp(const QDateTime &date) { setValueForKey(date, QStringLiteral("dtstamp")); }
    int boxIndex() const { return intValue(QStringLiteral("boxIndex")); }
    void setBoxIndex(int box) { setValueForKey(box, QStringLiteral("boxIndex")); }
    QString uniqueId() const { return stringValue(QStringLiteral("uniqueId")); }
    void setUniqueId(const QString &uniqueId) { setStringValue(uniqueId, QStringLiteral("uniqueId")); }

    // The picture: decoded from the stored PNG bytes on first use; stored
    // back (fitted into 128 by 128 points when large) at the next save.
    QImage image() const;
    void setImage(const QImage &image);

    WABProjectProcess *process() const;
    void setProcess(WABProjectProcess *process);
    WABProjectStep *entireProcessStep() const;
    QList<WABProjectStep *> steps() const;
    QList<WABProjectCustomField *> customFields() const;
    void addCustomField(WABProjectCustomField *field);

    // The resources of the whole-process step and of every step, by step
    // relationship key ("contacts", "tasks", "events", "communications",
    // "notes", "files", "documents").
    QList<platform::ManagedObject *> resourcesForKey(const QString &key) const;
    QList<platform::ManagedObject *> contacts() const { return resourcesForKey(QStringLiteral("contacts")); }
    QList<platform::ManagedObject *> tasks() const { return resourcesForKey(QStringLiteral("tasks")); }
    QList<platform::ManagedObject *> events() const { return resourcesForKey(QStringLiteral("events")); }
    QList<platform::ManagedObject *> communications() const
    {
        return resourcesForKey(QStringLiteral("communications"));
    }
    QList<platform::ManagedObject *> notes() const { return resourcesForKey(QStringLiteral("notes")); }
    QList<platform::ManagedObject *> files() const { return resourcesForKey(QStringLiteral("files")); }
    QList<platform::ManagedObject *> documents() const
    {
        return resourcesForKey(QStringLiteral("documents"));
    }

    // Whole days from now until the due date (a partial day does not count);
    // -1 without a due date.
    int beforedue(const QDateTime &now = QDateTime::currentDateTime()) const;
    QString dueDescription(const QDateTime &now = QDateTime::currentDateTime()) const;
    QString overduedescription(const QDateTime &now = QDateTime::currentDateTime()) const;
    // One line describing the process.
    QString textualDescription() const;
    // The value of the custom field of that label, compared without regard to case.
    QString customFieldValueForLabel(const QString &label) const;
    // "customFieldValueForLabel:<label>" answers that custom field's value.
    QVariant valueForKey(const QString &key) const override;
    static QStringList keyPathsForValuesAffectingValueForKey(const QString &key);

    // Categories, by the unique ids of the category store.
    QString primaryCategoryId() const { return stringValue(QStringLiteral("primaryCategoryId")); }
    // A real id becomes primary and is added; nil or "0" clears the primary
    // id and every category.
    bool setPrimaryCategoryId(const QString &categoryId);
    void setPrimaryCategory(WABProjectCategory *category);
    QSet<QString> categoryIds() const;
    // Replaces the categories; the "Category" records missing from the store
    // are inserted (and saved with the caller's next save). When the
    // categories of the store cannot be read, nothing changes and the answer
    // is false.
    bool setCategoryIds(const QSet<QString> &categoryIds);
    bool addCategoriesIds(const QSet<QString> &categoryIds);
    // Removes exactly those ids; when the primary one goes, another of the
    // remaining categories becomes primary.
    bool removeCategoriesIds(const QSet<QString> &categoryIds);

    // Changes made between the two leave the modification date alone;
    // endTransaction stamps it once. Transactions do not nest: a second
    // beginTransaction answers false.
    bool beginTransaction();
    bool endTransaction();
    bool isInTransaction() const;

    // A copy in the context, assigned to the store, with its process, steps,
    // custom fields, every category and the picture. A copy into the store
    // this project lives in gets new unique ids (project, process, steps and
    // custom fields) so the two never collide; a copy into another store keeps
    // them. With replicateResources the steps' resources are copied too.
    WABProject *duplicateInManagedObjectContext(platform::ManagedObjectContext *context,
        platform::PersistentStore *store, bool replicateResources) const;

    // Attaching records to a step (see WABProjectStep::addAsResource). A null
    // step answers false.
    bool addAsResource(const QVariant &record, WABProjectStep *step);
    // Adds the records in order, skipping those already attached; answers how
    // many were added.
    int addAsResources(const QVariantList &records, WABProjectStep *step);
    bool removeResource(const QVariant &record, WABProjectStep *step);

    // The forms of the project (see WABProjectRepresentation.cpp).
    QVariantMap shortDictionaryRepresentation() const;
    QVariantMap dictionaryRepresentation() const;
    QVariantMap xmlRepresentation() const;
    // Overwrites the project with a dictionary form; every record it creates
    // is assigned to the store. A form that does not pass the checks
    // (WABProjectForms::problemWithProjectForm) changes nothing and answers
    // false with *problem set.
    bool loadFromDictionaryRepresentation(
        const QVariantMap &form, platform::PersistentStore *store, QString *problem = nullptr);
    // The XML property list of an export: one project as a dictionary,
    // several as an array. Empty on failure.
    static QByteArray xmlExportData(const QList<WABProject *> &projects, QString *error = nullptr);
    // A new project in the context and store made from a pasted form. When
    // the store already holds a project with the form's id (a copy pasted
    // beside its original), the new project, its process, steps and custom
    // fields get new unique ids. Nothing when the form does not pass the checks.
    static WABProject *projectFromPastedForm(const QVariantMap &form, platform::ManagedObjectContext *context,
        platform::PersistentStore *store, QString *problem = nullptr);
    // Gives the project and the records it owns new unique ids.
    void renewUniqueIds();

    // Metadata files (see WABProjectMetadata.cpp).
    static QString metadataDirectoryPath();
    static void setMetadataDirectoryPath(const QString &path);
    static QString metadataFileExtension();
    static void setMetadataFileExtension(const QString &extension);
    static QSet<QString> propertiesUsedForMetadataRepresentation();
    static WABProjectSpotlightQueue &spotlightQueue();
    // The metadata file of a project: inside the folder, named after the
    // project's id; empty when the id is not a canonical unique id.
    static QString metadataFilePathForUniqueId(const QString &uniqueId);
    QVariantMap metaDataRepresentation() const;
    // Queues a write of this project's metadata file; false when none could be queued.
    bool updateSpotlightMetadata();

    void awakeFromInsert() override;
    void awakeFromFetch() override;
    void willSave() override;
    void didSave() override;
    void didChangeValueForKey(const QString &key) override;
    void didChangeValueForKeyWithSetMutation(const QString &key, platform::SetMutation mutation,
        const QList<platform::ManagedObject *> &objects) override;
    bool validateConsistency(platform::ObjectStoreError *error) override;

private:
    void stamp();
    // Gives the records made with this project (its process, steps,
    // resources, custom fields) the store the project goes to.
    void placeNewRecordsInStore();
    void queueMetadataIfNeeded();
    struct Private;
    std::unique_ptr<Private> d;
};
