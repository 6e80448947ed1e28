#include "WTKImage.h"

#include "WTKPDFPageRenderer.h"

#include "WTKViewArtwork.h"
#include "WTKViewDrawing.h"

#include "platform/foundation/Paths.h"
#include "platform/pdf/PdfDocument.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QFileInfo>
#include <QImageReader>

namespace {

enum class CheckKind { Empty, Checked, Mixed };

// The layer pictures of one box size, loaded once. The generators only read
// them (tinting makes a copy), so they need no lock between threads.
struct BoxLayers {
    QImage shape, shadow, normal, normalOffset, normalOther, check, dash;
};

const BoxLayers &largeLayers()
{
    static const BoxLayers layers = [] {
        using WTKViewArtwork::toolkitImage;
        BoxLayers l;
        l.normal = toolkitImage(QStringLiteral("chbx_Normal.png"));
        l.check = toolkitImage(QStringLiteral("chkbxCheck.png"));
        l.dash = toolkitImage(QStringLiteral("chkbxDash.png"));
        l.shadow = toolkitImage(QStringLiteral("chkbxShadow.png"));
        l.shape = toolkitImage(QStringLiteral("chkbxShape.png"));
        return l;
    }();
    return layers;
}

const BoxLayers &smallLayers()
{
    static const BoxLayers layers = [] {
        using WTKViewArtwork::toolkitImage;
        BoxLayers l;
        l.normal = toolkitImage(QStringLiteral("SChbxNormal.png"));
        l.normalOffset = toolkitImage(QStringLiteral("SChbxNormalOffset.png"));
        l.check = toolkitImage(QStringLiteral("SChbxCheck.png"));
        l.dash = toolkitImage(QStringLiteral("SChbxMixed.png"));
        l.shadow = toolkitImage(QStringLiteral("SChbxShadow.png"));
        l.shape = toolkitImage(QStringLiteral("SChbxShape.png"));
        l.normalOther = toolkitImage(QStringLiteral("SChbxNormalOther.png"));
        return l;
    }();
    return layers;
}

const QImage &dotGloss()
{
    static const QImage gloss = WTKViewArtwork::toolkitImage(QStringLiteral("Mask.tiff"));
    return gloss;
}

QImage blankImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QColor colorOrLightGray(const QColor &color)
{
    return color.isValid() ? color : wtkLightGrayColor();
}

// The shape with the colour laid over its opaque pixels (source-atop): an
// opaque colour replaces the artwork, a translucent one shows it through.
// The shared layer is never changed, so no call sees another's colour.
QImage tintedShape(const QImage &shape, const QColor &color)
{
    if (shape.isNull())
        return shape;
    QImage tinted = shape.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&tinted);
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(tinted.rect(), color);
    return tinted;
}

QImage checkBox(CheckKind kind, bool small, const QColor &color, bool status, bool pressed)
{
    const BoxLayers &layers = small ? smallLayers() : largeLayers();
    QImage image = small ? blankImage(15, 14) : blankImage(16, 17);
    const QRectF bounds(image.rect());
    const qreal opacity = status ? 1.0 : 0.4;
    const QImage shape = tintedShape(layers.shape, colorOrLightGray(color));

    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Every layer sits two points above the bottom edge.
    auto layer = [&](const QImage &picture) {
        if (picture.isNull())
            return;
        painter.setOpacity(opacity);
        painter.drawImage(wtkFlipRect(QRectF(QPointF(0, 2), QSizeF(picture.size())), bounds).topLeft(), picture);
    };
    layer(shape);
    if (small) {
        layer(layers.normalOffset);
        layer(layers.shadow);
        layer(WTKImage::isLightColorForSmallBox(color) ? layers.normal : layers.normalOther);
    } else {
        layer(layers.shadow);
        layer(layers.normal);
    }
    if (kind == CheckKind::Checked)
        layer(layers.check);
    else if (kind == CheckKind::Mixed)
        layer(layers.dash);

    if (pressed) {
        painter.setOpacity(1.0);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        painter.fillRect(wtkFlipRect(QRectF(QPointF(0, 0), QSizeF(layers.shape.size())), bounds),
                         QColor::fromRgbF(0, 0, 0, 0.3));
    }
    return image;
}

// Fills the oval in the upward rectangle with the colour and lays the gloss
// over it.
void drawDot(QPainter &painter, const QRectF &bounds, const QPointF &origin, const QColor &color)
{
    const QRectF oval = wtkFlipRect(QRectF(origin, QSizeF(9, 9)), bounds);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colorOrLightGray(color));
    painter.drawEllipse(oval);
    painter.drawImage(oval.topLeft(), dotGloss());
}

// Loads PDF data; false when it is not a readable PDF with pages.
bool loadPdf(platform::PdfDocument &document, const QByteArray &data)
{
    return WTKPDFPageRenderer::loadDocument(document, data) && document.pageCount() > 0;
}

// The page drawn into an image of the given size, on white when asked.
QImage renderPage(const platform::PdfDocument &document, int page, const QSize &size, bool onWhite)
{
    QImage image = blankImage(size.width(), size.height());
    if (onWhite)
        image.fill(Qt::white);
    const QImage rendered = document.render(page, size);
    QPainter painter(&image);
    painter.drawImage(0, 0, rendered);
    return image;
}

