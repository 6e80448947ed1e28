#include "WMEKDocument.h"

#include "WMEKAddressCheck.h"
#include "WMEKAttachmentDrawer.h"
#include "WMEKBodyTextEdit.h"
#include "WMEKCloseSearchButton.h"
#include "WMEKDocumentBgView.h"
#include "WMEKDocumentUi.h"
#include "WMEKEmailFormat.h"
#include "WMEKHasTemplateButton.h"
#include "WMEKHasTemplateView.h"
#include "WMEKHtmlPreviewPane.h"
#include "WMEKRecipientCell.h"
#include "WMEKRecipientTableModel.h"
#include "WMEKRecipientTokenField.h"
#include "WMEKSaveAsPanel.h"
#include "WMEKWarningDocumentView.h"

#include "WTKImageBrowserCell.h"

#include "WCKAddressBook.h"
#include "WCMKConstants.h"
#include "WCMKEmail.h"
#include "WEMKSendEmailController.h"
#include "WFKHtmlReplacement.h"

#include "platform/foundation/Log.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABSearchElement.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserAccount.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"
#include "platform/ui/WindowEdited.h"

#include <QAction>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTimer>

#include <algorithm>

namespace {

WMEKRecipientPtr recipientOf(const QVariant &object)
{
    return object.canConvert<WMEKRecipientPtr>() ? object.value<WMEKRecipientPtr>() : nullptr;
}

} // namespace

const QString WMEKDocument::kTypeEmail = QStringLiteral("NV4Email");
const QString WMEKDocument::kTypeEmailing = QStringLiteral("NV4Emailing");

// The document's answers to its three token fields.
class WMEKRecipientTokenDelegate : public platform::TokenFieldDelegate
{
public:
    explicit WMEKRecipientTokenDelegate(WMEKDocument *document) : m_document(document) { }
    QVariant representedObjectForEditingString(platform::TokenField *field, const QString &text) override
    {
        auto *f = static_cast<WMEKRecipientTokenField *>(field);
        if (WMEKRecipientPtr r = m_document->recipientForEditingString(text.trimmed(), f->deliveryField()))
            return QVariant::fromValue(r);
        return text.trimmed();
    }
    QString displayStringForRepresentedObject(platform::TokenField *, const QVariant &object) override
    {
        const WMEKRecipientPtr r = recipientOf(object);
        return r ? r->displayName() : object.toString();
    }
    // A recipient's token is edited as its address, a plain one as its text.
    QString editingStringForRepresentedObject(platform::TokenField *, const QVariant &object) override
    {
        const WMEKRecipientPtr r = recipientOf(object);
        return r ? r->emailAddress() : object.toString();
    }

private:
    WMEKDocument *m_document;
};

WMEKDocument::WMEKDocument(QObject *parent)
    : QObject(parent)
    , m_editor(std::make_unique<WMEKMessageEditorController>())
    , m_ui(std::make_unique<WMEKDocumentUi>())
    , m_tokenDelegate(std::make_unique<WMEKRecipientTokenDelegate>(this))
{
    buildWindow();
    m_editor->setDelegate(this);
    WMEKDocumentUi &u = *m_ui;

    connect(u.hasTemplateButton, &QAbstractButton::clicked, this, [this](bool on) { setTemplateEditing(on); });
    // The strip's close button ends the template's edition and drops the
    // template: the browser goes back to its no-template item with it.
    connect(u.hasTemplateCloseButton, &QAbstractButton::clicked, this, [this] {
        if (m_templateEditing)
            setTemplateEditing(false);
        loadTemplate({});
        m_ui->templateBrowser->setCurrentIndex(m_ui->templateModel->index(0, 0));
    });
    connect(u.recipientsTableView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (!m_selectingRow)
                    selectRecipientRow(current.isValid() ? current.row() : -1);
            });
    u.recipientsTableView->viewport()->installEventFilter(this);
    u.recipientsTableView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(u.recipientsTableView, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QListView *table = m_ui->recipientsTableView;
        if (QMenu *menu = menuForRecipientRow(table->indexAt(at).row(), table)) {
            menu->exec(table->viewport()->mapToGlobal(at));
            delete menu;
        }
    });
    connect(u.recipientCell, &WMEKRecipientCell::removeClicked, this, [this](int row) { deleteRecipientRow(row); });
    connect(u.addRecipientButton, &QPushButton::clicked, this, [this] {
        if (m_delegate)
            m_delegate->displayPeoplePickerForDocument(this);
    });
    connect(u.useBccCheckButton, &QCheckBox::toggled, u.recipientsModel, &WMEKRecipientTableModel::setUseBcc);
    connect(u.fromComboBox, &QComboBox::editTextChanged, this, [this] { updateToolbar(); });

    for (WMEKRecipientTokenField *field : { u.toTextField, u.ccTextField, u.bccTextField }) {
        field->setTokenFieldDelegate(m_tokenDelegate.get());
        connect(field, &platform::TokenField::contentHeightChanged, this, [this] { fitHeader(); });
        field->completions = [this](const QString &typed) { return completionsForSubstring(typed); };
        field->writeObjects = [](const QVariantList &objects) {
            QVariantList out;
            for (const QVariant &o : objects)
                if (const WMEKRecipientPtr r = recipientOf(o))
                    out << r->dicoRepresentation();
            return out;
        };
        field->readObjects = [this](const QVariantList &dictionaries, int deliveryField) {
            QVariantList out;
            for (const QVariant &d : dictionaries) {
                const QVariantMap map = d.toMap();
                WCKPersonPtr person;
                const QString uid = map.value(QStringLiteral("recipientPersonUID")).toString();
                if (!uid.isEmpty())
                    person = std::dynamic_pointer_cast<WCKPerson>(WCKAddressBook::sharedAddressBook()->recordForUniqueId(uid));
                auto r = std::make_shared<WMEKRecipient>(map.value(QStringLiteral("emailAddress")).toString(), person,
                                                         deliveryField);
                m_recipients.append(r);
                out << QVariant::fromValue(r);
            }
            sortRecipients();
            reloadTable();
            return out;
        };
        field->menuForObject = [this](const QVariant &object, QWidget *parent) -> QMenu * {
            const WMEKRecipientPtr r = recipientOf(object);
            return r ? menuForRecipient(r, parent) : nullptr;
        };
        connect(field, &platform::TokenField::tokensChanged, this,
                [this, field] { tokensChanged(field->deliveryField()); });
    }
    connect(u.bodyTextView, &QTextEdit::textChanged, this, [this] {
        if (!m_loadingViews && m_massMailing && !isHtml()) {
            storeMergedEdit(kWCMKEmailHtmlBodyProperty, m_ui->bodyTextView->isPlain() ? QString() : m_ui->bodyTextView->bodyHtml());
            storeMergedEdit(kWCMKEmailTextBodyProperty, m_ui->bodyTextView->bodyText());
            // A recipient's message touched up is a change like any other:
            // the window shows it and closing or quitting asks.
            markEdited();
        }
    });
    connect(u.bodyHtmlCodeTextView, &QPlainTextEdit::textChanged, this, [this] {
        if (m_loadingViews)
            return;
        storeMergedEdit(kWCMKEmailHtmlBodyProperty, m_ui->bodyHtmlCodeTextView->toPlainText());
        markEdited();
    });
    connect(u.bodyHtmlTextView, &QPlainTextEdit::textChanged, this, [this] {
        if (m_loadingViews)
            return;
        storeMergedEdit(kWCMKEmailTextBodyProperty, m_ui->bodyHtmlTextView->toPlainText());
        markEdited();
    });
    // Save (the toolbar item, enabled once the message is edited) and Save As
    // (always) save the message as a template; the document is never written
    // to a file of its own.
    const auto saveAsked = [this] {
        const QString title = askTitle ? askTitle(m_chosenTemplate.value(QStringLiteral("name")).toString()) : QString();
        if (!title.isEmpty())
            saveAsModel(title);
    };
    QAction *save = u.items.value(QStringLiteral("SaveAsModel"));
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this, saveAsked);
    auto *saveAs = new QAction(wmekString(QStringLiteral("Save")), u.window);
    saveAs->setObjectName(QStringLiteral("SaveAsModelAs"));
    saveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    u.window->addAction(saveAs);
    connect(saveAs, &QAction::triggered, this, saveAsked);
    askTitle = [this](const QString &proposed) {
        WMEKSaveAsPanel panel(proposed, m_templates, m_ui->window);
        return panel.exec() == QDialog::Accepted ? panel.title() : QString();
    };

    setMergedViewsEditable(false);
    updateMergedViews();
    setFilteredTemplatesArray({});
    setSenderDefaultsFromMeCard();
    updateToolbar();
    m_ui->window->setWindowTitle(displayName());
}

