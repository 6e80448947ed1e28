#include "WABAddressBookMailTemplates.h"

#include "WABEmailTemplateModel.h"
#include "WABEmailTemplateSeeding.h"
#include "WABEmailTemplateStrings.h"
#include "WABKeychainSMTPSender.h"
#include "WABMailBridgeSender.h"
#include "WABMailSettings.h"
#include "WABTemplateMenuIcons.h"

#include "CWTemplate.h"
#include "CWTemplateEditorController.h"
#include "CWTemplateEntities.h"
#include "CWTemplateManager.h"
#include "CWTemplatePreviewOperation.h"
#include "WCKAddressBook.h"
#include "WCLKMerge.h"
#include "WCKMultiValue.h"
#include "WCKPerson.h"
#include "WCKPersonMergeKeys.h"
#include "WCMKConstants.h"
#include "WCMKEmail.h"
#include "WEMKSendEmailWithMailController.h"
#include "WFKDateFormatter.h"
#include "WMEKDocument.h"
#include "WMEKDocumentController.h"
#include "WPKPreferenceClient.h"
#include "WPKPreferenceController.h"
#include "WPKPreferencesWindow.h"
#include "WTKIconWindow.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SortDescriptor.h"
#include "platform/foundation/UserAccount.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ResponderChain.h"
#include "platform/ui/ValueTransformer.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenu>
#include <QSplitter>
#include <QSysInfo>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace platform;

const char *const WABAddressBookMailTemplates::kTargetProperty = "target";

namespace {

// The heights of the template window's drawn bars.
constexpr int kTopBarHeight = 22;
constexpr int kBottomBarHeight = 20;

std::unique_ptr<WABAddressBookMailTemplates> &sharedController()
{
    static std::unique_ptr<WABAddressBookMailTemplates> controller;
    return controller;
}

WCKPersonPtr meCard()
{
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    return book ? book->me() : nullptr;
}

// The e-mail addresses of the user's own card, in their stored order.
QStringList meCardAddresses()
{
    QStringList addresses;
    const WCKPersonPtr me = meCard();
    if (const auto emails = me ? WCKMultiValue::fromVariant(me->valueForProperty(platform::kABEmailProperty)) : std::nullopt)
        for (const QVariant &value : emails->values())
            if (!value.toString().trimmed().isEmpty())
                addresses << value.toString().trimmed();
    return addresses;
}

// YES for a count below 1 (nothing): what the template interface binds.
class WABEmailTemplateButtonValueTransformer : public ValueTransformer
{
public:
    QVariant transformedValue(const QVariant &value) const override { return value.toLongLong() < 1; }
};

// Hands the window's close button to the controller.
class CloseWatcher : public QObject
{
public:
    using QObject::QObject;
    std::function<void()> onClose;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close && onClose)
            onClose();
        return QObject::eventFilter(watched, event);
    }
};

QString exampleHtmlPage()
{
    return QStringLiteral(
        "<!DOCTYPE html>\n<html><head><meta charset=\"UTF-8\"><style>\n"
        "body { margin: 0; font-family: \"Helvetica neue\", \"Lucida Grande\", Lucida, Verdana, sans-serif; font-size: 12px; }\n"
        "#page { width: 719px; margin: 0 auto; }\n"
        "#header { height: 59px; background: #3c5a78; color: white; }\n"
        "#header p { margin: 0; padding: 20px; }\n"
        "#content { padding: 20px; }\n"
        "h1 { text-align: center; font-weight: bold; font-size: 16px; }\n"
        "</style></head><body><div id=\"page\">\n"
        "<div id=\"header\"><p>${me.organization}</p></div>\n"
        "<div id=\"content\">\n"
        "<h1>Example Message</h1>\n"
        "<p>${date.long}</p>\n"
        "<p><b>Dear ${contact.fullname},</b></p>\n"
        "<p>This is an example of an HTML template. Change its texts and layout in the template manager, "
        "and use the merge keys to write each recipient's own values.</p>\n"
        "<p>Each key, such as the date or the recipient's name above, is replaced when the message is sent.</p>\n"
        "<p>Sincerely yours,</p>\n"
        "<p><b>${me.fullname}</b></p>\n"
        "</div></div></body></html>\n");
}

// Whether the mail command of a Send Mail menu's first item would be taken:
// by its own receiver when it names one, else along the responder chain. An
// item bound to no command (a menu enabled as a whole) does not say.
bool mailCommandIsTaken(QAction *first, QObject *target)
{
    if (ResponderChain::selectorOfAction(first).isEmpty())
        return true;
    if (!target)
        return ResponderChain::validateAction(first);
    return respondsToSelector(target, ResponderChain::selectorOfAction(first))
        && (!answersValidateMenuItem(target) || askValidateMenuItem(target, first));
}

const bool transformerRegistered = [] {
    ValueTransformer::setValueTransformerForName(std::make_shared<WABEmailTemplateButtonValueTransformer>(),
                                                 QStringLiteral("WABEmailTemplateButtonValueTransformer"));
    return true;
}();

} // namespace

// Life cycle ----------------------------------------------------------------

