#include "WABDocumentMergeController.h"

#include "WABFusion.h"
#include "WABImportSupport.h"
#include "WABMergeNaming.h"
#include "WABMergedDocumentRecords.h"
#include "WABWordFusion.h"

#include "WABAttachmentModel.h"
#include "WCKAddressBook.h"
#include "WABMergePreferencesPane.h"
#include "WABMergeTemplateModel.h"

#include "WPKIconbarPrefItem.h"

#include "WABPaneSupport.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"
#include "Pelmora/Controllers/WABStringTables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPainter>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kMergeFolderPath = QStringLiteral("MergeFolderPath");
// Marks the pop-up's "Add Template..." item.
constexpr int kMergeAddTemplateRole = Qt::UserRole + 7;

std::unique_ptr<WABFusion> engineForExtension(const QString &extension)
{
    if (extension == QLatin1String("odt"))
        return std::make_unique<PagesFusion>();
    if (extension == QLatin1String("ods"))
        return std::make_unique<NumbersFusion>();
    if (extension == QLatin1String("rtf"))
        return std::make_unique<RTFFusion>();
    return nullptr;
}

// Word templates are merged by the Word engine, the whole list in one call.
bool isWordTemplate(const QString &extension)
{
    return extension == QLatin1String("docx");
}

// The report of a run: it cannot be put away (Escape, its close button)
// while documents are being made, so the outcome is always seen.
class MergingPanel : public QDialog
{
public:
    explicit MergingPanel(const bool &running)
        : m_running(running)
    { }
    void reject() override
    {
        if (!m_running)
            QDialog::reject();
    }

private:
    const bool &m_running;
};

} // namespace

class WABDocumentMergeController::Private
{
public:
    WABDocumentMergeController *q = nullptr;
    WABMergeTemplateModel templates;
    QPointer<WPKIconbarPrefItem> item;
    QPointer<WABMergePreferencesPane> pane; // shows the model above

    ~Private() { delete pane; }
    QList<WCKPersonPtr> contacts;
    QStringList createdFiles;
    std::unique_ptr<WABFusion> engine;
    QString folder;
    QString filename;
    QString extension;
    QString templateTitle;
    bool recordDocuments = false;
    bool attachDocuments = false;
    int next = 0;
    bool running = false;
    QPointer<QWidget> window;

    std::unique_ptr<QDialog> mergePanel;
    QLabel *title = nullptr;
    QComboBox *templatePopUp = nullptr;
    QLineEdit *folderField = nullptr;
    QLineEdit *filenameField = nullptr;
    QCheckBox *createCommunication = nullptr;
    QCheckBox *attach = nullptr;
    QCheckBox *wordHeadersAndFooters = nullptr;
    QLabel *wordNotice = nullptr;
    QLabel *attentionBubble = nullptr;
    QPushButton *mergeButton = nullptr;
    std::unique_ptr<QDialog> mergingPanel;
    QLabel *mergingTitle = nullptr;
    QLabel *mergingContact = nullptr;
    QLabel *mergingProgress = nullptr;
    QLabel *mergingStatus = nullptr;
    QProgressBar *bar = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *showFilesButton = nullptr;

    void build();
    void fillTemplates();
    void mergeNext();
    // The report of the run; Show Files only when asked (file runs).
    void finish(bool success, const QString &status, bool offerFiles = true);
    // The same report a second later: the full bar stays in sight a moment.
    void finishAfterPause(bool success, const QString &status, bool offerFiles = true);
    // Paints the contact field and the bar now: a contact's document is made
    // before the event loop turns again.
    void showProgress();
    // An engine's error: a beep, a log line and the error report.
    void fail(const QString &description);
    void runWord(const Template &item);
};