WMEKDocument::~WMEKDocument()
{
    for (auto &sender : m_senders)
        sender->setDelegate(nullptr);
    for (WMEKRecipientTokenField *field : { m_ui->toTextField, m_ui->ccTextField, m_ui->bccTextField })
        field->setTokenFieldDelegate(nullptr);
    delete m_ui->window;
}

QMainWindow *WMEKDocument::emailWindow() const
{
    return m_ui->window;
}

void WMEKDocument::setSenderDefaultsFromMeCard()
{
    const WCKPersonPtr me = WCKAddressBook::sharedAddressBook()->me();
    if (!me) {
        m_ui->fromNameTextField->setText(platform::userFullName());
        return;
    }
    const bool company = (me->valueForProperty(platform::kABPersonFlags).toInt() & 7) == 1;
    m_ui->fromNameTextField->setText(company ? me->displayOrganizationName() : me->displayFullName());
    const QStringList addresses = wmekEmailAddresses(*me);
    if (!addresses.isEmpty()) {
        m_ui->fromComboBox->clear();
        m_ui->fromComboBox->addItems(addresses);
        m_ui->fromComboBox->setEditText(wmekPrimaryEmailAddress(*me));
    }
}

void WMEKDocument::setDocDelegate(WMEKDocDelegateProtocol *delegate)
{
    if (delegate == m_delegate)
        return;
    m_delegate = delegate;
    if (!delegate)
        return;
    m_ui->window->setWindowTitle(displayName());
    applyDelegateToToolbar();
}

void WMEKDocument::applyDelegateToToolbar()
{
    // What the delegate turns off leaves the bar and its customisation.
    const bool picker = m_delegate->shouldEnableRecipientPickerForDocument(this);
    m_ui->addRecipientButton->setVisible(picker);
    const QList<std::pair<QString, bool>> kept = {
        { QStringLiteral("PeoplePicker"), picker },
        { QStringLiteral("MassMailing"), m_delegate->shouldHaveMassMailing() },
        { QStringLiteral("TemplateManager"), m_delegate->shouldHaveOpenTemplateManager() },
        { QStringLiteral("EmailSettings"), m_delegate->shouldHaveOpenEmailSettings() },
        { QStringLiteral("SaveAsModel"), m_delegate->shouldHaveSaveAsModel() },
    };
    for (const auto &[identifier, keep] : kept)
        if (!keep)
            removeToolbarItem(identifier);
}

void WMEKDocument::updateToolbar()
{
    m_ui->items.value(QStringLiteral("SendEmail"))->setEnabled(canSend());
    m_ui->items.value(QStringLiteral("SaveAsModel"))->setEnabled(m_modified);
    // While the template is edited the template chooser and the mass-mailing
    // switch (item and both segments) are off; the merged view turns them on.
    m_ui->items.value(QStringLiteral("Templates"))->setEnabled(!m_templateEditing);
    if (QAction *mass = m_ui->items.value(QStringLiteral("MassMailing")))
        mass->setEnabled(!m_templateEditing);
    for (QAbstractButton *segment : m_ui->massMailingSegmentedControl->buttons())
        segment->setEnabled(!m_templateEditing);
}

// ---- Loading ----

QStringList WMEKDocument::attachments() const
{
    return m_ui->attachments->paths();
}

void WMEKDocument::showAttachments(const QStringList &paths)
{
    m_ui->attachments->removeAllAttachedFiles();
    m_ui->attachments->addAttachedFiles(paths);
    // Files that come with a message or a template are shown; loading never
    // closes an open drawer.
    if (!paths.isEmpty())
        m_ui->attachmentDrawer->show();
}

void WMEKDocument::attachmentActivated()
{
    m_ui->attachmentDrawer->setVisible(!m_ui->attachmentDrawer->isVisible());
}

void WMEKDocument::setAttachments(const QStringList &paths)
{
    showAttachments(paths);
    markEdited();
}

void WMEKDocument::loadEmail(const WCMKEmail &email)
{
    const QVariantMap d = email.dictionaryRepresentation();
    showAttachments(d.value(kWCMKEmailFilesProperty).toStringList());
    if (d.contains(kWCMKEmailTitleProperty)) {
        m_editor->setTemplateSubject(d.value(kWCMKEmailTitleProperty).toString());
        m_ui->subjectReadOnlyTextField->setText(d.value(kWCMKEmailTitleProperty).toString());
    }
    if (d.contains(kWCMKEmailSenderProperty))
        m_ui->fromComboBox->setEditText(d.value(kWCMKEmailSenderProperty).toString());
    if (d.contains(kWCMKEmailSenderNameProperty))
        m_ui->fromNameTextField->setText(d.value(kWCMKEmailSenderNameProperty).toString());
    if (d.value(kWCMKEmailEditionTextModeProperty).toString() == QLatin1String("2")) {
        m_editor->setIsHtml(true);
        m_editor->setTemplateHtmlBody(d.value(kWCMKEmailHtmlBodyProperty).toString());
        m_editor->setTemplateTextBody(d.value(kWCMKEmailTextBodyProperty).toString());
    } else {
        m_editor->setIsHtml(false);
        if (d.contains(kWCMKEmailHtmlBodyProperty))
            m_editor->setTemplateHtmlBody(d.value(kWCMKEmailHtmlBodyProperty).toString());
        else if (d.contains(kWCMKEmailTextBodyProperty))
            m_editor->setTemplateHtmlBody(WFKHtmlReplacement::htmlStringFromPlainText(d.value(kWCMKEmailTextBodyProperty).toString()));
    }
    m_editor->setTemplateSubject(d.contains(kWCMKEmailTitleProperty) ? d.value(kWCMKEmailTitleProperty).toString() : QString());
    m_editor->updateViews();
    // Only the control shows the edition mode; the user switches it.
    m_ui->massMailingSegmentedControl->button(d.value(kWCMKEmailEditionModeProperty).toInt() == 1 ? 1 : 0)->setChecked(true);
    const QString invit = d.value(kWCMKEmailInvitStatusProperty).toString();
    if (invit == QLatin1String("REQUEST"))
        m_invitStatus = Request;
    else if (invit == QLatin1String("REPLY"))
        m_invitStatus = Reply;
    const QStringList keys = { kWCMKEmailRecipientsProperty, kWCMKEmailCcProperty, kWCMKEmailBccProperty };
    for (int field = 0; field < 3; ++field)
        for (const QString &address : d.value(keys[field]).toStringList())
            if (!address.isEmpty())
                m_recipients.append(std::make_shared<WMEKRecipient>(address, nullptr, field));
    sortRecipients();
    dropMergedMessages();
    reloadTable();
    updateMergedViews();
    updateFields();
    m_ui->window->setWindowTitle(displayName());
}

void WMEKDocument::loadRecipients(const QList<WCKPersonPtr> &persons)
{
    for (const WCKPersonPtr &p : persons) {
        if (!p || wmekEmailAddresses(*p).isEmpty())
            continue;
        m_recipients.append(std::make_shared<WMEKRecipient>(wmekPrimaryEmailAddress(*p), p, WMEKRecipient::To));
    }
    recipientsDidChange();
    updateFields();
}

