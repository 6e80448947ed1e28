#include "WABAttachmentManager.h"

#include "WABAttachmentFiles.h"
#include "WABAttachmentPreview.h"
#include "WABAttachmentRowDelegate.h"
#include "WABAttachmentTreeModel.h"
#include "WABFileAttachmentOutlineView.h"

#include "WABProject.h"
#include "WBRKEvent.h"
#include "WBRKTodo.h"
#include "WCKMultiValue.h"
#include "WCKPerson.h"
#include "WCMKConstants.h"
#include "WCMKEmail.h"
#include "WFKAttributedStringAdditions.h"
#include "WMEKDocumentController.h"
#include "WABShellArtwork.h"
#include "WTKCompletionTextField.h"
#include "WTKFilePreview.h"
#include "WTKImageTextCell.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/ui/Alert.h"
#include "platform/ui/FileActions.h"
#include "platform/ui/FilePreviewPanel.h"
#include "platform/ui/ResponderChain.h"
#include "Pelmora/Controllers/WABStringTables.h"
#include "platform/ui/WindowEdited.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QFont systemFont(bool bold)
{
    QFont font = QApplication::font();
    font.setPointSizeF(11);
    font.setBold(bold);
    return font;
}

// --- The attachment model, by class name ----------------------------------------------

enum class OwnerKind { None, Contact, Task, Event, Project };

OwnerKind ownerKind(const QVariant &owner)
{
    if (owner.canConvert<WCKPersonPtr>() && owner.value<WCKPersonPtr>())
        return OwnerKind::Contact;
    QObject *object = owner.value<QObject *>();
    if (qobject_cast<WBRKTodo *>(object))
        return OwnerKind::Task;
    if (qobject_cast<WBRKEvent *>(object))
        return OwnerKind::Event;
    if (qobject_cast<WABProject *>(object))
        return OwnerKind::Project;
    return OwnerKind::None;
}

const char *kindSuffix(OwnerKind kind)
{
    switch (kind) {
    case OwnerKind::Contact:
        return "Contact";
    case OwnerKind::Task:
        return "Task";
    case OwnerKind::Event:
        return "Event";
    case OwnerKind::Project:
        return "Project";
    case OwnerKind::None:
        break;
    }
    return nullptr;
}

QObject *attachmentModel()
{
    return platform::ClassRegistry::sharedInstance(QStringLiteral("WABAttachmentModel"));
}

// Calls operation<Kind>(…, owner) on the model: a person travels as its
// QVariant, a record as its QObject pointer. The arguments may begin with
// the return argument.
template<class... Args>
bool callModel(const QByteArray &operation, const QVariant &owner, OwnerKind kind, Args... arguments)
{
    QObject *model = attachmentModel();
    if (!model)
        return false;
    const QByteArray name = operation + kindSuffix(kind);
    if (kind == OwnerKind::Contact)
        return QMetaObject::invokeMethod(model, name.constData(), Qt::DirectConnection, arguments...,
                                         Q_ARG(QVariant, owner));
    return QMetaObject::invokeMethod(model, name.constData(), Qt::DirectConnection, arguments...,
                                     Q_ARG(QObject *, owner.value<QObject *>()));
}

QImage alertImage(int side)
{
    // A yellow warning triangle with an exclamation mark: a missing file.
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    triangle.moveTo(side / 2.0, side * 0.06);
    triangle.lineTo(side * 0.97, side * 0.92);
    triangle.lineTo(side * 0.03, side * 0.92);
    triangle.closeSubpath();
    painter.setPen(QPen(QColor(0x9a, 0x6a, 0x00), qMax<qreal>(1, side / 16.0)));
    painter.setBrush(QColor(0xf7, 0xc9, 0x30));
    painter.drawPath(triangle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRect(QRectF(side * 0.45, side * 0.32, side * 0.1, side * 0.32));
    painter.drawRect(QRectF(side * 0.45, side * 0.72, side * 0.1, side * 0.1));
    return image;
}

} // namespace

WABAttachmentManager::WABAttachmentManager(QObject *parent)
    : QObject(parent)
    , m_model(std::make_unique<WABAttachmentTreeModel>(this))
{
    flush();
}

