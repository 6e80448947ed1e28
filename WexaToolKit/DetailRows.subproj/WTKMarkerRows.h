#pragma once

#include "WTKRowView.h"

class QLabel;
class WTKARTextField;
class WTKRollOverButton;

// Where the marker button of a marker row goes after its field resized: 3
// points after the field, vertically (h - 16) / 2 - 2 (rounded down in the
// subtitle row) for a row h high. Bottom-left coordinates.
QPointF wtkMarkerOrigin(const QRectF &fieldFrame, qreal rowHeight, bool roundDown);

// A label, an auto-resizing value field and a small arrow button after the
// value. The rows a set row generates are of this kind.
class WTKLabelAndMarkerRowView : public WTKRowView
{
    Q_OBJECT
public:
    explicit WTKLabelAndMarkerRowView(const QRect &frame, qreal leftWidth = 90, const QString &example = {},
                                      bool largeHeight = false, QWidget *parent = nullptr);

    QLabel *label() const;
    WTKARTextField *valueField() const;
    WTKRollOverButton *markerButton() const { return m_marker; }
    void lockTrackingRect();
    void unlockTrackingRect();

    void setEdited(bool flag) override;
    void setCanBeEdited(bool flag) override;
    bool canBeHidden() const override;
    void setMaxWidth(qreal width) override;
    void adjustFrameUsingRightControl() override;

private:
    WTKRollOverButton *m_marker = nullptr;
};

// A full-width subtitle field followed by the arrow button.
class WTKSubTitleAndMarkerRowView : public WTKRowView
{
    Q_OBJECT
public:
    explicit WTKSubTitleAndMarkerRowView(const QRect &frame, QWidget *parent = nullptr);

    WTKARTextField *subTitleField() const;
    WTKRollOverButton *markerButton() const { return m_marker; }

    void setEdited(bool flag) override;
    bool canBeHidden() const override;
    void setMaxWidth(qreal width) override;
    void adjustFrameUsingRightControl() override;

private:
    WTKRollOverButton *m_marker = nullptr;
};

// The small arrow button of the marker rows, with its three pictures.
WTKRollOverButton *wtkMakeMarkerButton(QWidget *parent);