void WMEKDocument::loadRecipientsAndEmails(const QList<WCKPersonPtr> &persons, const QStringList &addresses,
                                           int deliveryField)
{
    // An address past the contacts given is a recipient without contact.
    for (qsizetype i = 0; i < addresses.size(); ++i)
        m_recipients.append(std::make_shared<WMEKRecipient>(addresses.at(i), persons.value(i), deliveryField));
    recipientsDidChange();
    updateFields();
}

// ---- Recipients ----

void WMEKDocument::sortRecipients()
{
    std::stable_sort(m_recipients.begin(), m_recipients.end(),
                     [](const WMEKRecipientPtr &a, const WMEKRecipientPtr &b) { return a->deliveryField() < b->deliveryField(); });
}

void WMEKDocument::reloadTable()
{
    m_selectingRow = true;
    m_ui->recipientsModel->reload();
    if (m_selectedRow >= 1 && m_selectedRow <= m_recipients.size())
        m_ui->recipientsTableView->setCurrentIndex(m_ui->recipientsModel->index(m_selectedRow));
    else
        m_selectedRow = -1;
    m_selectingRow = false;
    updateToolbar();
    emit recipientsChanged();
}

void WMEKDocument::recipientsDidChange()
{
    sortRecipients();
    // A recipient's own message names that recipient only: one added or
    // removed beside it changes nothing in it, and what the user touched up
    // in it stays.
    reloadTable();
}

void WMEKDocument::addRecipient(const WMEKRecipientPtr &recipient)
{
    m_recipients.append(recipient);
    recipientsDidChange();
    updateFields();
}

void WMEKDocument::removeRecipient(const WMEKRecipientPtr &recipient)
{
    m_recipients.removeAll(recipient);
    recipientsDidChange();
    updateFields();
}

void WMEKDocument::updateFields()
{
    m_updatingFields = true;
    QList<QVariantList> byField(3);
    for (const WMEKRecipientPtr &r : m_recipients)
        if (r->deliveryField() >= 0 && r->deliveryField() <= 2)
            byField[r->deliveryField()] << QVariant::fromValue(r);
    const QList<WMEKRecipientTokenField *> fields = { m_ui->toTextField, m_ui->ccTextField, m_ui->bccTextField };
    for (int i = 0; i < 3; ++i) {
        // Plain tokens (texts that are no address) stay where they were typed.
        QVariantList objects = byField[i];
        for (const QVariant &o : fields[i]->objectValue())
            if (!recipientOf(o))
                objects << o;
        if (objects != fields[i]->objectValue())
            fields[i]->setObjectValue(objects);
    }
    m_updatingFields = false;
    if (!m_templateEditing)
        mergeContent();
}

void WMEKDocument::tokensChanged(int deliveryField)
{
    if (m_updatingFields)
        return;
    const QList<WMEKRecipientTokenField *> fields = { m_ui->toTextField, m_ui->ccTextField, m_ui->bccTextField };
    if (deliveryField < 0 || deliveryField > 2)
        return;
    QList<WMEKRecipientPtr> shown;
    for (const QVariant &o : fields[deliveryField]->objectValue())
        if (const WMEKRecipientPtr r = recipientOf(o))
            shown << r;
    bool changed = false;
    for (auto it = m_recipients.begin(); it != m_recipients.end();) {
        if ((*it)->deliveryField() == deliveryField && !shown.contains(*it)) {
            it = m_recipients.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    // Tokens dropped or typed into this field that the list lacks.
    for (const WMEKRecipientPtr &r : shown)
        if (!m_recipients.contains(r)) {
            m_recipients.append(r);
            changed = true;
        }
    if (changed) {
        recipientsDidChange();
        scheduleMerge();
    }
}

WMEKRecipientPtr WMEKDocument::recipientForEditingString(const QString &text, int deliveryField)
{
    WCKPersonPtr person;
    const qsizetype i = m_completionEmails.indexOf(text);
    if (i >= 0)
        person = m_completionPersons.value(i);
    else if (!WMEKCheckEmail(text))
        return nullptr;
    else
        person = contactWithAddress(text);
    // The token field adds the recipient's token; tokensChanged adds it to the list.
    return std::make_shared<WMEKRecipient>(text, person, deliveryField);
}

WCKPersonPtr WMEKDocument::contactWithAddress(const QString &address) const
{
    // A completed address was typed out in full: it still names its contact.
    const auto element = WCKPerson::searchElementForProperty(platform::kABEmailProperty, QString(), QString(), address,
                                                              platform::kABEqualCaseInsensitive);
    for (const WCKRecordPtr &record : WCKAddressBook::sharedAddressBook()->recordsMatchingSearchElement(element))
        if (const WCKPersonPtr person = std::dynamic_pointer_cast<WCKPerson>(record))
            return person;
    return nullptr;
}

QStringList WMEKDocument::completionsForSubstring(const QString &typed)
{
    m_completionEmails.clear();
    m_completionPersons.clear();
    if (typed.isEmpty())
        return {};
    const auto element = WCKPerson::searchElementForProperty(platform::kABEmailProperty, QString(), QString(), typed,
                                                              platform::kABPrefixMatchCaseInsensitive);
    for (const WCKRecordPtr &record : WCKAddressBook::sharedAddressBook()->recordsMatchingSearchElement(element)) {
        const WCKPersonPtr person = std::dynamic_pointer_cast<WCKPerson>(record);
        if (!person)
            continue;
        for (const QString &address : wmekEmailAddresses(*person)) {
            if (m_completionEmails.contains(address) || !address.startsWith(typed, Qt::CaseInsensitive) || address == typed)
                continue;
            m_completionEmails << address;
            m_completionPersons << person;
        }
    }
    return m_completionEmails;
}

QMenu *WMEKDocument::menuForRecipient(const WMEKRecipientPtr &r, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    const QStringList addresses = r->recipientPerson() ? wmekEmailAddresses(*r->recipientPerson()) : QStringList();
    if (addresses.isEmpty()) {
        QAction *a = menu->addAction(r->emailAddress());
        a->setCheckable(true);
        a->setChecked(true);
        return menu;
    }
    for (const QString &address : addresses) {
        QAction *a = menu->addAction(address);
        a->setCheckable(true);
        a->setChecked(address == r->storedEmailAddress());
        connect(a, &QAction::triggered, this, [this, r, address] {
            r->setEmailAddress(address);
            dropMergedMessages();
            reloadTable();
            updateFields();
        });
    }
    return menu;
}

bool WMEKDocument::dropContacts(const QStringList &uniqueIds)
{
    if (uniqueIds.isEmpty())
        return false;
    if (m_templateEditing)
        setTemplateEditing(false);
    for (const WMEKRecipientPtr &r : m_recipients)
        r->setSelected(false);
    for (const QString &id : uniqueIds) {
        const WCKPersonPtr person = std::dynamic_pointer_cast<WCKPerson>(WCKAddressBook::sharedAddressBook()->recordForUniqueId(id));
        if (!person)
            continue;
        const QString address = wmekPrimaryEmailAddress(*person);
        if (!address.isEmpty())
            m_recipients.append(std::make_shared<WMEKRecipient>(address, person, WMEKRecipient::To));
    }
    m_selectedRow = -1;
    recipientsDidChange();
    updateFields();
    if (m_massMailing && !m_recipients.isEmpty())
        selectRecipientRow(1);
    return true;
}

void WMEKDocument::deleteRecipientRow(int row)
{
    if (m_templateEditing)
        setTemplateEditing(false);
    if (row < 1 || row > m_recipients.size())
        return;
    m_recipients.removeAt(row - 1);
    if (m_selectedRow == row)
        m_selectedRow = -1;
    recipientsDidChange();
    if (!m_massMailing)
        updateFields();
}

bool WMEKDocument::recipientTablePressed(int row)
{
    // A mass mailing keeps its recipient chosen: a click below the rows is
    // refused before anything else, the template's edition included.
    if (row < 0 && m_massMailing && !m_recipients.isEmpty())
        return true;
    if (m_templateEditing)
        setTemplateEditing(false);
    if (m_recipients.isEmpty()) {
        // The header and the placeholder cannot be chosen: a click there adds recipients.
        QTimer::singleShot(100, this, [this] {
            if (m_delegate && !m_closing)
                m_delegate->displayPeoplePickerForDocument(this);
        });
        return false;
    }
    if (row < 0) {
        for (const WMEKRecipientPtr &r : m_recipients)
            r->setSelected(false);
        m_selectedRow = -1;
        m_selectingRow = true;
        m_ui->recipientsTableView->clearSelection();
        m_ui->recipientsTableView->setCurrentIndex(QModelIndex());
        m_selectingRow = false;
        reloadTable();
    }
    return false;
}

QMenu *WMEKDocument::menuForRecipientRow(int row, QWidget *parent)
{
    if (row < 1 || row > m_recipients.size())
        return nullptr;
    return menuForRecipient(m_recipients.at(row - 1), parent);
}

bool WMEKDocument::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->templateBrowser->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const int i = m_ui->templateBrowser->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint()).row();
        if (m_delegate && i >= 1 && i <= m_filteredTemplates.size())
            m_delegate->templateWasDoubleClicked(m_filteredTemplates.at(i - 1).toMap(), this);
    }
    if (watched == m_ui->recipientsTableView->viewport() && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
        && recipientTablePressed(m_ui->recipientsTableView->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint()).row()))
        return true;
    return QObject::eventFilter(watched, event);
}

