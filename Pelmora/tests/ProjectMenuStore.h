#pragma once

// A project store in a fresh folder for the lists' project menus: found by
// the class name "WABProjectLocalModel" while it lives, with makers of
// projects and of their steps (each step after the project's previous one).

#include "WABProject.h"
#include "WABProjectLocalManager.h"
#include "WABProjectLocalModel.h"
#include "WABProjectManagedObjectContext.h"
#include "WABProjectProcess.h"
#include "WABProjectStep.h"

#include "platform/foundation/ClassRegistry.h"

#include <QHash>
#include <QTemporaryDir>

class ProjectMenuStore
{
public:
    ProjectMenuStore()
    {
        WABProject::setMetadataDirectoryPath(m_folder.filePath(QStringLiteral("projects-meta")));
        m_model = std::make_unique<WABProjectLocalModel>(m_folder.filePath(QStringLiteral("Projects.coredata")));
        m_open = m_folder.isValid() && m_model->open();
        platform::ClassRegistry::registerClass(QStringLiteral("WABProjectLocalModel"), [this] { return m_model.get(); });
    }
    ~ProjectMenuStore() { platform::ClassRegistry::unregisterClass(QStringLiteral("WABProjectLocalModel")); }

    bool isOpen() const { return m_open; }
    WABProjectLocalManager *manager() const { return m_model->projectManager(); }
    WABProjectManagedObjectContext *context() const { return manager()->managedObjectContext(); }

    WABProject *project(const QString &summary, int box, int status)
    {
        auto *made = context()->insertNewObject<WABProject>(QStringLiteral("Project"));
        context()->assignObjectToPersistentStore(made, manager()->primaryStore());
        made->setSummary(summary);
        made->setBoxIndex(box);
        made->setStatus(status);
        return made;
    }
    WABProjectStep *step(WABProject *project, const QString &summary)
    {
        auto *made = context()->insertNewObject<WABProjectStep>(QStringLiteral("Step"));
        context()->assignObjectToPersistentStore(made, manager()->primaryStore());
        made->setSummary(summary);
        if (WABProjectStep *previous = m_lastSteps.value(project))
            made->setPrevious(previous); // the steps form one chain
        project->process()->addStepsObject(made);
        m_lastSteps.insert(project, made);
        return made;
    }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<WABProjectLocalModel> m_model;
    bool m_open = false;
    QHash<WABProject *, WABProjectStep *> m_lastSteps;
};
