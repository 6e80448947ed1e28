#include "WABHalvernDocumentDelegate.h"

#include "WABHalvernExchange.h"
#include "WABHalvernModel.h"
#include "WABSHCategoryController.h"

#include "WBRKElementIcal.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKIcalParsing.h"
#include "WBRKManagedObjectContext.h"
#include "WCLKWorkingCopy.h"
#include "WFKStringAdditions.h"

#include "platform/foundation/KeyValueCoding.h"

namespace {

WBRKEvent *eventOf(QObject *document, const char *key)
{
    return document ? qobject_cast<WBRKEvent *>(document->property(key).value<QObject *>()) : nullptr;
}

// The card's view of the shared event. After a save has written the card's
// changes into the shown event, that event is the edited one.
WABHalvernDocument documentOf(QObject *document)
{
    WABHalvernDocument shown;
    shown.displayedEvent = eventOf(document, "displayedEvent");
    shown.editedEvent = shown.displayedEvent;
    shown.isNewEvent = document && document->property("isNewEvent").toBool();
    shown.eventUID = document ? document->property("eventUID").toString() : QString();
    return shown;
}

} // namespace

WABHalvernDocumentDelegate::WABHalvernDocumentDelegate(WABHalvernExchange *exchange,
                                                       std::function<QObject *()> shownCategories, Keep keep,
                                                       QObject *parent)
    : QObject(parent)
    , m_exchange(exchange)
    , m_shownCategories(std::move(shownCategories))
    , m_keep(std::move(keep))
{
}

WABHalvernDocumentDelegate::~WABHalvernDocumentDelegate() = default;

bool WABHalvernDocumentDelegate::shouldEditDocument(QObject *document)
{
    return m_exchange->shouldEditDocument(documentOf(document));
}

void WABHalvernDocumentDelegate::willEditDocument(QObject *document)
{
    const WABHalvernDocument shown = documentOf(document);
    m_exchange->willEditDocument(shown);
    if (!shown.displayedEvent)
        return;
    m_started.insert(document, {m_exchange->ownerOfEvent(shown.displayedEvent, false), shown.displayedEvent->uniqueId(),
                                shown.displayedEvent->icsStringRepresentation()});
    if (!m_watched.contains(document)) {
        m_watched.insert(document);
        connect(document, &QObject::destroyed, this, [this, document] {
            m_started.remove(document);
            m_watched.remove(document);
        });
    }
}

void WABHalvernDocumentDelegate::saveDocument(QObject *document)
{
    const Started started = m_started.take(document);
    const WABHalvernDocument shown = documentOf(document);
    // A new event (the "+" of the browser) is made of the card's values
    // and sent to the peer shown.
    if (!shown.displayedEvent && shown.isNewEvent) {
        const QString uniqueId = shown.eventUID.isEmpty() ? WFKStringAdditions::newUniqueString() : shown.eventUID;
        const QString text = editedText(QStringLiteral("BEGIN:VEVENT\r\nUID:%1\r\nEND:VEVENT\r\n").arg(uniqueId),
                                        document->property("editedEvent").value<QObject *>());
        if (m_sendNew)
            m_sendNew(text);
        // Sent: the card's id no longer stands for an edit of the peer's.
        m_exchange->forgetEdit(shown.eventUID);
        return;
    }
    // The edit's record goes when its owner goes away.
    const bool stayed = shown.displayedEvent && !shown.displayedEvent->isDeleted()
        && m_exchange->isEditing(started.uniqueId) && m_exchange->ownerOfEvent(shown.displayedEvent, true);
    if (stayed || !started.peer) {
        m_exchange->saveDocument(shown);
        return;
    }
    m_exchange->forgetEdit(started.uniqueId);
    // The shown event went with its owner: the edit waits for the owner.
    if (started.peer && m_keep && !started.text.isEmpty())
        m_keep(started.peer, started.uniqueId,
               editedText(started.text, document ? document->property("editedEvent").value<QObject *>() : nullptr));
}

void WABHalvernDocumentDelegate::unsaveDocument(QObject *document)
{
    m_started.remove(document);
    m_exchange->unsaveDocument(documentOf(document));
}

void WABHalvernDocumentDelegate::applyStatus(int status, QObject *shownEvent)
{
    auto *event = qobject_cast<WBRKEvent *>(shownEvent);
    if (!event || (event->isRecurrence() && !event->isIcsDetached()))
        return;
    // The window or the pane that changes the event sends it when it is done.
    if (m_editedElsewhere && m_editedElsewhere(event))
        return;
    WABHalvernDocument shown;
    shown.displayedEvent = event;
    if (!m_exchange->shouldEditDocument(shown))
        return;
    event->setStatus(status);
    if (m_publish)
        m_publish({event});
}

QObject *WABHalvernDocumentDelegate::categoryController() const
{
    return m_shownCategories ? m_shownCategories() : nullptr;
}

QObject *WABHalvernDocumentDelegate::categoryControllerForDocument(QObject *document)
{
    const WABHalvernPeerMetadataPtr owner = document ? m_exchange->ownerOfEvent(eventOf(document, "displayedEvent"), false) : nullptr;
    return owner ? owner->eventModel()->categoryController() : categoryController();
}

QString WABHalvernDocumentDelegate::editedText(const QString &text, QObject *workingCopy)
{
    const WBRKIcalComponentPtr component = WBRKIcalParsing::firstComponent(text, WBRKIcalParsing::ComponentKind::Event);
    if (!component)
        return text;
    WBRKEventManager scratch(QString(), false);
    scratch.setShouldManageAlarms(false);
    WBRKManagedObjectContext *context = scratch.managedObjectContext();
    auto *event = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
    context->assignObjectToPersistentStore(event, scratch.primaryStore());
    WBRKElementIcal::read(*event, component.get(), scratch.primaryStore());
    if (auto *copy = qobject_cast<WCLKWorkingCopy *>(workingCopy)) {
        QVariant record = QVariant::fromValue<QObject *>(event);
        for (const QString &key : copy->changedKeys())
            platform::setValueForKey(record, copy->valueForKey(key), key);
    }
    return event->icsStringRepresentation();
}
