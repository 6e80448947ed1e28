#include "CWEditorBackgrounds.h"

#include "WFKColorAdditions.h"


namespace CWEditorBackgrounds {

QColor lightGrayLightened(qreal fraction)
{
    return WFKColorAdditions::highlightWithLevel(QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3), fraction);
}

QColor toolbarFill()
{
    return lightGrayLightened(0.3);
}

QColor toolbarTopLine()
{
    return QColor::fromRgbF(0.98, 0.98, 0.98);
}

QColor editionGradientTop()
{
    return lightGrayLightened(0.3);
}

QColor editionGradientBottom()
{
    return lightGrayLightened(0.7);
}

QColor bottomLine()
{
    return QColor::fromRgbF(0.5, 0.5, 0.5);
}

} // namespace CWEditorBackgrounds

