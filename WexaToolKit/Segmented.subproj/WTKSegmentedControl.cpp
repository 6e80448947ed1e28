#include "WTKSegmentedControl.h"

#include "platform/foundation/Log.h"

WTKSegmentedControl::WTKSegmentedControl(QWidget *parent)
    : WTKSegmentedControlBase(parent)
{
}

WTKSegmentedControl::WTKSegmentedControl(std::unique_ptr<WTKSegmentedCellBase> cell, QWidget *parent)
    : WTKSegmentedControlBase(std::move(cell), parent)
{
}

WTKSegmentedControl::~WTKSegmentedControl() = default;

void WTKSegmentedControl::setRepresentedObject(const QVariant &object, qint64 segment)
{
    if (segment < 0 || segment >= segmentCount()) {
        platform::log(QStringLiteral("*** Assertion failure in -[WTKSegmentedControl setRepresentedObject:forSegment:], "
                                     "WTKSegmentedControl:61: [%1 %2] segment:%3 beyond segmentCount:%4")
                          .arg(QString::fromLatin1(metaObject()->className()),
                               QStringLiteral("setRepresentedObject:forSegment:"))
                          .arg(segment)
                          .arg(segmentCount()));
        return;
    }
    if (object.isValid())
        m_segmentToRepresentedObjectTable.insert(segment, object);
    else
        m_segmentToRepresentedObjectTable.remove(segment);
}

QVariant WTKSegmentedControl::representedObjectForSegment(qint64 segment) const
{
    return m_segmentToRepresentedObjectTable.value(segment);
}

void WTKSegmentedControl::setSegmentCount(qint64 count)
{
    if (count < segmentCount()) {
        auto it = m_segmentToRepresentedObjectTable.lowerBound(std::max<qint64>(count, 0));
        while (it != m_segmentToRepresentedObjectTable.end())
            it = m_segmentToRepresentedObjectTable.erase(it);
    }
    WTKSegmentedControlBase::setSegmentCount(count);
}
