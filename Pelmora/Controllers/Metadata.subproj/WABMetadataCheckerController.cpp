#include "WABMetadataCheckerController.h"

#include "WABServices.h"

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

const QList<WABMetadataCheckerController::Source> &WABMetadataCheckerController::sources()
{
    static const QList<Source> list{{"WCMKCoreEmail", "manager"},        {"WCMKCoreCall", "manager"},
                                    {"WCMKCoreChat", "manager"},         {"WCMKCoreDocument", "manager"},
                                    {"WCMKCoreFax", "manager"},          {"WCMKCoreSms", "manager"},
                                    {"WABEventLocalModel", "eventManager"}, {"WABTaskLocalModel", "todoManager"},
                                    {"WABProjectLocalModel", "projectManager"}};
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
    panel.show();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    QStringList asked;
    for (const Source &source : sources()) {
        QObject *owner = WABServices::find(QString::fromLatin1(source.className));
        if (!owner)
            continue;
        QObject *store = nullptr;
        WABServices::send(owner, source.manager, Q_RETURN_ARG(QObject *, store));
        bool ok = true;
        // A store answering void or bool; either way the next one is asked.
        if (!WABServices::send(store, "createLackingMetadataFiles", Q_RETURN_ARG(bool, ok)))
            WABServices::send(store, "createLackingMetadataFiles");
        if (!ok)
            platform::log(QStringLiteral("WABMetadataCheckerController: %1 could not write its metadata files")
                              .arg(QLatin1String(source.className)));
        asked.append(QString::fromLatin1(source.className) + (ok ? QString() : QStringLiteral(" failed")));
    }
    panel.close();
    return asked;
}
