#include "WABDesktopIntegration.h"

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

struct RecordType
{
    const char *mimeType;
    const char *comment;
    const char *glob;
};

const RecordType recordTypes[] = {
    {"application/x-pelmora-event", "Pelmora event", "*.nv4event"},
    {"application/x-pelmora-task", "Pelmora task", "*.nv4task"},
    {"application/x-pelmora-project", "Pelmora project", "*.nv4project"},
    {"application/x-pelmora-call", "Pelmora call", "*.nv4call"},
    {"application/x-pelmora-chat", "Pelmora chat", "*.nv4chat"},
    {"application/x-pelmora-document", "Pelmora document", "*.nv4document"},
    {"application/x-pelmora-fax", "Pelmora fax", "*.nv4fax"},
    {"application/x-pelmora-email", "Pelmora e-mail", "*.nv4email"},
    {"application/x-abcdp", "Address Book person", "*.abcdp"},
    {"application/x-pelmora-backup", "Pelmora backup", "*.plmbackup"},
    {"application/x-pelmora-backup", "Pelmora backup", "*.nv4backup"},
};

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

QString desktopFileName()
{
    return QStringLiteral("pelmora.desktop");
}

QStringList defaultSchemes()
{
    return {QStringLiteral("x-scheme-handler/task"), QStringLiteral("x-scheme-handler/event"),
            QStringLiteral("x-scheme-handler/project")};
}

QStringList mimeTypes()
{
    QStringList types{QStringLiteral("text/vcard"), QStringLiteral("text/x-vcard"), QStringLiteral("text/calendar"),
                      QStringLiteral("text/x-vcalendar")};
    for (const RecordType &type : recordTypes)
        if (!types.contains(QLatin1String(type.mimeType)))
            types.append(QString::fromLatin1(type.mimeType));
    for (const char *scheme : {"addressbook", "event", "task", "project", "webcal"})
        types.append(QStringLiteral("x-scheme-handler/") + QLatin1String(scheme));
    return types;
}

QByteArray desktopEntry(const QString &programPath)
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
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Pelmora\n"
                          "GenericName=Personal Information Manager\n"
                          "Comment=Contacts, tasks, events, projects and communications\n"
                          "Exec=\"%1\" %U\n"
                          "Terminal=false\n"
                          "Categories=Office;ContactManagement;Calendar;\n"
                          "MimeType=%2;\n")
        .arg(quoted, mimeTypes().join(QLatin1Char(';')))
        .toUtf8();
}

QByteArray mimePackage()
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    QString current;
    for (const RecordType &type : recordTypes) {
        if (current != QLatin1String(type.mimeType)) {
            if (!current.isEmpty())
                xml += "  </mime-type>\n";
            current = QString::fromLatin1(type.mimeType);
            xml += QByteArray("  <mime-type type=\"") + type.mimeType + "\">\n    <comment>" + type.comment
                + "</comment>\n";
        }
        xml += QByteArray("    <glob pattern=\"") + type.glob + "\"/>\n";
    }
    xml += "  </mime-type>\n</mime-info>\n";
    return xml;
}

void install(const QString &programPath, Mode mode)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Every start installs: what is installed already as it stands is not
    // written again, and the MIME database is rebuilt (a process of its own
    // beside the launch) only when the package changed or was never built.
    const QString entryPath = data + QStringLiteral("/applications/") + desktopFileName();
    const QByteArray entry = desktopEntry(programPath);
    if (!holds(entryPath, entry) && !writeFile(entryPath, entry))
        return;
    const QString packagePath = data + QStringLiteral("/mime/packages/pelmora.xml");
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

void checkDefaultApplications()
{
    install(QCoreApplication::applicationFilePath(), Mode::Background);
}

} // namespace WABDesktopIntegration
