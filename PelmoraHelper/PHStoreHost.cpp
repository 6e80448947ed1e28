#include "PHStoreHost.h"

#include "PHSunslateEventModel.h"
#include "PHSunslateTaskModel.h"

#include "platform/foundation/Paths.h"

#include <QFileInfo>

PHFileStoreHost::PHFileStoreHost(const QString &folder)
    : m_folder(folder)
{
}

PHFileStoreHost::~PHFileStoreHost()
{
    unload();
}

QString PHFileStoreHost::defaultFolder()
{
    return platform::paths::applicationSupportFolder();
}

bool PHFileStoreHost::storesExist() const
{
    return QFileInfo::exists(m_folder + QStringLiteral("/Tasks.coredata"))
        || QFileInfo::exists(m_folder + QStringLiteral("/Events.coredata"));
}

PHStores PHFileStoreHost::load()
{
    if (!m_taskModel)
        m_taskModel = std::make_unique<PHSunslateTaskModel>(m_folder + QStringLiteral("/Tasks.coredata"));
    if (!m_eventModel)
        m_eventModel = std::make_unique<PHSunslateEventModel>(m_folder + QStringLiteral("/Events.coredata"));
    return stores();
}

void PHFileStoreHost::unload()
{
    // Whatever is pending is written before the main program opens the files.
    if (m_taskModel)
        m_taskModel->saveDataSource();
    if (m_eventModel)
        m_eventModel->saveDataSource();
    m_taskModel.reset();
    m_eventModel.reset();
}

PHStores PHFileStoreHost::stores() const
{
    PHStores stores;
    stores.taskModel = m_taskModel.get();
    stores.eventModel = m_eventModel.get();
    stores.todoManager = m_taskModel ? m_taskModel->todoManager() : nullptr;
    stores.eventManager = m_eventModel ? m_eventModel->eventManager() : nullptr;
    return stores;
}
