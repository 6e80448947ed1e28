#include "WABEventCalendarCreation.h"

#include "WABEventTemplates.h"

#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WCKAddressBook.h"

#include <QFileInfo>

namespace WABEventCalendarCreation {

QString templateKey(bool withContacts, bool allDaysStrip)
{
    if (withContacts)
        return WABEventTemplates::meeting;
    return allDaysStrip ? WABEventTemplates::allDay : WABEventTemplates::standard;
}

WABEventCreation::Span monthSpan(const QDate &day, const QTime &now)
{
    return WABEventCreation::hourFrom(day, now.hour());
}

QString summaryWithAttendees(const QString &summary, const QStringList &names)
{
    QString text;
    for (const QString &name : names)
        text += QLatin1Char(' ') + name;
    QString result = summary;
    return result.replace(QLatin1String("$ATTENDEES$"), text);
}

QStringList attachableFiles(const QStringList &paths)
{
    QStringList files;
    for (const QString &path : paths) {
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (path.isEmpty() || suffix == QLatin1String("vcf") || suffix == QLatin1String("ics")
            || suffix == QLatin1String("vcs"))
            continue;
        files << path;
    }
    return files;
}

QList<WBRKAttendee *> addContactAttendees(WBRKEventManager *store, WBRKEvent *event, const QStringList &contactIds)
{
    QList<WBRKAttendee *> made;
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    if (!store || !event || !book)
        return made;
    WBRKManagedObjectContext *context = store->managedObjectContext();
    QStringList seen;
    for (const QString &id : contactIds) {
        if (id.isEmpty() || seen.contains(id) || !book->recordForUniqueId(id))
            continue;
        seen << id;
        auto *attendee = context->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
        if (!attendee)
            continue;
        context->assignObjectToPersistentStore(attendee, store->primaryStore());
        // The unique id brings the contact's name and first address.
        attendee->setUniqueId(id);
        attendee->setRsvp(true);
        attendee->setPartStatus(int(WBRKPartStatusNone));
        attendee->setRole(int(WBRKRoleRequired));
        attendee->setEvent(event);
        made << attendee;
    }
    return made;
}

QString attendeeName(const WBRKAttendee *attendee)
{
    if (!attendee)
        return {};
    return attendee->cn().isEmpty() ? attendee->email() : attendee->cn();
}

} // namespace WABEventCalendarCreation