WABAttachmentManager::~WABAttachmentManager() = default;

// --- The list and its owner ------------------------------------------------------------

void WABAttachmentManager::setOwner(const QVariant &owner)
{
    m_owner = owner;
}

void WABAttachmentManager::load()
{
    const OwnerKind kind = ownerKind(m_owner);
    QStringList files;
    if (kind != OwnerKind::None)
        callModel("attachedFilesFor", m_owner, kind, Q_RETURN_ARG(QStringList, files));
    m_categoriesToPathes.insert(kAllAttachments, files);
}

bool WABAttachmentManager::save()
{
    m_lastSaveError.clear();
    const OwnerKind kind = ownerKind(m_owner);
    if (kind != OwnerKind::None) {
        callModel("clearAttachedFilesFor", m_owner, kind);
        for (const QString &attachment : attachedFiles())
            callModel("addAttachedFileTo", m_owner, kind, Q_ARG(QString, attachment));
    }
    QObject *model = attachmentModel();
    if (!model)
        return true;
    bool saved = true;
    QMetaObject::invokeMethod(model, "save", Qt::DirectConnection, Q_RETURN_ARG(bool, saved));
    if (!saved)
        QMetaObject::invokeMethod(model, "lastSaveError", Qt::DirectConnection, Q_RETURN_ARG(QString, m_lastSaveError));
    return saved;
}

bool WABAttachmentManager::saveOrTell()
{
    if (save())
        return true;
    tellSaveFailed(m_lastSaveError);
    return false;
}

void WABAttachmentManager::tellSaveFailed(const QString &reason)
{
    platform::AlertRequest request;
    request.style = platform::AlertRequest::Style::Critical;
    request.messageText = platform::localizedString(QStringLiteral("The attachments could not be saved."),
                                                    QStringLiteral("WABKStrings"));
    request.informativeText = reason;
    platform::Alert::show(request, nullptr);
}

void WABAttachmentManager::flush()
{
    m_categoriesToPathes.clear();
    m_categoriesToPathes.insert(kAllAttachments, {});
    m_categories = {kAllAttachments};
}

void WABAttachmentManager::addAttachedFile(const QString &attachment)
{
    QStringList &files = m_categoriesToPathes[kAllAttachments];
    if (!files.contains(attachment))
        files.append(attachment);
}

void WABAttachmentManager::removeAttachedFile(const QString &attachment)
{
    m_categoriesToPathes[kAllAttachments].removeAll(attachment);
}

QStringList WABAttachmentManager::attachedFiles() const
{
    return m_categoriesToPathes.value(kAllAttachments);
}

QStringList WABAttachmentManager::attachedFilesForCategory(const QString &category) const
{
    return m_categoriesToPathes.value(category);
}

void WABAttachmentManager::addCategory(const QString &category)
{
    if (m_categories.contains(category)) {
        QApplication::beep();
        return;
    }
    m_categories.append(category);
}

void WABAttachmentManager::removeCategory(const QString &category)
{
    if (category == kAllAttachments) {
        QApplication::beep();
        return;
    }
    m_categories.removeAll(category);
    m_categoriesToPathes.remove(category);
}

void WABAttachmentManager::setFilteredTypes(qint64 types)
{
    m_filteredTypes = types;
}

void WABAttachmentManager::addFilteredType(qint64 type)
{
    if (type >= 1)
        m_filteredTypes |= type;
}

void WABAttachmentManager::removeFilteredType(qint64 type)
{
    if (type >= 1)
        m_filteredTypes &= ~type;
}

bool WABAttachmentManager::containsFilteredType(qint64 type) const
{
    return type >= 0 && (m_filteredTypes & type) == type;
}

// --- One attachment ------------------------------------------------------------------------

QImage WABAttachmentManager::imageForFile(const QString &attachment, int side)
{
    if (WABAttachmentFiles::isWebAddress(attachment))
        return WABShellArtwork::webAddressImage(side);
    const QFileInfo info(attachment);
    if (info.exists())
        return QFileIconProvider().icon(info).pixmap(side, side).toImage();
    return alertImage(side);
}

