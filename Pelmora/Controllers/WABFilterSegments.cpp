#include "WABFilterSegments.h"

#include "WTKFilterSegmentedControl.h"

double WABSetUpFilterSegments(WTKFilterSegmentedControl *control, const QList<WABFilterSegment> &segments,
                              const std::function<QString(const char *key)> &text)
{
    control->setSegmentCount(segments.size());
    double total = 0;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const WABFilterSegment &segment = segments.at(i);
        QString label = text(segment.label);
        if (label == QLatin1String("All_FEM"))
            label = text("All");
        control->setLabel(label, i);
        bool ok = false;
        const double stored = text(segment.widthKey).toDouble(&ok);
        const double width = ok && stored > 0 ? stored : segment.width;
        control->setWidth(width, i);
        total += width;
    }
    return total;
}