// ---- Working mode ----

void WMEKDocument::setTemplateEditing(bool editing)
{
    m_templateEditing = editing;
    m_ui->hasTemplateButton->setChecked(editing);
    m_ui->hasTemplateCloseButton->setSelectedLook(editing);
    if (editing) {
        m_selectedRow = -1;
        m_ui->recipientsTableView->clearSelection();
        for (const WMEKRecipientPtr &r : m_recipients)
            r->setSelected(false);
        displayError(5);
        m_ui->messageMainView->setCurrentIndex(1);
    } else {
        hideError();
        m_ui->messageMainView->setCurrentIndex(0);
        updateMergedViews();
        mergeContent();
    }
    reloadTable();
    updateToolbar();
    m_ui->window->setWindowTitle(displayName());
}

void WMEKDocument::setMergedViewsEditable(bool editable)
{
    m_ui->bodyTextView->setReadOnly(!editable);
    m_ui->bodyHtmlCodeTextView->setReadOnly(!editable);
    m_ui->bodyHtmlTextView->setReadOnly(!editable);
}

void WMEKDocument::updateMergedViews()
{
    m_ui->renderingView->setCurrentIndex(isHtml() ? 1 : 0);
}

int WMEKDocument::massMailingSegment() const
{
    return m_ui->massMailingSegmentedControl->checkedId();
}

void WMEKDocument::massMailingButtonActivated(int segment)
{
    m_ui->massMailingSegmentedControl->button(segment == 1 ? 1 : 0)->setChecked(true);
    if (m_templateEditing)
        setTemplateEditing(false);
    if ((segment == 1) == m_massMailing)
        return;
    hideError();
    m_massMailing = segment == 1;
    WMEKDocumentUi &u = *m_ui;
    for (QWidget *w : std::initializer_list<QWidget *>{ u.toPrefixField, u.toTextField, u.ccPrefixTextField, u.ccTextField,
                                                        u.bccPrefixTextField, u.bccTextField })
        w->setVisible(!m_massMailing);
    u.useBccCheckButton->setVisible(m_massMailing);
    u.background->setMassMailing(m_massMailing);
    fitHeader();
    dropMergedMessages();
    for (const WMEKRecipientPtr &r : m_recipients)
        r->setSelected(false);
    // In a mass mailing each recipient's own message may be touched up.
    setMergedViewsEditable(m_massMailing);
    mergeContent();
    // The row chosen stays chosen; without one the first recipient is.
    if (selectedRecipient())
        selectRecipientRow(m_selectedRow);
    else if (!m_recipients.isEmpty())
        selectRecipientRow(1);
    reloadTable();
}

// The recipient fields are one line high and grow, up to a few lines, to
// show the recipients their chips wrap onto; the header band grows with
// them. A field that would need more shows its last lines and scrolls.
void WMEKDocument::fitHeader()
{
    constexpr int oneLine = 24;
    constexpr int mostLines = 4;
    WMEKDocumentUi &u = *m_ui;
    int extra = 0;
    for (WMEKRecipientTokenField *field : { u.toTextField, u.ccTextField, u.bccTextField }) {
        // The field's own layout pads a line by a few points more than a row of the band.
        const int lines = field->heightForWidth(field->width()) - field->minimumSizeHint().height();
        const int height = oneLine + qBound(0, lines, (mostLines - 1) * platform::TokenField::lineStep());
        field->setFixedHeight(height);
        if (!m_massMailing)
            extra += height - oneLine;
    }
    u.background->setExtraBandHeight(extra);
    u.header->setFixedHeight(WMEKDocumentBgView::headerBandHeight(false, m_massMailing) + extra);
    u.background->update();
}

// ---- Merging ----

WMEKMerge::Values WMEKDocument::mergeValues(const QString &to, const QString &subject) const
{
    WMEKMerge::Values v;
    v.to = to;
    v.fromName = m_ui->fromNameTextField->text();
    v.from = m_ui->fromComboBox->currentText();
    v.subject = subject;
    v.replyStatus = m_replyStatus;
    v.relatedEvent = m_relatedEvent;
    v.relatedTodo = m_relatedTodo;
    return v;
}

QString WMEKDocument::mergePart(const QString &text, int part, const QList<WCKPersonPtr> &contacts, const QString &to,
                                const QString &subject) const
{
    QString s = text;
    auto *self = const_cast<WMEKDocument *>(this);
    if (m_delegate) {
        if (part == int(WMEKMerge::Part::Subject))
            s = m_delegate->mergeContactKeysWithSubject(s, contacts, self);
        else if (part == int(WMEKMerge::Part::HtmlBody))
            s = m_delegate->mergeContactKeysWithHtmlBody(s, contacts, self);
        else
            s = m_delegate->mergeContactKeysWithTextBody(s, contacts, self);
    }
    return WMEKMerge::replaceKeys(s, WMEKMerge::Part(part), mergeValues(to, subject));
}

QString WMEKDocument::allRecipientsTo() const
{
    // Bcc recipients stay hidden from everyone else.
    QStringList addresses;
    for (const WMEKRecipientPtr &r : m_recipients)
        if (r->deliveryField() != WMEKRecipient::Bcc)
            addresses << r->emailAddress();
    return addresses.join(QStringLiteral(", "));
}

QList<WCKPersonPtr> WMEKDocument::allRecipientContacts() const
{
    QList<WCKPersonPtr> contacts;
    for (const WMEKRecipientPtr &r : m_recipients)
        contacts << r->recipientPerson();
    return contacts;
}

QString WMEKDocument::mergeSubjectWithAllRecipients() const
{
    const QString t = m_editor->templateSubject();
    if (t.isNull())
        return QString(QLatin1String(""));
    if (m_recipients.isEmpty())
        return t;
    return mergePart(t, int(WMEKMerge::Part::Subject), allRecipientContacts(), allRecipientsTo(), QString());
}

