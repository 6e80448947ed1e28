#include "WTKFilePreview.h"

#include "WTKButtonCellBase.h"
#include "WTKFilePreviewDelegate.h"
#include "WTKImage.h"

#include "WFKImageAdditions.h"

#include "platform/ui/PasteboardTypes.h"
#include "platform/ui/ResponderChain.h"

#include <QDragEnterEvent>
#include <algorithm>
#include <QFontMetricsF>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace WTKFilePreviewLayout {

QSizeF dropImageSize(const QSizeF &imageSize, const QSizeF &drawSize)
{
    const double dw = imageSize.width() - (drawSize.width() - 20);
    const double dh = imageSize.height() - (drawSize.height() - 20);
    if (dw > 0 && dw > dh) {
        const double side = drawSize.width() - 20;
        return imageSize.scaled(QSizeF(side, side), Qt::KeepAspectRatio);
    }
    if (dh > 0 && dh > dw) {
        const double side = drawSize.height() - 20;
        return imageSize.scaled(QSizeF(side, side), Qt::KeepAspectRatio);
    }
    return imageSize;
}

QRectF captionBadge(const QSizeF &viewSize, const QSizeF &textSize)
{
    if (textSize.height() > viewSize.height() - 20)
        return {};
    const double tw = std::min(textSize.width(), viewSize.width() - 40);
    const double th = textSize.height();
    return QRectF(15, viewSize.height() - 15 - (th + 10), tw + 10, th + 10);
}

} // namespace WTKFilePreviewLayout

namespace {
// The system font in the toolkit's points (one to a pixel), as the other
// controls of the toolkit write.
QFont fontOfSize(double size)
{
    return WTKButtonCellBase::systemFont(size);
}
} // namespace

WTKFilePreview::WTKFilePreview(QWidget *parent)
    : WTKImageFrameView(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAcceptDrops(true);
    setEditable(true);
}

WTKFilePreview::~WTKFilePreview() = default;

void WTKFilePreview::setTitle(const QString &title)
{
    m_titleString = title;
    // The caption drawn under the picture is what a screen reader says of it.
    setAccessibleName(title);
    update();
}

void WTKFilePreview::setDisabledTitle(const QString &title)
{
    m_disabledString = title;
    update();
}

void WTKFilePreview::setImageAndTitle(const QImage &image, const QString &title)
{
    setTitle(title);
    setImage(image);
}

namespace {
// The drawn stand-in of the toolkit's "Drop" picture: a tray with an arrow
// pointing into it, in soft grey. A "Drop.tiff" among the toolkit's
// resources replaces it.
QImage drawnDropImage()
{
    QImage picture(64, 64, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor grey(160, 160, 160);
    painter.setPen(QPen(grey, 3, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(4, 4, 56, 56), 10, 10);
    QPainterPath arrow;
    arrow.moveTo(28, 14);
    arrow.lineTo(36, 14);
    arrow.lineTo(36, 32);
    arrow.lineTo(44, 32);
    arrow.lineTo(32, 46);
    arrow.lineTo(20, 32);
    arrow.lineTo(28, 32);
    arrow.closeSubpath();
    painter.fillPath(arrow, grey);
    return picture;
}
} // namespace

QImage WTKFilePreview::dropImage()
{
    // Looked up once by name in the toolkit's bundle and kept.
    static const QImage image = [] {
        WFKImageAdditions::setNamedImageMaker(QStringLiteral("Drop"), drawnDropImage);
        return WFKImageAdditions::imageNamedInBundleForClass(QStringLiteral("Drop"), QStringLiteral("WTKFilePreview"));
    }();
    return image;
}

void WTKFilePreview::drawOverlay(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const double W = width(), H = height();
    if (!isEnabled()) {
        if (!m_disabledString.isEmpty()) {
            // One line, centred, cut at its tail when it is wider than the
            // room between the 20-point margins.
            const QFont font = fontOfSize(13);
            const QFontMetricsF metrics(font);
            const double sh = metrics.height();
            const QRectF room(20, (H - sh) / 2, W - 40, sh);
            painter.setFont(font);
            painter.setPen(QColor(170, 170, 170));
            painter.drawText(room, int(Qt::AlignHCenter | Qt::AlignTop) | int(Qt::TextSingleLine),
                             metrics.elidedText(m_disabledString, Qt::ElideRight, std::max(0.0, room.width())));
        }
    } else if (image().isNull()) {
        const QImage drop = dropImage();
        const QSizeF size = WTKFilePreviewLayout::dropImageSize(drop.size(), QSizeF(W, H));
        painter.drawImage(QRectF((W - size.width()) / 2, (H - size.height()) / 2, size.width(), size.height()), drop);
    }
    if (m_titleString.isEmpty())
        return;
    const QFont font = fontOfSize(11);
    const QFontMetricsF metrics(font);
    const QSizeF textSize(metrics.horizontalAdvance(m_titleString), metrics.height());
    const QRectF badge = WTKFilePreviewLayout::captionBadge(size(), textSize);
    if (badge.isEmpty())
        return;
    QPainterPath path;
    path.addRoundedRect(badge, 10, 10);
    painter.fillPath(path, QColor(0, 0, 0, 153));
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QRectF text = badge.adjusted(5, 5, -5, -5);
    painter.drawText(text, Qt::AlignHCenter | Qt::AlignTop, metrics.elidedText(m_titleString, Qt::ElideRight, text.width()));
}

void WTKFilePreview::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    WTKImageFrameView::changeEvent(event);
}

void WTKFilePreview::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Only the main button's double click is the view's; another button's
    // second press is an ordinary click.
    if (event->button() != Qt::LeftButton) {
        WTKImageFrameView::mouseDoubleClickEvent(event);
        return;
    }
    if (m_target && !m_action.isEmpty())
        platform::sendSelector(m_target, m_action, this);
}

bool WTKFilePreview::acceptsDrag(const QMimeData *data, Qt::DropActions actions)
{
    if (!m_delegate || !m_delegate->canDragFiles(this))
        return false;
    if (!data || !data->hasUrls())
        return false;
    return actions & Qt::CopyAction;
}

void WTKFilePreview::dragEnterEvent(QDragEnterEvent *event)
{
    if (acceptsDrag(event->mimeData(), event->possibleActions())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void WTKFilePreview::dragMoveEvent(QDragMoveEvent *event)
{
    if (acceptsDrag(event->mimeData(), event->possibleActions())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void WTKFilePreview::dropEvent(QDropEvent *event)
{
    if (!acceptsDrag(event->mimeData(), event->possibleActions())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // Like an editable image view, a dropped picture file shows at once; it
    // is read with size limits, since it comes from outside.
    if (isEditable()) {
        const QStringList files = platform::decodePasteboardFilenames(event->mimeData(), 1);
        if (!files.isEmpty()) {
            const QImage picture = WTKImage::readDroppedImage(files.first());
            if (!picture.isNull())
                setImage(picture);
        }
    }
    if (m_delegate)
        m_delegate->appendFilesFromDraggingInfo(this, event->mimeData());
}