WABAddressBookMailTemplates *WABAddressBookMailTemplates::sharedInstance()
{
    std::unique_ptr<WABAddressBookMailTemplates> &controller = sharedController();
    if (!controller) {
        controller.reset(new WABAddressBookMailTemplates);
        ClassRegistry::registerClass(QStringLiteral("WABAddressBookMailTemplates"),
                                     [] { return sharedController().get(); });
        // Its window goes while the application still works: the shared
        // controller would otherwise be destroyed with the program's static
        // objects, after the application, and a widget deleted then crashes.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, controller.get(),
            [] { resetSharedInstance(); });
    }
    return controller.get();
}

void WABAddressBookMailTemplates::resetSharedInstance()
{
    ClassRegistry::unregisterClass(QStringLiteral("WABAddressBookMailTemplates"));
    sharedController().reset();
    // The kit's browser outlives the store: it forgets the store's objects.
    CWTemplateManager *kit = CWTemplateManager::sharedInstance();
    kit->setDataSource(nullptr);
    kit->setShowGroupsNode(false);
    kit->reloadBrowserView();
    WABEmailTemplateModel::resetSharedInstance();
}

WABAddressBookMailTemplates::WABAddressBookMailTemplates()
{
    Q_UNUSED(transformerRegistered);
    // Where the template browser keeps its previews.
    QDir().mkpath(CWTemplatePreviewOperation::cacheFolder());
    // Whether the store was there must be known before the model opens it.
    const bool existed = QFileInfo::exists(WABEmailTemplateModel::defaultStorePath());
    m_model = WABEmailTemplateModel::sharedInstance();
    m_templateDictionary = WABEmailTemplateSeeding::seedStore(*m_model, existed, meCard());
    if (ManagedObjectContext *context = m_model->managedObjectContext())
        connect(context, &ManagedObjectContext::didSave, this, &WABAddressBookMailTemplates::contextDidSave);
    // A preview written in the background shows in the messages' template lists.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, CWTemplatePreviewOperationDidFinishPreview, nullptr,
        [this](const platform::Notification &n) { previewDidFinish(n.userInfo.value(QStringLiteral("UniqueId")).toString()); });
}

void WABAddressBookMailTemplates::previewDidFinish(const QString &uniqueId)
{
    m_documents.removeAll(nullptr);
    if (m_documents.isEmpty())
        return;
    CWTemplate *t = templateWithUniqueId(uniqueId);
    if (!t)
        return;
    const QUrl image = t->imageRepresentation();
    if (image.isEmpty())
        return;
    for (const QPointer<WMEKDocument> &document : std::as_const(m_documents))
        document->templatePreviewDidChange(uniqueId, image);
}

WABAddressBookMailTemplates::~WABAddressBookMailTemplates()
{
    for (const QPointer<WMEKDocument> &document : std::as_const(m_documents))
        if (document && document->docDelegate() == this)
            document->setDocDelegate(nullptr);
    if (m_templateManager && m_templateManager->delegate() == this)
        m_templateManager->setDelegate(nullptr);
    // The buttons it lent the kit's bar go with it.
    for (const QPointer<QWidget> &button : std::as_const(m_barButtons))
        delete button.data();
    // The browser's view belongs to the kit: it leaves the window first.
    if (QWidget *view
        = m_window && m_templateManager ? m_templateManager->madeTemplateManagerView() : nullptr) {
        view->hide();
        view->setParent(nullptr);
    }
    delete m_window;
}

// Store and templates -------------------------------------------------------

ManagedObjectContext *WABAddressBookMailTemplates::managedObjectContext() const
{
    return m_model->managedObjectContext();
}

CWTemplateManager *WABAddressBookMailTemplates::templateManager()
{
    if (m_templateManager)
        return m_templateManager;
    m_templateManager = CWTemplateManager::sharedInstance();
    m_templateManager->setDataSource(m_model);
    m_templateManager->setDelegate(this);
    m_templateManager->setShowGroupsNode(true);
    m_templateManager->setShowInvitationsNode(true);
    addExampleHtmlTemplate();
    addInvitationMergeKeySections();
    return m_templateManager;
}

// Invitation templates take task and event keys: the merge-keys panel shows
// them in sections of their own.
void WABAddressBookMailTemplates::addInvitationMergeKeySections()
{
    QObject *panel = ClassRegistry::sharedInstance(QStringLiteral("WABMergeKeysPanel"));
    if (!panel)
        return;
    const struct
    {
        const char *title;
        const char *prefix;
        WCLKMerge::Kind kind;
    } sections[] = {{"Task", "${task.", WCLKMerge::Kind::Task}, {"Event", "${event.", WCLKMerge::Kind::Event}};
    for (const auto &section : sections)
        QMetaObject::invokeMethod(panel, "appendNewSectionWithTitle",
                                  Q_ARG(QString, emailTemplateString(QLatin1String(section.title))), Q_ARG(double, 50),
                                  Q_ARG(QString, QStringLiteral("value BEGINSWITH \"%1\"").arg(QLatin1String(section.prefix))),
                                  Q_ARG(QVariantList, WCLKMerge::mergeKeyList(section.kind)));
}

