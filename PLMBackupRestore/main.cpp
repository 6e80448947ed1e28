// "Pelmora Data Restorer": PLMBackupRestore <package>.plmbackup

#include "BRController.h"
#include "BRWindow.h"

#include "platform/foundation/TestDriverLoader.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelmora Data Restorer"));
    QApplication::setOrganizationDomain(QStringLiteral("norvale.com"));
    platform::startTestDriver("PELMORA_RESTORER_TEST_DRIVER");
    const QStringList arguments = app.arguments();
    const QString package = arguments.size() > 1 ? QFileInfo(arguments.at(1)).absoluteFilePath() : QString();

    BRController controller(package);
    QObject::connect(&controller, &BRController::quitRequested, &app, &QApplication::quit, Qt::QueuedConnection);
    QObject::connect(&controller, &BRController::launchRequested, [] {
        // The installed program beside this one, else the one on the path.
        const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Pelmora"));
        QString program = QFileInfo(beside).isExecutable() ? beside : QStandardPaths::findExecutable(QStringLiteral("Pelmora"));
        if (program.isEmpty())
            program = QStandardPaths::findExecutable(QStringLiteral("pelmora"));
        if (!program.isEmpty())
            QProcess::startDetached(program, {});
    });
    controller.window()->show();
    controller.start();
    return app.exec();
}
