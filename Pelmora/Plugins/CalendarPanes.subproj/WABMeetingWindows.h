#pragma once

#include <QtPlugin>

class QString;

// The events module's windows as the tasks module asks them to show a
// meeting it made (the follow-up of a completed "Prepare Meeting" task): the
// tasks module finds the windows by their class name and calls them through
// this interface (qobject_cast on the object found).
class WABMeetingWindows
{
public:
    virtual ~WABMeetingWindows() = default;

    // Opens the event of that unique id (a source, not an occurrence) for
    // editing in its own window; nothing for none.
    virtual void editMeetingWithId(const QString &uniqueId) = 0;

protected:
    WABMeetingWindows() = default;
    WABMeetingWindows(const WABMeetingWindows &) = default;
    WABMeetingWindows &operator=(const WABMeetingWindows &) = default;
};

#define WABMeetingWindows_iid "org.pelmora.WABMeetingWindows"
Q_DECLARE_INTERFACE(WABMeetingWindows, WABMeetingWindows_iid)
