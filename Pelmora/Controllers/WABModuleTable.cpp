#include "WABModuleTable.h"

#include "platform/foundation/LocalizedString.h"

namespace WABModuleTable {

const std::array<Module, 5> &modules()
{
    static const std::array<Module, 5> table{{
        {0, "WABContactController", "contactButtonActivated:", "Contact Manager", "contactMainView",
         "contactViewMenuItemActivated:", "Contact"},
        {1, "WABTaskController", "taskButtonActivated:", "Task Manager", "taskMainView", "taskViewMenuItemActivated:",
         "Task"},
        {2, "WABEventController", "eventButtonActivated:", "Event Manager", "eventMainView",
         "eventViewMenuItemActivated:", "Event"},
        {3, "WABComCenterController", "comButtonActivated:", "Communication Center", "comMainView",
         "comViewMenuItemActivated:", "Com"},
        {4, "WABProjectController", "projectButtonActivated:", "Project Manager", "projectMainView",
         "projectViewMenuItemActivated:", "Project"},
    }};
    return table;
}

const Module *moduleForTag(int tag)
{
    if (tag < 0 || tag >= int(modules().size()))
        return nullptr;
    return &modules()[size_t(tag)];
}

int tagForControllerName(const QString &className)
{
    for (const Module &module : modules())
        if (className == QLatin1String(module.controller))
            return module.tag;
    return -1;
}

QString windowTitle(const QString &programName, int tag, const QString &shownSourceTitle)
{
    if (!shownSourceTitle.isEmpty())
        return QStringLiteral("%1 - %2").arg(programName, shownSourceTitle);
    const Module *module = moduleForTag(tag);
    if (!module)
        return programName;
    return QStringLiteral("%1 - %2").arg(programName,
                                         platform::localizedString(module->titleKey,
                                                                   QStringLiteral("NV4Strings")));
}

} // namespace WABModuleTable