void WABDocumentMergeController::Private::build()
{
    mergePanel = std::make_unique<QDialog>();
    mergePanel->setObjectName(QStringLiteral("mergePanel"));
    mergePanel->setWindowTitle(nv4("Merge"));
    mergePanel->setMinimumWidth(460);
    auto *layout = new QVBoxLayout(mergePanel.get());
    title = new QLabel(mergePanel.get());
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    auto *form = new QFormLayout;
    templatePopUp = new QComboBox(mergePanel.get());
    form->addRow(nv4("Template:"), templatePopUp);
    auto *folderRow = new QHBoxLayout;
    folderField = new QLineEdit(mergePanel.get());
    auto *choose = new QPushButton(nv4("Choose..."), mergePanel.get());
    folderRow->addWidget(folderField, 1);
    folderRow->addWidget(choose);
    form->addRow(nv4("Save in:"), folderRow);
    filenameField = new QLineEdit(mergePanel.get());
    filenameField->setPlaceholderText(QStringLiteral("merged_Contact"));
    form->addRow(nv4("File name:"), filenameField);
    layout->addLayout(form);
    createCommunication = new QCheckBox(nv4("Create a Document communication for each contact"), mergePanel.get());
    createCommunication->setObjectName(QStringLiteral("mergeCreateCommunicationButton"));
    attach = new QCheckBox(nv4("Attach the merged document to the contact"), mergePanel.get());
    attach->setObjectName(QStringLiteral("mergeAttachButton"));
    wordHeadersAndFooters = new QCheckBox(nv4("Replace in headers and footers"), mergePanel.get());
    wordHeadersAndFooters->setObjectName(QStringLiteral("mergeWordReplaceInHeadersAndFooters"));
    layout->addWidget(createCommunication);
    layout->addWidget(attach);
    layout->addWidget(wordHeadersAndFooters);
    // The notice of Word templates, beside its attention image.
    auto *noticeRow = new QHBoxLayout;
    attentionBubble = new QLabel(mergePanel.get());
    attentionBubble->setObjectName(QStringLiteral("mergeAttentionBubble"));
    attentionBubble->setPixmap(mergePanel->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(24, 24));
    attentionBubble->setAlignment(Qt::AlignTop);
    wordNotice = new QLabel(mergePanel.get());
    wordNotice->setObjectName(QStringLiteral("mergeWordAttentionTextField"));
    wordNotice->setWordWrap(true);
    noticeRow->addWidget(attentionBubble);
    noticeRow->addWidget(wordNotice, 1);
    layout->addLayout(noticeRow);
    auto *buttons = new QDialogButtonBox(mergePanel.get());
    buttons->addButton(QDialogButtonBox::Cancel);
    mergeButton = buttons->addButton(nv4("Merge"), QDialogButtonBox::AcceptRole);
    mergeButton->setDefault(true);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, q, [this] { q->mergeValidButtonActivated(); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, q, [this] { q->mergeCancelButtonActivated(); });
    QObject::connect(choose, &QPushButton::clicked, q, [this] { q->mergeFolderSetButtonActivated(); });
    QObject::connect(templatePopUp, &QComboBox::currentIndexChanged, q, [this] { q->chooseTemplateChanged(); });

    mergingPanel = std::make_unique<MergingPanel>(running);
    mergingPanel->setObjectName(QStringLiteral("mergingPanel"));
    mergingPanel->setMinimumWidth(420);
    auto *merging = new QVBoxLayout(mergingPanel.get());
    mergingTitle = new QLabel(mergingPanel.get());
    mergingTitle->setFont(bold);
    merging->addWidget(mergingTitle);
    mergingContact = new QLabel(mergingPanel.get());
    merging->addWidget(mergingContact);
    bar = new QProgressBar(mergingPanel.get());
    merging->addWidget(bar);
    mergingProgress = new QLabel(nv4("The documents are being made. Please wait..."), mergingPanel.get());
    mergingProgress->setObjectName(QStringLiteral("mergingProgressTextField"));
    merging->addWidget(mergingProgress);
    mergingStatus = new QLabel(mergingPanel.get());
    mergingStatus->setWordWrap(true);
    merging->addWidget(mergingStatus);
    auto *row = new QHBoxLayout;
    row->addStretch();
    showFilesButton = new QPushButton(nv4("Show Files"), mergingPanel.get());
    okButton = new QPushButton(nv4("OK"), mergingPanel.get());
    row->addWidget(showFilesButton);
    row->addWidget(okButton);
    merging->addLayout(row);
    QObject::connect(okButton, &QPushButton::clicked, q, [this] { q->mergingValidButtonActivated(); });
    QObject::connect(showFilesButton, &QPushButton::clicked, q, [this] { q->mergeShowCreatedFilesActived(); });
    // Closing the window is as good as OK once the run has ended.
    QObject::connect(mergingPanel.get(), &QDialog::rejected, q, [this] { q->mergingValidButtonActivated(); });
}

