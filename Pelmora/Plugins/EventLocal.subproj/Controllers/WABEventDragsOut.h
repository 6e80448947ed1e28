#pragma once

#include <QList>
#include <QPointer>
#include <QVariantList>

#include <memory>

class QMimeData;
class WBRKEvent;

// Events dragged out of the events pane. From the list: the events'
// iCalendar files in the private temporary folder (one per event unless
// "DesktopSingleEventFile" is 0), the URIs of those that are not generated
// occurrences and the pane's name under "WABUIDEvent"; the events are kept
// as the last dragged ones. From the calendars: the event's file, its URI
// and its unique id, and for an occurrence of an all-day strip its URI,
// which another strip or the hour grid takes it back by. A file not written
// is left off and reported once.
class WABEventDragsOut
{
public:
    std::unique_ptr<QMimeData> listDrag(const QList<WBRKEvent *> &events);
    QVariantList draggedEvents() const;
    static bool writeCalendarDrag(bool allDaysView, WBRKEvent *event, QMimeData *data);

private:
    QList<QPointer<WBRKEvent>> m_dragged;
};
