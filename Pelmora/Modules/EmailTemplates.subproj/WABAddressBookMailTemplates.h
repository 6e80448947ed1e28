#pragma once

#include "CWTemplateManager.h"
#include "WMEKDocDelegateProtocol.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

class CWTemplate;
class CWTemplateManager;
class QAction;
class QMenu;
class QWidget;
class WABEmailTemplateModel;
class WMEKDocument;

namespace platform {
class ManagedObjectContext;
}

inline const QString WABEmailTemplateManagerWillShowWindowNotification
    = QStringLiteral("WABEmailTemplateManagerWillShowWindowNotification");
inline const QString WABEmailTemplateManagerDidShowWindowNotification
    = QStringLiteral("WABEmailTemplateManagerDidShowWindowNotification");
inline const QString WABEmailTemplateManagerDidCloseWindowNotification
    = QStringLiteral("WABEmailTemplateManagerDidCloseWindowNotification");

// The program's mail-templates controller: seeds the template store at
// start, shows the template manager window, is the delegate of every message
// document (merges, sender, templates), fills the send-mail menus and lists
// the invitation templates. Found by name as "WABAddressBookMailTemplates".
class WABAddressBookMailTemplates : public QObject, public WMEKDocDelegateProtocol, public CWTemplateManagerDelegate
{
    Q_OBJECT
public:
    static WABAddressBookMailTemplates *sharedInstance();
    // Forgets the controller and the template store (tests).
    static void resetSharedInstance();

    ~WABAddressBookMailTemplates() override;

    // The template list of an earlier release read while seeding a new store.
    QVariantMap templateDictionary() const { return m_templateDictionary; }
    platform::ManagedObjectContext *managedObjectContext() const;
    WABEmailTemplateModel *model() const { return m_model; }
    // The template browser, wired to the store on first use.
    CWTemplateManager *templateManager();
    // Every Template of the store, in fetch order.
    QList<CWTemplate *> templates();
    Q_INVOKABLE void addTemplateWithFilename(const QString &path);

    // The template manager window.
    Q_INVOKABLE void showTemplateManagerWindow();
    Q_INVOKABLE void openTemplateManager() override { showTemplateManagerWindow(); }
    Q_INVOKABLE void templateManagerCloseActivated();
    bool isVisible() const { return m_isVisible; }
    QWidget *templateManagerWindow() const { return m_window; }
    QMenu *actionControlMenu() const { return m_actionMenu; }
    // Also the menus' "New E-mail Template" (the menu item is not used).
    Q_INVOKABLE void newTemplateActivated(QObject *sender = nullptr);
    Q_INVOKABLE void removeTemplateActivated();
    Q_INVOKABLE void newTemplateGroupActivated();
    Q_INVOKABLE void useThisTemplateActivated();
    // Edit > Delete in the template window: the browser's question about
    // its selected templates; enabled only while some are selected.
    Q_INVOKABLE void delete_(QObject *sender = nullptr);
    Q_INVOKABLE bool validateMenuItem(QAction *item) const;

    // CWTemplateManagerDelegate: a double click uses the selected template,
    // a right click in the grid and the table's contextual menu offer the
    // action menu.
    void templateWasDoubleClickedAtIndex(CWTemplateManager *manager, int index) override;
    void templateWasRightClickedAtIndex(CWTemplateManager *manager, int index, const QPoint &globalPosition) override;
    QMenu *contextualMenuFromTemplateManager(CWTemplateManager *manager) override;
    // The height of the browser above the editor: the stored one when it is
    // at least 100 and leaves 200 of the split's whole height, else a third
    // of that height.
    static int templateBrowserHeight(const QVariant &stored, int splitHeight);
    // The two panes' sizes in a split of that whole height with a handle of
    // that width: the browser's height, and the rest for the editor.
    static QList<int> templateSplitSizes(const QVariant &stored, int splitHeight, int handleWidth);
    // How long the delayed browser requests wait (1 s by default; tests shorten it).
    void setDelayMs(int ms) { m_delayMs = ms; }