void WABDocumentMergeController::Private::fillTemplates()
{
    const QSignalBlocker blocker(templatePopUp);
    templatePopUp->clear();
    const QList<Template> list = templates.entries();
    const QFileIconProvider icons;
    for (const Template &t : list) {
        // A document of a kind we know, present: its own icon; anything else
        // is listed with a warning and cannot be chosen.
        const QFileInfo file(t.file);
        const QString extension = file.suffix().toLower();
        const bool known = extension == QLatin1String("doc") || isWordTemplate(extension)
                        || engineForExtension(extension) != nullptr;
        const bool usable = known && file.exists();
        templatePopUp->addItem(usable ? icons.icon(file) : templatePopUp->style()->standardIcon(QStyle::SP_MessageBoxWarning),
                               t.name, t.file);
        if (!usable)
            templatePopUp->setItemData(templatePopUp->count() - 1, 0, Qt::UserRole - 1); // disabled
    }
    if (list.isEmpty())
        templatePopUp->addItem(nv4("No Templates"));
    templatePopUp->insertSeparator(templatePopUp->count());
    templatePopUp->addItem(nv4("Add Template..."));
    templatePopUp->setItemData(templatePopUp->count() - 1, true, kMergeAddTemplateRole);
}

void WABDocumentMergeController::Private::fail(const QString &description)
{
    WABPaneSupport::beep();
    platform::log(QStringLiteral("Error sur rtf ? -> %1").arg(description));
    finish(false, description);
}

void WABDocumentMergeController::Private::finish(bool success, const QString &status, bool offerFiles)
{
    running = false;
    engine.reset();
    bar->hide();
    mergingProgress->hide();
    // A failed contact stays named: the report tells whose document failed.
    if (success)
        mergingContact->clear();
    mergingTitle->setText(success ? nv4("Merge Complete") : nv4("An Error Occured During the Merge"));
    mergingStatus->setText(status);
    mergingStatus->show();
    okButton->show();
    showFilesButton->setVisible(offerFiles && success && !createdFiles.isEmpty());
    // A status of several lines (an engine's error and its reason) is read whole.
    mergingPanel->adjustSize();
    emit q->mergeFinished(success);
}

void WABDocumentMergeController::Private::finishAfterPause(bool success, const QString &status, bool offerFiles)
{
    QTimer::singleShot(1000, Qt::PreciseTimer, q, [this, success, status, offerFiles] {
        if (running)
            finish(success, status, offerFiles);
    });
}

void WABDocumentMergeController::Private::showProgress()
{
    mergingContact->repaint();
    bar->repaint();
}

