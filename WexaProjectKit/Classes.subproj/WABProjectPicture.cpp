#include "WABProjectPicture.h"

#include "WFKImageAdditions.h"

#include "platform/objectstore/ManagedObject.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

namespace WABProjectPicture {

QImage decode(const QByteArray &bytes)
{
    if (bytes.isEmpty() || bytes.size() > maximumBytes)
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    reader.setAllocationLimit(int(4LL * maximumSide * maximumSide / (1024 * 1024)) + 1);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > maximumSide || size.height() > maximumSide))
        return {};
    QImage image = reader.read();
    if (image.isNull() || image.width() > maximumSide || image.height() > maximumSide)
        return {};
    return image;
}

QByteArray encode(const QImage &image)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return {};
    return bytes;
}

QImage fitted(const QImage &image)
{
    if (image.isNull() || qint64(image.width()) * image.height() <= largeArea)
        return image;
    return WFKImageAdditions::resizeImageWithSize(image, QSizeF(fittedSide, fittedSide));
}

QImage storedPicture(const platform::ManagedObject &record, Cache &cache)
{
    const QByteArray bytes = record.valueForKey(QStringLiteral("imageData")).toByteArray();
    if (bytes != cache.bytes) {
        cache.bytes = bytes;
        cache.image = bytes.isEmpty() ? QImage() : fitted(decode(bytes));
    }
    return cache.image;
}

void setStoredPicture(platform::ManagedObject &record, Cache &cache, const QImage &picture)
{
    cache.image = fitted(picture);
    cache.bytes = encode(cache.image);
    record.setValueForKey(cache.bytes.isEmpty() ? QVariant() : QVariant(cache.bytes), QStringLiteral("imageData"));
}

} // namespace WABProjectPicture
