#include "WABBackupWriter.h"

#include "WABVersion.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/BackupPackage.h"
#include "platform/foundation/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <QVariantMap>


namespace {

WABBackupWriter::Entry required(const char *source, const char *name, const char *status, const char *failure)
{
    return {QString::fromLatin1(source), QString::fromLatin1(name), true, QString::fromUtf8(status),
            QString::fromUtf8(failure), {}, {}};
}

WABBackupWriter::Entry optional(const char *name, const char *status, const char *ok, const char *nok)
{
    return {QString::fromLatin1(name), QString::fromLatin1(name), false, QString::fromUtf8(status), {},
            QString::fromUtf8(ok), QString::fromUtf8(nok)};
}

// An entry that belongs to the one before it (the description of what that
// one holds): it is copied only with it.
WABBackupWriter::Entry following(WABBackupWriter::Entry entry)
{
    entry.withPrevious = true;
    return entry;
}

bool isStore(const QString &name)
{
    return name.endsWith(QLatin1String(".coredata")) || name.endsWith(QLatin1String(".abbu"))
        || name.endsWith(QLatin1String(".sqlite"));
}

} // namespace

const QList<WABBackupWriter::Entry> &WABBackupWriter::entries()
{
    static const QList<Entry> list{
        // Its failure is told by the copy's own error.
        required("AddressBook/AddressBook.sqlite", "ab.abbu", "Saving AddressBook database...", ""),
        required("Categories.coredata", "Categories.coredata", "Saving Categories database...",
                 "The categories can't be saved."),
        required("Communications/Communications.coredata", "Communications.coredata",
                 "Saving Communications database...", "The communications can't be saved."),
        required("Communications/CommunicationSmartFilters.data", "CommunicationSmartFilters.data", "",
                 "The communications can't be saved."),
        required("Communications/SourcesV4.nv4tree", "SourcesV4.nv4tree", "", "The communications can't be saved."),
        required("Tasks.coredata", "Tasks.coredata", "Saving Tasks database...", "The local tasks can't be saved."),
        required("Events.coredata", "Events.coredata", "Saving Events database...", "The local events can't be saved."),
        required("Projects.coredata", "Projects.coredata", "Saving Projects database...", "The Projects can't be saved."),
        optional("AttachedPathes.plist", "Saving Attachments...", "Attachments OK", "Attachments NOK"),
        optional("Links.coredata", "Saving Links...", "Links OK", "Links NOK"),
        optional("EnterpriseGroup.data", "Saving Enterprise Groups...", "Egroup OK", "Egroup NOK"),
        optional("trashedContacts.data", "Saving Tasks & Events trashes...", "Trashed Contacts OK", "Trashed Contacts NOK"),
        following(optional("trashedContactsInfo.plist", "", "Trashed Contacts OK", "Trashed Contacts NOK")),
        optional("TrashedTasks.coredata", "", "Trashed Tasks OK", "Trashed Tasks NOK"),
        optional("TrashedEvents.coredata", "", "Trashed Events OK", "Trashed Events NOK"),
        optional("EmailTemplate.coredata", "Saving Email Templates...", "Email Templates CoreData Database OK",
                 "Email Template CoreData Database NOK"),
        optional("CalendarCustomType.coredata", "Saving Custom Tasks & Events types...",
                 "Calendar Custom Types CoreData Database OK", "Calendar Custom Types CoreData Database NOK"),
        optional("ContactCustomLabel.coredata", "Saving Custom Contacts labels...",
                 "Contact Custom Labels CoreData Database OK", "Contact Custom Labels CoreData Database NOK"),
        optional("WABTaskTitles.plist", "Saving Tasks Titles...", "Task Titles Database OK", "Task Titles NOK"),
        optional("mergeTemplatesPath.plist", "", "Merge Templates pathes Database OK", "Merge Templates pathes NOK"),
        optional("Subscribe.coredata", "Saving Subscribes...", "Subscribes Database OK", "Subscribes Database NOK"),
        optional("ContactPrintTemplate.coredata", "Saving Print Templates...", "Contacts Print Templates Database OK",
                 "Contacts Print Templates NOK"),
        optional("TaskPrintTemplate.coredata", "", "Tasks Print Templates Database OK", "Tasks Print Templates NOK"),
        optional("EventPrintTemplate.coredata", "", "Events Print Templates Database OK", "Events Print Templates NOK"),
        optional("ComPrintTemplate.coredata", "", "Communications Print Templates Database OK",
                 "Communication Print Templates NOK"),
        optional("ProjectPrintTemplate.coredata", "", "Projects Print Templates Database OK",
                 "Projects Print Templates NOK"),
    };
    return list;
}