QSize firstPageSize(const platform::PdfDocument &document)
{
    return document.pagePointSize(0).toSize();
}

} // namespace

bool WTKImage::isLightColorForSmallBox(const QColor &color)
{
    if (!color.isValid())
        return true;
    return color.toRgb().greenF() * 255.0 > 190.0;
}

#define WTK_CHECK_BOX_FAMILY(name, kind, small)                                                                       \
    QImage WTKImage::name(const QColor &color) { return name(color, true, false); }                                 \
    QImage WTKImage::name##AndStatus(const QColor &color, bool status) { return name(color, status, false); }        \
    QImage WTKImage::name##AndPressed(const QColor &color, bool pressed) { return name(color, true, pressed); }      \
    QImage WTKImage::name(const QColor &color, bool status, bool pressed)                                            \
    {                                                                                                                \
        return checkBox(kind, small, color, status, pressed);                                                        \
    }

WTK_CHECK_BOX_FAMILY(emptyImageWithColor, CheckKind::Empty, false)
WTK_CHECK_BOX_FAMILY(checkedImageWithColor, CheckKind::Checked, false)
WTK_CHECK_BOX_FAMILY(mixedImageWithColor, CheckKind::Mixed, false)
WTK_CHECK_BOX_FAMILY(semptyImageWithColor, CheckKind::Empty, true)
WTK_CHECK_BOX_FAMILY(scheckedImageWithColor, CheckKind::Checked, true)
WTK_CHECK_BOX_FAMILY(smixedImageWithColor, CheckKind::Mixed, true)

#undef WTK_CHECK_BOX_FAMILY

QImage WTKImage::largeImageWithColor(const QColor &color)
{
    QImage image = blankImage(9, 9);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawDot(painter, QRectF(image.rect()), QPointF(0, 0), color);
    return image;
}

QImage WTKImage::largeImageWithColors(const QList<QColor> &colors)
{
    QImage image = blankImage(13, 13);
    if (colors.isEmpty())
        return image;
    const QRectF bounds(image.rect());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (colors.size() >= 3) {
        drawDot(painter, bounds, QPointF(4, 4), colors.at(0));
        drawDot(painter, bounds, QPointF(2, 2), colors.at(1));
    } else {
        drawDot(painter, bounds, QPointF(2, 2), colors.at(0));
    }
    drawDot(painter, bounds, QPointF(0, 0), colors.last());
    return image;
}

QList<QImage> WTKImage::convertPDFToImages(const QByteArray &pdfData)
{
    platform::PdfDocument document;
    if (!loadPdf(document, pdfData))
        return {};
    const QSize size = firstPageSize(document);
    QList<QImage> pages;
    for (int page = 0; page < document.pageCount(); ++page)
        pages.append(renderPage(document, page, size, true));
    return pages;
}

QImage WTKImage::convertPDFToImage(const QByteArray &pdfData, int index)
{
    platform::PdfDocument document;
    if (!loadPdf(document, pdfData) || index < 0 || index >= document.pageCount())
        return {};
    return renderPage(document, index, firstPageSize(document), true);
}

QImage WTKImage::convertPDFToImage(const QByteArray &pdfData)
{
    platform::PdfDocument document;
    if (!loadPdf(document, pdfData))
        return {};
    return renderPage(document, 0, firstPageSize(document), false);
}

QByteArray WTKImage::dragJpegData(const QImage &image)
{
    if (image.isNull())
        return {};
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.setDevicePixelRatio(image.devicePixelRatio());
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.drawImage(QPointF(0, 0), image);
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!flat.save(&buffer, "JPEG", 90))
        return {};
    return data;
}

QString WTKImage::dragFileBaseName(const QString &name)
{
    QString base = platform::paths::encodedFileName(name);
    while (base.toUtf8().size() > 200)
        base.chop(1);
    // A cut must not leave half of an encoded character.
    const int percent = base.lastIndexOf(QLatin1Char('%'));
    if (percent >= 0 && percent > base.size() - 3)
        base.truncate(percent);
    if (base.isEmpty())
        base = QStringLiteral("image");
    return base;
}

QString WTKImage::writeImageForDrag(const QImage &image, const QString &name)
{
    const QByteArray data = dragJpegData(image);
    if (data.isEmpty())
        return {};
    const QString folder = platform::paths::privateTemporaryFolder();
    if (folder.isEmpty())
        return {};
    const QString path = platform::paths::pathInside(folder, dragFileBaseName(name) + QStringLiteral(".jpeg"));
    if (path.isEmpty())
        return {};
    // An earlier drag of the same name left its file in our own folder.
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return {};
    const bool written = file.write(data) == data.size() && file.flush();
    file.close();
    if (!written) {
        QFile::remove(path);
        return {};
    }
    return path;
}

QImage WTKImage::readDroppedImage(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxDroppedImageBytes)
        return {};
    QImageReader reader(path);
    reader.setAllocationLimit(256);  // megabytes of decoded pixels
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxDroppedImageSide || size.height() > kMaxDroppedImageSide)
        return {};
    return reader.read();
}
