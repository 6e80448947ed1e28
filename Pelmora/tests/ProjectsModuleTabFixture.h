#pragma once

// The projects tab over the fixture's model: the list controller and the
// module controller, started as the program starts them.

#include "ProjectsModuleFixture.h"

#include "WABProjectController.h"
#include "WABProjectLocalController.h"

class ProjectsModuleTabFixture : public ProjectsModuleFixture
{
protected:
    void TearDown() override
    {
        module.reset();
        list.reset();
        WABProjectController::setStartStopper({});
        ProjectsModuleFixture::TearDown();
    }
    void start()
    {
        list = std::make_unique<WABProjectLocalController>(model.get());
        module = std::make_unique<WABProjectController>(model.get(), list.get());
        module->applicationIsStarting();
    }
    // The summaries of the listed projects, in the list's order.
    QStringList listedSummaries() const
    {
        QStringList names;
        for (const QVariant &object : list->arrangedObjects())
            names << qobject_cast<WABProject *>(object.value<QObject *>())->summary();
        return names;
    }

    std::unique_ptr<WABProjectLocalController> list;
    std::unique_ptr<WABProjectController> module;
};
