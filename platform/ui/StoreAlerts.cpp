#include "platform/ui/StoreAlerts.h"

#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace platform {

namespace {

// The stores kept aside the user asked not to be reminded of (their paths).
const QString kKeptAsideNotToRemindKey = QStringLiteral("PelmoraStoresKeptAsideNotToRemind");

} // namespace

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
        if (problem.keptPath.isEmpty()) {
            request.informativeText
                = QStringLiteral("%1 (in %2). The file was left as it is. Until Pelmora is started again with the "
                                 "problem fixed, what you change there will not be kept when Pelmora quits.")
                      .arg(problem.reason, folder);
        } else {
            request.informativeText
                = QStringLiteral("The file in %1 could not be read (%2). It was not changed: it is kept as “%3”. "
                                 "No new file could be made in its place: until Pelmora is started again with the "
                                 "problem fixed, what you change there will not be kept when Pelmora quits.")
                      .arg(folder, problem.reason, QDir::toNativeSeparators(problem.keptPath));
        }
        break;
    case StoreProblem::Kind::SaveFailed:
        request.messageText = QStringLiteral("Pelmora could not save your changes to “%1”.").arg(name);
        request.informativeText
            = QStringLiteral("%1 (in %2). Your changes are kept while Pelmora runs; Pelmora tries to save them "
                             "again every little while, or at the next save, and tells you once they are saved. "
                             "Make room on the disk or make the folder writable.")
                  .arg(problem.reason, folder);
        break;
    case StoreProblem::Kind::Saved:
        request.style = AlertRequest::Style::Informational;
        request.messageText = QStringLiteral("Pelmora has saved your changes to “%1”.").arg(name);
        request.informativeText
            = QStringLiteral("The changes that could not be saved before are now in the file (in %1).").arg(folder);
        break;
    case StoreProblem::Kind::ReadFailed:
        request.messageText = QStringLiteral("Pelmora could not read “%1”.").arg(name);
        request.informativeText
            = QStringLiteral("%1 (in %2). What Pelmora shows of it may be incomplete; the file was not changed. "
                             "If this comes again after Pelmora is started again, check the disk, or restore a "
                             "backup.")
                  .arg(problem.reason, folder);
        break;
    }
    return request;
}

AlertRequest storesKeptAsideAlert(const QStringList &kept)
{
    AlertRequest request;
    request.style = AlertRequest::Style::Warning;
    request.messageText = kept.size() == 1
        ? QStringLiteral("A damaged file is still kept aside.")
        : QStringLiteral("%1 damaged files are still kept aside.").arg(kept.size());
    QStringList names;
    for (const QString &path : kept)
        names << QStringLiteral("“%1”").arg(QDir::toNativeSeparators(path));
    request.informativeText
        = QStringLiteral("Pelmora could not read %1 and made new, empty ones in their place: %2. "
                         "Restore a backup, or keep them for someone who can repair them; move them away or "
                         "delete them once they are no longer needed.")
              .arg(kept.size() == 1 ? QStringLiteral("this file") : QStringLiteral("these files"),
                   names.join(QStringLiteral(", ")));
    request.suppressionText = QStringLiteral("Do not remind me of these files");
    return request;
}

void remindOfStoresKeptAside(const QString &folder)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    QStringList dismissed;
    for (const QVariant &path : defaults.arrayForKey(kKeptAsideNotToRemindKey))
        dismissed << path.toString();
    const QStringList all = storesKeptAside(folder);
    QStringList kept;
    for (const QString &path : all) {
        if (!dismissed.contains(path) && !wasMovedAsideByThisProcess(path))
            kept << path;
    }
    // Files the user has since moved away need no place in the list.
    QVariantList stillThere;
    for (const QString &path : std::as_const(dismissed)) {
        if (all.contains(path))
            stillThere << path;
    }
    if (stillThere.size() != dismissed.size())
        defaults.setObject(stillThere.isEmpty() ? QVariant() : QVariant(stillThere), kKeptAsideNotToRemindKey);
    if (kept.isEmpty())
        return;
    Alert::show(storesKeptAsideAlert(kept), nullptr, [kept](const AlertAnswer &answer) {
        if (!answer.suppressed)
            return;
        UserDefaults &defaults = UserDefaults::standardUserDefaults();
        QVariantList list = defaults.arrayForKey(kKeptAsideNotToRemindKey);
        for (const QString &path : kept)
            list << path;
        defaults.setObject(list, kKeptAsideNotToRemindKey);
    });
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
