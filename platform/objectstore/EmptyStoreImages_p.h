#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>

namespace platform {

// The bytes of empty databases, each made by one schema script: what a new
// in-memory store starts from. SQLite reads back the schema change of every
// CREATE statement, so running a model's script costs many times what loading
// the finished schema does; an image is made once and kept for the process,
// and in a folder for the next start.
class EmptyStoreImages
{
public:
    explicit EmptyStoreImages(const QString &folder);

    // The one the program's stores use, kept in the caches folder.
    static EmptyStoreImages &shared();

    // The image the script made, in this process or an earlier one; empty
    // when none is kept or the file kept does not open as a database.
    QByteArray find(const QByteArray &script);
    // Keeps the image the script made, for this process and the next.
    void keep(const QByteArray &script, const QByteArray &image);
    // Where an image of this script is kept.
    QString pathFor(const QByteArray &script) const;

private:
    const QString m_folder;
    QMutex m_mutex;
    QHash<QByteArray, QByteArray> m_images; // script -> empty database
};

} // namespace platform
