#include "WABHalvernModel.h"

#include "WABHalvernArtwork.h"
#include "WABHalvernDefaults.h"
#include "WABHalvernWindowController.h"
#include "WABSHCategoryController.h"

#include "WBRKRemoteEventManager.h"
#include "WFKNode.h"

#include <QCoreApplication>

WABHalvernModel::WABHalvernModel(QObject *parent)
    : WABSHPeerModel(QCoreApplication::translate("HalvernStrings", "Shared Events"),
                     WABHalvernArtwork::image(WABHalvernArtwork::Mono16Halvern), QStringLiteral("WABHalvernController"), parent)
{
    logCategoryRebuildsWhen(WABHalvernDefaults::categoryDebugEnabled, QStringLiteral("WABHalvernCategoryController"));
}

WABHalvernModel::~WABHalvernModel()
{
    // The windows go before the store they show.
    delete m_windowController;
    if (m_eventManager)
        m_eventManager->setCategoryController({});
}

WBRKRemoteEventManager *WABHalvernModel::eventManager()
{
    if (!m_eventManager) {
        m_eventManager = std::make_unique<WBRKRemoteEventManager>();
        m_eventManager->setCategoryController(categoryController()->calendarLookup());
    }
    return m_eventManager.get();
}

QObject *WABHalvernModel::calendarStore() const
{
    return m_eventManager.get();
}

void WABHalvernModel::setEventManager(std::unique_ptr<WBRKRemoteEventManager> store)
{
    m_eventManager = std::move(store);
    if (m_eventManager)
        m_eventManager->setCategoryController(categoryController()->calendarLookup());
}

QObject *WABHalvernModel::peerWindows() const
{
    return m_windowController;
}

WABHalvernWindowController *WABHalvernModel::windowController()
{
    if (!m_windowController)
        m_windowController = new WABHalvernWindowController(this, this);
    return m_windowController;
}
