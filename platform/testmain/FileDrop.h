#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

// What a file manager's drag of files carries: their file URLs.
inline std::unique_ptr<QMimeData> fileDrop(const QStringList &paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

// Writes bytes to a file under folder (its folders made) and answers its
// path; a name under "<maildir>/cur/" or "<maildir>/new/" makes the whole
// Maildir (cur, new and tmp), as a mail program keeps its messages.
inline QString writeDroppedFile(const QString &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = QDir(folder).filePath(name);
    const QDir parent = QFileInfo(path).dir();
    QDir().mkpath(parent.path());
    if (parent.dirName() == QLatin1String("cur") || parent.dirName() == QLatin1String("new")) {
        QDir maildir = parent;
        if (maildir.cdUp())
            for (const char *sub : {"cur", "new", "tmp"})
                maildir.mkpath(QString::fromLatin1(sub));
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write(bytes);
    return path;
}
