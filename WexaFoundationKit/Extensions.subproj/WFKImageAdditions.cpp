#include "WFKImageAdditions.h"
#include "WFKImageAdditions_p.h"
#include "WFKBezierPathAdditions.h"

#include "platform/foundation/Log.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QImageWriter>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

namespace WFKImageAdditions {

namespace {

struct NamedImages {
    QMutex lock;
    QHash<QString, QImage> images;
    // Pictures registered and not drawn yet, by name.
    QHash<QString, std::shared_ptr<const std::function<QImage()>>> makers;
    std::atomic<quint64> generation{0}; // registrations so far
};

NamedImages &namedImages()
{
    static NamedImages registry;
    return registry;
}

QImage blankImage(QSize size)
{
    if (size.width() <= 0 || size.height() <= 0)
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QSize pixelSize(QSizeF size)
{
    return {qRound(size.width()), qRound(size.height())};
}

// Extensions tried, in order, when a name is given without one.
const QStringList &imageExtensions()
{
    static const QStringList extensions = [] {
        QStringList list{QStringLiteral("png"), QStringLiteral("tiff"), QStringLiteral("tif"),
                         QStringLiteral("jpg"), QStringLiteral("jpeg")};
        for (const QByteArray &format : QImageReader::supportedImageFormats()) {
            const QString ext = QString::fromLatin1(format);
            if (!list.contains(ext))
                list.append(ext);
        }
        return list;
    }();
    return extensions;
}

QString pathForImageResource(const QString &name, const QString &bundle)
{
    if (name.isEmpty() || bundle.isEmpty())
        return {};
    // Most artwork is drawn and registered by name, asked of library bundles
    // that hold no pictures (":/WexaToolKit" is no folder): without a folder
    // no candidate can be there, and the readable extensions are not asked
    // of QImageReader, which loads every image plug-in to answer.
    if (!QFileInfo(bundle).isDir())
        return {};
    const QDir dir(bundle);
    const QString exact = dir.filePath(name);
    if (QFileInfo(exact).isFile())
        return exact;
    for (const QString &ext : imageExtensions()) {
        const QString candidate = exact + QLatin1Char('.') + ext;
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

// Writes the encoded image through a temporary file, so a failed write
// leaves any earlier file in place.
bool writeAtomically(const QImage &image, const QString &path, const char *format, int quality)
{
    if (image.isNull()) {
        platform::log(QStringLiteral("*** cannot save image because image rep is nil ***"));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

enum class TileAxis { Horizontal, Vertical };

QImage duplicateImage(const QImage &image, qreal extent, TileAxis axis)
{
    if (extent < 0)
        return {};
    const bool horizontal = axis == TileAxis::Horizontal;
    const int length = qRound(extent);
    const QSize canvasSize = horizontal ? QSize(length, image.height()) : QSize(image.width(), length);
    QImage canvas = blankImage(canvasSize);
    const int step = horizontal ? image.width() : image.height();
    if (canvas.isNull() || image.isNull() || step <= 0)
        return canvas; // an empty tile would never advance
    QPainter painter(&canvas);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (int offset = 0; offset <= length; offset += step) {
        if (horizontal)
            painter.drawImage(offset, 0, image);
        else // upward: the first copy on the bottom edge
            painter.drawImage(0, length - offset - step, image);
    }
    return canvas;
}

} // namespace

QImage namedImage(const QString &name)
{
    NamedImages &registry = namedImages();
    QMutexLocker locker(&registry.lock);
    if (const auto found = registry.images.constFind(name); found != registry.images.cend())
        return *found;
    const std::shared_ptr<const std::function<QImage()>> make = registry.makers.value(name);
    if (!make)
        return {};
    // Drawn unlocked: a drawing may look other named pictures up. The name
    // stood for this picture since it was registered, so what caches hold
    // stays right (the generation does not move).
    locker.unlock();
    const QImage made = (*make)();
    locker.relock();
    // Set or drawn meanwhile (on another thread): the first one kept wins.
    if (const auto found = registry.images.constFind(name); found != registry.images.cend())
        return *found;
    // Registered again meanwhile: the newer drawing is for the next lookup.
    if (registry.makers.value(name) != make)
        return made;
    registry.makers.remove(name);
    if (!made.isNull())
        registry.images.insert(name, made);
    return made;
}

void setNamedImage(const QString &name, const QImage &image)
{
    NamedImages &registry = namedImages();
    QMutexLocker locker(&registry.lock);
    registry.makers.remove(name);
    if (image.isNull())
        registry.images.remove(name);
    else
        registry.images.insert(name, image);
    ++registry.generation;
}

void setNamedImageMaker(const QString &name, std::function<QImage()> make)
{
    if (!make) {
        setNamedImage(name, QImage());
        return;
    }
    NamedImages &registry = namedImages();
    QMutexLocker locker(&registry.lock);
    registry.images.remove(name);
    registry.makers.insert(name, std::make_shared<const std::function<QImage()>>(std::move(make)));
    ++registry.generation;
}

quint64 namedImagesGeneration()
{
    return namedImages().generation.load(std::memory_order_relaxed);
}

QString bundleForClass(const QString &className)
{
    // Longest prefixes first, so "WABK" is not taken for "WAB".
    static const std::pair<const char *, const char *> libraries[] = {
        {"WDOPK", "WexaDistributedObjectPeerKit"},
        {"WBRK", "WexaCalDataKit"},
        {"WCMK", "WexaComKit"},
        {"WABK", "WexaAddressBookKit"},
        {"WCLK", "WexaCalendarKit"},
        {"WEMK", "WexaEmailKit"},
        {"WMEK", "WexaMessageKit"},
        {"WDVK", "WexaDavKit"},
        {"WFK", "WexaFoundationKit"},
        {"WCK", "WexaContactKit"},
        {"WTK", "WexaToolKit"},
        {"WPK", "WexaPrefKit"},
        {"WEK", "WexaEditionKit"},
        {"WBT", "WexaBlueToothGSMKit"},
        {"CW", "WexaEmailTemplateEditorKit"},
        {"PH", "PelmoraHelper"},
    };
    for (const auto &[prefix, library] : libraries) {
        if (className.startsWith(QLatin1String(prefix)))
            return QStringLiteral(":/") + QLatin1String(library);
    }
    return QStringLiteral(":/Pelmora");
}

QImage imageNamed(const QString &name, const QString &bundle)
{
    const QString path = pathForImageResource(name, bundle);
    if (path.isEmpty()) {
        const QImage known = namedImage(name);
        return known.width() != 0 ? known : QImage();
    }
    const QImage image(path);
    if (!image.isNull())
        setNamedImage(name, image);
    return image;
}

QImage imageNamedInBundleForClass(const QString &name, const QString &className)
{
    return imageNamed(name, bundleForClass(className));
}

QImage colorWithColor(const QImage &image, const QColor &color)
{
    if (!color.isValid() || image.isNull())
        return image;
    QImage tinted = blankImage(image.size());
    QPainter painter(&tinted);
    painter.drawImage(0, 0, image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(tinted.rect(), color);
    return tinted;
}

QImage mergeHorizontalImages(const QList<QImage> &images, qreal spacing)
{
    if (images.isEmpty())
        return {};
    // The canvas holds every image: the sum of their widths and the tallest
    // height, so images of different sizes are neither cut nor padded.
    qreal width = spacing * (images.size() - 1);
    int height = 0;
    for (const QImage &image : images) {
        width += image.width();
        height = std::max(height, image.height());
    }
    QImage canvas = blankImage(QSize(qRound(width), height));
    if (canvas.isNull())
        return canvas;
    QPainter painter(&canvas);
    qreal x = 0;
    for (const QImage &image : images) {
        painter.drawImage(QPointF(x, height - image.height()), image);
        x += image.width() + spacing;
    }
    return canvas;
}

QImage reflectedImageWithAmountReflected(const QImage &image, qreal fraction)
{
    if (image.width() == 0 || image.height() == 0)
        return {};
    QImage reflection = blankImage(QSize(image.width(), qRound(image.height() * fraction)));
    if (reflection.isNull())
        return reflection;
    QPainter painter(&reflection);
    QPainterPath area;
    area.addRect(reflection.rect());
    QColor start = Qt::white;
    start.setAlphaF(0.25f);
    WFKBezierPathAdditions::linearGradientWithStartColor(painter, area, start, Qt::transparent);
    // Upside down: the picture's bottom row meets the reflection's top row.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.drawImage(0, 0, image.mirrored(false, true));
    return reflection;
}

QSizeF sizeFittedInside(const QSizeF &imageSize, const QSizeF &size)
{
    const qreal w = imageSize.width(), h = imageSize.height();
    if (w <= 0 || h <= 0)
        return {};
    const qreal widthForFullHeight = w * size.height() / h;
    return size.width() > widthForFullHeight ? QSizeF(widthForFullHeight, size.height())
                                             : QSizeF(size.width(), h * size.width() / w);
}

QImage resizeImageWithSize(const QImage &image, const QSizeF &size)
{
    const QSizeF fitted = sizeFittedInside(image.size(), size);
    if (fitted.isEmpty())
        return {};
    QImage resized = blankImage(pixelSize(fitted));
    if (resized.isNull())
        return resized;
    QPainter painter(&resized);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRectF(resized.rect()), image);
    return resized;
}

QImage resizeImageWithSize(const QImage &image, const QSizeF &size, int qualityLevel,
                           bool mirrorRendering, bool keepRatio)
{
    QSizeF target = size;
    if (keepRatio) {
        if (image.width() <= 0)
            return {};
        target.setHeight(image.height() * size.width() / image.width());
    }
    QImage resized = blankImage(pixelSize(target));
    if (resized.isNull() || image.isNull())
        return resized;
    QPainter painter(&resized);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, qualityLevel != ImageInterpolationNone);
    painter.drawImage(QRectF(resized.rect()), mirrorRendering ? image.mirrored(false, true) : image);
    return resized;
}

QImage resizeImageWithSize(const QImage &image, const QSizeF &size, int qualityLevel)
{
    return resizeImageWithSize(image, size, qualityLevel, false, false);
}

QImage resizeImageWithSizeQualityLevelKeepRatio(const QImage &image, const QSizeF &size,
                                                int qualityLevel, bool keepRatio)
{
    return resizeImageWithSize(image, size, qualityLevel, false, keepRatio);
}

QImage resizeImageWithSizeQualityLevelMirrorRendering(const QImage &image, const QSizeF &size,
                                                      int qualityLevel, bool mirrorRendering)
{
    return resizeImageWithSize(image, size, qualityLevel, mirrorRendering, false);
}

QImage duplicateImageByWidthToSize(const QImage &image, qreal width)
{
    return duplicateImage(image, width, TileAxis::Horizontal);
}

QImage duplicateImageByHeightToSize(const QImage &image, qreal height)
{
    return duplicateImage(image, height, TileAxis::Vertical);
}

bool saveToFile(const QImage &image, const QString &path)
{
    return writeAtomically(image, path, "jpeg", 90);
}

bool saveToTiffFile(const QImage &image, const QString &path)
{
    return writeAtomically(image, path, "tiff", -1);
}

bool saveToPNGFile(const QImage &image, const QString &path)
{
    return writeAtomically(image, path, "png", -1);
}

} // namespace WFKImageAdditions
