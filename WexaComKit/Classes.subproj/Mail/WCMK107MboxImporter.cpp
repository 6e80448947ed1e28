#include "WCMK107MboxImporter.h"

#include "WCMKMboxImporterDelegateProtocol.h"

#include "platform/foundation/Log.h"
#include "platform/mail/Mailbox.h"

#include <QDir>

#include <exception>

bool WCMK107MboxImporter::storeAllObjectsOfMailBoxAtPath(
    const QString &mailboxPath, const WEMKMailAppWrapper &wrapper)
{
    if (shouldStopStoring())
        return true;
    if (!QDir(mailboxPath).exists())
        return false;
    notifyWillImport(displayNameForMailbox(mailboxPath, wrapper), WCMKMboxImporterDelegateProtocol::NoCount);

    quint64 index = 0;
    QStringList folders { mailboxPath };
    while (!folders.isEmpty() && !shouldStopStoring()) {
        const QDir folder(folders.takeFirst());
        const bool holdsMessages
            = folder.dirName() == QLatin1String("cur") || folder.dirName() == QLatin1String("new");
        for (const QString &name : folder.entryList(
                 QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDir::Name)) {
            const QString path = folder.filePath(name);
            if (name == QLatin1String("Attachments") || name == QLatin1String("tmp"))
                continue;
            // A Maildir below this one is a mailbox of its own.
            if (!platform::Mailbox::isMaildir(path))
                folders << path;
        }
        for (const QString &name :
            folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name)) {
            if (shouldStopStoring())
                break;
            if (holdsMessages) {
                const QString path = folder.filePath(name);
                try {
                    importEmlxFile(path, mailboxPath);
                } catch (const std::exception &e) {
                    platform::log(QStringLiteral("WCMK107MboxImporter,storeAllObjectsOfMailBoxAtPath "
                                                 "exception(%1) when importing emlx:%2")
                                      .arg(QString::fromUtf8(e.what()), path));
                }
            }
            notifyDidImport(index++, WCMKMboxImporterDelegateProtocol::NoCount);
        }
    }
    return finishMailbox(mailboxPath, shouldStopStoring());
}
