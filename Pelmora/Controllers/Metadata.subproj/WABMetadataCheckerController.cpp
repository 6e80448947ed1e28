#include "WABMetadataCheckerController.h"

#include "WABLocalStores.h"
#include "WABServices.h"

#include "WABProjectLocalManager.h"
#include "WBRKEventManager.h"
#include "WBRKTodoManager.h"
#include "WCMKCallManager.h"
#include "WCMKChatManager.h"
#include "WCMKDocumentManager.h"
#include "WCMKFaxManager.h"
#include "WCMKSmsManager.h"

#include "platform/foundation/Log.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

WABMetadataCheckerController *WABMetadataCheckerController::sharedInstance()
{
    static WABMetadataCheckerController *instance = new WABMetadataCheckerController;
    return instance;
}

namespace {

template <class Manager>
std::optional<bool> rebuildKind()
{
    WCMKRecordManagerProtocol *manager = Manager::sharedInstance();
    return manager ? std::optional<bool>(manager->createLackingMetadataFiles()) : std::nullopt;
}

template <class Store>
std::optional<bool> rebuildStore(Store *store)
{
    return store ? std::optional<bool>(store->createLackingMetadataFiles()) : std::nullopt;
}

} // namespace

const QList<WABMetadataCheckerController::Source> &WABMetadataCheckerController::sources()
{
    static const QList<Source> list{
        // Mail stays in its mailboxes and keeps no metadata files of its own.
        {"WCMKCoreEmail", "manager", [] { return std::optional<bool>(); }},
        {"WCMKCoreCall", "manager", &rebuildKind<WCMKCallManager>},
        {"WCMKCoreChat", "manager", &rebuildKind<WCMKChatManager>},
        {"WCMKCoreDocument", "manager", &rebuildKind<WCMKDocumentManager>},
        {"WCMKCoreFax", "manager", &rebuildKind<WCMKFaxManager>},
        {"WCMKCoreSms", "manager", &rebuildKind<WCMKSmsManager>},
        {"WABEventLocalModel", "eventManager",
         [] { return rebuildStore(WABLocalStores::events()); }},
        {"WABTaskLocalModel", "todoManager",
         [] { return rebuildStore(WABLocalStores::tasks()); }},
        {"WABProjectLocalModel", "projectManager",
         [] { return rebuildStore(WABLocalStores::projects()); }}};
    return list;
}

QStringList WABMetadataCheckerController::rebuildMetadataFiles()
{
    QDialog panel;
    panel.setWindowTitle(QStringLiteral("Pelmora"));
    auto *layout = new QVBoxLayout(&panel);
    layout->addWidget(new QLabel(QStringLiteral("Rebuilding the search files...")));
    auto *progress = new QProgressBar;
    progress->setRange(0, 0);
    layout->addWidget(progress);
    panel.setObjectName(QStringLiteral("WABMetadataChecker"));
    // The user does not work in the program while the stores rewrite their
    // files, even where a store lets events through.
    panel.setWindowModality(Qt::ApplicationModal);
    // Shown centred on the screen (as a dialog without parent is), in front
    // and key while the stores are asked.
    panel.show();
    panel.raise();
    panel.activateWindow();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    QStringList asked;
    for (const Source &source : sources()) {
        // A service of that name that answers for its store comes first.
        QObject *store = nullptr;
        WABServices::send(QString::fromLatin1(source.className), source.manager, Q_RETURN_ARG(QObject *, store));
        bool ok = true;
        bool answered = WABServices::send(store, "createLackingMetadataFiles", Q_RETURN_ARG(bool, ok))
            || WABServices::send(store, "createLackingMetadataFiles");
        if (!answered) {
            const std::optional<bool> written = source.ownStore();
            answered = written.has_value();
            ok = written.value_or(true);
        }
        if (!answered)
            continue;
        if (!ok)
            platform::log(QStringLiteral("WABMetadataCheckerController: %1 could not write its metadata files")
                              .arg(QLatin1String(source.className)));
        asked.append(QString::fromLatin1(source.className) + (ok ? QString() : QStringLiteral(" failed")));
    }
    progress->setRange(0, 1);
    panel.close();
    return asked;
}
