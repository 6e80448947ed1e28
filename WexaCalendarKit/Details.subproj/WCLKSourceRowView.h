#pragma once

#include "WTKMarkerRows.h"

// The row naming the recurring source of an occurrence, with the marker
// button that opens that source. It belongs to occurrences only: with no
// source title it is left out in both modes, so an edit of any other record
// shows neither an empty "Source" row nor its marker.
class WCLKSourceRowView : public WTKLabelAndMarkerRowView
{
    Q_OBJECT
public:
    explicit WCLKSourceRowView(const QRect &frame, qreal leftWidth = 90, QWidget *parent = nullptr);

    bool mustBeHidden() const override;
};
