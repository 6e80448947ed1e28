#pragma once

#include "WMEKDocDelegateProtocol.h"
#include "WMEKMerge.h"
#include "WMEKMessageEditorController.h"
#include "WMEKRecipient.h"

#include "WEMKSendEmailDelegateProtocol.h"

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

class QMainWindow;
class QMenu;
class WMEKRecipientTokenDelegate;
class WCMKEmail;
class WEMKSendEmailController;
struct WMEKDocumentUi;

// The user default that keeps the composition windows' frame.
QString wmekWindowFrameKey();
// The user default that keeps the composition windows' toolbar configuration.
QString wmekToolbarConfigurationKey();
// The name a toolbar item has in the customise dialog; empty for an unknown one.
QString wmekToolbarItemPaletteLabel(const QString &identifier);
// Where a composition window opens after one at previous: 20 points right and
// down, back at the screen's edge when it would leave the screen.
QPoint wmekCascadedTopLeft(const QPoint &previous, const QSize &window, const QRect &screen);

// One composition window: a message (or a mass mailing) made from a
// template with merge keys, its recipients, attachments and sending.
//
// Two working modes: template editing, where the editor pane shows the
// template's subject and bodies with their keys, and the merged view, where
// the keys are replaced for the recipients and from which the message is sent.
// In a mass mailing every recipient gets a message merged for it alone.
class WMEKDocument : public QObject, public WMEKMessageEditorDelegate, public WEMKSendEmailDelegateProtocol
{
    Q_OBJECT
public:
    enum InvitStatus { Publish = 0, Request = 1, Reply = 2 };
    static const QString kTypeEmail;     // "NV4Email"
    static const QString kTypeEmailing;  // "NV4Emailing"

    explicit WMEKDocument(QObject *parent = nullptr);
    ~WMEKDocument() override;

    QMainWindow *emailWindow() const;
    WMEKMessageEditorController *messageEditorController() const { return m_editor.get(); }
    const WMEKDocumentUi &ui() const { return *m_ui; }

    // Set by whoever opens the document.
    void setDocDelegate(WMEKDocDelegateProtocol *delegate);
    WMEKDocDelegateProtocol *docDelegate() const { return m_delegate; }
    void setInvitStatus(int status) { m_invitStatus = status; }
    int invitStatus() const { return m_invitStatus; }
    void setRelatedEvent(const QVariantMap &event) { m_relatedEvent = event; }
    void setRelatedTodo(const QVariantMap &todo) { m_relatedTodo = todo; }
    void setReplyStatus(const QString &status) { m_replyStatus = status; }
    // Loads a message: attachments, subject, sender, bodies, recipients.
    void loadEmail(const WCMKEmail &email);
    // Adds each contact with an e-mail address as a To recipient.
    void loadRecipients(const QList<WCKPersonPtr> &persons);
    // Adds a recipient per index: contact (or nullptr), address, field.
    void loadRecipientsAndEmails(const QList<WCKPersonPtr> &persons, const QStringList &addresses, int deliveryField = 0);

    // Recipients, sorted To, Cc, Bcc (stable).
    const QList<WMEKRecipientPtr> &recipients() const { return m_recipients; }
    void addRecipient(const WMEKRecipientPtr &recipient);
    void removeRecipient(const WMEKRecipientPtr &recipient);
    // The token fields show the recipients of their field again.
    void updateFields();
    // Contacts dropped on the recipient table: one To recipient per contact
    // with a primary address. Whether any id was offered.
    bool dropContacts(const QStringList &uniqueIds);
    // The remove button of table row r (recipient r-1).
    void deleteRecipientRow(int row);
    // A press on the recipient table at that row (-1: below the rows): ends
    // the template's edition; on an empty list opens the people picker
    // 0.1 s later; below the rows of a single message, deselects them.
    // Whether the table must not act on it (a mass mailing keeps its
    // recipient chosen).
    bool recipientTablePressed(int row);
    // The menu of a recipient row (the one of its token); nullptr for the
    // header and the placeholder.
    QMenu *menuForRecipientRow(int row, QWidget *parent);
    // The recipient a typed text stands for (nullptr: not an address), added
    // to the list in the field's delivery field.
    WMEKRecipientPtr recipientForEditingString(const QString &text, int deliveryField);
    // The addresses of contacts starting with the typed text.
    QStringList completionsForSubstring(const QString &typed);
    // The token fields changed: recipients whose tokens are gone go.
    void tokensChanged(int deliveryField);

