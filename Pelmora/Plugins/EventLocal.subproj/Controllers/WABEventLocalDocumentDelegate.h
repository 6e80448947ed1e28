#pragma once

#include "WABLocalDocumentDelegate.h"

#include <QPointer>

class WABEventLocalController;
class WBRKEvent;
class WBRKEventManager;

// The events pane as the document delegate of event windows and of the
// details pane: it answers whether an event may be edited, stores what they
// save (a generated occurrence becomes a detached event first) and offers
// every editor feature.
class WABEventLocalDocumentDelegate : public WABLocalDocumentDelegate
{
    Q_OBJECT
public:
    explicit WABEventLocalDocumentDelegate(WABEventLocalController *pane);

    WABEventLocalController *pane() const { return m_pane; }

    // A subscribed event or a received invitation is refused with an alert;
    // an event edited in its own window by another document is refused.
    bool shouldEditDocument(QObject *document) override;
    void saveDocument(QObject *document) override;
    bool shouldImportIcsFiles(const QStringList &paths) override;
    // A status chosen in an event's card goes through the pane's rules
    // (occurrences ask first, sources carry it to their occurrences).
    void applyStatus(int status, QObject *event) override;
    // The event windows offer the event templates of invitations.
    bool enableEventInvitationTemplates() const override { return true; }
    // Closes, without asking, the windows of the occurrences of the
    // document's event (of the last selected event without a document).
    void closeRecurEventWindows(QObject *document);
    void closeRecurTodoWindows(QObject *document) override { closeRecurEventWindows(document); }

    // The alert of an event nobody but its organizer may change; true when
    // the event is one (subscribed or a received invitation). A document
    // asking (mayEditEvent) words the invitation's refusal its own way.
    enum class Asker { Command, Document };
    static bool refuseReadOnly(const WBRKEvent *event, Asker asker = Asker::Command);
    // "Editing a recurring event", with `thisOccurrence` as the first
    // button's title, "Cancel" and "Edit the source": the index answered.
    static int askEditOccurrence(const QString &thisOccurrence);
    // Whether editing the event may start for `asker` (a window, the details
    // pane, a calendar view): no event (a new one) may; a read-only one is
    // refused with its alert, one edited in another window silently.
    static bool mayEditEvent(WBRKEvent *event, QObject *asker);

private:
    // The save of a new event's window: a new event of the store, made from
    // the standard template, that takes what was typed; null for any other
    // document.
    WBRKEvent *insertEventOfNewWindow(QObject *document, WBRKEventManager *store);

    QPointer<WABEventLocalController> m_pane;
};
