#pragma once

#include "WTKRowView.h"

class QPainter;
class WTKARActionTextField;
class WTKRolloverLabelButton;
class WTKRolloverValueButton;

// The strips that join a highlighted label pill to the value pill across the
// gap: the label colour from the end of the label button for half the gap,
// then the value colour one point further on. Painted in the row's
// bottom-left coordinates.
void wtkPaintGapStrips(QPainter &painter, const QRectF &labelFrame, qreal gap);

// A label button with a menu and a value button; read-only in both modes,
// highlighted under the mouse in read mode.
class WTKRolloverLabelRowView : public WTKRowView
{
    Q_OBJECT
public:
    explicit WTKRolloverLabelRowView(const QRect &frame, qreal leftWidth = 90, bool largeHeight = false,
                                     QWidget *parent = nullptr);

    WTKRolloverLabelButton *labelButton() const;
    WTKRolloverValueButton *valueButton() const;

    bool highlightsOnRollOver() const override { return true; }
    void setDrawBackground(bool flag) override;
    bool drawBackground() const override { return m_drawBackground; }
    bool canBeHidden() const override;
    void setMaxWidth(qreal width) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // Replaces the value button (the auto-resizing row).
    void replaceValueButton(WTKRolloverValueButton *button);

    bool m_drawBackground = false;
};

// The same with a value button that grows with a title of several lines.
class WTKRolloverARLabelRowView : public WTKRolloverLabelRowView
{
    Q_OBJECT
public:
    explicit WTKRolloverARLabelRowView(const QRect &frame, qreal leftWidth = 90, bool largeHeight = false,
                                       QWidget *parent = nullptr);
    void adjustFrameUsingRightControl() override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A label button and an action field that becomes editable in edit mode; a
// link while read-only. Never highlighted in edit mode.
class WTKRolloverLabelEditableRowView : public WTKRowView
{
    Q_OBJECT
public:
    explicit WTKRolloverLabelEditableRowView(const QRect &frame, qreal leftWidth = 90, bool largeHeight = false,
                                             QWidget *parent = nullptr);

    WTKRolloverLabelButton *labelButton() const;
    WTKARActionTextField *valueField() const;
    void setLeftColor(const QColor &color) { m_leftColor = color; }
    void setRightColor(const QColor &color) { m_rightColor = color; }
    bool isEdited() const { return m_isEdited; }

    bool highlightsOnRollOver() const override { return true; }
    void setDrawBackground(bool flag) override;
    bool drawBackground() const override { return m_drawBackground; }
    void setEdited(bool flag) override;
    bool canBeHidden() const override;
    void setMaxWidth(qreal width) override;
    void adjustFrameUsingRightControl() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_drawBackground = false;
    bool m_isEdited = false;
    QColor m_leftColor;
    QColor m_rightColor;
};

// A section header: a grey label-mode button over the row. The owner's wish
// to hide it (setHiddenByOwner) holds in read mode whatever edit mode showed.
class WTKSectionRowView : public WTKRowView
{
    Q_OBJECT
public:
    explicit WTKSectionRowView(const QRect &frame, QWidget *parent = nullptr);

    WTKRolloverLabelButton *sectionButton() const;
    void setHiddenByOwner(bool flag);
    bool isHiddenByOwner() const { return m_hiddenByOwner; }
    void setEnabled(bool flag);

    bool canBeHidden() const override { return m_hiddenByOwner; }
    void adjustFrameUsingRightControl() override;

private:
    bool m_hiddenByOwner = false;
};

#include "WTKLabelDateRowView.h"

// A date row whose label is a label button and which shows its date as a
// value button in read mode (the owner sets its title) and its date fields
// in edit mode. Highlighted only while the fields are away.
class WTKRolloverLabelDateRowView : public WTKLabelDateRowView
{
    Q_OBJECT
public:
    WTKRolloverLabelDateRowView(const QRect &frame, bool checkButton = false, qreal leftWidth = 90,
                                bool largeHeight = false, QWidget *parent = nullptr);

    WTKRolloverLabelButton *labelButton() const;
    WTKRolloverValueButton *valueButton() const;

    bool highlightsOnRollOver() const override { return true; }
    void setDrawBackground(bool flag) override;
    bool drawBackground() const override { return m_drawBackground; }
    void setEdited(bool flag) override;
    void showComponents() override;
    void setMaxWidth(qreal width) override;
    void adjustFrameUsingRightControl() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_drawBackground = false;
};
