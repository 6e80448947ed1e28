#include "WABDesktopIntegration.h"

#include "platform/foundation/InstallLayout.h"
#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <memory>
#include <utility>

namespace WABDesktopIntegration {

namespace {

// The installed files, embedded (Pelmora/data).
QByteArray embedded(const QString &name)
{
    QFile file(QStringLiteral(":/Pelmora/desktop/") + name);
    const bool opened = file.open(QIODevice::ReadOnly);
    Q_ASSERT(opened);
    return opened ? file.readAll() : QByteArray();
}

QByteArray installedEntry()
{
    return embedded(desktopFileName());
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        platform::log(QStringLiteral("Pelmora: cannot write %1").arg(path));
        return false;
    }
    return true;
}

// Whether the file holds exactly content.
bool holds(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.size() == content.size() && file.readAll() == content;
}

struct Command
{
    QString program;
    QStringList arguments;
};

// Runs the commands one after the other without waiting; each is started
// when the one before it has ended.
void runInBackground(std::shared_ptr<QList<Command>> commands)
{
    if (commands->isEmpty())
        return;
    const Command next = commands->takeFirst();
    auto *process = new QProcess(QCoreApplication::instance());
    QObject::connect(process, &QProcess::finished, process, [process, commands] {
        process->deleteLater();
        runInBackground(commands);
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, commands](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        runInBackground(commands);
    });
    process->start(next.program, next.arguments);
}

void run(const Command &command, Mode mode)
{
    if (mode == Mode::Background) {
        runInBackground(std::make_shared<QList<Command>>(QList<Command>{command}));
        return;
    }
    QProcess process;
    process.start(command.program, command.arguments);
    if (!process.waitForFinished(30000))
        process.kill();
}

} // namespace

QString applicationId()
{
    return QStringLiteral("com.norvale.Pelmora");
}

QString desktopFileName()
{
    return applicationId() + QStringLiteral(".desktop");
}

QStringList defaultSchemes()
{
    return {QStringLiteral("x-scheme-handler/task"), QStringLiteral("x-scheme-handler/event"),
            QStringLiteral("x-scheme-handler/project")};
}

QStringList mimeTypes()
{
    for (const QByteArray &line : installedEntry().split('\n'))
        if (line.startsWith("MimeType="))
            return QString::fromUtf8(line.mid(int(qstrlen("MimeType=")))).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return {};
}

QByteArray desktopEntry(const QString &programPath, const QString &iconPath)
{
    // A quoted argument of Exec escapes ", `, $ and \ with a backslash, and
    // every % is doubled.
    QString quoted;
    for (const QChar c : programPath) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // The entry is a key file in which a backslash is itself escaped.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    // The installed entry with the program's own path: it is not on the
    // search path (hence no TryExec), nor is its icon in the icon theme.
    QByteArray entry;
    for (const QByteArray &line : installedEntry().split('\n')) {
        if (line.startsWith("TryExec="))
            continue;
        if (line.startsWith("Exec="))
            entry += "Exec=\"" + quoted.toUtf8() + "\" %U\n";
        else if (line.startsWith("Icon=") && !iconPath.isEmpty())
            entry += "Icon=" + iconPath.toUtf8() + '\n';
        else if (!line.isEmpty())
            entry += line + '\n';
    }
    return entry;
}

QByteArray mimePackage()
{
    return embedded(applicationId() + QStringLiteral(".xml"));
}

void install(const QString &programPath, Mode mode)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // What is installed already as it stands is not written again, and the
    // MIME database is rebuilt (a process of its own beside the launch) only
    // when the package changed or was never built.
    const QString entryPath = data + QStringLiteral("/applications/") + desktopFileName();
    const QString icon = platform::InstallLayout(QFileInfo(programPath).absolutePath()).dataFolder()
        + QLatin1Char('/') + applicationId() + QStringLiteral(".svg");
    const QByteArray entry = desktopEntry(programPath, QFileInfo::exists(icon) ? icon : QString());
    if (!holds(entryPath, entry) && !writeFile(entryPath, entry))
        return;
    const QString packagePath = data + QStringLiteral("/mime/packages/") + applicationId() + QStringLiteral(".xml");
    const QByteArray package = mimePackage();
    if (holds(packagePath, package) && QFileInfo::exists(data + QStringLiteral("/mime/mime.cache")))
        return;
    if (!writeFile(packagePath, package))
        return;

    const QString updateMime = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (!updateMime.isEmpty())
        run({updateMime, {data + QStringLiteral("/mime")}}, mode);
}

void registerDefaultSchemes(Mode mode)
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (!xdgMime.isEmpty())
        run({xdgMime, QStringList{QStringLiteral("default"), desktopFileName()} + defaultSchemes()}, mode);
}

bool registersItself(const QString &programFolder)
{
    return platform::InstallLayout(programFolder).isBuildFolder();
}

void checkDefaultApplications()
{
    // An installation's desktop entry and MIME package are its registration:
    // nothing goes into the home. A build registers itself for the user.
    if (registersItself(QCoreApplication::applicationDirPath()))
        install(QCoreApplication::applicationFilePath(), Mode::Background);
}

} // namespace WABDesktopIntegration
