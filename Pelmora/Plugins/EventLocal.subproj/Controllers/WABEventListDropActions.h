#pragma once

#include "WABEventListDrop.h"

class QMimeData;
class QWidget;
class WABEventLocalDocumentDelegate;
class WABEventNewEvents;

// What a drop on the events list does: contacts, communications and mail
// messages (and message files) open a new event's window with them as
// attendees and links; calendar files dropped between rows are imported.
// Messages the communication store does not hold are reported on `window`.
class WABEventListDropActions
{
public:
    WABEventListDropActions(WABEventNewEvents &newEvents, WABEventLocalDocumentDelegate &document);

    bool accept(const QMimeData *data, WABEventListDrop::Position position, QWidget *window);

private:
    WABEventNewEvents &m_newEvents;
    WABEventLocalDocumentDelegate &m_document;
};
