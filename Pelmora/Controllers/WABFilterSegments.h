#pragma once

#include <QList>
#include <QString>

#include <functional>

class WTKFilterSegmentedControl;

// The filter segments above a list of a contact's records: each labelled
// with a text of the list's strings table and as wide as the number the
// table holds under the segment's width key.
struct WABFilterSegment
{
    const char *label;    // "All_FEM" reads "All" when the table has no text for it
    const char *widthKey; // e.g. "FILTER_ALL_WIDTH"
    double width;         // when the table gives no width
};

// Sets the control's segments; answers their total width.
double WABSetUpFilterSegments(WTKFilterSegmentedControl *control, const QList<WABFilterSegment> &segments,
                              const std::function<QString(const char *key)> &text);
