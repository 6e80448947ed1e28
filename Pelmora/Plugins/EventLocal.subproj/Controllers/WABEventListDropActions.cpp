#include "WABEventListDropActions.h"

#include "WABEventDroppedRecords.h"
#include "WABEventLocalDocumentDelegate.h"
#include "WABEventNewEvents.h"

#include "WCMKCoreRecord.h"
#include "WCMKLinkDrop.h"

WABEventListDropActions::WABEventListDropActions(WABEventNewEvents &newEvents, WABEventLocalDocumentDelegate &document)
    : m_newEvents(newEvents)
    , m_document(document)
{
}

bool WABEventListDropActions::accept(const QMimeData *data, WABEventListDrop::Position position, QWidget *window)
{
    using Kind = WABEventListDrop::Contents::Kind;
    using namespace WABEventDroppedRecords;
    const WABEventListDrop::Contents dropped = WABEventListDrop::read(data);
    switch (dropped.kind) {
    case Kind::None:
    case Kind::Refused:
        return false;
    case Kind::CalendarFiles:
        if (position != WABEventListDrop::Position::BetweenRows)
            return false;
        m_document.shouldImportIcsFiles(dropped.calendarFiles);
        return true;
    case Kind::Communications: {
        QList<platform::ManagedObject *> records;
        for (platform::ManagedObject *object :
             WCMKLinkDrop::objectsForURIs(communicationContext(), dropped.communicationUris))
            if (qobject_cast<WCMKCoreRecord *>(object))
                records << object;
        m_newEvents.openWindow(m_newEvents.dropOptions(relatedContacts(records), asVariants(records)));
        return true;
    }
    case Kind::Mail: {
        int unknown = 0;
        const QList<platform::ManagedObject *> emails =
            WCMKLinkDrop::emailsForMessages(communicationContext(), dropped.mailMessages, &unknown);
        if (unknown > 0)
            WCMKLinkDrop::showMessagesNotLinked(window);
        m_newEvents.openWindow(m_newEvents.dropOptions(relatedContacts(emails), asVariants(emails)));
        return true;
    }
    case Kind::Contacts:
        m_newEvents.openWindow(m_newEvents.dropOptions(contactsForIds(dropped.contactIds), std::nullopt));
        return true;
    }
    return false;
}