void WABDocumentMergeController::Private::mergeNext()
{
    if (!running || next >= contacts.size())
        return;
    const WCKPersonPtr contact = contacts.at(next++);
    // The folder may have gone since the run began.
    if (!QFileInfo(folder).isDir()) {
        mergingContact->clear();
        finish(false, nv4("The destination folder does not exist any more."));
        return;
    }
    mergingContact->setText(
        WABMergeNaming::creatingForText(nv4("Creating for %@ (%d/%d)"), contact->displayName(), next, contacts.size()));
    showProgress();
    // The "${me.…}" keys read the user's own card as it is now.
    engine->setMe(WCKAddressBook::sharedAddressBook()->me());
    engine->setSelectedPath(WABMergeNaming::outputPath(folder, filename, extension, QDateTime::currentDateTime()));
    QString error;
    if (!engine->fusionForContact(contact.get(), &error)) {
        fail(error);
        return;
    }
    const QString path = engine->selectedPath();
    createdFiles.append(path);
    if (recordDocuments)
        WABMergedDocumentRecords::recordDocument(path, templateTitle, *contact, q, "NV4Strings");
    // Saved after each contact: what was merged stays attached if a later contact fails.
    if (attachDocuments)
        WABMergedDocumentRecords::attachDocument(path, *contact, WABAttachmentModel::sharedInstance());
    bar->setValue(next + 2);
    showProgress();
    if (next >= contacts.size()) {
        finishAfterPause(true, nv4("The merge was successful."));
        return;
    }
    // The next contact starts on the next turn of the event loop: long lists
    // neither nest nor block the window.
    QTimer::singleShot(0, q, [this] { mergeNext(); });
}

void WABDocumentMergeController::Private::runWord(const Template &item)
{
    // No word processor is driven here: the engines edit the document's own
    // files, so the full engine (headers and footers, labelled custom-field
    // keys) serves every .docx template, whatever word processor is installed.
    WABWordFusion *word = Word2008Fusion::sharedInstance();
    const QVariantMap options{{QStringLiteral("createCommunication"), recordDocuments},
                              {QStringLiteral("attachMergedDocument"), attachDocuments},
                              {QStringLiteral("templateTitle"), templateTitle},
                              {QStringLiteral("shouldReplaceInWordHeadersAndFooters"),
                               wordHeadersAndFooters->isChecked()},
                              {QStringLiteral("filename"), filename}};
    const qint64 result =
        word->createMergedFilesForTemplateMenuItem(item, contacts, folder, bar, mergingContact, options);
    createdFiles = word->createdFiles();
    mergingContact->clear();
    // A Word run offers no Show Files.
    switch (result) {
    case WABWordFusion::Merged:
        finishAfterPause(true, nv4("The merge was successful."), false);
        return;
    case WABWordFusion::TemplateMissing:
        finishAfterPause(false,
                         nv4("Pelmora could not complete the merge operation because the template file could not be located."),
                         false);
        return;
    case WABWordFusion::TemplateUnreadable:
        finishAfterPause(false, nv4("Pelmora could not complete the merge operation because an internal error occured.")
                                    + QLatin1Char('\n') + word->lastError(),
                         false);
        return;
    default:
        // An unknown result is no success either.
        finishAfterPause(false, nv4("Pelmora could not complete the merge operation because an error occured.")
                                    + QLatin1Char('\n') + word->lastError(),
                         false);
        return;
    }
}

WABDocumentMergeController *WABDocumentMergeController::sharedInstance()
{
    static WABDocumentMergeController *instance = new WABDocumentMergeController;
    return instance;
}

WABDocumentMergeController::WABDocumentMergeController()
    : d(std::make_unique<Private>())
{
    d->q = this;
    d->build();
    d->templates.setEntries(WABMergeTemplateList::loadOrInstallDefaults(WABMergeTemplateList::listFilePath(),
                                                                        WABMergeTemplateList::defaultTemplatesFolder()));
    d->fillTemplates();
}

WABDocumentMergeController::~WABDocumentMergeController() = default;

void WABDocumentMergeController::setTemplates(const QList<Template> &templates)
{
    d->templates.setEntries(templates);
    d->fillTemplates();
    chooseTemplateChanged();
}

QList<WABDocumentMergeController::Template> WABDocumentMergeController::templates() const
{
    return d->templates.entries();
}

WABMergeTemplateModel *WABDocumentMergeController::templateModel() const
{
    return &d->templates;
}

namespace {

QImage mergePaneImage()
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 3; ++i) {
        painter.setPen(QColor(110, 110, 120));
        painter.setBrush(i == 2 ? QColor(255, 255, 255) : QColor(225, 228, 235));
        painter.drawRect(QRectF(4 + i * 5, 3 + i * 4, 16, 20));
    }
    painter.setPen(QPen(QColor(60, 110, 200), 1.5));
    for (int line = 0; line < 3; ++line)
        painter.drawLine(QPointF(17, 15 + line * 4), QPointF(31, 15 + line * 4));
    return image;
}

} // namespace

