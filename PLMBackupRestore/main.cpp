// "Pelmora Data Restorer": PLMBackupRestore <package>.plmbackup

#include "BRController.h"
#include "BRWindow.h"

#include "platform/foundation/InstallLayout.h"
#include "platform/foundation/TestDriverLoader.h"
#include "platform/ui/ApplicationIcon.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelmora Data Restorer"));
    QApplication::setOrganizationDomain(QStringLiteral("norvale.com"));
    platform::setApplicationIcon();
    platform::startTestDriver("PELMORA_RESTORER_TEST_DRIVER");
    const QStringList arguments = app.arguments();
    const QString package = arguments.size() > 1 ? QFileInfo(arguments.at(1)).absoluteFilePath() : QString();

    BRController controller(package);
    QObject::connect(&controller, &BRController::quitRequested, &app, &QApplication::quit, Qt::QueuedConnection);
    QObject::connect(&controller, &BRController::launchRequested, [] {
        // The program of this installation, else the one on the path under
        // either of its names.
        BRController::launchFirstOf({platform::InstallLayout::ofRunningProgram().program(QStringLiteral("Pelmora")),
                                     QStandardPaths::findExecutable(QStringLiteral("Pelmora")),
                                     QStandardPaths::findExecutable(QStringLiteral("pelmora"))});
    });
    controller.window()->show();
    controller.start();
    return app.exec();
}