void WABAddressBookMailTemplates::addExampleHtmlTemplate()
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    if (defaults.boolForKey(QStringLiteral("388_DefaultHtmlTemplate")) || !m_model->primaryStore())
        return;
    WCMKEmail example;
    example.setValueForProperty(emailTemplateString(QStringLiteral("Html Text Example")), kWCMKEmailTitleProperty);
    example.setValueForProperty(int(CWTemplate::Html), kWCMKEmailEditionTextModeProperty);
    example.setValueForProperty(exampleHtmlPage(), kWCMKEmailHtmlBodyProperty);
    if (!m_templateManager->createNewTemplateWithEmail(example, emailTemplateString(QStringLiteral("Html Text Example"))))
        return;
    defaults.setBool(true, QStringLiteral("388_DefaultHtmlTemplate"));
    m_model->save();
}

QList<CWTemplate *> WABAddressBookMailTemplates::templates()
{
    return templateManager()->allTemplates();
}

void WABAddressBookMailTemplates::addTemplateWithFilename(const QString &path)
{
    WABEmailTemplateSeeding::importTemplateFile(*m_model, path);
}

CWTemplate *WABAddressBookMailTemplates::templateWithUniqueId(const QString &uniqueId)
{
    if (uniqueId.isEmpty())
        return nullptr;
    for (CWTemplate *t : templates())
        if (t->uniqueId() == uniqueId)
            return t;
    return nullptr;
}

QList<CWTemplate *> WABAddressBookMailTemplates::templatesOfKind(int kind)
{
    QList<CWTemplate *> out;
    for (CWTemplate *t : templates())
        if (t->invitation() == kind)
            out << t;
    return out;
}

QVariantMap WABAddressBookMailTemplates::dictionaryForTemplate(CWTemplate *t)
{
    if (!t)
        return {};
    return { { QStringLiteral("name"), t->name() },
             { QStringLiteral("subject"), t->subject() },
             { QStringLiteral("from"), t->from() },
             { QStringLiteral("fromName"), t->fromName() },
             { QStringLiteral("mode"), t->mode() },
             { QStringLiteral("htmlBody"), t->htmlBody() },
             { QStringLiteral("textBody"), t->textBody() },
             { QStringLiteral("attachmentPaths"), t->attachmentPaths() },
             { QStringLiteral("uniqueId"), t->uniqueId() },
             { QStringLiteral("invitation"), t->invitation() },
             // The template's preview picture, as an image browser asks
             // for it: a missing one is rendered and comes later.
             { QStringLiteral("image"), t->imageRepresentation() },
             // Under the name in the browser: an invitation template's kind.
             { QStringLiteral("subtitle"), t->imageSubtitle() } };
}

QVariantList WABAddressBookMailTemplates::allTemplates()
{
    QVariantList out;
    for (CWTemplate *t : templates())
        out << dictionaryForTemplate(t);
    return out;
}

void WABAddressBookMailTemplates::contextDidSave()
{
    m_documents.removeAll(nullptr);
    if (m_documents.isEmpty())
        return;
    // A deleted object has lost its values by now: a document's chosen
    // template counts as deleted when the store no longer holds its id.
    QSet<QString> present;
    for (CWTemplate *t : templates())
        present.insert(t->uniqueId());
    for (const QPointer<WMEKDocument> &document : std::as_const(m_documents)) {
        const QString chosen = document->chosenTemplate().value(QStringLiteral("uniqueId")).toString();
        document->templateStoreDidSave(!chosen.isEmpty() && !present.contains(chosen) ? QStringList{ chosen } : QStringList());
    }
}

// Template manager window ---------------------------------------------------

int WABAddressBookMailTemplates::templateBrowserHeight(const QVariant &stored, int splitHeight)
{
    if (stored.isValid()) {
        const int height = stored.toInt();
        if (height >= 100 && height <= splitHeight - 200)
            return height;
    }
    return splitHeight / 3;
}

QList<int> WABAddressBookMailTemplates::templateSplitSizes(const QVariant &stored, int splitHeight, int handleWidth)
{
    // The rule measures the whole split, the handle included; the editor
    // takes what is left after the browser and the handle.
    const int first = templateBrowserHeight(stored, splitHeight);
    return { first, std::max(0, splitHeight - handleWidth - first) };
}

void WABAddressBookMailTemplates::placeSplit()
{
    CWTemplateManager *kit = CWTemplateManager::sharedInstance();
    QSplitter *split = kit->templateSplitView();
    if (!split || !m_window || m_splitPlaced)
        return;
    // Sizes given before the window is laid out are shares of a guess: the
    // height the window really has goes to the editor and the browser stays
    // a row high. So the share is made once the layout has run.
    if (auto *window = qobject_cast<WTKIconWindow *>(m_window.data()); window && window->contentView()
        && window->contentView()->layout())
        window->contentView()->layout()->activate();
    if (split->height() <= 0)
        return;
    m_splitPlaced = true;
    split->setSizes(templateSplitSizes(
        UserDefaults::standardUserDefaults().objectForKey(QStringLiteral("CWTemplatesEditorHeight")), split->height(),
        split->handleWidth()));
    // The height the user gives the browser is kept for the next time.
    disconnect(m_splitWatch);
    m_splitWatch = connect(split, &QSplitter::splitterMoved, this, [split] {
        UserDefaults::standardUserDefaults().setObject(split->sizes().value(0), QStringLiteral("CWTemplatesEditorHeight"));
    });
}