QString WMEKDocument::mergeHtmlBodyWithAllRecipients(const QString &subject) const
{
    const QString t = m_editor->templateHtmlBody();
    if (t.isEmpty())
        return QString(QLatin1String(""));
    if (m_recipients.isEmpty())
        return t;
    return mergePart(t, int(WMEKMerge::Part::HtmlBody), allRecipientContacts(), allRecipientsTo(), subject);
}

QString WMEKDocument::mergeTextBodyWithAllRecipients(const QString &subject) const
{
    const QString t = m_editor->templateTextBody();
    if (t.isEmpty())
        return QString(QLatin1String(""));
    if (m_recipients.isEmpty())
        return t;
    return mergePart(t, int(WMEKMerge::Part::TextBody), allRecipientContacts(), allRecipientsTo(), subject);
}

std::shared_ptr<WCMKEmail> WMEKDocument::mergeContentWithRecipient(const WMEKRecipientPtr &r)
{
    QList<WCKPersonPtr> contacts;
    if (r->recipientPerson())
        contacts << r->recipientPerson();
    const QString to = r->emailAddress();
    // The recipient's message holds its merged parts only.
    QVariantMap parts;
    // "${email.subject}" in a body names the subject this recipient gets,
    // as it names the merged subject of a single message.
    QString subject;
    if (!m_editor->templateSubject().isNull()) {
        subject = mergePart(m_editor->templateSubject(), int(WMEKMerge::Part::Subject), contacts, to, QString());
        parts.insert(kWCMKEmailTitleProperty, subject);
    }
    if (!m_editor->templateHtmlBody().isEmpty())
        parts.insert(kWCMKEmailHtmlBodyProperty,
                     mergePart(m_editor->templateHtmlBody(), int(WMEKMerge::Part::HtmlBody), contacts, to, subject));
    if (!m_editor->templateTextBody().isEmpty())
        parts.insert(kWCMKEmailTextBodyProperty,
                     mergePart(m_editor->templateTextBody(), int(WMEKMerge::Part::TextBody), contacts, to, subject));
    auto m = std::make_shared<WCMKEmail>(parts);
    r->setRecipientEmail(m);
    return m;
}

void WMEKDocument::dropMergedMessages()
{
    for (const WMEKRecipientPtr &r : m_recipients)
        if (r->deliveryStatus() != WMEKRecipient::Sent)
            r->setRecipientEmail(nullptr);
}

void WMEKDocument::scheduleMerge()
{
    if (m_mergeScheduled)
        return;
    m_mergeScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_mergeScheduled = false;
        if (!m_templateEditing && !m_closing)
            mergeContent();
    });
}

void WMEKDocument::mergeContent()
{
    m_loadingViews = true;
    if (!m_massMailing) {
        if (m_recipients.isEmpty())
            displayError(0);
        else
            hideError();
        const QString subject = mergeSubjectWithAllRecipients();
        m_ui->subjectReadOnlyTextField->setText(subject);
        m_ui->subjectReadOnlyTextField->setPlaceholderText(wmekString(QStringLiteral("(No Subject)")));
        const QString current = isHtml() ? m_ui->bodyHtmlCodeTextView->toPlainText() : m_ui->bodyTextView->bodyText();
        // The bodies name the subject as the field shows it.
        const QString shownSubject = subject.isEmpty() ? m_ui->subjectReadOnlyTextField->placeholderText() : subject;
        const QString html = mergeHtmlBodyWithAllRecipients(shownSubject);
        const QString text = mergeTextBodyWithAllRecipients(shownSubject);
        if (current.isEmpty() || !html.isEmpty() || !text.isEmpty()) {
            if (isHtml()) {
                m_ui->bodyHtmlCodeTextView->setPlainText(html);
                m_ui->bodyHtmlTextView->setPlainText(text);
            } else if (!html.isEmpty()) {
                m_ui->bodyTextView->setHtml(html);
            } else if (!text.isEmpty() || current.isEmpty()) {
                m_ui->bodyTextView->setPlainText(text);
            }
        }
    } else {
        if (m_recipients.isEmpty())
            displayError(0);
        if (const WMEKRecipientPtr r = selectedRecipient())
            showRecipientMessage(r);
    }
    m_loadingViews = false;
    m_ui->window->setWindowTitle(displayName());
}

WMEKRecipientPtr WMEKDocument::selectedRecipient() const
{
    return m_selectedRow >= 1 && m_selectedRow <= m_recipients.size() ? m_recipients.at(m_selectedRow - 1) : nullptr;
}

void WMEKDocument::selectRecipientRow(int row)
{
    if (m_templateEditing && row >= 0)
        setTemplateEditing(false);
    if (row == 0 || row > m_recipients.size())
        row = -1;
    m_selectedRow = row;
    if (!m_massMailing) {
        hideError();
        for (const WMEKRecipientPtr &r : m_recipients)
            r->setSelected(row >= 1);
        if (row < 1 && m_recipients.isEmpty() && !m_chosenTemplate.isEmpty())
            displayError(0);
    } else {
        for (const WMEKRecipientPtr &r : m_recipients)
            r->setSelected(false);
        if (const WMEKRecipientPtr r = selectedRecipient()) {
            hideError();
            r->setSelected(true);
            m_loadingViews = true;
            showRecipientMessage(r);
            m_loadingViews = false;
        }
    }
    reloadTable();
}

void WMEKDocument::showRecipientMessage(const WMEKRecipientPtr &r)
{
    const std::shared_ptr<WCMKEmail> m = r->recipientEmail() ? r->recipientEmail() : mergeContentWithRecipient(r);
    m_ui->subjectReadOnlyTextField->setText(m->valueForProperty(kWCMKEmailTitleProperty).toString());
    const QString html = m->valueForProperty(kWCMKEmailHtmlBodyProperty).toString();
    const QString text = m->valueForProperty(kWCMKEmailTextBodyProperty).toString();
    if (isHtml()) {
        m_ui->bodyHtmlCodeTextView->setPlainText(html);
        m_ui->bodyHtmlTextView->setPlainText(text);
    } else if (!html.isEmpty()) {
        m_ui->bodyTextView->setHtml(html);
    } else {
        m_ui->bodyTextView->setPlainText(text);
    }
}

void WMEKDocument::storeMergedEdit(const QString &key, const QString &value)
{
    if (!m_massMailing)
        return;
    const WMEKRecipientPtr r = selectedRecipient();
    if (!r)
        return;
    const std::shared_ptr<WCMKEmail> m = r->recipientEmail() ? r->recipientEmail() : mergeContentWithRecipient(r);
    if (value.isEmpty())
        m->removeValueForProperty(key);
    else
        m->setValueForProperty(value, key);
}

// ---- The composed message ----

namespace {

// The To, Cc and Bcc lists of the recipients, each recipient as text() gives
// it; a field without recipients is left out.
void setRecipientLists(WCMKEmail &email, const QList<WMEKRecipientPtr> &recipients,
                       QString (WMEKRecipient::*text)() const)
{
    const QStringList keys = { kWCMKEmailRecipientsProperty, kWCMKEmailCcProperty, kWCMKEmailBccProperty };
    for (int field = 0; field < 3; ++field) {
        QStringList texts;
        for (const WMEKRecipientPtr &r : recipients)
            if (r->deliveryField() == field)
                texts << ((*r).*text)();
        if (!texts.isEmpty())
            email.setValueForProperty(texts, keys[field]);
    }
}

} // namespace

std::shared_ptr<WCMKEmail> WMEKDocument::createEmailToSend() const
{
    std::shared_ptr<WCMKEmail> email = createEmail();
    setRecipientLists(*email, m_recipients, &WMEKRecipient::recipientText);
    return email;
}

