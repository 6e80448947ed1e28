#pragma once

// The projects tab over the fixture's model: the list controller and the
// module controller, started as the program starts them.

#include "ProjectsModuleFixture.h"

#include "WABProjectController.h"
#include "WABProjectLocalController.h"
#include "WABProjectLocalWindowController.h"

#include <memory>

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
    // The project windows the list opens cards in, on a screen of fixed size.
    std::unique_ptr<WABProjectLocalWindowController> followedWindows()
    {
        auto windows = std::make_unique<WABProjectLocalWindowController>(model.get());
        windows->setScreenRect([] { return QRect(0, 0, 1400, 1000); });
        list->setWindowController(windows.get());
        return windows;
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
