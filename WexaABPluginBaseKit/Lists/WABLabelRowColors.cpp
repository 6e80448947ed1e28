#include "WABLabelRowColors.h"
#include "platform/ui/Painting.h"

#include <QtGlobal>

namespace WABLabelRowColors {

QColor textColor(const QColor &label, bool colorText, bool quickEdited, bool lightened)
{
    if (quickEdited)
        return platform::namedGray();
    QColor color(Qt::black);
    if (colorText && label.isValid()) {
        color = label;
        // A colour lighter than 0.6 white cannot be read on white: blended
        // 40 % towards black.
        if (!lightened && qGray(label.rgb()) > int(0.6 * 255))
            color = QColor::fromRgbF(float(label.redF() * 0.6), float(label.greenF() * 0.6), float(label.blueF() * 0.6));
    }
    if (lightened)
        color.setAlphaF(0.5f);
    return color;
}

QColor backgroundColor(const QColor &label, bool colorBackground, double brightness)
{
    if (!colorBackground || !label.isValid())
        return {};
    const double level = qBound(0.0, brightness, 1.0);
    return QColor::fromRgbF(float(label.redF() + (1.0 - label.redF()) * level),
                            float(label.greenF() + (1.0 - label.greenF()) * level),
                            float(label.blueF() + (1.0 - label.blueF()) * level));
}

} // namespace WABLabelRowColors