void WABAddressBookMailTemplates::buildWindow()
{
    m_splitPlaced = false;
    // The system's document window, its top and bottom bars drawn: the
    // browser lies between them.
    auto *window = new WTKIconWindow;
    window->setTopHeight(kTopBarHeight);
    window->setBottomHeight(kBottomBarHeight);
    window->setWindowTitle(emailTemplateString(QStringLiteral("Email Templates")));
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, kBottomBarHeight);
    layout->setSpacing(0);
    window->setContentView(content);
    QWidget *browser = templateManager()->templateManagerView();
    // Wide enough for the source list to have its width beside the editor,
    // and 600 points of browser between the bars.
    window->resize(std::max(820, templateManager()->preferredViewWidth()), 600 + kTopBarHeight + kBottomBarHeight);
    layout->addWidget(browser, 1);
    // A window made before (by an earlier controller) hid the kit's view
    // when it let it go: it shows again in this one.
    browser->show();

    // The buttons of the bar under the templates: new template, new group,
    // use the template, the action menu.
    CWTemplateManager *manager = templateManager();
    auto *add = new QToolButton;
    add->setText(QStringLiteral("+"));
    add->setToolTip(emailTemplateString(QStringLiteral("New Email Template")));
    connect(add, &QToolButton::clicked, this, [this] { newTemplateActivated(); });
    add->setObjectName(QStringLiteral("newTemplateButton"));
    // A new group of templates, its name open for typing in the source list.
    auto *group = new QToolButton;
    group->setObjectName(QStringLiteral("newTemplateGroupButton"));
    group->setIcon(WABTemplateMenuIcons::icon(QStringLiteral("Folder16")));
    group->setToolTip(emailTemplateString(QStringLiteral("New Group")));
    connect(group, &QToolButton::clicked, this, &WABAddressBookMailTemplates::newTemplateGroupActivated);
    auto *use = new QToolButton;
    use->setObjectName(QStringLiteral("useTemplateButton"));
    use->setText(QStringLiteral("✉"));
    use->setToolTip(emailTemplateString(QStringLiteral("Use Email Template")));
    connect(use, &QToolButton::clicked, this, &WABAddressBookMailTemplates::useThisTemplateActivated);
    auto *action = new QToolButton;
    action->setObjectName(QStringLiteral("actionButton"));
    action->setIcon(WABTemplateMenuIcons::icon(QStringLiteral("NewActionBlank")));
    action->setPopupMode(QToolButton::InstantPopup);
    action->setFixedSize(32, 22);
    for (QToolButton *button : {add, group, use})
        button->setAutoRaise(true);
    for (QWidget *button : std::initializer_list<QWidget *>{add, group, use, action}) {
        manager->addActionButton(button);
        m_barButtons << button;
    }

    m_actionMenu = new QMenu(window);
    CWTemplateManager *kit = CWTemplateManager::sharedInstance();
    m_actionMenu->addAction(emailTemplateString(QStringLiteral("Use Template")), this,
                            &WABAddressBookMailTemplates::useThisTemplateActivated);
    m_actionMenu->addSeparator();
    // Edit: the sheet that renames the selected template and sets its kind.
    m_actionMenu->addAction(emailTemplateString(QStringLiteral("Edit")), kit, &CWTemplateManager::renameActivated);
    // Duplicate: the copy's name opens for editing in the table.
    m_actionMenu->addAction(emailTemplateString(QStringLiteral("Duplicate")), kit, &CWTemplateManager::duplicateActivated);
    m_actionMenu->addSeparator();
    // Delete: the browser asks first (and, in a group, offers to take the
    // template out of it only).
    m_actionMenu->addAction(emailTemplateString(QStringLiteral("Delete")), kit, &CWTemplateManager::deleteActivated);
    connect(m_actionMenu, &QMenu::aboutToShow, this, &WABAddressBookMailTemplates::updateActionMenu);
    action->setMenu(m_actionMenu);

    // The window's commands no widget takes come here (Edit > Delete).
    platform::ResponderChain::setWindowController(window, this);

    auto *watcher = new CloseWatcher(window);
    watcher->onClose = [this] {
        if (m_isVisible) {
            m_isVisible = false;
            NotificationCenter::defaultCenter().postNotification(WABEmailTemplateManagerDidCloseWindowNotification, this);
        }
    };
    window->installEventFilter(watcher);
    m_window = window;

}

void WABAddressBookMailTemplates::updateActionMenu()
{
    if (!m_actionMenu)
        return;
    const bool selected = !CWTemplateManager::sharedInstance()->selectedTemplates().isEmpty();
    const QList<QAction *> items = m_actionMenu->actions();
    // Use Template, Edit and Duplicate act on the selected template.
    for (int index : { 0, 2, 3 })
        if (index < items.size())
            items.at(index)->setEnabled(selected);
}

void WABAddressBookMailTemplates::delete_(QObject *)
{
    templateManager()->deleteActivated();
}