void WABDocumentMergeController::setupPreferences()
{
    if (d->item)
        return;
    d->item = new WPKIconbarPrefItem(QStringLiteral("DocumentMerge"));
    d->item->setCategoryName(nv4("Contacts"));
    d->item->setTitle(nv4("Merge"));
    d->item->setImage(mergePaneImage());
}

WPKIconbarPrefItem *WABDocumentMergeController::iconbarPrefItem()
{
    setupPreferences();
    return d->item;
}

WABMergePreferencesPane *WABDocumentMergeController::preferencesPane()
{
    if (!d->pane)
        d->pane = new WABMergePreferencesPane(&d->templates);
    return d->pane;
}

QWidget *WABDocumentMergeController::preferencesClientView()
{
    return preferencesPane();
}

void WABDocumentMergeController::defaultsActivated(QObject *)
{
    platform::AlertRequest request;
    request.messageText = nv4("Are you sure you want to add the default merge documents?");
    request.informativeText = nv4("MESSAGE-TEMPLATE-MERGE");
    if (request.informativeText == QLatin1String("MESSAGE-TEMPLATE-MERGE"))
        request.informativeText = nv4("The default letters and the invoice are added at the end of the list. "
                                      "Their documents are written in the default templates folder; documents "
                                      "already there are kept as they are.");
    request.buttons = {nv4("OK"), nv4("Cancel")};
    platform::Alert::show(request, d->pane ? d->pane->window() : nullptr, [this](const platform::AlertAnswer &answer) {
        if (answer.button != 0)
            return;
        QList<Template> list = d->templates.entries();
        list += WABMergeTemplateList::installDefaultSet(WABMergeTemplateList::defaultTemplatesFolder());
        d->templates.setEntries(list);
    });
}

void WABDocumentMergeController::savePreferences()
{
    QString error;
    if (!WABMergeTemplateList::write(WABMergeTemplateList::listFilePath(), d->templates.entries(), &error)) {
        platform::log(QStringLiteral("WABDocumentMergeController: the template list cannot be written: %1").arg(error));
        platform::AlertRequest request;
        request.messageText = nv4("The merge templates could not be saved");
        request.informativeText = error;
        platform::Alert::show(request, d->pane ? d->pane->window() : nullptr);
    }
    d->fillTemplates();
    chooseTemplateChanged();
}

bool WABDocumentMergeController::activateMergeForContacts(const QVariantList &contacts, QWidget *window)
{
    QList<WCKPersonPtr> people;
    for (const QVariant &value : contacts) {
        WCKPersonPtr person = value.value<WCKPersonPtr>();
        // Callers that hold only the contacts' unique ids (a task's
        // follow-up) pass those.
        if (!person && value.typeId() == QMetaType::QString)
            if (WCKAddressBook *book = WCKAddressBook::sharedAddressBook())
                person = std::dynamic_pointer_cast<WCKPerson>(book->recordForUniqueId(value.toString()));
        if (person)
            people.append(person);
    }
    return activateMergeForContacts(people, window);
}

