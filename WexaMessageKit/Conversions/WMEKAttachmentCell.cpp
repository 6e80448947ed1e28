#include "WMEKAttachmentCell_p.h"

#include "WMEKMessageText.h"

#include <QAbstractTextDocumentLayout>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTextDocument>
#include <QTextFormat>
#include <QUrl>

namespace {

bool isAttachment(const QTextFormat &format)
{
    return format.isImageFormat() && format.hasProperty(WMEKMessageText::AttachmentFileName);
}

} // namespace

WMEKAttachmentCell::WMEKAttachmentCell(QTextObjectInterface *pictures, QObject *parent)
    : QObject(parent)
    , m_pictures(pictures)
{
}

void WMEKAttachmentCell::install(QTextDocument &document)
{
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    QTextObjectInterface *pictures = layout->handlerForObject(QTextFormat::ImageObject);
    if (dynamic_cast<WMEKAttachmentCell *>(pictures))
        return;
    layout->registerHandler(QTextFormat::ImageObject, new WMEKAttachmentCell(pictures, layout));
}

QFont WMEKAttachmentCell::captionFont()
{
    QFont f;
    f.setPointSize(10);
    return f;
}

qreal WMEKAttachmentCell::pixelsPerPoint()
{
    // Points as the font's size counts them: on a screen of more than 72
    // dots an inch the cell grows as its caption does.
    const QFontInfo info(captionFont());
    return info.pointSizeF() > 0 ? info.pixelSize() / info.pointSizeF() : 1.0;
}

QSizeF WMEKAttachmentCell::intrinsicSize(QTextDocument *document, int position, const QTextFormat &format)
{
    if (!isAttachment(format))
        return m_pictures ? m_pictures->intrinsicSize(document, position, format) : QSizeF();
    const QTextImageFormat image = format.toImageFormat();
    return WMEKMessageText::attachmentCellSize(QSizeF(image.width(), image.height()), pixelsPerPoint());
}

void WMEKAttachmentCell::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document, int position,
                                    const QTextFormat &format)
{
    if (!isAttachment(format)) {
        if (m_pictures)
            m_pictures->drawObject(painter, rect, document, position, format);
        return;
    }
    const QTextImageFormat image = format.toImageFormat();
    const QString caption = image.stringProperty(QTextFormat::ImageAltText);
    const QFont font = captionFont();
    const QFontMetricsF metrics(font, painter->device());
    const WMEKMessageText::AttachmentCellGeometry cell = WMEKMessageText::attachmentCellGeometry(
        rect, QSizeF(image.width(), image.height()), metrics.horizontalAdvance(caption), pixelsPerPoint());

    const QVariant picture = document->resource(QTextDocument::ImageResource, QUrl(image.name()));
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    if (picture.typeId() == QMetaType::QImage)
        painter->drawImage(cell.icon, picture.value<QImage>());
    else if (picture.typeId() == QMetaType::QPixmap)
        painter->drawPixmap(cell.icon.toRect(), picture.value<QPixmap>());
    painter->setFont(font);
    painter->setPen(Qt::red);
    painter->drawText(cell.caption, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      WMEKMessageText::attachmentCaptionLine(caption, metrics, cell.caption.width()));
    painter->restore();
}