bool WABAddressBookMailTemplates::validateMenuItem(QAction *item) const
{
    if (platform::ResponderChain::selectorOfAction(item) == "delete:")
        return m_templateManager && m_templateManager->canDelete();
    return true;
}

void WABAddressBookMailTemplates::templateWasDoubleClickedAtIndex(CWTemplateManager *, int)
{
    // The browser's selection is the template used, not the index.
    useThisTemplateActivated();
}

void WABAddressBookMailTemplates::templateWasRightClickedAtIndex(CWTemplateManager *, int, const QPoint &globalPosition)
{
    if (!m_actionMenu)
        return;
    updateActionMenu();
    m_actionMenu->popup(globalPosition);
}

QMenu *WABAddressBookMailTemplates::contextualMenuFromTemplateManager(CWTemplateManager *)
{
    updateActionMenu();
    return m_actionMenu;
}

void WABAddressBookMailTemplates::showTemplateManagerWindow()
{
    if (!m_window)
        buildWindow();
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.postNotification(WABEmailTemplateManagerWillShowWindowNotification, this);
    m_isVisible = true;
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    placeSplit();
    // What changed while the window was closed shows at once.
    CWTemplateManager *kit = templateManager();
    // The sender box offers the addresses of the user's own card, as it is now.
    kit->editor()->setSenderAddresses(meCardAddresses());
    kit->updateNodesCount();
    kit->reloadBrowserView();
    // And the previews made meanwhile, a little later.
    QTimer::singleShot(5 * m_delayMs, this, [] { CWTemplateManager::sharedInstance()->reloadBrowserView(); });
    center.postNotification(WABEmailTemplateManagerDidShowWindowNotification, this);
}

void WABAddressBookMailTemplates::templateManagerCloseActivated()
{
    m_isVisible = false;
    if (m_window)
        m_window->hide();
    NotificationCenter::defaultCenter().postNotification(WABEmailTemplateManagerDidCloseWindowNotification, this);
}

void WABAddressBookMailTemplates::newTemplateActivated(QObject *)
{
    showTemplateManagerWindow();
    // The browser's sheet names the new template once the window shows.
    QTimer::singleShot(m_delayMs, this, [this] { templateManager()->newTemplateActivated(); });
}

void WABAddressBookMailTemplates::removeTemplateActivated()
{
    // The browser deletes its selection after asking; the window is not shown.
    QTimer::singleShot(m_delayMs, this, [this] { templateManager()->deleteActivated(); });
}

void WABAddressBookMailTemplates::newTemplateGroupActivated()
{
    showTemplateManagerWindow();
    templateManager()->createNewTemplateGroup();
}

void WABAddressBookMailTemplates::useThisTemplateActivated()
{
    const QList<CWTemplate *> selected = CWTemplateManager::sharedInstance()->selectedTemplates();
    WMEKDocument *document = WMEKDocumentController::openUntitledDocumentOfType(WMEKDocument::kTypeEmail, true);
    if (!document)
        return;
    registerDocument(document);
    if (!selected.isEmpty())
        document->selectTemplate(dictionaryForTemplate(selected.last()));
    document->setTemplateEditing(true);
}

// Message documents ---------------------------------------------------------

void WABAddressBookMailTemplates::registerDocument(QObject *object)
{
    auto *document = qobject_cast<WMEKDocument *>(object);
    if (!document || m_documents.contains(document))
        return;
    m_documents << document;
    const QVariantList list = allTemplates();
    document->setDocDelegate(this);
    document->setTemplatesArray(list);
}

WMEKDocument *WABAddressBookMailTemplates::createNewEmailing(const QList<WCKPersonPtr> &contacts)
{
    WMEKDocument *document = WMEKDocumentController::openUntitledDocumentOfType(WMEKDocument::kTypeEmail, true,
                                                                                nullptr, contacts);
    if (!document)
        return nullptr;
    registerDocument(document);
    // The message starts from a template: the template list opens with it.
    document->showTemplateChooser();
    return document;
}

void WABAddressBookMailTemplates::createNewEmailing()
{
    QStringList ids;
    if (QObject *list = platform::ClassRegistry::sharedInstance(QStringLiteral("WABAddressBookController")))
        QMetaObject::invokeMethod(list, "selectedContactUniqueIds", Qt::DirectConnection,
                                  Q_RETURN_ARG(QStringList, ids));
    QList<WCKPersonPtr> contacts;
    if (WCKAddressBook *book = WCKAddressBook::sharedAddressBook()) {
        for (const QString &id : std::as_const(ids))
            if (auto person = std::dynamic_pointer_cast<WCKPerson>(book->recordForUniqueId(id)))
                contacts << person;
    }
    createNewEmailing(contacts);
}

std::unique_ptr<WEMKSendEmailController> WABAddressBookMailTemplates::createSendEmailController()
{
    const WABMailSettings::Settings settings = WABMailSettings::load();
    // Without an SMTP server of its own, mail goes through the bridge when
    // it has an account, else to the desktop's mail program.
    if (settings.sender == 0 && WABMailBridgeSender::hasBridgeAccount())
        return std::make_unique<WABMailBridgeSender>();
    if (settings.sender == 0)
        return std::make_unique<WEMKSendEmailWithMailController>();
    if (settings.server.isEmpty())
        return nullptr;
    auto sender = std::make_unique<WABKeychainSMTPSender>();
    sender->setSmtp(settings.server);
    if (settings.authentication)
        sender->setKeychainLogin(settings.login);
    // Credentials never travel without TLS.
    sender->setEnableSSL(settings.effectiveSsl());
    return sender;
}

