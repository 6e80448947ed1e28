#include "WBRKMetadataSnapshot_p.h"

#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WBRKCalendarElement.h"
#include "WBRKCalendarLabels.h"
#include "WBRKOrganizer.h"
#include "WBRKSpotlightQueue.h"
#include "WBRKStrings.h"

namespace {

QString nameOrEmail(const WBRKCalendarUser *user)
{
    if (!user)
        return {};
    return user->cn().isEmpty() ? user->email() : user->cn();
}

} // namespace

WBRKMetadataSnapshot WBRKMetadataSnapshot::read(const WBRKCalendarElement *record, Kind kind)
{
    WBRKMetadataSnapshot snapshot;
    snapshot.kind = kind;
    snapshot.summary = record->summary();
    snapshot.isRecurrence = record->isRecurrence();
    snapshot.isInvitation = record->isInvitation();
    snapshot.dtstart = record->dtstart();
    snapshot.organizer = nameOrEmail(record->organizer());
    const QList<WBRKAttendee *> attendees = record->attendees();
    snapshot.attendees.reserve(attendees.size());
    for (const WBRKAttendee *attendee : attendees) {
        if (QString name = nameOrEmail(attendee); !name.isEmpty())
            snapshot.attendees.append(std::move(name));
    }
    snapshot.location = record->location();
    return snapshot;
}

QVariantMap WBRKMetadataSnapshot::dictionary() const
{
    const bool isTask = kind == Kind::Task;
    QVariantMap map;
    map.insert(kWBRKSummaryProperty,
        !summary.isEmpty()
            ? summary
            : WBRKLocalizedString(isTask ? QStringLiteral("No Task Title") : QStringLiteral("No Event Title")));
    if (isRecurrence && isInvitation)
        map.insert(QStringLiteral("smallstatus"), WBRKLocalizedString(QStringLiteral("Occurence - Invitation")));
    else if (isInvitation)
        map.insert(QStringLiteral("smallstatus"), WBRKLocalizedString(QStringLiteral("Invitation")));
    else if (isRecurrence)
        map.insert(QStringLiteral("smallstatus"), WBRKLocalizedString(QStringLiteral("Occurence")));
    if (dtstart.isValid())
        map.insert(kWBRKDTStartProperty, dtstart);
    if (end.isValid())
        map.insert(isTask ? kWBRKDueProperty : kWBRKDTEndProperty, end);
    if (priority.isValid())
        map.insert(kWBRKPriorityProperty,
            WBRKCalendarElement::number2priority(WBRKCalendarElement::stars2number(priority.toInt())));
    if (status.isValid())
        map.insert(kWBRKStatusProperty, WBRKLocalizedPropertyOrLabel(status.toInt()));
    if (completed.isValid())
        map.insert(kWBRKCompletedProperty, completed);
    if (type.isValid())
        map.insert(kWBRKTypeProperty,
            isTask ? WBRKLocalizedTypeGlobal(type.toString()) : WBRKLocalizedType(type.toString()));
    if (!organizer.isEmpty())
        map.insert(kWBRKOrganizerProperty, organizer);
    map.insert(kWBRKAttendeesProperty, attendees);
    if (!location.isEmpty())
        map.insert(kWBRKLocationProperty, location);
    if (note.isValid())
        map.insert(kWBRKNoteProperty, note);
    return map;
}

QVariant WBRKMetadataWrite::request() &&
{
    return QVariant::fromValue(std::move(*this));
}

namespace WBRKMetadataWriter {

void perform(const QVariant &request)
{
    if (request.metaType() != QMetaType::fromType<WBRKMetadataWrite>()) {
        WBRKSpotlightQueue::performRequest(request.toMap());
        return;
    }
    const auto &write = *static_cast<const WBRKMetadataWrite *>(request.constData());
    WBRKSpotlightQueue::performRequest(WBRKSpotlightQueue::writeRequest(write.fileName,
                                           write.snapshot.dictionary(), write.folder, write.extension),
        write.snapshot.kind == WBRKMetadataSnapshot::Kind::Task ? QStringLiteral("WBRKTodo")
                                                                : QStringLiteral("WBRKEvent"));
}

} // namespace WBRKMetadataWriter
