#pragma once

#include <QByteArray>
#include <QImage>

namespace platform {
class ManagedObject;
}

// Pictures of projects and processes are kept and carried as PNG bytes; bytes
// from outside are decoded with limits so that a hostile picture cannot make
// the program allocate without bound.
namespace WABProjectPicture {

constexpr int maximumSide = 4096;
constexpr qsizetype maximumBytes = 16 * 1024 * 1024;
// A picture whose area exceeds this many square points is shrunk.
constexpr int largeArea = 16384;
constexpr int fittedSide = 128;

// The picture of the bytes; a null image when they are not a picture in a
// readable format, are too many, or describe a picture over the limits.
QImage decode(const QByteArray &bytes);
// The PNG bytes of the picture; empty for a null image.
QByteArray encode(const QImage &image);
// A large picture fitted into 128 by 128 points with its proportions kept;
// a small one as it is.
QImage fitted(const QImage &image);

// A decoded picture and the bytes it was decoded from.
struct Cache
{
    QImage image;
    QByteArray bytes;
};
// The picture of a record's "imageData", decoded once into the cache and
// again whenever the bytes changed behind it (a rollback, a merge).
QImage storedPicture(const platform::ManagedObject &record, Cache &cache);
// Fits the picture, keeps it in the cache and stores its PNG bytes in the
// record's "imageData" (nil for a null picture).
void setStoredPicture(platform::ManagedObject &record, Cache &cache, const QImage &picture);

} // namespace WABProjectPicture
