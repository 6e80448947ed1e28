#pragma once

#include "WABProjectValidation.h"

class WABProject;
class WABProjectProcess;
namespace platform {
class ManagedObjectContext;
class PersistentStore;
}

// Step status codes.
enum WABProjectStepStatus : int {
    WABStepStatusNone = 0,
    WABStepStatusInProcess = 1,
    WABStepStatusCompleted = 2,
    WABStepStatusOnHold = 3,
};

// One step of a process ("Step"), or its whole-process step. Resources
// (contacts, tasks, events, communications, documents, notes, files) hang
// off it by the records' unique ids.
class WABProjectStep : public WABProjectValidatedObject
{
    Q_OBJECT

public:
    using WABProjectValidatedObject::WABProjectValidatedObject;

    QString summary() const { return stringValue(QStringLiteral("summary")); }
    void setSummary(const QString &text) { setStringValue(text, QStringLiteral("summary")); }
    QString textualDescription() const { return stringValue(QStringLiteral("textualDescription")); }
    void setTextualDescription(const QString &text)
    {
        setStringValue(text, QStringLiteral("textualDescription"));
    }
    int status() const { return intValue(QStringLiteral("status")); }
    void setStatus(int status) { setValueForKey(status, QStringLiteral("status")); }
    bool hasPercent() const { return !valueForKey(QStringLiteral("percent")).isNull(); }
    int percent() const { return intValue(QStringLiteral("percent")); }
    void setPercent(int percent) { setValueForKey(percent, QStringLiteral("percent")); }
    QString location() const { return stringValue(QStringLiteral("location")); }
    void setLocation(const QString &text) { setStringValue(text, QStringLiteral("location")); }
    QDateTime dtend() const { return dateValue(QStringLiteral("dtend")); }
    void setDtend(const QDateTime &date) { setValueForKey(date, QStringLiteral("dtend")); }
    QDateTime completedDate() const { return dateValue(QStringLiteral("completedDate")); }
    void setCompletedDate(const QDateTime &date) { setValueForKey(date, QStringLiteral("completedDate")); }
    bool isEntireProcessStep() const { return boolValue(QStringLiteral("isEntireProcessStep")); }
    void setIsEntireProcessStep(bool flag) { setValueForKey(flag, QStringLiteral("isEntireProcessStep")); }
    QString uniqueId() const { return stringValue(QStringLiteral("uniqueId")); }
    void setUniqueId(const QString &uniqueId) { setStringValue(uniqueId, QStringLiteral("uniqueId")); }

    WABProjectProcess *process() const;
    WABProjectProcess *entireProcess() const;
    WABProject *project() const;
    void setProject(WABProject *project);
    WABProjectStep *next() const;
    WABProjectStep *previous() const;
    void setPrevious(WABProjectStep *step);

    // The summary, followed by " (<percent> %)" when a percentage is set.
    QString stepSummary() const;

    // Attaches a record: a file path (QString), a contact (WCKPersonPtr), or
    // a managed object of the calendar or communication stores (a task or
    // event, an occurrence standing for its master, a communication, a
    // scanned document). False when nothing was added: nil, already attached,
    // or a kind that steps do not hold (logged, never thrown).
    bool addAsResource(const QVariant &record);
    // Deletes the step's resources of that record, found by the same id rule
    // as attaching. True for every supported kind, also when nothing matched.
    bool removeResource(const QVariant &record);
    // The resources of one relationship key.
    QList<platform::ManagedObject *> resourcesForKey(const QString &key) const;

    // A copy of the step's values (and, with replicateResources, its
    // resources) in the context and store; links are left to the caller.
    WABProjectStep *duplicateInManagedObjectContext(platform::ManagedObjectContext *context,
        platform::PersistentStore *store, bool replicateResources, bool newIdentity = false) const;

    QVariantMap shortDictionaryRepresentation() const;
    QVariantMap dictionaryRepresentation() const;
    QVariantMap xmlRepresentation() const;
    void loadFromDictionaryRepresentation(const QVariantMap &form, platform::PersistentStore *store);

    void awakeFromInsert() override;
    bool validateConsistency(platform::ObjectStoreError *error) override;
};
