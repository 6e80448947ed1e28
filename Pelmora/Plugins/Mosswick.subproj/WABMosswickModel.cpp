#include "WABMosswickModel.h"

#include "WABMosswickArtwork.h"
#include "WABMosswickDefaults.h"
#include "WABMosswickWindowController.h"

#include "WCLKTaskKeyNoteController.h"
#include "WABSHCategoryController.h"

#include "WBRKRemoteTodoManager.h"
#include "WFKNode.h"

#include <QCoreApplication>
#include <QPointer>

WABMosswickModel::WABMosswickModel(QObject *parent)
    : WABSHPeerModel(QCoreApplication::translate("MosswickStrings", "Shared Tasks"),
                     WABMosswickArtwork::image(WABMosswickArtwork::All16Mosswick), QStringLiteral("WABMosswickController"), parent)
{
    logCategoryRebuildsWhen(WABMosswickDefaults::categoryDebugEnabled, QStringLiteral("WABMosswickCategoryController"));
}

WABMosswickModel::~WABMosswickModel()
{
    // The cards show tasks of the store: they go first, telling no one (the
    // task sharing controller may be going away too).
    if (m_windowController) {
        for (WCLKTaskKeyNoteController *card : m_windowController->controllers())
            card->setDocumentDelegate(nullptr);
        m_windowController->forceClosingAllWindows();
    }
    m_windowController.reset();
}

void WABMosswickModel::setWindowController(std::unique_ptr<WABMosswickWindowController> windows)
{
    m_windowController = std::move(windows);
}

WBRKRemoteTodoManager *WABMosswickModel::todoManager()
{
    if (!m_todoManager)
        setTodoManager(std::make_unique<WBRKRemoteTodoManager>());
    return m_todoManager.get();
}

void WABMosswickModel::setTodoManager(std::unique_ptr<WBRKRemoteTodoManager> store)
{
    m_todoManager = std::move(store);
    if (!m_todoManager)
        return;
    // The task writer asks the peer's categories for names and colours.
    m_todoManager->setCategoryController(categoryController()->calendarLookup());
}

QObject *WABMosswickModel::peerWindows() const
{
    return m_windowController.get();
}

QObject *WABMosswickModel::calendarStore() const
{
    return m_todoManager.get();
}