void WABAddressBookMailTemplates::messageDocumentDidFailWithError(WMEKDocument *document, const WEMKError &error)
{
    // The send panel: what went wrong, and the way to the mail settings,
    // where most sending failures are mended.
    AlertRequest request;
    request.messageText = error.failureReason;
    request.informativeText = error.recoverySuggestion;
    request.buttons = { emailTemplateString(QStringLiteral("OK")), emailTemplateString(QStringLiteral("Open Preferences")) };
    QPointer<WABAddressBookMailTemplates> self(this);
    Alert::show(request, document ? document->emailWindow() : nullptr, [self](const AlertAnswer &answer) {
        if (self && answer.button == 1)
            self->showMailPreferences(false);
    });
}

QString WABAddressBookMailTemplates::mergeForMessage(const QString &text, const QList<WCKPersonPtr> &contacts, bool html)
{
    // The same merge as documents and printed letters, every listed key and
    // the label-indexed ones included.
    WCKPersonMerge::MergeOptions options;
    options.categoryController = WCKPersonMerge::defaultCategoryController();
    const WCKPersonPtr me = meCard();
    if (!me) {
        // Without the user's own card its keys stay as written: the message
        // shows what could not be filled rather than losing it silently.
        options.escapeHtml = html;
        return WCKPersonMerge::mergeFromTemplate(WCKPersonMerge::mergeDatesFromTemplate(text), contacts, false, options);
    }
    return WCKPersonMerge::mergeTemplate(text, contacts, me.get(),
                                         html ? WCKPersonMerge::Escaping::Html : WCKPersonMerge::Escaping::None, options);
}

QString WABAddressBookMailTemplates::mergeContactKeysWithSubject(const QString &text, const QList<WCKPersonPtr> &contacts,
                                                                 WMEKDocument *)
{
    return mergeForMessage(text, contacts, false);
}

QString WABAddressBookMailTemplates::mergeContactKeysWithHtmlBody(const QString &text, const QList<WCKPersonPtr> &contacts,
                                                                  WMEKDocument *)
{
    return mergeForMessage(text, contacts, true);
}

QString WABAddressBookMailTemplates::mergeContactKeysWithTextBody(const QString &text, const QList<WCKPersonPtr> &contacts,
                                                                  WMEKDocument *)
{
    return mergeForMessage(text, contacts, false);
}

void WABAddressBookMailTemplates::displayPeoplePickerForDocument(WMEKDocument *)
{
    QObject *picker = ClassRegistry::sharedInstance(QStringLiteral("WABDataPicker"));
    if (!picker)
        return;
    QMetaObject::invokeMethod(picker, "showPickerWindow");
    QMetaObject::invokeMethod(picker, "showTabWithIdentifier", Q_ARG(QString, QStringLiteral("contact")));
    QMetaObject::invokeMethod(picker, "selectEmailContactsItem");
}

void WABAddressBookMailTemplates::templateWasDoubleClicked(const QVariantMap &templateDictionary, WMEKDocument *)
{
    showTemplateManagerWindow();
    templateManager()->selectTemplate(templateWithUniqueId(templateDictionary.value(QStringLiteral("uniqueId")).toString()));
}

void WABAddressBookMailTemplates::openEmailSettings()
{
    showMailPreferences(true);
}

void WABAddressBookMailTemplates::showMailPreferences(bool templateTab)
{
    auto *pane = qobject_cast<WPKPreferenceClient *>(ClassRegistry::sharedInstance(QStringLiteral("WABMailPreferencesController")));
    if (!pane)
        return;
    // The shell sets the preferences window up (every pane, the mail pane
    // with the mailbox tabs of the communication kit) before it shows it:
    // opened from here first, the window would otherwise hold this pane
    // alone, built without those tabs.
    QObject *shell = ClassRegistry::sharedInstance(QStringLiteral("WABController"));
    if (shell && !templateTab) {
        QMetaObject::invokeMethod(shell, "openPrefWithClient", Q_ARG(QObject *, pane));
        return;
    }
    if (shell)
        QMetaObject::invokeMethod(shell, "startWindowPreferences");
    WPKPreferenceController::sharedPreferenceController()->showPreferencesPanelWithClient(pane);
    if (templateTab)
        QMetaObject::invokeMethod(pane, "showTemplateTabViewItem");
}

void WABAddressBookMailTemplates::saveToModel(const QString &templateUniqueId, const WCMKEmail &email, const QString &title)
{
    CWTemplate *t = templateWithUniqueId(templateUniqueId);
    if (!t) {
        // A new template from the message, made (and saved) by the browser.
        templateManager()->createNewTemplateWithEmail(email, title);
        return;
    }
    if (!title.isEmpty())
        t->setName(title);
    // What the message lacks keeps the template's value.
    CWTemplateManager::copyEmailIntoTemplate(email, t);
    m_model->save();
}

