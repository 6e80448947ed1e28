#include "WABComDocumentFiles.h"

#include "WABComCenterArtwork.h"

#include "WCMKCoreDocument.h"

#include "platform/ui/FileActions.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QMenu>

#include <algorithm>

namespace WABComDocumentFiles {

QList<File> filesOfRecord(const WCMKCoreRecord *record)
{
    QList<File> files;
    const auto *document = qobject_cast<const WCMKCoreDocument *>(record);
    if (!document)
        return files;
    for (platform::ManagedObject *row : document->objectsForKey(QStringLiteral("files"))) {
        const QString path = row ? row->valueForKey(QStringLiteral("path")).toString() : QString();
        if (path.isEmpty())
            continue;
        const QFileInfo info(path);
        files << File{path, info.fileName(), info.exists()};
    }
    std::sort(files.begin(), files.end(), [](const File &a, const File &b) {
        return a.title.localeAwareCompare(b.title) < 0 || (a.title == b.title && a.path < b.path);
    });
    return files;
}

QMenu *filesMenu(const WCMKCoreRecord *record, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    QFont font = menu->font();
    font.setPointSize(11);
    menu->setFont(font);
    QFileIconProvider icons;
    for (const File &file : filesOfRecord(record)) {
        const QIcon icon = file.exists ? QIcon(icons.icon(QFileInfo(file.path)).pixmap(16, 16))
                                       : QIcon(WABComCenterArtwork::alertIcon());
        QAction *item = menu->addAction(icon, file.title);
        item->setData(file.path);
        item->setEnabled(file.exists);
        QObject::connect(item, &QAction::triggered, item, [path = file.path] { platform::FileActions::openFile(path); });
    }
    return menu;
}

} // namespace WABComDocumentFiles