std::shared_ptr<WCMKEmail> WMEKDocument::createEmail() const
{
    auto email = std::make_shared<WCMKEmail>();
    setRecipientLists(*email, m_recipients, &WMEKRecipient::emailAddress);
    const QString subject = wmekHeaderText(m_ui->subjectReadOnlyTextField->text());
    if (!subject.isEmpty())
        email->setValueForProperty(subject, kWCMKEmailTitleProperty);
    const QString senderName = wmekHeaderText(m_ui->fromNameTextField->text());
    if (!senderName.isEmpty())
        email->setValueForProperty(senderName, kWCMKEmailSenderNameProperty);
    if (!m_ui->fromComboBox->currentText().isEmpty())
        email->setValueForProperty(senderAddress(), kWCMKEmailSenderProperty);
    if (isHtml())
        wmekFillHtmlBodies(*email, m_ui->bodyHtmlTextView->toPlainText(), m_ui->bodyHtmlCodeTextView->toPlainText());
    else
        wmekFillRichBody(*email, *m_ui->bodyTextView);
    if (const QStringList files = attachments(); !files.isEmpty())
        email->setValueForProperty(files, kWCMKEmailFilesProperty);
    if (m_invitStatus == Publish)
        email->setValueForProperty(QStringLiteral("PUBLISH"), kWCMKEmailInvitStatusProperty);
    else if (m_invitStatus == Request)
        email->setValueForProperty(QStringLiteral("REQUEST"), kWCMKEmailInvitStatusProperty);
    else if (m_invitStatus == Reply)
        email->setValueForProperty(QStringLiteral("REPLY"), kWCMKEmailInvitStatusProperty);
    return email;
}

void WMEKDocument::setSender(const QString &address, const QString &name)
{
    m_ui->fromComboBox->setEditText(address);
    m_ui->fromNameTextField->setText(name);
}

QString WMEKDocument::senderAddress() const
{
    return m_ui->fromComboBox->currentText().trimmed();
}

QString WMEKDocument::displayName() const
{
    const QString noSubject = wmekString(QStringLiteral("(No Subject)"));
    if (m_templateEditing) {
        const QString s = m_editor->templateSubject();
        return QStringLiteral("Composing Message: %1").arg(s.isEmpty() ? noSubject : s);
    }
    // The subject as the merged view's field shows it: its grey "(No
    // Subject)" while it has none (the message itself then has no subject).
    const QString subject = m_ui->subjectReadOnlyTextField->text();
    return subject.isEmpty() ? m_ui->subjectReadOnlyTextField->placeholderText() : subject;
}

void WMEKDocument::markEdited()
{
    m_modified = true;
    platform::setWindowEdited(m_ui->window, true);
    updateToolbar();
}

void WMEKDocument::setIsDocumentEdited(bool edited)
{
    // Sent by the editor: the template changed, merged messages are stale.
    if (edited)
        dropMergedMessages();
    m_modified = edited;
    platform::setWindowEdited(m_ui->window, edited);
    updateToolbar();
}

void WMEKDocument::updateHasTemplateButton()
{
    m_ui->hasTemplateButton->setSubTitle(m_editor->templateSubject());
}

// ---- Templates ----

void WMEKDocument::setTemplatesArray(const QVariantList &templates)
{
    m_templates = templates;
    setFilteredTemplatesArray(templates);
}

void WMEKDocument::setFilteredTemplatesArray(const QVariantList &templates)
{
    // The chosen template stays chosen while it is listed.
    const QModelIndex chosen = m_ui->templateBrowser->currentIndex();
    const QString chosenId = chosen.isValid() && chosen.row() >= 1 ? chosen.data(Qt::UserRole).toString() : QString();
    m_filteredTemplates = templates;
    QStandardItemModel *model = m_ui->templateModel;
    model->clear();
    auto *none = new QStandardItem(wmekString(QStringLiteral("No Template")));
    none->setData(QStringLiteral("NoTemplate"), Qt::UserRole);
    none->setIcon(QIcon(QPixmap::fromImage(wmekNoTemplateImage())));
    model->appendRow(none);
    for (const QVariant &t : templates) {
        const QVariantMap map = t.toMap();
        auto *item = new QStandardItem(map.value(QStringLiteral("name")).toString());
        item->setData(map.value(QStringLiteral("uniqueId")), Qt::UserRole);
        // An invitation template names its kind under its name.
        item->setData(map.value(QStringLiteral("subtitle")), WTKImageBrowserCell::SubtitleRole);
        const QString image = map.value(QStringLiteral("image")).toUrl().toLocalFile();
        if (!image.isEmpty())
            item->setIcon(QIcon(image));
        model->appendRow(item);
        if (!chosenId.isEmpty() && map.value(QStringLiteral("uniqueId")).toString() == chosenId)
            m_ui->templateBrowser->setCurrentIndex(item->index());
    }
    if (!m_ui->templateBrowser->currentIndex().isValid())
        m_ui->templateBrowser->setCurrentIndex(model->index(0, 0));
}

void WMEKDocument::filterTemplates(const QString &text)
{
    if (text.isEmpty()) {
        setFilteredTemplatesArray(m_templates);
        return;
    }
    // "imageTitle contains[cd] %@": case and diacritics ignored.
    const auto folded = [](const QString &s) {
        QString out;
        for (const QChar c : s.normalized(QString::NormalizationForm_KD))
            if (c.category() != QChar::Mark_NonSpacing)
                out += c.toCaseFolded();
        return out;
    };
    const QString needle = folded(text);
    QVariantList out;
    for (const QVariant &t : m_templates)
        if (folded(t.toMap().value(QStringLiteral("name")).toString()).contains(needle))
            out << t;
    setFilteredTemplatesArray(out);
}

void WMEKDocument::selectTemplate(const QVariantMap &t)
{
    const QString id = t.value(QStringLiteral("uniqueId")).toString();
    const auto indexIn = [&id](const QVariantList &list) {
        for (qsizetype i = 0; i < list.size(); ++i)
            if (list.at(i).toMap().value(QStringLiteral("uniqueId")).toString() == id)
                return int(i);
        return -1;
    };
    int i = indexIn(m_filteredTemplates);
    if (i < 0) {
        m_ui->templateFilter->blockSignals(true);
        m_ui->templateFilter->clear();
        m_ui->templateFilter->blockSignals(false);
        setFilteredTemplatesArray(m_templates);
        i = indexIn(m_filteredTemplates);
    }
    // A template the list does not hold (one read from a file) is still
    // loaded; the browser then shows the no-template item.
    m_ui->templateBrowser->setCurrentIndex(m_ui->templateModel->index(i + 1, 0));
    loadTemplate(t);
}

bool WMEKDocument::selectTemplateWithUniqueId(const QString &uniqueId)
{
    if (uniqueId.isEmpty())
        return false;
    for (const QVariant &t : std::as_const(m_templates)) {
        if (t.toMap().value(QStringLiteral("uniqueId")).toString() == uniqueId) {
            selectTemplate(t.toMap());
            return true;
        }
    }
    return false;
}

void WMEKDocument::loadTemplate(const QVariantMap &t)
{
    m_chosenTemplate = t;
    // The sender: the template's, else the last account a message was sent
    // from, else none; the sender's name: the template's, else none.
    QString from = t.value(QStringLiteral("from")).toString();
    if (from.isEmpty())
        from = platform::UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("LastEmailAccount"));
    m_ui->fromComboBox->setEditText(from);
    m_ui->fromNameTextField->setText(t.value(QStringLiteral("fromName")).toString());
    showAttachments(t.value(QStringLiteral("attachmentPaths")).toStringList());
    const int mode = t.value(QStringLiteral("mode")).toInt();
    const QString html = t.value(QStringLiteral("htmlBody")).toString();
    const QString text = t.value(QStringLiteral("textBody")).toString();
    if (mode == 2) {
        m_editor->setIsHtml(true);
        m_editor->setTemplateHtmlBody(html);
        m_editor->setTemplateTextBody(text);
    } else {
        m_editor->setIsHtml(false);
        // A plain template's text is shown as its editor keeps it: as typed.
        m_editor->setTemplateHtmlBody(!html.isEmpty() ? html
                                      : !text.isEmpty() ? WFKHtmlReplacement::htmlStringFromPlainText(text)
                                                        : QString());
        m_editor->setTemplateTextBody(text);
    }
    // No template leaves an empty subject; a template without one, none.
    m_editor->setTemplateSubject(t.isEmpty() ? QStringLiteral("")
                                 : t.contains(QStringLiteral("subject")) ? t.value(QStringLiteral("subject")).toString()
                                                                         : QString());
    m_editor->updateViews();
    m_ui->hasTemplateButton->setMainTitle(t.isEmpty() ? wmekString(QStringLiteral("No Template"))
                                                      : t.value(QStringLiteral("name")).toString());
    // The strip shows the template's picture beside its name.
    showTemplatePicture(t.value(QStringLiteral("image")).toUrl());
    m_ui->hasTemplateButton->setSubTitle(t.value(QStringLiteral("subject")).toString());
    dropMergedMessages();
    reloadTable();
    if (!m_templateEditing) {
        updateMergedViews();
        mergeContent();
    }
}

