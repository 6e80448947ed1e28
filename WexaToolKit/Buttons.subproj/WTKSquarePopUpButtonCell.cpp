#include "WTKSquarePopUpButtonCell.h"

#include "WTKButtonArtwork.h"
#include "WTKCheckButtonCell.h"
#include "WTKPopUpButtonCell.h"

#include "WFKImageAdditions.h"

#include <QPainter>

WTKSquarePopUpButtonCell::WTKSquarePopUpButtonCell() = default;
WTKSquarePopUpButtonCell::~WTKSquarePopUpButtonCell() = default;

void WTKSquarePopUpButtonCell::setLocalImage(const QImage &image)
{
    if (image.cacheKey() == m_localImage.cacheKey())
        return;
    m_localImage = image;
    m_localAlternateImage = image.isNull() ? QImage() : wtkTintedImage(image, QColor(0, 0, 0, 128));
}

void WTKSquarePopUpButtonCell::draw(QPainter &painter, const QRectF &frame, const WTKCellDrawContext &context) const
{
    if (m_localImage.isNull()) {
        wtkDrawPopUpBezel(painter, frame, title(), isHighlighted(), context);
        return;
    }
    static const QImage pulldownArrowImage = [] {
        WTKButtonArtwork::registerImages();
        return WFKImageAdditions::imageNamedInBundleForClass(QStringLiteral("pulldownArrow.tiff"),
                                                             QStringLiteral("WTKSquarePopUpButtonCell"));
    }();
    QImage shown = isHighlighted() ? m_localAlternateImage : m_localImage;
    qreal bottom;
    if (controlSize() == WTKControlSize::Small) {
        shown = WFKImageAdditions::resizeImageWithSize(shown, QSizeF(24, 24));
        bottom = frame.y() + frame.height() - std::floor((frame.height() - shown.height()) * 0.5);
    } else {
        bottom = frame.y() + shown.height();
    }
    // Both pictures stand on the same line: the icon at the left, the arrow
    // in the right corner.
    wtkDrawImageAt(painter, shown, QPointF(frame.x(), bottom - shown.height()));
    wtkDrawImageAt(painter, pulldownArrowImage,
                   QPointF(frame.x() + frame.width() - pulldownArrowImage.width(), bottom - pulldownArrowImage.height()));
}
