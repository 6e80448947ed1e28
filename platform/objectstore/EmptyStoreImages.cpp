#include "platform/objectstore/EmptyStoreImages_p.h"

#include "platform/foundation/Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSaveFile>

#include <sqlite3.h>

namespace platform {

namespace {

// Whether the bytes hold a database whose schema SQLite reads.
bool opens(const QByteArray &image)
{
    if (image.isEmpty())
        return false;
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK
        && sqlite3_deserialize(db, "main", reinterpret_cast<unsigned char *>(const_cast<char *>(image.constData())),
                               image.size(), image.size(), SQLITE_DESERIALIZE_READONLY)
            == SQLITE_OK;
    // Counting the schema's rows reads every statement in it; SQLite also
    // refuses a file shorter than the page count its header tells.
    sqlite3_stmt *statement = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_schema", -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_int(statement, 0) > 0;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return ok;
}

} // namespace

EmptyStoreImages::EmptyStoreImages(const QString &folder)
    : m_folder(folder)
{
}

EmptyStoreImages &EmptyStoreImages::shared()
{
    static EmptyStoreImages images(paths::cachesFolder() + QStringLiteral("/Empty Stores"));
    return images;
}

QString EmptyStoreImages::pathFor(const QByteArray &script) const
{
    // The SQLite version is part of the name: a newer library makes its own.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(script);
    hash.addData(QByteArrayView(sqlite3_sourceid()));
    return m_folder + QLatin1Char('/') + QString::fromLatin1(hash.result().toHex()) + QStringLiteral(".db");
}

QByteArray EmptyStoreImages::find(const QByteArray &script)
{
    {
        QMutexLocker locker(&m_mutex);
        const auto found = m_images.constFind(script);
        if (found != m_images.cend())
            return *found;
    }
    QFile file(pathFor(script));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray image = file.readAll();
    // A damaged file is made again by the script, and written over.
    if (!opens(image))
        return {};
    QMutexLocker locker(&m_mutex);
    m_images.insert(script, image);
    return image;
}

void EmptyStoreImages::keep(const QByteArray &script, const QByteArray &image)
{
    {
        QMutexLocker locker(&m_mutex);
        m_images.insert(script, image);
    }
    // Written whole or not at all; a start that cannot write it makes the
    // image again next time.
    const QString path = pathFor(script);
    if (QDir().mkpath(m_folder)) {
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly) && file.write(image) == image.size())
            file.commit();
    }
}

} // namespace platform
