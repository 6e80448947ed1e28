#pragma once

#include "WABMetalToggleButton.h"

#include <QStringList>

class WABMainSegmentControl;

// One segment of the module selector: a toggle button drawn from the piece
// images (left, centre or right), with a separator line at its right edge
// unless it is the last segment or on, and drag hover reported to the
// control's delegate.
class WABBGButton : public WABMetalToggleButton
{
    Q_OBJECT

public:
    explicit WABBGButton(QWidget *parent = nullptr);
    ~WABBGButton() override;

    static std::unique_ptr<WABBGButton> moduleLeftButton();
    static std::unique_ptr<WABBGButton> moduleCenterButton();
    static std::unique_ptr<WABBGButton> moduleRightButton();

    bool isRightButton() const { return m_rightButtonFlag; }
    void setRightButton(bool right) { m_rightButtonFlag = right; }

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // Drags offering one of these pasteboard types (under any of the formats
    // it travels as) are reported; none: drags are not accepted.
    QStringList draggedTypes() const { return m_draggedTypes; }
    void registerForDraggedTypes(const QStringList &types);

    // Flips the drag highlight and redraws at once (the blink before the
    // module switches).
    void changeDragged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    WABMainSegmentControl *control() const;

    bool m_rightButtonFlag = false;
    int m_tag = 0;
    QStringList m_draggedTypes;
    bool m_dragRefused = false;
    Qt::DropActions m_dragAnswer; // the delegate's answer to the entry
};