    // Working mode: true while the template is edited.
    bool isTemplateEditing() const { return m_templateEditing; }
    void setTemplateEditing(bool editing);
    bool isMassMailing() const { return m_massMailing; }
    // The mass-mailing control: segment 1 is on.
    void massMailingButtonActivated(int segment);
    int massMailingSegment() const;
    bool isHtml() const { return m_editor->isHtml(); }

    // Merges (the template is the editor's subject and bodies).
    QString mergeSubjectWithAllRecipients() const;
    QString mergeHtmlBodyWithAllRecipients(const QString &subject) const;
    QString mergeTextBodyWithAllRecipients(const QString &subject) const;
    std::shared_ptr<WCMKEmail> mergeContentWithRecipient(const WMEKRecipientPtr &recipient);
    // Refreshes the merged view.
    void mergeContent();
    // Shows a recipient's own message in a mass mailing (row r of the table is recipient r-1).
    void selectRecipientRow(int row);
    int selectedRecipientRow() const { return m_selectedRow; }

    // The message as the merged view shows it.
    std::shared_ptr<WCMKEmail> createEmail() const;
    // The same as it is sent: each recipient with the name the composer
    // shows for it (WMEKRecipient::recipientText).
    std::shared_ptr<WCMKEmail> createEmailToSend() const;
    QString displayName() const override;
    bool isDocumentEdited() const { return m_modified; }
    void setIsDocumentEdited(bool edited) override;
    void updateHasTemplateButton() override;

    // The sender fields.
    void setSender(const QString &address, const QString &name);
    QString senderAddress() const;

    // Attachments (full paths, in list order).
    QStringList attachments() const;
    // Replaces the list (marking the document edited) and opens the drawer.
    void setAttachments(const QStringList &paths);
    // The "AttachmentItem" toolbar item: opens the drawer when closed, closes it when open.
    void attachmentActivated();

    // Templates, in dictionary form (see WMEKDocDelegateProtocol::allTemplates).
    void setTemplatesArray(const QVariantList &templates);
    void setFilteredTemplatesArray(const QVariantList &templates);
    QVariantList filteredTemplatesArray() const { return m_filteredTemplates; }
    // Loads a template (an empty map: no template) into the editor and the sender fields.
    void loadTemplate(const QVariantMap &templateDictionary);
    void selectTemplate(const QVariantMap &templateDictionary);
    // Selects the listed template with that id; false when none is listed.
    bool selectTemplateWithUniqueId(const QString &uniqueId);
    QVariantMap chosenTemplate() const { return m_chosenTemplate; }
    // The template store saved: a deleted chosen template falls back to none.
    void templateStoreDidSave(const QStringList &deletedUniqueIds);
    // A template's preview picture was written: its item in the template
    // list and, when it is the chosen template, the strip show it.
    void templatePreviewDidChange(const QString &uniqueId, const QUrl &image);
    void filterTemplates(const QString &text);
    // The template list under the toolbar's Templates item.
    void showTemplateChooser();
    // Saves the editor's template texts (never the merged ones) under the title.
    void saveAsModel(const QString &title);

    // The toolbar: the identifiers it shows, in order; setting them (cleaned
    // against the allowed set, the default set when nothing is left) lays
    // the bar out again and keeps them for every composition window.
    QStringList toolbarIdentifiers() const;
    void setToolbarIdentifiers(const QStringList &identifiers);
    // The customise dialog, on the window; its OK applies its choice.
    void customizeToolbar();

    // Sending.
    bool canSend() const;
    void sendActivated();
    bool isSending() const { return m_sending; }

    // The document file: the message as an XML property list.
    QByteArray dataRepresentationOfType(const QString &type) const;
    bool readFromFile(const QString &path, const QString &type);