std::unique_ptr<QTextDocument> WABAttachmentManager::attributedStringForFile(const QString &attachment)
{
    QTextCharFormat attributes;
    attributes.setFont(systemFont(false));
    attributes.setForeground(WABAttachmentFiles::fileExists(attachment) ? Qt::black : Qt::red);
    return WFKAttributedStringAdditions::attributedStringWithImage(
        imageForFile(attachment, 16), WABAttachmentFiles::displayNameForFile(attachment), attributes);
}

QImage WABAttachmentManager::headerImage()
{
    // A paper clip.
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x55, 0x5b, 0x66), 1.4, Qt::SolidLine, Qt::RoundCap));
    QPainterPath clip;
    clip.moveTo(10.5, 5);
    clip.lineTo(10.5, 12);
    clip.arcTo(QRectF(6.5, 10, 4, 4), 0, -180);
    clip.lineTo(6.5, 3.5);
    clip.arcTo(QRectF(6.5, 1.5, 6, 4), 180, -180);
    clip.lineTo(12.5, 12.5);
    painter.drawPath(clip);
    return image;
}

// --- The outline -----------------------------------------------------------------------------

void WABAttachmentManager::setFilesOutlineView(WABFileAttachmentOutlineView *outline)
{
    m_filesOutlineView = outline;
    if (!outline)
        return;
    outline->setModel(m_model.get());
    outline->setDataSource(this);
    outline->setDelegate(this);
    auto *cells = new WABAttachmentRowDelegate(outline);
    cells->setWillDisplayCell([this](WTKImageTextCell &cell, const QModelIndex &index) { willDisplayCell(cell, index); });
    outline->setItemDelegate(cells);
    connect(outline->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &WABAttachmentManager::outlineViewSelectionDidChange);
    outline->expandAll();
}

WABFileAttachmentOutlineView *WABAttachmentManager::filesOutlineView() const
{
    return m_filesOutlineView;
}

void WABAttachmentManager::setPreviewView(WTKFilePreview *preview)
{
    m_previewView = preview;
}

WTKFilePreview *WABAttachmentManager::previewView() const
{
    return m_previewView;
}

void WABAttachmentManager::setRemoveFileButton(QAbstractButton *button)
{
    m_removeFileButton = button;
}

QAbstractButton *WABAttachmentManager::removeFileButton() const
{
    return m_removeFileButton;
}

void WABAttachmentManager::reloadOutline()
{
    m_model->reload();
    if (m_filesOutlineView)
        m_filesOutlineView->expandAll();
}

std::optional<QString> WABAttachmentManager::selectedAttachment() const
{
    if (!m_filesOutlineView)
        return std::nullopt;
    const QModelIndexList selected = m_filesOutlineView->selectionModel()->selectedRows();
    if (selected.size() != 1 || selected.first().data(WABAttachmentTreeModel::IsGroupRole).toBool())
        return std::nullopt;
    return selected.first().data(WABAttachmentTreeModel::AttachmentRole).toString();
}

std::optional<QUrl> WABAttachmentManager::previewItem() const
{
    const std::optional<QString> attachment = selectedAttachment();
    if (!attachment || WABAttachmentFiles::isWebAddress(*attachment) || !QFileInfo(*attachment).isFile())
        return std::nullopt;
    return QUrl::fromLocalFile(*attachment);
}