    // Message documents.
    Q_INVOKABLE void registerDocument(QObject *document);
    // A new message to these contacts, with the template list shown.
    WMEKDocument *createNewEmailing(const QList<WCKPersonPtr> &contacts);
    // The menus' "New Mass Mailing": a new message to the contacts selected
    // in the contacts module's list (asked of it by class name).
    Q_INVOKABLE void createNewEmailing();
    // A message from a legacy template record ("Template", "Emails",
    // "Organization", "Title", "Firstname", "Lastname", "Fullname").
    WMEKDocument *openEmailTo(const QVariantMap &values);
    // The message built by openEmailTo before a document gets it.
    static std::shared_ptr<class WCMKEmail> emailFromLegacyTemplate(const QVariantMap &values, const WCKPersonPtr &me,
                                                                    const QDateTime &now);

    // WMEKDocDelegateProtocol
    std::unique_ptr<WEMKSendEmailController> createSendEmailController() override;
    void messageDocumentDidFailWithError(WMEKDocument *document, const WEMKError &error) override;
    QString mergeContactKeysWithSubject(const QString &text, const QList<WCKPersonPtr> &contacts,
                                        WMEKDocument *document) override;
    QString mergeContactKeysWithHtmlBody(const QString &text, const QList<WCKPersonPtr> &contacts,
                                         WMEKDocument *document) override;
    QString mergeContactKeysWithTextBody(const QString &text, const QList<WCKPersonPtr> &contacts,
                                         WMEKDocument *document) override;
    QVariantList allTemplates() override;
    // The one merge of every message the program writes: dates, the
    // contacts' keys (several contacts' values joined by ", "), the user's
    // own card; values HTML-escaped for an HTML body.
    static QString mergeForMessage(const QString &text, const QList<WCKPersonPtr> &contacts, bool html);
    bool shouldEnableRecipientPickerForDocument(WMEKDocument *) override { return true; }
    void displayPeoplePickerForDocument(WMEKDocument *document) override;
    void templateWasDoubleClicked(const QVariantMap &templateDictionary, WMEKDocument *document) override;
    void openEmailSettings() override;
    void saveToModel(const QString &templateUniqueId, const WCMKEmail &email, const QString &title) override;
    // The preferences pane's restore-defaults on the template tab: nothing.
    Q_INVOKABLE void defaultsActivated(QObject *) { }

    // A template in the dictionary form message documents use.
    static QVariantMap dictionaryForTemplate(CWTemplate *t);
    CWTemplate *templateWithUniqueId(const QString &uniqueId);
    // The preview of that template was written: the open messages show it.
    void previewDidFinish(const QString &uniqueId);

    // Send-mail menus: keeps the owner's two first items and adds "All
    // Templates" and one item per group. Every template item sends
    // sendMailTo: (with the item) to the object in item 0's "target"
    // property, or along the responder chain when it has none; its data is
    // the template.
    Q_INVOKABLE void menuNeedsUpdate(QMenu *menu);
    static CWTemplate *templateOfMenuItem(const QAction *item);
    static const char *const kTargetProperty; // "target"

    // The invitation templates of each kind, in fetch order.
    QList<CWTemplate *> taskInvitationTemplates() { return templatesOfKind(1); }
    QList<CWTemplate *> taskInvitationUpdateTemplates() { return templatesOfKind(2); }
    QList<CWTemplate *> taskAttendeeRepliesTemplates() { return templatesOfKind(3); }
    QList<CWTemplate *> eventInvitationTemplates() { return templatesOfKind(4); }
    QList<CWTemplate *> eventInvitationUpdateTemplates() { return templatesOfKind(5); }
    QList<CWTemplate *> eventAttendeeRepliesTemplates() { return templatesOfKind(6); }

private:
    WABAddressBookMailTemplates();
    QList<CWTemplate *> templatesOfKind(int kind);
    void buildWindow();
    // Shares the window's height between the browser and the editor, once
    // the window has its size.
    void placeSplit();
    void updateActionMenu();
    void addExampleHtmlTemplate();
    void addInvitationMergeKeySections();
    void contextDidSave();
    // The preferences window on the mail pane (and its template tab).
    void showMailPreferences(bool templateTab);

    WABEmailTemplateModel *m_model = nullptr;
    QVariantMap m_templateDictionary;
    CWTemplateManager *m_templateManager = nullptr;
    bool m_isVisible = false;
    int m_delayMs = 1000;
    QPointer<QWidget> m_window;
    bool m_splitPlaced = false;
    QMetaObject::Connection m_splitWatch;
    QMenu *m_actionMenu = nullptr;
    // The buttons lent to the template manager's bar (deleted with this controller).
    QList<QPointer<QWidget>> m_barButtons;
    QList<QPointer<WMEKDocument>> m_documents;
};