std::shared_ptr<WCMKEmail> WABAddressBookMailTemplates::emailFromLegacyTemplate(const QVariantMap &values,
                                                                               const WCKPersonPtr &me,
                                                                               const QDateTime &now)
{
    const WCMKEmail legacy(values.value(QStringLiteral("Template")).toMap());
    auto email = std::make_shared<WCMKEmail>();
    for (const QString &property : { kWCMKEmailTitleProperty, kWCMKEmailEditionTextModeProperty })
        if (const QVariant v = legacy.valueForProperty(property); v.isValid())
            email->setValueForProperty(v, property);
    const QStringList addresses = values.value(QStringLiteral("Emails")).toStringList();
    email->setValueForProperty(addresses, legacy.valueForProperty(kWCMKEmailSendModeProperty).toInt() > 1
                                              ? kWCMKEmailBccProperty
                                              : kWCMKEmailRecipientsProperty);
    for (const QString &property : { kWCMKEmailFilesProperty, kWCMKEmailInvitStatusProperty })
        if (const QVariant v = legacy.valueForProperty(property); v.isValid())
            email->setValueForProperty(v, property);

    const QString sender = legacy.valueForProperty(kWCMKEmailSenderProperty).toString();
    const QString senderName = legacy.valueForProperty(kWCMKEmailSenderNameProperty).toString();
    const std::pair<const char *, QString> replacements[] = {
        { "${Organization}", values.value(QStringLiteral("Organization")).toString() },
        { "${Title}", values.value(QStringLiteral("Title")).toString() },
        { "${Firstname}", values.value(QStringLiteral("Firstname")).toString() },
        { "${Name}", values.value(QStringLiteral("Lastname")).toString() },
        { "${Fullname}", values.value(QStringLiteral("Fullname")).toString() },
        { "${Email}", addresses.isEmpty() ? QString() : addresses.last() },
        { "${Date}", WFKDateFormatter::noTimeAndLongDateFormatter()->stringFromDate(now) },
        { "${ShortDate}", WFKDateFormatter::noTimeAndShortDateFormatter()->stringFromDate(now) },
        { "${Time}", WFKDateFormatter::longTimeAndNoDateFormatter()->stringFromDate(now) },
        { "${ShortTime}", WFKDateFormatter::shortTimeAndNoDateFormatter()->stringFromDate(now) },
        { "${Today}", WFKDateFormatter::fullDayDateFormatter()->stringFromDate(now) },
        { "${ThisMonth}", WFKDateFormatter::fullMonthDateFormatter()->stringFromDate(now) },
        { "${Subject}", legacy.valueForProperty(kWCMKEmailTitleProperty).toString() },
        { "${FromAddress}", sender },
        { "${FromName}", senderName },
    };
    for (const QString &property : { kWCMKEmailHtmlBodyProperty, kWCMKEmailTextBodyProperty }) {
        const QVariant body = legacy.valueForProperty(property);
        if (!body.isValid())
            continue;
        const bool html = property == kWCMKEmailHtmlBodyProperty;
        QString text = body.toString();
        for (const auto &[placeholder, value] : replacements)
            text.replace(QLatin1String(placeholder), html ? value.toHtmlEscaped() : value);
        email->setValueForProperty(text, property);
    }

    QString address = sender;
    if (address.isEmpty() && me)
        if (const auto list = WCKMultiValue::fromVariant(me->valueForProperty(kABEmailProperty)))
            address = WCKMultiValue::primaryValue(*list).toString();
    if (address.isEmpty())
        address = QStringLiteral("noemail@%1").arg(QSysInfo::machineHostName());
    email->setValueForProperty(address, kWCMKEmailSenderProperty);
    QString name = senderName;
    if (name.isEmpty() && me)
        name = me->displayFullName();
    if (name.isEmpty())
        name = platform::userFullName();
    email->setValueForProperty(name, kWCMKEmailSenderNameProperty);
    if (const QVariant names = legacy.valueForProperty(kWCMKEmailRecipientsNamesProperty); names.isValid())
        email->setValueForProperty(names, kWCMKEmailRecipientsNamesProperty);
    return email;
}

WMEKDocument *WABAddressBookMailTemplates::openEmailTo(const QVariantMap &values)
{
    const std::shared_ptr<WCMKEmail> email = emailFromLegacyTemplate(values, meCard(), QDateTime::currentDateTime());
    WMEKDocument *document = WMEKDocumentController::openUntitledDocumentOfType(WMEKDocument::kTypeEmail, true, email.get());
    if (!document) {
        AlertRequest request;
        request.messageText = emailTemplateString(QStringLiteral("Cannot display email edition window!"));
        request.informativeText = emailTemplateString(QStringLiteral(
            "Pelmora can not display an email edition window as required, please check your template and/or your emails settings."));
        request.buttons = { emailTemplateString(QStringLiteral("OK")) };
        Alert::run(request);
        return nullptr;
    }
    registerDocument(document);
    document->setTemplateEditing(true);
    return document;
}

// Send-mail menus -----------------------------------------------------------

