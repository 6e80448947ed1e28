#include "ActionButtonCell.h"

#include "WTKListArtwork.h"
#include "WTKTargetAction.h"

#include <QMetaMethod>
#include <QPainter>
#include <QWidget>

#include <cmath>

namespace {

// The process-wide defaults, made once.
struct DefaultImages {
    QImage normal, selected, down, downSelected;
};

const DefaultImages &defaultImages()
{
    static const DefaultImages images{
        WTKListArtwork::image(QStringLiteral("arrow.tiff")),
        WTKListArtwork::image(QStringLiteral("arrowselected.tiff")),
        WTKListArtwork::image(QStringLiteral("arrowdown.tiff")),
        WTKListArtwork::image(QStringLiteral("arrowdownselected.tiff")),
    };
    return images;
}

} // namespace

ActionButtonCell::ActionButtonCell()
{
    const DefaultImages &images = defaultImages();
    m_normalImage = images.normal;
    m_selectedImage = images.selected;
    m_downImage = images.down;
    m_downSelectedImage = images.downSelected;
    setImagePosition(WTKImagePosition::ImageOnly);
}

QImage ActionButtonCell::imageForFrame(const QRectF &frame) const
{
    if (m_isTracked && m_trackedRect.contains(frame))
        return isHighlighted() ? m_downSelectedImage : m_downImage;
    return isHighlighted() ? m_selectedImage : m_normalImage;
}

bool ActionButtonCell::trackMouse(const QRectF &frame, QWidget *controlView)
{
    m_isTracked = true;
    m_trackedRect = frame;
    if (controlView)
        controlView->update(frame.toAlignedRect());
    return true;
}

bool ActionButtonCell::mouseUp(const QPointF &point, QObject *sender)
{
    if (!m_isTracked || !m_trackedRect.contains(point))
        return false;
    return sendAction(sender);
}

bool ActionButtonCell::sendAction(QObject *sender) const
{
    return wtkSendAction(m_target, m_action, sender);
}

void ActionButtonCell::draw(QPainter &painter, const QRectF &frame, const WTKCellDrawContext &) const
{
    const QImage image = imageForFrame(frame);
    if (image.isNull())
        return;
    // A picture above its (empty) title stands at the top of the frame;
    // otherwise it is centred.
    const double top = imagePosition() == WTKImagePosition::ImageAbove
        ? frame.y()
        : frame.y() + std::floor((frame.height() - image.height()) / 2);
    const QPointF origin(frame.x() + std::floor((frame.width() - image.width()) / 2), top);
    wtkDrawImageAt(painter, image, origin);
}