void WMEKDocument::templateStoreDidSave(const QStringList &deletedUniqueIds)
{
    platform::log(QStringLiteral("> must reload templates... deleted: %1").arg(deletedUniqueIds.join(QLatin1Char(' '))));
    if (!m_chosenTemplate.isEmpty()
        && deletedUniqueIds.contains(m_chosenTemplate.value(QStringLiteral("uniqueId")).toString())) {
        loadTemplate({});
        m_ui->templateBrowser->setCurrentIndex(m_ui->templateModel->index(0, 0));
    }
    if (m_delegate)
        setTemplatesArray(m_delegate->allTemplates());
}

void WMEKDocument::showTemplatePicture(const QUrl &image)
{
    // Read afresh: a picture written again keeps its file name.
    const QPixmap picture = QPixmap::fromImage(QImage(image.toLocalFile()));
    m_ui->hasTemplateImageView->setPixmap(picture.isNull() ? QPixmap()
                                                           : picture.scaled(m_ui->hasTemplateImageView->size(), Qt::KeepAspectRatio,
                                                                            Qt::SmoothTransformation));
    m_ui->hasTemplateImageView->setVisible(!picture.isNull());
}

void WMEKDocument::templatePreviewDidChange(const QString &uniqueId, const QUrl &image)
{
    if (uniqueId.isEmpty())
        return;
    const auto update = [&](QVariantList &list) {
        for (QVariant &t : list) {
            QVariantMap map = t.toMap();
            if (map.value(QStringLiteral("uniqueId")).toString() == uniqueId) {
                map.insert(QStringLiteral("image"), image);
                t = map;
            }
        }
    };
    update(m_templates);
    update(m_filteredTemplates);
    // The item keeps its place and the list its choice.
    const QIcon icon(QPixmap::fromImage(QImage(image.toLocalFile())));
    QStandardItemModel *model = m_ui->templateModel;
    for (int row = 1; row < model->rowCount(); ++row)
        if (QStandardItem *item = model->item(row); item && item->data(Qt::UserRole).toString() == uniqueId)
            item->setIcon(icon);
    if (m_chosenTemplate.value(QStringLiteral("uniqueId")).toString() == uniqueId) {
        m_chosenTemplate.insert(QStringLiteral("image"), image);
        showTemplatePicture(image);
    }
}

void WMEKDocument::saveAsModel(const QString &title)
{
    if (title.isEmpty() || !m_delegate)
        return;
    QString target;
    for (const QVariant &t : m_templates)
        if (t.toMap().value(QStringLiteral("name")).toString() == title) {
            target = t.toMap().value(QStringLiteral("uniqueId")).toString();
            break;
        }
    // The template keeps its keys: the texts saved are the editor's, never the merged ones.
    auto email = createEmail();
    for (const QString &key : { kWCMKEmailTitleProperty, kWCMKEmailHtmlBodyProperty, kWCMKEmailTextBodyProperty, kWCMKEmailHtmlFormatProperty, kWCMKEmailEditionTextModeProperty })
        email->removeValueForProperty(key);
    if (!m_editor->templateSubject().isEmpty())
        email->setValueForProperty(m_editor->templateSubject(), kWCMKEmailTitleProperty);
    if (m_editor->isHtml()) {
        wmekFillHtmlBodies(*email, m_editor->templateTextBody(), m_editor->templateHtmlBody());
    } else {
        email->setValueForProperty(QStringLiteral("1"), kWCMKEmailEditionTextModeProperty);
        if (!m_editor->templateHtmlBody().isEmpty()) {
            email->setValueForProperty(m_editor->templateHtmlBody(), kWCMKEmailHtmlBodyProperty);
            email->setValueForProperty(kWMEKUtf8EmailFormat, kWCMKEmailHtmlFormatProperty);
        }
        // A new rich template has its rich body only: the editor's text body
        // is whatever an earlier template left there. An existing template
        // keeps its own, and a body without formatting is its text alone.
        if (!target.isEmpty() || m_editor->templateHtmlBody().isEmpty())
            email->setValueForProperty(m_editor->templateTextBody(), kWCMKEmailTextBodyProperty);
        else
            email->removeValueForProperty(kWCMKEmailTextFormatProperty);
    }
    m_delegate->saveToModel(target, *email, title);
    m_modified = false;
    platform::setWindowEdited(m_ui->window, false);
    updateToolbar();
}

// ---- Sending ----

bool WMEKDocument::canSend() const
{
    return !m_ui->fromComboBox->currentText().isEmpty() && !m_recipients.isEmpty() && !m_templateEditing && !m_sending;
}

