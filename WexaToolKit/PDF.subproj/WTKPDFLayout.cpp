#include "WTKPDFLayout.h"

#include <cmath>

namespace WTKPDFLayout {

QSizeF fittedSize(const QSizeF &pageSize, const QSizeF &viewSize)
{
    const double pw = pageSize.width(), ph = pageSize.height();
    const double W = viewSize.width(), H = viewSize.height();
    if (pw <= 0 || ph <= 0 || W <= 0 || H <= 0)
        return QSizeF(0, 0);
    if (ph / pw > H / W)
        return QSizeF(pw * (H - 14) / ph, H - 14);
    return QSizeF(W - 14, ph * (W - 14) / pw);
}

SheetLayout layoutForScale(const QSizeF &pageSize, const QSizeF &viewSize, double scale)
{
    SheetLayout layout;
    layout.fitted = fittedSize(pageSize, viewSize);
    const double pw = pageSize.width(), ph = pageSize.height();
    const double heightNew = std::trunc((ph - layout.fitted.height()) * (scale - 2) + ph);
    const double widthNew = std::trunc((pw - layout.fitted.width()) * (scale - 2) + pw);
    layout.sheet = QSizeF(widthNew, heightNew);
    layout.origin = QPointF(std::trunc((viewSize.width() - widthNew) / 2),
                            std::trunc((viewSize.height() - heightNew) / 2));
    return layout;
}

double panStep(double mouseStep, double scale)
{
    if (scale == 0)
        return 0;
    return std::trunc(3 * mouseStep / scale);
}

namespace {
double clampAxis(double delta, double sheet, double view)
{
    if (delta > 0)
        delta = 0;
    else if (-delta > sheet - view)
        delta = view - sheet;
    if (view > sheet)
        delta = (view - sheet) / 2;
    return delta;
}
} // namespace

QPointF clampedOrigin(const QPointF &origin, const QSizeF &sheet, const QSizeF &viewSize)
{
    return QPointF(clampAxis(origin.x(), sheet.width(), viewSize.width()),
                   clampAxis(origin.y(), sheet.height(), viewSize.height()));
}

QRectF sheetRectInView(const QPointF &origin, const QSizeF &sheet, const QSizeF &viewSize)
{
    return QRectF(origin.x(), viewSize.height() - origin.y() - sheet.height(), sheet.width(), sheet.height());
}

} // namespace WTKPDFLayout
