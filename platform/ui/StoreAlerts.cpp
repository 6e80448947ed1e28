#include "platform/ui/StoreAlerts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace platform {

AlertRequest storeProblemAlert(const StoreProblem &problem)
{
    const QFileInfo file(problem.path);
    const QString name = file.fileName();
    const QString folder = QDir::toNativeSeparators(file.absolutePath());
    AlertRequest request;
    request.style = AlertRequest::Style::Critical;
    switch (problem.kind) {
    case StoreProblem::Kind::Replaced:
        request.messageText = QStringLiteral("Pelmora could not open “%1” and made a new, empty one.").arg(name);
        request.informativeText
            = QStringLiteral("The file in %1 could not be read (%2). It was not changed: it is kept as “%3”. "
                             "Restore a backup, or keep that file for someone who can repair it.")
                  .arg(folder, problem.reason, QDir::toNativeSeparators(problem.keptPath));
        break;
    case StoreProblem::Kind::NotOpened:
        request.messageText = QStringLiteral("Pelmora could not open “%1”.").arg(name);
        request.informativeText
            = QStringLiteral("%1 (in %2). The file was left as it is. Until Pelmora is started again with the "
                             "problem fixed, what you change there will not be kept when Pelmora quits.")
                  .arg(problem.reason, folder);
        break;
    case StoreProblem::Kind::SaveFailed:
        request.messageText = QStringLiteral("Pelmora could not save your changes to “%1”.").arg(name);
        request.informativeText
            = QStringLiteral("%1 (in %2). Your changes are kept while Pelmora runs and are saved again at the "
                             "next save: make room on the disk or make the folder writable.")
                  .arg(problem.reason, folder);
        break;
    }
    return request;
}

void installStoreProblemAlerts()
{
    setStoreProblemHandler([](const StoreProblem &problem) {
        QCoreApplication *app = QCoreApplication::instance();
        if (!app)
            return;
        const AlertRequest request = storeProblemAlert(problem);
        // A save on another thread (an import) tells the user from the main one.
        if (QThread::currentThread() == app->thread())
            Alert::show(request, nullptr);
        else
            QMetaObject::invokeMethod(app, [request] { Alert::show(request, nullptr); }, Qt::QueuedConnection);
    });
}

} // namespace platform
