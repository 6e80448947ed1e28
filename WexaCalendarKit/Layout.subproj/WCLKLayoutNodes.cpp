#include "WCLKLayoutNodes.h"

#include "WBRKEvent.h"
#include "WBRKTodo.h"

#include "platform/foundation/Log.h"

namespace {

QString itemText(const QObject *item)
{
    if (!item)
        return QStringLiteral("(null)");
    if (auto *element = qobject_cast<const WBRKCalendarElement *>(item))
        return element->summary();
    return item->objectName();
}

// A node's own identity, class name and address, as a debugger shows it.
QString objectText(const char *className, const void *node)
{
    return QStringLiteral("<%1: 0x%2>").arg(QLatin1String(className)).arg(quintptr(node), 0, 16);
}

} // namespace

void WCLKEventCalendarNode::setEventData(WBRKEvent *event)
{
    m_event = event;
}

std::unique_ptr<WCLKEventCalendarNode> WCLKEventCalendarNode::makeFreeNode(const WCLKEventCalendarNode &placed) const
{
    auto node = std::make_unique<WCLKEventCalendarNode>();
    node->setColumn(placed.column());
    return node;
}

QString WCLKEventCalendarNode::description() const
{
    return QStringLiteral("WCLKEventCalendarNode : previous sibling %1\nnext sibling %2\neventData %3")
        .arg(numberOfPreviousSibling())
        .arg(numberOfNextSibling())
        .arg(itemText(eventData()));
}

QString WCLKEventAllDayNode::description() const
{
    return QStringLiteral("WCLKEventAllDayNode : previous sibling %1\nnext sibling %2\neventData %3")
        .arg(numberOfPreviousSibling())
        .arg(numberOfNextSibling())
        .arg(itemText(eventData()));
}

QString WCLKEventMonthNode::description() const
{
    return QStringLiteral("WCLKEventMonthNode %1: previous sibling %2\nnext sibling %3")
        .arg(objectText("WCLKEventMonthNode", this))
        .arg(numberOfPreviousSibling())
        .arg(numberOfNextSibling());
}

QString WCLKTaskMonthNode::description() const
{
    return QStringLiteral("WCLKTaskMonthNode %1: previous sibling %2\nnext sibling %3")
        .arg(objectText("WCLKTaskMonthNode", this))
        .arg(numberOfPreviousSibling())
        .arg(numberOfNextSibling());
}

void WCLKLogMissingNode(const WBRKEvent *event)
{
    const QString id = event ? event->objectID().URIString() : QStringLiteral("(null)");
    platform::log(QStringLiteral("Cannot find node related to event %1").arg(id));
}