bool WABDocumentMergeController::activateMergeForContacts(const QList<WCKPersonPtr> &contacts, QWidget *window)
{
    if (contacts.isEmpty() || d->running)
        return false;
    d->window = window;
    d->contacts = contacts;
    d->title->setText(contacts.size() == 1 ? nv4("Merge a letter for 1 Contact")
                                           : nv4("Merge letters for %d contacts")
                                                 .replace(QStringLiteral("%d"), QString::number(contacts.size())));
    const QString saved = platform::UserDefaults::standardUserDefaults().stringForKey(kMergeFolderPath);
    d->folderField->setText(!saved.isEmpty() && QFileInfo(saved).isDir() ? saved
                                                                          : QDir::homePath() + QStringLiteral("/Desktop"));
    d->createCommunication->setChecked(
        platform::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("CreateCommunicationAfterMerge")));
    d->attach->setChecked(true);
    d->wordHeadersAndFooters->setChecked(false);
    // The list is read again (a template's file may have gone), and the
    // template chosen last stays chosen while it can be merged.
    const QString chosen = d->templatePopUp->currentData().toString();
    d->fillTemplates();
    const int again = chosen.isEmpty() ? -1 : d->templatePopUp->findData(chosen);
    QAbstractItemModel *items = d->templatePopUp->model();
    if (again > 0 && items->flags(items->index(again, 0)).testFlag(Qt::ItemIsEnabled)) {
        const QSignalBlocker blocker(d->templatePopUp);
        d->templatePopUp->setCurrentIndex(again);
    }
    chooseTemplateChanged();
    if (window && d->mergePanel->parentWidget() != window->window())
        d->mergePanel->setParent(window->window(), d->mergePanel->windowFlags() | Qt::Sheet);
    d->mergePanel->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    d->mergePanel->show();
    return true;
}

bool WABDocumentMergeController::isRunning() const { return d->running; }
QStringList WABDocumentMergeController::createdFiles() const { return d->createdFiles; }
QDialog *WABDocumentMergeController::mergePanel() const { return d->mergePanel.get(); }
QLabel *WABDocumentMergeController::mergeTitleTextField() const { return d->title; }
QComboBox *WABDocumentMergeController::mergeTemplatePopUpButton() const { return d->templatePopUp; }
QLineEdit *WABDocumentMergeController::mergeFolderNameTextField() const { return d->folderField; }
QLineEdit *WABDocumentMergeController::mergeFilenameTextField() const { return d->filenameField; }
QCheckBox *WABDocumentMergeController::mergeCreateCommunicationButton() const { return d->createCommunication; }
QCheckBox *WABDocumentMergeController::mergeAttachButton() const { return d->attach; }
QLabel *WABDocumentMergeController::mergeWordAttentionTextField() const { return d->wordNotice; }
QLabel *WABDocumentMergeController::mergeAttentionBubble() const { return d->attentionBubble; }
QLabel *WABDocumentMergeController::mergingProgressTextField() const { return d->mergingProgress; }
QCheckBox *WABDocumentMergeController::mergeWordReplaceInHeadersAndFooters() const
{
    return d->wordHeadersAndFooters;
}
QPushButton *WABDocumentMergeController::mergeValidButton() const { return d->mergeButton; }
QDialog *WABDocumentMergeController::mergingPanel() const { return d->mergingPanel.get(); }
QLabel *WABDocumentMergeController::mergingTitleTextField() const { return d->mergingTitle; }
QLabel *WABDocumentMergeController::mergingContactTextField() const { return d->mergingContact; }
QLabel *WABDocumentMergeController::mergingStatusTextField() const { return d->mergingStatus; }
QPushButton *WABDocumentMergeController::mergingValidButton() const { return d->okButton; }
QPushButton *WABDocumentMergeController::mergingShowFilesButton() const { return d->showFilesButton; }
QProgressBar *WABDocumentMergeController::mergeProgressBar() const { return d->bar; }

void WABDocumentMergeController::chooseTemplateChanged()
{
    if (d->templatePopUp->currentData(kMergeAddTemplateRole).toBool()) {
        launchPrefsActivated();
        return;
    }
    const QString extension = QFileInfo(d->templatePopUp->currentData().toString()).suffix().toLower();
    // Word templates carry a notice: .doc ones are listed, but only their
    // .docx form can be merged.
    const bool oldWord = extension == QLatin1String("doc");
    const bool word = oldWord || isWordTemplate(extension);
    d->wordNotice->setText(oldWord ? nv4("Word 97-2004 documents (.doc) cannot be merged: save the template as a .docx "
                                         "document and add it again.")
                                   : nv4("Each contact gets a copy of the Word document with its keys filled in. Keys "
                                         "in headers and footers are filled only when asked."));
    d->wordNotice->setVisible(word);
    d->attentionBubble->setVisible(word);
    d->wordHeadersAndFooters->setVisible(isWordTemplate(extension));
    d->mergeButton->setEnabled(isWordTemplate(extension) || engineForExtension(extension) != nullptr);
}

