#pragma once

#include "WABProjectValidation.h"

#include <QImage>

#include <memory>

class WABProject;
class WABProjectStep;
namespace platform {
class ManagedObjectContext;
class PersistentStore;
}

// Name of the notification by which the projects module tells its views
// that the process templates changed.
inline const QString kWABProjectProcessesDidChangeNotification
    = QStringLiteral("kWABProjectProcessesDidChangeNotification");

// The process of a project ("Process"): a chain of ordinary steps linked by
// next/previous, and one whole-process step for what concerns the project as
// a whole. A process without a project is a template.
class WABProjectProcess : public WABProjectValidatedObject
{
    Q_OBJECT

public:
    WABProjectProcess();
    ~WABProjectProcess() override;

    QString name() const { return stringValue(QStringLiteral("name")); }
    void setName(const QString &name) { setStringValue(name, QStringLiteral("name")); }
    QString domain() const { return stringValue(QStringLiteral("domain")); }
    void setDomain(const QString &domain) { setStringValue(domain, QStringLiteral("domain")); }
    QString textualDescription() const { return stringValue(QStringLiteral("textualDescription")); }
    void setTextualDescription(const QString &text)
    {
        setStringValue(text, QStringLiteral("textualDescription"));
    }
    QString uniqueId() const { return stringValue(QStringLiteral("uniqueId")); }
    void setUniqueId(const QString &uniqueId) { setStringValue(uniqueId, QStringLiteral("uniqueId")); }
    bool isDefaultProcess() const { return boolValue(QStringLiteral("isDefaultProcess")); }
    void setIsDefaultProcess(bool flag) { setValueForKey(flag, QStringLiteral("isDefaultProcess")); }
    QImage image() const;
    void setImage(const QImage &image);

    WABProject *project() const;
    // Sets the project and hands it down to the whole-process step and every step.
    void setProject(WABProject *project);
    WABProjectStep *entireProcessStep() const;
    void setEntireProcessStep(WABProjectStep *step);
    // The ordinary steps, in no order.
    QList<WABProjectStep *> stepSet() const;
    void addStepsObject(WABProjectStep *step);
    void removeStepsObject(WABProjectStep *step);
    void addSteps(const QList<WABProjectStep *> &steps);
    void removeSteps(const QList<WABProjectStep *> &steps);

    // The ordinary steps in chain order, always all of them. The chain starts
    // at the step without a previous one; when there are several such heads
    // (or none, in a cycle) they are taken in the order of their unique ids,
    // and steps the chain does not reach follow, each run in its own link
    // order. The answer is the same whatever order the store hands the steps in.
    QList<WABProjectStep *> orderedSteps() const;
    WABProjectStep *firstStep() const;
    WABProjectStep *lastStep() const;
    // Whether the steps form one chain from one head through every step.
    bool hasBrokenStepChain() const;

    // A copy in the context and store (see WABProject::duplicateInManagedObjectContext).
    WABProjectProcess *duplicateInManagedObjectContext(platform::ManagedObjectContext *context,
        platform::PersistentStore *store, bool replicateResources, bool newIdentity = false) const;

    QVariantMap shortDictionaryRepresentation() const;
    QVariantMap dictionaryRepresentation() const;
    QVariantMap xmlRepresentation() const;
    // Rebuilds the steps from the form (which must have passed the checks).
    void loadFromDictionaryRepresentation(const QVariantMap &form, platform::PersistentStore *store);

    void awakeFromInsert() override;
    void willSave() override;
    bool validateConsistency(platform::ObjectStoreError *error) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
