#include "WABFilterSegments.h"

#include "WTKFilterSegmentedControl.h"

namespace WABFilterSegments {

qreal fill(WTKFilterSegmentedControl *control, const QList<Segment> &segments,
           const std::function<QString(const char *key)> &text)
{
    control->setSegmentCount(segments.size());
    qreal total = 0;
    for (qint64 i = 0; i < segments.size(); ++i) {
        const Segment &segment = segments.at(i);
        QString label = text(segment.label);
        // The gendered forms of "All" fall back on the plain one.
        if (label.startsWith(QLatin1String("All_")) && label == QLatin1String(segment.label))
            label = text("All");
        control->setLabel(label, i);
        bool ok = false;
        const qreal width = text(segment.widthKey).toDouble(&ok);
        const qreal used = ok && width > 0 ? width : segment.width;
        control->setWidth(used, i);
        total += used;
    }
    return total;
}

} // namespace WABFilterSegments
