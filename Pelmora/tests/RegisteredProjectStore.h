#pragma once

// A small project store in a temporary folder, registered by the class name
// "WABProjectLocalModel" for as long as it lives, with helpers that add
// projects and steps.

#include "WABProject.h"
#include "WABProjectLocalManager.h"
#include "WABProjectLocalModel.h"
#include "WABProjectManagedObjectContext.h"
#include "WABProjectProcess.h"
#include "WABProjectResource.h"
#include "WABProjectSpotlightQueue.h"
#include "WABProjectStep.h"

#include "platform/foundation/ClassRegistry.h"

#include <QTemporaryDir>

#include <memory>

class ProjectStore
{
public:
    explicit ProjectStore(const QTemporaryDir &dir)
    {
        WABProject::setMetadataDirectoryPath(dir.filePath(QStringLiteral("projects-meta")));
        m_model = std::make_unique<WABProjectLocalModel>(dir.filePath(QStringLiteral("Projects.coredata")));
        m_opened = m_model->open();
        platform::ClassRegistry::registerClass(QStringLiteral("WABProjectLocalModel"), [this] { return m_model.get(); });
    }
    ~ProjectStore()
    {
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABProjectLocalModel"));
        WABProject::spotlightQueue().waitUntilIdle();
    }
    bool isOpen() const { return m_opened; }
    WABProjectManagedObjectContext *context() const { return m_model->projectManager()->managedObjectContext(); }
    WABProject *project(const QString &summary, int box = 0, int status = WABProjectNotStartedYet)
    {
        auto *made = context()->insertNewObject<WABProject>(QStringLiteral("Project"));
        context()->assignObjectToPersistentStore(made, m_model->projectManager()->primaryStore());
        made->setSummary(summary);
        made->setBoxIndex(box);
        made->setStatus(status);
        return made;
    }
    // A step after the last one of the project's process.
    WABProjectStep *step(WABProject *project, const QString &summary)
    {
        WABProjectStep *last = project->process()->lastStep();
        auto *made = context()->insertNewObject<WABProjectStep>(QStringLiteral("Step"));
        context()->assignObjectToPersistentStore(made, m_model->projectManager()->primaryStore());
        made->setSummary(summary);
        project->process()->addStepsObject(made);
        made->setPrevious(last);
        return made;
    }
    // A contact of the step, by its address book unique id.
    WABProjectPerson *contact(WABProjectStep *step, const QString &uniqueId)
    {
        auto *made = context()->insertNewObject<WABProjectPerson>(QStringLiteral("Contact"));
        context()->assignObjectToPersistentStore(made, m_model->projectManager()->primaryStore());
        made->setUniqueId(uniqueId);
        made->setObjectForKey(step, QStringLiteral("step"));
        return made;
    }
    bool save() { return m_model->projectManager()->saveToArchive(); }
    WABProjectLocalManager *manager() const { return m_model->projectManager(); }

private:
    std::unique_ptr<WABProjectLocalModel> m_model;
    bool m_opened = false;
};