CWTemplate *WABAddressBookMailTemplates::templateOfMenuItem(const QAction *item)
{
    return item ? qobject_cast<CWTemplate *>(item->data().value<QObject *>()) : nullptr;
}

void WABAddressBookMailTemplates::menuNeedsUpdate(QMenu *menu)
{
    if (!menu)
        return;
    if (menu == m_actionMenu) {
        updateActionMenu();
        return;
    }
    ManagedObjectContext *context = managedObjectContext();
    // Names sort as plain strings (case-sensitive), the way the store's
    // own ordering compares them; a template without a name comes first.
    const SortDescriptor byNameDescriptor(QStringLiteral("name"));
    const auto fetch = [context](const QString &entity, const Predicate &predicate, const QList<SortDescriptor> &order) {
        ObjectStoreError error;
        QList<ManagedObject *> found;
        FetchRequest request(entity, predicate);
        request.sortDescriptors = order;
        if (context)
            found = context->executeFetchRequest(request, &error);
        if (error.isError())
            log(QStringLiteral("WABAddressBookMailTemplates, menuNeedsUpdate: error:%1").arg(error.message));
        return found;
    };

    QList<CWTemplate *> ordinary;
    for (ManagedObject *o : fetch(QStringLiteral("Template"), Predicate::predicateWithFormat(QStringLiteral("invitation == 0")),
                                  {SortDescriptor(QStringLiteral("mode")), byNameDescriptor}))
        if (auto *t = qobject_cast<CWTemplate *>(o))
            ordinary << t;
    const auto byName = [&byNameDescriptor](QObject *a, QObject *b) {
        return byNameDescriptor.compareObject(QVariant::fromValue(a), QVariant::fromValue(b)) < 0;
    };

    // The owner's two items stay; everything after them is made anew.
    QList<QAction *> items = menu->actions();
    while (items.size() > 2) {
        QAction *last = items.takeLast();
        menu->removeAction(last);
        if (QMenu *sub = last->menu(); sub && sub->parent() == menu)
            delete sub; // and its item with it
        else if (last->parent() == menu)
            delete last;
    }
    const QPointer<QObject> target = items.isEmpty() ? nullptr : items.first()->property(kTargetProperty).value<QObject *>();
    // A template item sends what the owner's first item sends: it is
    // offered only while that command would be taken (people selected, with
    // an address, where the receiver says so).
    const bool sendable = items.isEmpty() || mailCommandIsTaken(items.first(), target);

    const auto addTemplateItem = [&target, sendable](QMenu *into, CWTemplate *t, const QString &imageName) {
        const QString subject = t->subject().isEmpty() ? emailTemplateString(QStringLiteral("(No Subject)")) : t->subject();
        QAction *item = into->addAction(QStringLiteral("%1 | %2").arg(t->name(), subject));
        item->setData(QVariant::fromValue<QObject *>(t));
        item->setIcon(WABTemplateMenuIcons::icon(imageName));
        item->setProperty("imageName", imageName);
        item->setProperty(kTargetProperty, QVariant::fromValue<QObject *>(target.data()));
        item->setEnabled(sendable);
        QObject::connect(item, &QAction::triggered, item, [item, target] {
            if (target)
                sendSelector(target, "sendMailTo:", item);
            else
                ResponderChain::sendAction("sendMailTo:", item);
        });
    };

    auto *all = new QMenu(emailTemplateString(QStringLiteral("All Templates")), menu);
    QAction *allItem = menu->addMenu(all);
    allItem->setIcon(WABTemplateMenuIcons::icon(QStringLiteral("AllTemplates16")));
    allItem->setProperty("imageName", QStringLiteral("AllTemplates16"));
    for (CWTemplate *t : ordinary)
        addTemplateItem(all, t, t->mode() == CWTemplate::Html ? QStringLiteral("MailHtml16") : QStringLiteral("MailRich16"));

    QList<CWTemplateGroup *> groups;
    for (ManagedObject *o : fetch(QStringLiteral("TemplateGroup"), Predicate(), {byNameDescriptor}))
        if (auto *g = qobject_cast<CWTemplateGroup *>(o))
            groups << g;
    for (CWTemplateGroup *group : groups) {
        QList<CWTemplate *> members;
        for (CWTemplate *t : group->templates())
            if (t->invitation() == 0)
                members << t;
        QAction *groupItem = nullptr;
        if (members.isEmpty()) {
            // A group without templates has nothing to send: it is shown, disabled.
            groupItem = menu->addAction(group->name());
            groupItem->setEnabled(false);
        } else {
            auto *sub = new QMenu(group->name(), menu);
            groupItem = menu->addMenu(sub);
            std::stable_sort(members.begin(), members.end(), byName);
            for (CWTemplate *t : members)
                addTemplateItem(sub, t,
                                t->mode() == CWTemplate::RichText ? QStringLiteral("MailRich16")
                                : t->mode() == CWTemplate::Html   ? QStringLiteral("MailHtml16")
                                                                  : QStringLiteral("MailPlain16"));
        }
        groupItem->setIcon(WABTemplateMenuIcons::icon(QStringLiteral("Folder16")));
        groupItem->setProperty("imageName", QStringLiteral("Folder16"));
    }
}
