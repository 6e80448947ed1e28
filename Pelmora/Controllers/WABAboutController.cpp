#include "WABAboutController.h"

#include "WABAboutWindow.h"
#include "WABApplication.h"
#include "WABModuleRegistration.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/LocalizedString.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

WABAboutController *instance = nullptr;

void registerAbout()
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABAboutController"),
                                           [] { return WABAboutController::sharedInstance(); });
}

} // namespace

PELMORA_REGISTER_MODULE(WABAboutController, registerAbout)

WABAboutController *WABAboutController::sharedInstance()
{
    if (!instance)
        instance = new WABAboutController;
    return instance;
}

QString WABAboutController::supportAddress()
{
    return QStringLiteral("support@norvale.com");
}

QString WABAboutController::webSite()
{
    return QStringLiteral("https://www.norvale.com/pelmora");
}

WABAboutController::WABAboutController()
{
    const QString version = platform::localizedString(QStringLiteral("Version %@"), QStringLiteral("NV4Strings"))
                                .replace(QStringLiteral("%@"), WABApplication::bundleVersion());
    m_window = std::make_unique<WABAboutWindow>(QStringLiteral("Pelmora"), version, webSite(), supportAddress());
}

WABAboutController::~WABAboutController()
{
    if (instance == this)
        instance = nullptr;
}

WABAboutWindow *WABAboutController::aboutWindow() const
{
    return m_window.get();
}

void WABAboutController::displayAboutWindow()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = m_window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        m_window->move(frame.topLeft());
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}