    // Asks for the title a template is saved under (empty: cancelled); a
    // dialog by default.
    std::function<QString(const QString &proposed)> askTitle;
    // The menu of a recipient's token: its contact's addresses, the used one checked.
    QMenu *menuForRecipient(const WMEKRecipientPtr &recipient, QWidget *parent);

    // Asks Save / Don't Save / Cancel when edited; whether the window may close.
    bool shouldClose();
    void close();

    // WEMKSendEmailDelegateProtocol
    void messageServerWillSendEmail(WEMKSendEmailController *server, const WCMKEmail &email) override;
    void messageServerDidSendEmail(WEMKSendEmailController *server, const WCMKEmail &email) override;
    void messageServerDidFailWithError(WEMKSendEmailController *server, const WEMKError &error) override;

    // The warning bar: code 0 "ERROR_CANNOT_MERGE" (warning), 5 "MSG_TEMPLATE_AND_SAVE" (note).
    void displayError(int code);
    void hideError();
    bool isWarningShown() const;

Q_SIGNALS:
    void recipientsChanged();
    void sendingFinished();
    // The server took the message (a single message, not a mass mailing):
    // what callers wait for before they mark their records as sent.
    void messageSent();
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class WMEKRecipientTokenDelegate;
    void buildWindow();
    void sortRecipients();
    void reloadTable();
    WMEKMerge::Values mergeValues(const QString &to, const QString &subject) const;
    QString mergePart(const QString &text, int part, const QList<WCKPersonPtr> &contacts, const QString &to,
                      const QString &subject) const;
    void showRecipientMessage(const WMEKRecipientPtr &recipient);
    // The template strip's picture: the file at `image`, or none.
    void showTemplatePicture(const QUrl &image);
    void storeMergedEdit(const QString &key, const QString &value);
    WMEKRecipientPtr selectedRecipient() const;
    void startSheet(int maximum, const QString &label);
    void endSheet();
    void finishMassMailing();
    void finishSend(WEMKSendEmailController *server, const std::optional<WEMKError> &error);
    void applyDelegateToToolbar();
    void restoreToolbarConfiguration();
    void removeToolbarItem(const QString &identifier);
    void layoutToolbar();
    void scheduleMerge();
    void setSenderDefaultsFromMeCard();
    void updateToolbar();
    void recipientsDidChange();
    void dropMergedMessages();
    void setMergedViewsEditable(bool editable);
    void updateMergedViews();
    QString allRecipientsTo() const;
    QList<WCKPersonPtr> allRecipientContacts() const;
    void markEdited();
    WCKPersonPtr contactWithAddress(const QString &address) const;
    void showAttachments(const QStringList &paths);
    void fitHeader();

    std::unique_ptr<WMEKMessageEditorController> m_editor;
    std::unique_ptr<WMEKDocumentUi> m_ui;
    std::unique_ptr<WMEKRecipientTokenDelegate> m_tokenDelegate;
    QStringList m_completionEmails;
    QList<WCKPersonPtr> m_completionPersons;
    bool m_selectingRow = false;
    bool m_updatingFields = false;
    WMEKDocDelegateProtocol *m_delegate = nullptr;
    QList<WMEKRecipientPtr> m_recipients;
    QVariantList m_templates;
    QVariantList m_filteredTemplates;
    QVariantMap m_chosenTemplate;
    QVariantMap m_relatedEvent;
    QVariantMap m_relatedTodo;
    QString m_replyStatus;
    int m_invitStatus = Publish;
    int m_selectedRow = -1;
    bool m_templateEditing = false;
    bool m_massMailing = false;
    bool m_modified = false;
    bool m_loadingViews = false;
    bool m_mergeScheduled = false;
    bool m_closing = false;
    // Sending: each sender carries the recipient its message is for.
    bool m_sending = false;
    bool m_loopDone = false;
    QHash<WEMKSendEmailController *, WMEKRecipientPtr> m_pendingSends;
    std::vector<std::unique_ptr<WEMKSendEmailController>> m_senders;
};