void WABAttachmentManager::willDisplayCell(WTKImageTextCell &cell, const QModelIndex &index) const
{
    const bool isGroup = index.data(WABAttachmentTreeModel::IsGroupRole).toBool();
    const bool firstRow = !index.parent().isValid() && index.row() == 0;
    cell.setTextColor(Qt::black);
    cell.setSecondPartColorAsTextColor(true);
    cell.setSecondPartTitle(QString());
    if (isGroup) {
        const QString group = index.data(WABAttachmentTreeModel::GroupNameRole).toString();
        cell.setStringValue(QStringLiteral("%1 (%2)")
                                .arg(tasksString(group.toUtf8().constData()))
                                .arg(attachedFilesForCategory(group).size()));
        cell.setImage(headerImage());
    } else {
        const QString attachment = index.data(WABAttachmentTreeModel::AttachmentRole).toString();
        cell.setImage(imageForFile(attachment, 16));
        if (WABAttachmentFiles::attachedFileIsURL(attachment)) {
            // An address shows no size; a "message:" link is one too, though
            // it looks like a file elsewhere, and is never "Missed".
        } else if (QFileInfo::exists(attachment)) {
            cell.setSecondPartTitle(WABAttachmentFiles::sizeTitleForBytes(QFileInfo(attachment).size()));
        } else {
            cell.setTextColor(Qt::red);
            cell.setSecondPartTitle(abString("Missed"));
        }
    }
    cell.setFont(systemFont(isGroup || firstRow));
    cell.setDrawSLBackground(firstRow);
    if (firstRow) // the heading row carries no picture
        cell.setImage(QImage());
}

void WABAttachmentManager::outlineViewSelectionDidChange()
{
    const QModelIndexList selected = m_filesOutlineView ? m_filesOutlineView->selectionModel()->selectedRows()
                                                        : QModelIndexList();
    if (selected.size() != 1 && platform::FilePreviewPanel::sharedPanelExists())
        platform::FilePreviewPanel::sharedPanel()->close();
    const std::optional<QString> attachment = selectedAttachment();
    if (attachment) {
        if (platform::FilePreviewPanel::sharedPanelExists() && platform::FilePreviewPanel::sharedPanel()->isVisible()) {
            if (const std::optional<QUrl> item = previewItem())
                platform::FilePreviewPanel::sharedPanel()->setFile(item->toLocalFile());
            else
                platform::FilePreviewPanel::sharedPanel()->close();
        }
        if (m_previewView) {
            const WABAttachmentPreview preview = WABAttachmentPreview::forAttachment(*attachment);
            m_previewView->setImageAndTitle(preview.image, preview.title);
        }
    }
    if (m_removeFileButton)
        m_removeFileButton->setEnabled(attachment.has_value());
}

bool WABAttachmentManager::validateDrop(const QMimeData *data) const
{
    return ownerKind(m_owner) != OwnerKind::None && WABAttachmentFiles::acceptsDrop(data);
}

bool WABAttachmentManager::acceptDrop(const QMimeData *data)
{
    const QStringList dropped = WABAttachmentFiles::attachmentsFromDrop(data);
    for (const QString &attachment : dropped)
        addAttachedFile(attachment);
    reloadOutline();
    if (m_filesOutlineView) {
        const QModelIndex group = m_model->groupIndex(0);
        const int shown = m_model->rowCount(group);
        if (shown > 0)
            m_filesOutlineView->scrollTo(m_model->index(shown - 1, 0, group));
    }
    markWindowEdited();
    return WABAttachmentFiles::acceptsDrop(data);
}

void WABAttachmentManager::markWindowEdited()
{
    if (m_documentEditedWindow)
        platform::markEditedWhereShown(m_filesOutlineView);
}

bool WABAttachmentManager::outlineViewDeleteItems(WTKOutlineView *, const QModelIndexList &items)
{
    QStringList attachments;
    QStringList groups;
    for (const QModelIndex &item : items) {
        if (item.data(WABAttachmentTreeModel::IsGroupRole).toBool())
            groups.append(item.data(WABAttachmentTreeModel::GroupNameRole).toString());
        else
            attachments.append(item.data(WABAttachmentTreeModel::AttachmentRole).toString());
    }
    for (const QString &attachment : attachments)
        removeAttachedFile(attachment);
    for (const QString &group : groups)
        removeCategory(group);
    reloadOutline();
    markWindowEdited();
    return true;
}

bool WABAttachmentManager::outlineViewActivatedItems(WTKOutlineView *, const QModelIndexList &items)
{
    for (const QModelIndex &item : items) {
        if (item.data(WABAttachmentTreeModel::IsGroupRole).toBool())
            continue;
        const QString attachment = item.data(WABAttachmentTreeModel::AttachmentRole).toString();
        // Attachments may come from peers: only web and mail addresses open,
        // and files only as documents (never programs).
        if (WABAttachmentFiles::attachedFileIsURL(attachment))
            platform::FileActions::openWebAddress(QUrl(attachment));
        else if (QFileInfo::exists(attachment))
            platform::FileActions::openFile(attachment);
    }
    return true;
}

