#pragma once

#include <QList>
#include <QString>

#include <functional>

class WTKFilterSegmentedControl;

// The segments of a filter bar over a list (the tabs under the module
// lists): each segment's label and width come from the tab's strings
// table, the segment's tag is its place.
namespace WABFilterSegments {

struct Segment
{
    const char *label;    // a key of the table ("All_FEM" reads "All" where the table has no entry)
    const char *widthKey; // the width as a number in the table
    qreal width;          // the width without one (or with one that is not a positive number)
};

// Sets the control's segments; answers their total width.
qreal fill(WTKFilterSegmentedControl *control, const QList<Segment> &segments,
           const std::function<QString(const char *key)> &text);

} // namespace WABFilterSegments
