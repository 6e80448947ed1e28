#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class WTKDetailsView;

// One row of the record inspector: a label column on the left (the left
// control) and a value (the right control), with the flags the inspector's
// layout and edit mode read. Subclasses build the controls and answer the
// hooks. A value control that changed its own size calls
// adjustFrameUsingRightControl (or ...LeftControl) on its row, which refits
// its height keeping its top edge and has the inspector lay out again.
//
// Geometry: the rows describe their controls from their bottom left, as the
// inspector stacks them; WTKDetailRows::placeBottomLeft converts once when a
// control is placed. Controls keep their distance to the row's top edge.
class WTKRowView : public QWidget
{
    Q_OBJECT
    // The roll-over highlight, for those who look at the row from outside.
    Q_PROPERTY(bool drawBackground READ drawBackground)
public:
    // A row without label: column 120, gap 5, no label colour.
    explicit WTKRowView(const QRect &frame, QWidget *parent = nullptr);
    // A labelled row: the given column, gap 5, grey labels.
    WTKRowView(const QRect &frame, qreal leftWidth, bool largeHeight, QWidget *parent = nullptr);
    ~WTKRowView() override;

    // The flags the inspector reads.
    virtual void setCanBeEdited(bool flag) { m_canBeEdited = flag; }
    bool canBeEdited() const { return m_canBeEdited; }
    virtual void setCanBeHidden(bool flag) { m_canBeHidden = flag; }
    virtual bool canBeHidden() const { return m_canBeHidden; }
    virtual void setMustBeHidden(bool flag) { m_mustBeHidden = flag; }
    virtual bool mustBeHidden() const { return m_mustBeHidden; }
    void setMustBeHiddenWhenEdited(bool flag) { m_mustBeHiddenWhenEdited = flag; }
    // Whether the row is hidden in edit mode (the reader keeps its old name).
    virtual bool mustBeEditedWhenEdited() const { return m_mustBeHiddenWhenEdited; }
    virtual void setAlwaysEdited(bool flag) { m_alwaysEdited = flag; }
    bool alwaysEdited() const { return m_alwaysEdited; }
    virtual void setExpanded(bool flag) { m_expanded = flag; }
    bool expanded() const { return m_expanded; }

    QWidget *leftControl() const { return m_leftControl; }
    QWidget *rightControl() const { return m_rightControl; }

    qreal leftPartWidth() const { return m_leftPartWidth; }
    // Only widens the column past the width of an unlabelled row: a width
    // of 120 or less is ignored and the column keeps its width.
    void setLeftPartWidth(qreal width);
    qreal leftGapWidth() const { return m_leftGapWidth; }
    QColor leftControlColor() const { return m_leftControlColor; }
    void setLeftControlColor(const QColor &color) { m_leftControlColor = color; }

    static constexpr qreal kUnlabelledLeftPartWidth = 120;

    // Hooks of the inspector; nothing in the base.
    virtual void setEdited(bool flag) { Q_UNUSED(flag); }
    virtual void setMaxWidth(qreal width) { Q_UNUSED(width); }
    virtual void setLargeHeight(bool flag) { Q_UNUSED(flag); }

    // Whether the inspector highlights the row under the mouse, and the
    // highlight itself.
    virtual bool highlightsOnRollOver() const { return false; }
    virtual void setDrawBackground(bool flag) { Q_UNUSED(flag); }
    virtual bool drawBackground() const { return false; }

    // Whether the inspector treats the row as a separator, and its line.
    virtual bool isSeparator() const { return false; }
    virtual bool showLine() const { return false; }

    // Size follow-ups sent by the row's controls.
    virtual void adjustFrameUsingLeftControl() {}
    virtual void adjustFrameUsingRightControl() {}

    // The inspector the row lives in; null outside one.
    WTKDetailsView *detailsView() const;

protected:
    // A label on the left names the control on the right (for assistive
    // technology, and its mnemonic if it has one).
    void setLeftControl(QWidget *control)
    {
        m_leftControl = control;
        labelRightControl();
    }
    void setRightControl(QWidget *control)
    {
        m_rightControl = control;
        labelRightControl();
    }
    // Gives the row the height, keeping its top edge, and has the inspector
    // lay out again.
    void setHeightKeepingTop(qreal height, bool relayout = true);
    // Moves the control so that its bottom edge lies `distance` points above
    // the row's bottom edge: where a control that keeps its distance to the
    // bottom sits once the row has changed its height.
    void placeAboveBottom(QWidget *control, qreal distance);
    void askDetailsViewToLayOut();
    void labelRightControl();

private:
    qreal m_leftPartWidth = kUnlabelledLeftPartWidth;
    qreal m_leftGapWidth = 5;
    QPointer<QWidget> m_leftControl;
    QPointer<QWidget> m_rightControl;
    bool m_canBeEdited = false;
    bool m_mustBeHidden = false;
    bool m_canBeHidden = false;
    bool m_alwaysEdited = false;
    bool m_mustBeHiddenWhenEdited = false;
    bool m_expanded = false;
    QColor m_leftControlColor;
};