bool WABAttachmentManager::spaceKeyPressedForOutlineView(WTKOutlineView *)
{
    const int selected = m_filesOutlineView ? int(m_filesOutlineView->selectionModel()->selectedRows().size()) : 0;
    if (selected != 1) {
        QApplication::beep();
        return true;
    }
    if (!selectedAttachment())
        return true;
    platform::FilePreviewPanel *panel = platform::FilePreviewPanel::sharedPanel();
    if (panel->isVisible()) {
        panel->close();
        return true;
    }
    const std::optional<QUrl> item = previewItem();
    if (!item) {
        QApplication::beep();
        return true;
    }
    QWidget *keyWindow = QApplication::activeWindow();
    panel->setFile(item->toLocalFile());
    panel->show();
    panel->raise();
    if (keyWindow)
        keyWindow->activateWindow();
    return true;
}

std::optional<bool> WABAttachmentManager::outlineViewShouldSelectItem(WTKOutlineView *, const QModelIndex &item)
{
    // The group row of the first group heads the list and is never selected.
    return item.parent().isValid() || item.row() != 0;
}

std::optional<QMenu *> WABAttachmentManager::outlineViewMenuForTableColumn(WTKOutlineView *, int, int)
{
    return contextualMenu();
}

QMenu *WABAttachmentManager::contextualMenu()
{
    auto *menu = new QMenu(QStringLiteral("Attachment OutlineView Contextual Menu"));
    QAction *reveal = menu->addAction(tasksString("Reveal in Finder"));
    QAction *email = menu->addAction(tasksString("Send Attachment by Email"));
    QAction *fax = menu->addAction(tasksString("Send Attachment by Fax"));
    // Faxes are sent by a plug-in found by name: without it, never enabled.
    platform::ResponderChain::requireClass(fax, QStringLiteral("WABFaxController"));
    connect(reveal, &QAction::triggered, this, [this, reveal] { revealAttachmentsInFinder(reveal); });
    connect(email, &QAction::triggered, this, [this, email] { sendEmailActivated(email); });
    connect(fax, &QAction::triggered, this, [this, fax] { sendFaxActivated(fax); });
    for (QAction *item : {reveal, email, fax})
        item->setEnabled(false);
    const std::optional<QString> attachment = selectedAttachment();
    if (attachment && !WABAttachmentFiles::isWebAddress(*attachment) && QFileInfo::exists(*attachment)) {
        for (QAction *item : {reveal, email}) {
            item->setEnabled(true);
            item->setData(*attachment);
        }
        if (WABAttachmentFiles::canSendByFax(*attachment) && platform::ResponderChain::hasRequiredClass(fax)) {
            fax->setEnabled(true);
            fax->setData(*attachment);
        }
    }
    return menu;
}

// --- Actions ------------------------------------------------------------------------------------

void WABAttachmentManager::quicklook(QObject *)
{
    spaceKeyPressedForOutlineView(m_filesOutlineView);
}

void WABAttachmentManager::revealAttachmentsInFinder(QAction *item)
{
    if (item)
        platform::FileActions::revealFile(item->data().toString());
}

void WABAttachmentManager::sendEmailActivated(QAction *item)
{
    if (!item || item->data().toString().isEmpty())
        return;
    WCMKEmail email;
    if (ownerKind(m_owner) == OwnerKind::Contact) {
        const WCKPersonPtr person = m_owner.value<WCKPersonPtr>();
        const auto addresses = WCKMultiValue::fromVariant(person->valueForProperty(platform::kABEmailProperty));
        const QString primary = addresses ? WCKMultiValue::primaryValue(*addresses).toString() : QString();
        if (!primary.isEmpty())
            email.setValueForProperty(QStringList{primary}, kWCMKEmailRecipientsProperty);
    }
    email.setValueForProperty(QStringList{item->data().toString()}, kWCMKEmailFilesProperty);
    email.setValueForProperty(QStringLiteral("0"), kWCMKEmailEditionModeProperty);
    WMEKDocumentController::openUntitledDocumentOfType(QStringLiteral("NV4Email"), true, &email);
}

