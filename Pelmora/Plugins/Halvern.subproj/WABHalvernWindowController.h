#pragma once

#include "WABEventWindowController.h"

#include <QPointer>

#include <functional>

class WABCalendarDetailsViewController;
class WABHalvernModel;

// The windows of one peer's shared events (each peer's model owns one).
// Every window works with that peer's store and reports its edits to the
// document delegate the plug-in gives (the exchange's document protocol).
// An event quick-edited in the browser's details pane is protected first:
// an occurrence is refused with an alert, any other event has its quick
// edit finished so that its changes reach the window.
class WABHalvernWindowController : public WABEventWindowController
{
    Q_OBJECT

public:
    explicit WABHalvernWindowController(WABHalvernModel *model, QObject *parent = nullptr);

    // Quitting and restoring a backup ask the peer's windows by name.
    Q_INVOKABLE bool closeAllWindows() { return WABEventWindowController::closeAllWindows(); }
    Q_INVOKABLE void closeAllEditedWindows() { WABEventWindowController::closeAllEditedWindows(); }

    void setDocumentDelegate(QObject *delegate) { m_documentDelegate = delegate; }
    QObject *documentDelegate() const { return m_documentDelegate; }
    // The details pane of the shared events browser, when there is one.
    void setDetailsPane(std::function<WABCalendarDetailsViewController *()> pane) { m_pane = std::move(pane); }
    WABCalendarDetailsViewController *detailsPane() const { return m_pane ? m_pane() : nullptr; }
    // Sends changed events of the peer to it (the plug-in's exchange).
    void setPublisher(std::function<void(const QList<WBRKEvent *> &)> publish) { m_publish = std::move(publish); }
    void publish(const QList<WBRKEvent *> &events) const
    {
        if (m_publish)
            m_publish(events);
    }
    // The peer's model (its store and its categories).
    WABHalvernModel *model() const { return m_model; }

    // Opens or edits with the store given, the peer's own store when none
    // is. Null when the event is quick-edited as an occurrence or there is
    // no store.
    WCLKEventKeyNoteController *openEvent(WBRKEvent *event, WBRKEventManager *manager = nullptr);
    void openEvents(const QList<WBRKEvent *> &events, WBRKEventManager *manager = nullptr);
    WCLKEventKeyNoteController *editEvent(WBRKEvent *event, WBRKEventManager *manager = nullptr, bool isEdited = false,
                                          const QVariantList &contacts = {});
    void editEvents(const QList<WBRKEvent *> &events, WBRKEventManager *manager = nullptr);
    // The entry of the events module and the links: the peer's store.
    Q_INVOKABLE void openInSeparateWindowWithEvent(QObject *event);

    // Whether a window may open on the event now (the details pane's quick
    // edit); false after the alert.
    bool mayOpen(WBRKEvent *event) const;

protected:
    WCLKEventKeyNoteController *createKeynoteControllerWithEvent(WBRKEvent *event, bool isEdited,
                                                                 bool isDocumentEdited, WBRKEventManager *manager,
                                                                 const QVariantList &contacts,
                                                                 QObject *documentDelegate) override;
    void addIconWindow(WCLKTaskKeyNoteController *controller) override;

private:
    WBRKEventManager *storeOr(WBRKEventManager *manager) const;
    // The card, its category row set for the event it shows.
    WCLKEventKeyNoteController *shown(WCLKEventKeyNoteController *card) const;

    QPointer<WABHalvernModel> m_model;
    QPointer<QObject> m_documentDelegate;
    std::function<WABCalendarDetailsViewController *()> m_pane;
    std::function<void(const QList<WBRKEvent *> &)> m_publish;
};