void WMEKDocument::sendActivated()
{
    if (!m_delegate || !canSend())
        return;
    m_delegate->messageDocumentWillSend(this);
    m_delegate->messageDocumentWillCheckAddresses(this);
    const QString sender = senderAddress();
    if (!WMEKCheckEmail(sender)) {
        m_delegate->messageDocumentDidFailWithError(
            this, WEMKError::make(wmekString(QStringLiteral("Invalid sender email address")),
                                  wmekFormat(QStringLiteral("Please, check the sender email address \"%@\""), { m_ui->fromComboBox->currentText() })));
        return;
    }
    for (const WMEKRecipientPtr &r : m_recipients)
        if (!WMEKCheckEmail(r->emailAddress())) {
            m_delegate->messageDocumentDidFailWithError(
                this, WEMKError::make(wmekString(QStringLiteral("Invalid recipient email address")),
                                      wmekFormat(QStringLiteral("Please, check the recipient email address \"%@\""), { r->emailAddress() })));
            return;
        }
    platform::UserDefaults::standardUserDefaults().setObject(m_ui->fromComboBox->currentText(), QStringLiteral("LastEmailAccount"));
    m_delegate->messageDocumentDidCheckAddresses(this);
    const WEMKError noServer = WEMKError::make(
        wmekString(QStringLiteral("Outgoing server not defined !")),
        wmekString(QStringLiteral("You have not defined an outgoing email server in Emails Preferences.\nIf you want to send an "
                                  "email using your own server service, please define an SMTP server.")));

    if (!m_massMailing) {
        std::unique_ptr<WEMKSendEmailController> server = m_delegate->createSendEmailController();
        if (!server) {
            m_delegate->messageDocumentDidFailWithError(this, noServer);
            return;
        }
        // The program's SMTP sender is a subclass (it reads the keychain): the
        // kind is the class of that name or any class made from it.
        const bool smtp = server->inherits("WEMKSendEmailWithSMTPController");
        startSheet(0, wmekString(smtp ? QStringLiteral("Sending email to recipients...") : QStringLiteral("Transmitting to Mail.app...")));
        m_ui->sendCloseButton->setVisible(server->canClose());
        WEMKSendEmailController *s = server.get();
        m_senders.push_back(std::move(server));
        m_pendingSends.insert(s, nullptr);
        s->setDelegate(this);
        m_loopDone = true;
        s->sendEmail(createEmailToSend());
        if (m_delegate)
            m_delegate->messageDocumentDidSend(this);
        return;
    }

    // Mass mailing: one message per recipient not sent yet, each with its recipient.
    const QList<WMEKRecipientPtr> recipients = m_recipients;
    startSheet(int(recipients.size()), m_ui->sendMainLabel->text());
    m_loopDone = false;
    for (int i = 1; i <= recipients.size(); ++i) {
        const WMEKRecipientPtr r = recipients.at(i - 1);
        m_ui->sendProgressIndicator->setValue(i);
        if (r->deliveryStatus() == WMEKRecipient::Sent)
            continue;
        selectRecipientRow(i);
        std::unique_ptr<WEMKSendEmailController> server = m_delegate->createSendEmailController();
        if (!server) {
            m_delegate->messageDocumentDidFailWithError(this, noServer);
            r->setDeliveryStatus(WMEKRecipient::Failed);
            reloadTable();
            continue;
        }
        m_ui->sendStatusTextField->setText(wmekString(QStringLiteral("Processing...")));
        const std::shared_ptr<WCMKEmail> merged = r->recipientEmail() ? r->recipientEmail() : mergeContentWithRecipient(r);
        std::shared_ptr<WCMKEmail> email = createEmail();
        const QStringList alone = { r->recipientText() };
        email->removeValueForProperty(kWCMKEmailCcProperty);
        if (m_ui->useBccCheckButton->isChecked()) {
            email->setValueForProperty(alone, kWCMKEmailBccProperty);
            email->removeValueForProperty(kWCMKEmailRecipientsProperty);
        } else {
            email->setValueForProperty(alone, kWCMKEmailRecipientsProperty);
            email->removeValueForProperty(kWCMKEmailBccProperty);
        }
        for (const QString &key : { kWCMKEmailTitleProperty, kWCMKEmailHtmlBodyProperty, kWCMKEmailTextBodyProperty }) {
            const QVariant v = merged->valueForProperty(key);
            if (v.isValid() && !v.toString().isEmpty())
                email->setValueForProperty(key == kWCMKEmailTitleProperty ? QVariant(wmekHeaderText(v.toString())) : v, key);
        }
        WEMKSendEmailController *s = server.get();
        m_senders.push_back(std::move(server));
        m_pendingSends.insert(s, r);
        s->setDelegate(this);
        s->sendEmail(email);
        if (m_delegate)
            m_delegate->messageDocumentDidSend(this);
    }
    m_loopDone = true;
    if (m_pendingSends.isEmpty())
        finishMassMailing();
}

void WMEKDocument::finishMassMailing()
{
    // Sent to everyone: nothing is left to keep, so closing asks nothing.
    if (std::all_of(m_recipients.cbegin(), m_recipients.cend(),
                    [](const WMEKRecipientPtr &r) { return r->deliveryStatus() == WMEKRecipient::Sent; }))
        m_modified = false;
    endSheet();
}

void WMEKDocument::startSheet(int maximum, const QString &label)
{
    m_sending = true;
    m_ui->sendMainLabel->setText(label);
    m_ui->sendProgressIndicator->setRange(0, maximum);
    m_ui->sendProgressIndicator->setValue(0);
    m_ui->sendStatusTextField->setText(wmekString(QStringLiteral("Processing...")));
    if (m_ui->window->isVisible())
        m_ui->sendPanel->show();
    updateToolbar();
}

void WMEKDocument::endSheet()
{
    m_ui->sendPanel->hide();
    m_sending = false;
    m_loopDone = false;
    m_pendingSends.clear();
    // Senders report from inside their own calls: they go once those calls are over.
    for (auto &sender : m_senders) {
        sender->setDelegate(nullptr);
        sender.release()->deleteLater();
    }
    m_senders.clear();
    updateToolbar();
    emit sendingFinished();
}

void WMEKDocument::messageServerWillSendEmail(WEMKSendEmailController *, const WCMKEmail &)
{
}

void WMEKDocument::finishSend(WEMKSendEmailController *server, const std::optional<WEMKError> &error)
{
    if (!m_pendingSends.contains(server))
        return;
    const WMEKRecipientPtr r = m_pendingSends.take(server);
    if (!m_massMailing || !r) {
        endSheet();
        if (error) {
            if (m_delegate)
                m_delegate->messageDocumentDidFailWithError(this, *error);
        } else {
            m_modified = false;
            emit messageSent();
            close();
        }
        return;
    }
    r->setDeliveryStatus(error ? WMEKRecipient::Failed : WMEKRecipient::Sent);
    r->setDeliveryLog(error ? error->failureReason : QString());
    reloadTable();
    if (m_loopDone && m_pendingSends.isEmpty())
        finishMassMailing();
}

void WMEKDocument::messageServerDidSendEmail(WEMKSendEmailController *server, const WCMKEmail &)
{
    finishSend(server, std::nullopt);
}

void WMEKDocument::messageServerDidFailWithError(WEMKSendEmailController *server, const WEMKError &error)
{
    finishSend(server, error);
}

// ---- Warning bar ----

void WMEKDocument::displayError(int code)
{
    if (code == 0) {
        m_ui->warningView->setIsWarning(true);
        m_ui->warningView->setText(wmekString(QStringLiteral("ERROR_CANNOT_MERGE")));
    } else if (code == 5) {
        m_ui->warningView->setIsWarning(false);
        m_ui->warningView->setText(wmekString(QStringLiteral("MSG_TEMPLATE_AND_SAVE")));
    }
    m_ui->warningView->setVisible(true);
}

void WMEKDocument::hideError()
{
    m_ui->warningView->setVisible(false);
}

bool WMEKDocument::isWarningShown() const
{
    return !m_ui->warningView->isHidden();
}

// ---- The document file ----

QByteArray WMEKDocument::dataRepresentationOfType(const QString &type) const
{
    if (type != kTypeEmail && type != kTypeEmailing)
        return {};
    return platform::PropertyList::write(createEmail()->dictionaryRepresentation(), platform::PlistFormat::Xml);
}

bool WMEKDocument::readFromFile(const QString &path, const QString &type)
{
    if (type != kTypeEmail && type != kTypeEmailing)
        return false;
    const QVariant value = platform::PropertyList::readFile(path);
    if (value.typeId() != QMetaType::QVariantMap)
        return false;
    loadEmail(WCMKEmail(value.toMap()));
    return true;
}

// ---- Closing ----

bool WMEKDocument::shouldClose()
{
    if (m_closing)
        return true;
    if (m_sending)
        return false;
    if (!m_modified) {
        close();
        return true;
    }
    platform::AlertRequest request;
    request.messageText = wmekString(QStringLiteral("Do you want to save this message as a template?"));
    request.informativeText = wmekString(QStringLiteral("Your changes will be lost if you don't save them."));
    request.buttons = { wmekString(QStringLiteral("Save")), wmekString(QStringLiteral("Don't Save")), wmekString(QStringLiteral("Cancel")) };
    const platform::AlertAnswer answer = platform::Alert::run(request, m_ui->window);
    if (answer.button == 0) {
        const QString title = askTitle ? askTitle(m_chosenTemplate.value(QStringLiteral("name")).toString()) : QString();
        if (title.isEmpty())
            return false; // the save was cancelled: the window stays
        saveAsModel(title);
    } else if (answer.button != 1) {
        return false;
    }
    close();
    return true;
}

void WMEKDocument::close()
{
    if (m_closing)
        return;
    m_closing = true;
    m_delegate = nullptr;
    m_ui->templatesWindow->hide();
    // The detached HTML preview is a window of its own: it goes with the message.
    m_ui->htmlPreviewPane->htmlPanel()->hide();
    m_editor->unloadViews();
    m_ui->window->hide();
    emit closed();
}