QVariantMap WABBackupWriter::infoDictionary()
{
    QVariantMap requiredFiles;
    for (const Entry &entry : entries()) {
        if (!entry.required)
            continue;
        const QFileInfo name(entry.packageName);
        requiredFiles.insert(name.completeBaseName(), name.suffix());
    }
    return {{QStringLiteral("CFBundleVersion"), QStringLiteral("1.3")},
            {QStringLiteral("CFBundleName"), QStringLiteral("Pelmora Backup")},
            {QStringLiteral("RequiredFiles"), requiredFiles}};
}

WABBackupWriter::WABBackupWriter(const QString &dataFolder)
    : m_dataFolder(dataFolder)
{
}

void WABBackupWriter::setStatus(std::function<void(const QString &)> status)
{
    m_status = std::move(status);
}

void WABBackupWriter::setSaveStores(std::function<QString()> saveStores)
{
    m_saveStores = std::move(saveStores);
}

QString WABBackupWriter::packagePathFor(const QString &chosenPath)
{
    if (chosenPath.isEmpty() || chosenPath.endsWith(QLatin1String(".plmbackup")))
        return chosenPath;
    return chosenPath + QStringLiteral(".plmbackup");
}

WABBackupWriter::Result WABBackupWriter::write(const QString &chosenPath)
{
    Result result;
    if (chosenPath.isEmpty()) {
        result.failure = QStringLiteral("The target location you specified does not exists!");
        return result;
    }
    if (m_saveStores) {
        result.failure = m_saveStores();
        if (!result.failure.isEmpty())
            return result;
    }

    result.packagePath = packagePathFor(chosenPath);
    const QFileInfo target(result.packagePath);
    // Written beside the destination, then put in place whole.
    const QString staging = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".")
        + QUuid::createUuid().toString(QUuid::Id128).left(8);
    const QDir package(staging);
    if (!QDir().mkpath(staging)) {
        result.failure = QStringLiteral("Can't create backup at path:%1, please check you have enough privileges.")
                             .arg(result.packagePath);
        return result;
    }
    const auto fail = [&](const QString &message) {
        QDir(staging).removeRecursively();
        result.failure = message;
        return result;
    };

    const QString version = QStringLiteral(PELMORA_BUNDLE_VERSION);
    if (!platform::PropertyList::writeFile(package.filePath(QStringLiteral("Info.plist")), infoDictionary(),
                                           platform::PlistFormat::Xml)
        || !platform::PropertyList::writeFile(package.filePath(QStringLiteral("version.plist")),
                                              WABVersion::wexaIdentifierDictionary(WABVersion::wexaIdentifier(version)),
                                              platform::PlistFormat::Xml))
        return fail(QStringLiteral("miscellaneous error."));

    const QDir data(m_dataFolder);
    const QList<Entry> &all = entries();
    bool previousCopied = false;
    for (qsizetype index = 0; index < all.size(); ++index) {
        const Entry &entry = all.at(index);
        if (entry.withPrevious && !previousCopied)
            continue; // its partner was not copied, and its failure logged
        if (!entry.status.isEmpty() && m_status)
            m_status(entry.status);
        const QString source = data.filePath(entry.source);
        const QString destination = package.filePath(entry.packageName);
        QString why;
        const QFileInfo info(source);
        if (!info.exists() || info.isSymLink() || !info.isFile())
            why = QStringLiteral("not present");
        else if (isStore(entry.source))
            why = platform::backup::copyStoreFile(source, destination);
        else if (!QFile::copy(source, destination))
            why = QStringLiteral("copy failed");

        previousCopied = why.isEmpty();
        if (entry.required) {
            if (!why.isEmpty())
                return fail(!entry.failure.isEmpty() ? entry.failure
                            : why == QLatin1String("not present")
                                ? QStringLiteral("The file \u201c%1\u201d doesn\u2019t exist.").arg(info.fileName())
                                : QStringLiteral("The file \u201c%1\u201d couldn\u2019t be copied: %2").arg(info.fileName(), why));
            continue;
        }
        // A pair logs once: after its second entry, or at the first one's failure.
        const bool partnerFollows = index + 1 < all.size() && all.at(index + 1).withPrevious;
        if (!partnerFollows || !why.isEmpty())
            platform::log(why.isEmpty() ? entry.okLog : entry.nokLog);
        if (why == QLatin1String("not present"))
            result.missing.append(entry.packageName);
        else if (!why.isEmpty())
            result.failed.append(entry.packageName + QStringLiteral(": ") + why);
    }

    // Complete: the old package at that path goes only now.
    if (QFileInfo::exists(result.packagePath) && !QDir(result.packagePath).removeRecursively())
        return fail(QStringLiteral("Can't create backup at path:%1, please check you have enough privileges.")
                        .arg(result.packagePath));
    if (!QDir().rename(staging, result.packagePath))
        return fail(QStringLiteral("Can't create backup at path:%1, please check you have enough privileges.")
                        .arg(result.packagePath));
    result.ok = true;
    return result;
}