void WABDocumentMergeController::launchPrefsActivated()
{
    // The main window opens its preferences on this client's pane.
    if (QObject *application = platform::ClassRegistry::sharedInstance(QStringLiteral("WABController")))
        QMetaObject::invokeMethod(application, "openPrefWithClient", Q_ARG(QObject *, this));
    d->templatePopUp->setCurrentIndex(0);
}

void WABDocumentMergeController::mergeFolderSetButtonActivated()
{
    const QString start = QFileInfo(d->folderField->text()).isDir() ? d->folderField->text() : QDir::homePath();
    const QString chosen = QFileDialog::getExistingDirectory(d->mergePanel.get(), nv4("Save in:"), start);
    if (chosen.isEmpty())
        return;
    d->folderField->setText(chosen);
    platform::UserDefaults::standardUserDefaults().setObject(chosen, kMergeFolderPath);
}

void WABDocumentMergeController::mergeValidButtonActivated()
{
    if (d->running)
        return;
    const QString templ = d->templatePopUp->currentData().toString();
    if (!QFileInfo(templ).isFile()) {
        platform::AlertRequest request;
        request.messageText = nv4("Template File does not exist");
        request.informativeText = nv4("Template file might have moved. Please check your templates.");
        request.buttons = {QStringLiteral("OK")};
        platform::Alert::show(request, nullptr);
        return;
    }
    d->extension = QFileInfo(templ).suffix().toLower();
    const bool word = isWordTemplate(d->extension);
    d->engine = engineForExtension(d->extension);
    if (!d->engine && !word)
        return;
    d->mergePanel->close();
    if (d->engine)
        d->engine->setFilePath(templ);
    d->folder = d->folderField->text();
    d->filename = d->filenameField->text();
    d->templateTitle = d->templatePopUp->currentText();
    d->recordDocuments = d->createCommunication->isChecked();
    d->attachDocuments = d->attach->isChecked();
    platform::UserDefaults::standardUserDefaults().setBool(d->recordDocuments,
                                                           QStringLiteral("CreateCommunicationAfterMerge"));
    d->createdFiles.clear();
    d->next = 0;
    d->running = true;
    d->mergingTitle->setText(nv4("Merging Documents"));
    d->mergingContact->clear();
    d->mergingProgress->show();
    d->mergingStatus->hide();
    d->okButton->hide();
    d->showFilesButton->hide();
    d->bar->setRange(0, int(d->contacts.size()) + 2);
    d->bar->setValue(2);
    d->bar->show();
    QWidget *window = d->window ? d->window->window() : nullptr;
    if (window && d->mergingPanel->parentWidget() != window)
        d->mergingPanel->setParent(window, d->mergingPanel->windowFlags() | Qt::Sheet);
    d->mergingPanel->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    d->mergingPanel->adjustSize();
    d->mergingPanel->show();
    // The folder is checked before anything is written.
    if (!QFileInfo(d->folder).isDir()) {
        d->finish(false, nv4("The destination folder does not exist. Please choose another folder."));
        return;
    }
    if (word) {
        // The sheet is shown before the Word engine takes the whole list.
        const Template item{d->templateTitle, templ};
        QTimer::singleShot(0, this, [this, item] { d->runWord(item); });
        return;
    }
    QTimer::singleShot(0, this, [this] { d->mergeNext(); });
}

void WABDocumentMergeController::mergeCancelButtonActivated() { d->mergePanel->close(); }

void WABDocumentMergeController::mergingValidButtonActivated()
{
    if (d->running)
        return;
    d->mergingPanel->hide();
    d->window = nullptr;
}

void WABDocumentMergeController::mergeShowCreatedFilesActived()
{
    for (const QString &path : std::as_const(d->createdFiles))
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    mergingValidButtonActivated();
}
