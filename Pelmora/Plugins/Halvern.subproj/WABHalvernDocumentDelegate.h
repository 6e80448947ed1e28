#pragma once

#include "WABHalvernPeerMetadata.h"

#include "WCLKDocumentProtocol.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>

class WABHalvernExchange;
class WBRKEvent;

// The document protocol of the cards that show a peer's shared events,
// over the exchange's: an edit may start only when the owner allows it and
// its save sends the event to the owner. Categories are shown, not edited;
// projects, links, attachments and attendee actions are not offered.
//
// A card keeps its edit when the owner goes away meanwhile: its save then
// hands the edited text (the event as it was when the edit started, with
// the card's changes) to `keep`, to be offered to the owner once it is back.
class WABHalvernDocumentDelegate : public QObject, public WCLKDocumentProtocol
{
    Q_OBJECT

public:
    using Keep = std::function<void(const WABHalvernPeerMetadataPtr &peer, const QString &uniqueId, const QString &text)>;
    // A new event (its iCalendar text) goes to the peer shown; false when
    // that peer is unknown.
    using SendNew = std::function<bool(const QString &text)>;
    void setSendNew(SendNew sendNew) { m_sendNew = std::move(sendNew); }
    // Changed events go to their owners.
    using Publish = std::function<void(const QList<WBRKEvent *> &events)>;
    void setPublish(Publish publish) { m_publish = std::move(publish); }
    // Whether the event is being changed elsewhere: edited in a window
    // (which then comes forward) or quick-edited in the details pane.
    using EditedElsewhere = std::function<bool(WBRKEvent *event)>;
    void setEditedElsewhere(EditedElsewhere editedElsewhere) { m_editedElsewhere = std::move(editedElsewhere); }

    WABHalvernDocumentDelegate(WABHalvernExchange *exchange, std::function<QObject *()> shownCategories, Keep keep,
                               QObject *parent = nullptr);
    ~WABHalvernDocumentDelegate() override;

    bool shouldEditDocument(QObject *document) override;
    void willEditDocument(QObject *document) override;
    void saveDocument(QObject *document) override;
    void unsaveDocument(QObject *document) override;
    // The categories of the peer shown in the browser.
    QObject *categoryController() const override;
    // The categories of the peer that owns the card's event (the peer shown
    // for a new event), whichever peer the browser shows; the shown peer's
    // when no connected peer owns it.
    QObject *categoryControllerForDocument(QObject *document) override;
    bool shouldAllowProjects() const override { return false; }
    bool shouldAllowEditCategories() const override { return false; }
    bool shouldAllowCategories() const override { return true; }
    bool shouldAllowLinks() const override { return false; }
    bool shouldAllowFullLinks() const override { return false; }
    bool shouldAllowAttachments() const override { return false; }
    bool shouldAllowAttendeesActions() const override { return false; }
    // A status chosen on a card outside editing: the event takes it and
    // goes to its owner, when the owner allows editing and the event is not
    // an occurrence still made by its series.
    void applyStatus(int status, QObject *event) override;

    // The event text a card's changes apply to: `text` with each changed
    // key of the card's working copy set.
    static QString editedText(const QString &text, QObject *workingCopy);

private:
    // What an edit started from, for an owner that goes away meanwhile.
    struct Started
    {
        WABHalvernPeerMetadataPtr peer;
        QString uniqueId;
        QString text;
    };

    WABHalvernExchange *m_exchange;
    std::function<QObject *()> m_shownCategories;
    Keep m_keep;
    SendNew m_sendNew;
    Publish m_publish;
    EditedElsewhere m_editedElsewhere;
    QHash<QObject *, Started> m_started;
    QSet<QObject *> m_watched;
};
