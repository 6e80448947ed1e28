#include "WABEventDragsOut.h"

#include "WABEventsString.h"

#include "WABCalendarDragFiles.h"
#include "WBRKEvent.h"

#include "platform/foundation/LiveObjects.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/PasteboardTypes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>

namespace {

bool eventDragOneFilePerEvent()
{
    const QVariant single =
        platform::UserDefaults::standardUserDefaults().objectForKey(QStringLiteral("DesktopSingleEventFile"));
    return single.isValid() && single.toInt() != 0;
}

WABCalendarDragFiles::Drag eventDrag(const QList<WBRKEvent *> &events, const QByteArray &mark)
{
    QList<WBRKCalendarElement *> records(events.begin(), events.end());
    return WABCalendarDragFiles::dragData(records, eventDragOneFilePerEvent(),
                                          {WABEventsString("Event"), WABEventsString("Events")},
                                          {QStringLiteral("WABURIEvent"), QStringLiteral("WABUIDEvent"), mark});
}

} // namespace

std::unique_ptr<QMimeData> WABEventDragsOut::listDrag(const QList<WBRKEvent *> &events)
{
    if (events.isEmpty())
        return nullptr;
    m_dragged = platform::guardedObjects(events);
    WABCalendarDragFiles::Drag drag = eventDrag(events, QByteArrayLiteral("WABEventLocalController"));
    WABCalendarDragFiles::reportUnwritten(drag.failed);
    return std::move(drag.data);
}

QVariantList WABEventDragsOut::draggedEvents() const
{
    return platform::liveObjects(m_dragged);
}

bool WABEventDragsOut::writeCalendarDrag(bool allDaysView, WBRKEvent *event, QMimeData *data)
{
    if (!event || !data)
        return false;
    WABCalendarDragFiles::Drag drag = eventDrag({event}, event->uniqueId().toUtf8());
    WABCalendarDragFiles::reportUnwritten(drag.failed);
    if (!drag.data)
        return false;
    WABCalendarDragFiles::copyInto(*drag.data, *data);
    // A strip's occurrence goes by its URI too: another strip or the hour
    // grid of this window takes it back by that URI.
    if (allDaysView && event->isRecurrence() && !event->isIcsDetached())
        data->setData(platform::mimeTypeForPasteboardType(QStringLiteral("WABURIEvent")),
                      QJsonDocument(QJsonArray{event->objectID().URIRepresentation().toString()})
                          .toJson(QJsonDocument::Compact));
    return true;
}
