#pragma once

#include "WTKSegmentedControlBase.h"

#include <QMap>
#include <QVariant>

// A segmented control that keeps an object for each segment.
class WTKSegmentedControl : public WTKSegmentedControlBase
{
    Q_OBJECT
public:
    explicit WTKSegmentedControl(QWidget *parent = nullptr);
    ~WTKSegmentedControl() override;

    // Keeps the object for the segment (an empty value removes it). A segment
    // not below the segment count is refused with a logged failure.
    void setRepresentedObject(const QVariant &object, qint64 segment);
    QVariant representedObjectForSegment(qint64 segment) const;

    // Shrinking drops the objects of the segments that go.
    void setSegmentCount(qint64 count) override;

protected:
    // For controls that draw through a cell of their own kind.
    WTKSegmentedControl(std::unique_ptr<WTKSegmentedCellBase> cell, QWidget *parent);

private:
    QMap<qint64, QVariant> m_segmentToRepresentedObjectTable;
};
