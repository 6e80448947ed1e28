#include "WTKWhiteBackgroundView.h"

#include "WTKButtonCellBase.h"
#include "WTKViewArtwork.h"
#include "WTKViewDrawing.h"

#include <QPainter>

WTKWhiteBackgroundView::WTKWhiteBackgroundView(QWidget *parent)
    : QWidget(parent)
{
}

WTKWhiteBackgroundView::~WTKWhiteBackgroundView() = default;

void WTKWhiteBackgroundView::paintEvent(QPaintEvent *)
{
    static const QImage blank = WTKViewArtwork::toolkitImage(QStringLiteral("BackgroundBlank.tiff"));
    QPainter painter(this);
    const QRectF bounds(rect());
    wtkDrawImage(painter, blank, wtkFlipRect(QRectF(0, 0, bounds.width(), blank.height()), bounds));
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRectF(bounds.width() - 1, 0, 1, bounds.height()), wtkGrey(198));
}
