#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

class QMimeData;
class WABBGButton;
class WABMainSegmentControl;

// Told when a drag hovers over a segment (the module switcher).
class WABMainSegmentControlDelegate
{
public:
    virtual ~WABMainSegmentControlDelegate() = default;
    // The operations the drag may do there; none refuses it.
    virtual Qt::DropActions mainSegmentControlMouseEnteredAtIndex(WABMainSegmentControl *control, int index,
                                                                  const QMimeData *pasteboard) = 0;
    virtual void mainSegmentControlMouseExitedAtIndex(WABMainSegmentControl *control, int index) = 0;
};

// The main window's module selector: a row of equal image segments placed
// edge to edge, 30 x 25 each. Everything that belongs to a segment is held
// by its button. A click flips the segment and runs its action; the owner
// keeps the selection in step through setSelectedSegment or
// selectSegmentWithTag. The owner gives the control its width.
class WABMainSegmentControl : public QWidget
{
    Q_OBJECT

public:
    explicit WABMainSegmentControl(QWidget *parent = nullptr);
    ~WABMainSegmentControl() override;

    // Discards every segment and its settings, then makes count new ones.
    void setSegmentCount(int count);
    int segmentCount() const { return m_count; }
    WABBGButton *segment(int index) const;
    // Position of the button among the segments; -1 when not one of them.
    int indexOfSegment(const WABBGButton *button) const;

    WABMainSegmentControlDelegate *delegate() const { return m_delegate; }
    void setDelegate(WABMainSegmentControlDelegate *delegate) { m_delegate = delegate; }

    void setImage(const QImage &image, int segment);
    QImage imageForSegment(int segment) const;
    void setAlternateImage(const QImage &image, int segment);
    QImage alternateImageForSegment(int segment) const;
    void setToolTip(const QString &toolTip, int segment);
    QString toolTipForSegment(int segment) const;
    void setTag(int tag, int segment);
    int tagForSegment(int segment) const;
    // What a click on the segment runs.
    void setAction(std::function<void()> action, int segment);
    void registerForDraggedTypes(const QStringList &types, int segment);

    // Every segment off, then that one on.
    void setSelectedSegment(int segment);
    int selectedSegment() const { return m_selectedSegment; }
    // Turns on the last segment with the tag; false and every segment off
    // when none has it.
    bool selectSegmentWithTag(int tag);

    // Enabling or disabling the control (QWidget::setEnabled) reaches every
    // segment.

private:
    QList<WABBGButton *> m_segments; // owned as children
    int m_count = 0;
    int m_selectedSegment = 0;
    WABMainSegmentControlDelegate *m_delegate = nullptr;
};