void WABAttachmentManager::sendFaxActivated(QAction *item)
{
    QObject *fax = platform::ClassRegistry::sharedInstance(QStringLiteral("WABFaxController"));
    if (!item || !fax)
        return;
    const QVariant person = ownerKind(m_owner) == OwnerKind::Contact ? m_owner : QVariant();
    QMetaObject::invokeMethod(fax, "displayFaxPanelWithPerson", Qt::DirectConnection, Q_ARG(QVariant, person),
                              Q_ARG(QString, platform::kABPhoneWorkFAXLabel),
                              Q_ARG(QStringList, QStringList{item->data().toString()}));
}

QDialog *WABAttachmentManager::addURLSheetPanel()
{
    if (!m_addURLSheetPanel) {
        auto *sheet = new QDialog(QApplication::activeWindow());
        sheet->setWindowTitle(tasksString("Add an URL"));
        auto *layout = new QVBoxLayout(sheet);
        m_addURLSheetTitle = new QLabel(sheet);
        QFont bold = m_addURLSheetTitle->font();
        bold.setBold(true);
        m_addURLSheetTitle->setFont(bold);
        layout->addWidget(m_addURLSheetTitle);
        auto *field = new WTKCompletionTextField(sheet);
        field->setObjectName(QStringLiteral("addURLSheetTextField"));
        field->setMinimumWidth(320);
        // The field's left button visits the typed address; the right one
        // stays off.
        field->setRightActionButtonEnabled(false);
        field->setLeftActionButtonEnabled(true);
        field->setLeftActionButtonAction("launchURLActivated");
        field->setLeftActionButtonTarget(this);
        field->setLeftActionButtonImage(WABShellArtwork::webAddressImage(16));
        field->setLeftActionButtonToolTip(
            platform::localizedString(QStringLiteral("Visit the web page"), QStringLiteral("WABKStrings")));
        m_addURLSheetTextField = field;
        layout->addWidget(field);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, sheet);
        connect(buttons, &QDialogButtonBox::accepted, this, &WABAttachmentManager::addURLOK);
        connect(buttons, &QDialogButtonBox::rejected, this, &WABAttachmentManager::addURLCancel);
        layout->addWidget(buttons);
        m_addURLSheetPanel = sheet;
    }
    return m_addURLSheetPanel;
}

QLineEdit *WABAttachmentManager::addURLSheetTextField()
{
    addURLSheetPanel();
    return m_addURLSheetTextField;
}

QLabel *WABAttachmentManager::addURLSheetTitle()
{
    addURLSheetPanel();
    return m_addURLSheetTitle;
}

void WABAttachmentManager::addURL()
{
    QDialog *sheet = addURLSheetPanel();
    // The sheet comes down on the window in front, not on the one it was
    // first made for.
    QWidget *front = QApplication::activeWindow();
    if (front && front != sheet && sheet->parentWidget() != front)
        sheet->setParent(front, sheet->windowFlags());
    m_addURLSheetTextField->clear();
    fillSheetTitle();
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
}

void WABAttachmentManager::addURLOK()
{
    if (const std::optional<QString> address
        = WABAttachmentFiles::addressToAddForTypedText(addURLSheetTextField()->text()))
        addAttachedFile(*address);
    addURLCancel();
}

void WABAttachmentManager::addURLCancel()
{
    if (m_addURLSheetPanel)
        m_addURLSheetPanel->close();
}

void WABAttachmentManager::launchURLActivated()
{
    if (const std::optional<QUrl> address = WABAttachmentFiles::addressToVisitForTypedText(addURLSheetTextField()->text()))
        platform::FileActions::openWebAddress(*address);
}

bool WABAttachmentManager::validateMenuItem(QAction *item)
{
    if (item && item->objectName() == QLatin1String("quicklook"))
        return previewItem().has_value();
    return true;
}
