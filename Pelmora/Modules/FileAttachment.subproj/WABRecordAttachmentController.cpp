#include "WABRecordAttachmentController.h"

#include "WTKTextAdditions.h"

#include "TopBorderView.h"
#include "WABAttachmentFiles.h"
#include "WABAttachmentTreeModel.h"
#include "WABFileAttachmentOutlineView.h"
#include "WABFilePreview.h"

#include "WABHBox.h"
#include "WABFilterSegments.h"
#include "WABMetalBorderFilterView.h"
#include "WABMetalButton.h"
#include "WABProject.h"
#include "WABProjectLocalManager.h"
#include "WABProjectLocalModel.h"
#include "WABProjectStep.h"
#include "WABProjectStepMenu.h"
#include "WABRelatedComView.h"
#include "WBRKCalendarElement.h"
#include "WTKFilePreview.h"
#include "WTKFilterSegmentedControl.h"
#include "WTKPopUpButtonMetalExtensions.h"
#include "WTKSplitView.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/ObjectStoreError.h"
#include "platform/ui/Alert.h"
#include "platform/ui/FilesAndFoldersPanel.h"
#include "platform/ui/ResponderChain.h"

#include <QDir>

#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPainter>

namespace {

using Rules = WABRecordAttachmentRules::Action;

const char *const kActionProperty = "attachmentAction";

void tagAction(QAction *item, Rules action)
{
    item->setProperty(kActionProperty, int(action));
}

Rules actionOf(const QAction *item)
{
    return Rules(item->property(kActionProperty).toInt());
}

QList<WABProject *> storedProjects()
{
    WABProjectLocalModel *model = WABProjectLocalModel::sharedInstance();
    WABProjectLocalManager *manager = model && model->isOpen() ? model->projectManager() : nullptr;
    return manager ? manager->findAllProjects().value_or(QList<WABProject *>()) : QList<WABProject *>();
}

} // namespace

WABRecordAttachmentController::WABRecordAttachmentController(Texts texts, QObject *parent)
    : WABAttachmentManager(parent)
    , m_texts(std::move(texts))
    , m_projectSource(storedProjects)
{
}

WABRecordAttachmentController::~WABRecordAttachmentController()
{
    delete m_view.data();
}

QString WABRecordAttachmentController::text(const char *key) const
{
    return platform::localizedString(key, m_texts.stringsTable);
}

QWidget *WABRecordAttachmentController::filesAttachmentView()
{
    if (m_view)
        return m_view;
    auto *root = new WABRelatedComView;
    root->resize(200, 200);

    // The filter bar.
    auto *bar = new WABMetalBorderFilterView(root);
    bar->resize(200, 20);
    m_filter = new WTKFilterSegmentedControl(bar);
    m_filter->setObjectName(QStringLiteral("filterSegmentedControl"));
    m_filter->setGeometry(5, 1, 250, WTKFilterSegmentedControl::defaultHeight());
    WABFilterSegments::fill(m_filter,
                            {{"All_MASC", "ATTACH_ALL_WIDTH", 40},
                             {"Files", "ATTACH_FILES_WIDTH", 50},
                             {"Urls", "ATTACH_URLS_WIDTH", 50}},
                            [this](const char *key) { return text(key); });
    connect(m_filter, &WTKSegmentedControlBase::activated, this,
            [this](qint64 segment) { filterSegmentedControlActivated(int(segment)); });

    // The list and the preview side by side.
    auto *border = new TopBorderView(root);
    border->resize(200, 100);
    m_split = new WTKSplitView(border);
    m_split->setVertical(true);
    m_split->setFileAttachmentSplitter(true);
    auto *outline = new WABFileAttachmentOutlineView(m_split);
    outline->setHeaderHidden(true);
    outline->setAcceptDrops(true);
    outline->setDragDropMode(QAbstractItemView::DropOnly);
    outline->setSelectionMode(QAbstractItemView::SingleSelection);
    outline->setAlternatingRowColors(false);
    setFilesOutlineView(outline);
    connect(outline, &QAbstractItemView::doubleClicked, this, [this, outline](const QModelIndex &index) {
        if (index.isValid())
            outlineViewActivatedItems(outline, {index});
    });
    auto *frame = new WABFilePreview(m_split);
    frame->resize(50, 50);
    auto *preview = new WTKFilePreview(frame);
    preview->setGeometry(2, 7, 41, 36);
    preview->setDelegate(this);
    preview->setDisabledTitle(m_texts.noOwner);
    preview->setEnabled(false);
    preview->setTarget(this);
    preview->setAction("quicklookActivated");
    setPreviewView(preview);
    m_split->addWidget(outline);
    m_split->addWidget(frame);
    // The list and the preview share the width equally.
    m_split->setStretchFactor(0, 1);
    m_split->setStretchFactor(1, 1);
    m_split->setSizes({100, 100});
    connect(m_split, &QSplitter::splitterMoved, this, [this](int position) {
        const int kept = WABRecordAttachmentRules::constrainSplitPosition(position, m_split->width());
        if (kept != position && m_split->width() > 250)
            m_split->setSizes({kept, m_split->width() - kept - m_split->handleWidth()});
    });

    // The buttons.
    auto *buttons = new WABHBox(root);
    buttons->setDrawBackground(true);
    // "+" with the pull-down's arrow: its menu holds the two ways to add.
    m_add = WTKPopUpButtonMetalExtensions::addMetalWithMenuButton().release();
    m_add->setParent(buttons);
    m_add->setToolTip(platform::localizedString(QStringLiteral("Add File Attachment"), QStringLiteral("ABStrings")));
    const QString menuTitle =
        platform::localizedString(QStringLiteral("Attachment OutlineView Contextual Menu"), QStringLiteral("TasksStrings"));
    m_add->menu()->setTitle(menuTitle);
    connect(m_add->menu()->addAction(m_texts.addFileItem), &QAction::triggered, this,
            &WABRecordAttachmentController::addFileButtonActivated);
    connect(m_add->menu()->addAction(platform::localizedString("Add an URL", m_texts.actionsTable)),
            &QAction::triggered, this, &WABRecordAttachmentController::addURL);
    // As the actions menu: without a record to attach to, neither way to add is offered.
    connect(m_add->menu(), &QMenu::aboutToShow, this, [this] { validateMenu(m_add->menu()); });
    QAbstractButton *remove = WABMetalButton::removeMetalButton().release();
    remove->setParent(buttons);
    remove->setToolTip(platform::localizedString(QStringLiteral("Remove File Attachment"), QStringLiteral("ABStrings")));
    remove->setEnabled(false);
    connect(remove, &QAbstractButton::clicked, this, &WABRecordAttachmentController::removeFileButtonActivated);
    setRemoveFileButton(remove);
    m_actions = WTKPopUpButtonMetalExtensions::actionsMetalButton().release();
    m_actions->setParent(buttons);
    m_actions->setToolTip(platform::localizedString("Actions on Attached Files", m_texts.actionsTable));
    QMenu *actions = m_actions->menu();
    actions->setTitle(menuTitle);
    const struct
    {
        const char *title;
        Rules action;
    } items[] = {{"Reveal in Finder", Rules::Reveal},
                 {"Send Attachment by Email", Rules::Email},
                 {"Send Attachment by Fax", Rules::Fax}};
    for (const auto &item : items) {
        QAction *entry = actions->addAction(platform::localizedString(
            item.title, item.action == Rules::Reveal ? QStringLiteral("TasksStrings") : m_texts.actionsTable));
        tagAction(entry, item.action);
        if (item.action == Rules::Fax)
            platform::ResponderChain::requireClass(entry, QStringLiteral("WABFaxController"));
        connect(entry, &QAction::triggered, this, [this, entry, kind = item.action] {
            if (kind == Rules::Reveal)
                revealAttachmentsInFinder(entry);
            else if (kind == Rules::Email)
                sendEmailActivated(entry);
            else
                sendFaxActivated(entry);
        });
    }
    QMenu *projects = newProjectMenu(actions);
    tagAction(actions->addMenu(projects), Rules::ProjectResource);
    connect(actions, &QMenu::aboutToShow, this, [this, actions] { validateMenu(actions); });
    // A small plain label after the buttons, 10 by 17 points.
    auto *label = new QLabel(buttons);
    WTKTextAdditions::setupLabelTextField(label);
    label->setFixedSize(10, 17);

    m_view = root;
    root->layoutViews();
    tabViewBuilt();
    filterSegmentedControlActivated(
        WABRecordAttachmentRules::filterSegment(platform::UserDefaults::standardUserDefaults().objectForKey(m_texts.filterKey)));
    return root;
}

WTKFilterSegmentedControl *WABRecordAttachmentController::filterSegmentedControl() const
{
    return m_filter;
}

WTKPopUpButton *WABRecordAttachmentController::actionsFileButton() const
{
    return m_actions;
}

WTKPopUpButton *WABRecordAttachmentController::addFileButton() const
{
    return m_add;
}

WTKSplitView *WABRecordAttachmentController::docSplitView() const
{
    return m_split;
}

void WABRecordAttachmentController::adjustDocSplitViewWithSize(const QSize &size)
{
    if (!m_split)
        return;
    if (QWidget *container = m_split->parentWidget()) {
        container->resize(size.width() / 2, size.height());
        // Placed at once, shown or not, as the container places it.
        m_split->setGeometry(TopBorderView::contentRect(container->size()));
    }
    const int room = std::max(m_split->width() - m_split->handleWidth(), 0);
    m_split->setSizes({room / 2, room - room / 2});
}

QMenu *WABRecordAttachmentController::newProjectMenu(QWidget *parent)
{
    auto *menu = new QMenu(platform::localizedString(QStringLiteral("Add as Resource to Project"), QStringLiteral("TasksStrings")),
                           parent);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillProjectMenu(menu); });
    return menu;
}

// --- Owner and filter ---------------------------------------------------------------------

void WABRecordAttachmentController::setOwner(QObject *record)
{
    setOwnerValue(record ? QVariant::fromValue<QObject *>(record) : QVariant());
}

bool WABRecordAttachmentController::acceptsOwnerValue(const QVariant &owner) const
{
    auto *record = owner.value<QObject *>();
    return record && acceptsOwner(record);
}

void WABRecordAttachmentController::setOwnerValue(const QVariant &owner)
{
    const bool accepted = owner.isValid() && acceptsOwnerValue(owner);
    WABAttachmentManager::setOwner(accepted ? owner : QVariant());
    if (WTKFilePreview *preview = previewView()) {
        preview->setEnabled(accepted);
        preview->setImageAndTitle(QImage(), QString());
    }
    if (filesOutlineView())
        filesOutlineView()->clearSelection();
    load();
    reloadOutline();
}

QObject *WABRecordAttachmentController::ownerRecord() const
{
    return owner().value<QObject *>();
}

QString WABRecordAttachmentController::ownerTitle() const
{
    const auto *record = qobject_cast<const platform::ManagedObject *>(ownerRecord());
    return record ? record->valueForKey(QStringLiteral("summary")).toString() : QString();
}

void WABRecordAttachmentController::filterSegmentedControlActivated(int segment)
{
    if (segment < 0 || segment > 2)
        return;
    platform::UserDefaults::standardUserDefaults().setInteger(segment, m_texts.filterKey);
    setFilteredTypes(segment);
    if (m_filter && m_filter->selectedSegment() != segment)
        m_filter->setSelectedSegment(segment);
    reloadOutline();
}

// --- Changes ------------------------------------------------------------------------------

void WABRecordAttachmentController::saveOwnerStore()
{
    auto *record = qobject_cast<platform::ManagedObject *>(ownerRecord());
    if (platform::ManagedObjectContext *context = record ? record->managedObjectContext() : nullptr) {
        platform::ObjectStoreError error;
        if (!context->save(&error))
            platform::log(QStringLiteral("%1 - error during MOC save:%2").arg(QStringLiteral("saveOwnerStore"), error.description()));
    }
}

void WABRecordAttachmentController::afterChange(bool saveRecordStore)
{
    saveOrTell();
    if (saveRecordStore)
        saveOwnerStore();
    reloadOutline();
    attachmentsDidChange();
}

void WABRecordAttachmentController::addFileButtonActivated()
{
    // Files and folders, several at once.
    auto *panel = new platform::FilesAndFoldersPanel(m_view ? m_view->window() : nullptr, m_texts.openPanelTitle,
                                                     QDir::homePath());
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setLabelText(QFileDialog::LookIn, m_texts.openPanelMessage);
    connect(panel, &QFileDialog::filesSelected, this, &WABRecordAttachmentController::addChosenFiles);
    panel->open();
}

void WABRecordAttachmentController::addChosenFiles(const QStringList &paths)
{
    if (!hasOwner())
        return;
    for (const QString &path : paths)
        addAttachedFile(path);
    afterChange(false);
}

void WABRecordAttachmentController::removeFileButtonActivated()
{
    if (!hasOwner() || !filesOutlineView())
        return;
    for (const QModelIndex &row : filesOutlineView()->selectionModel()->selectedRows())
        if (!row.data(WABAttachmentTreeModel::IsGroupRole).toBool())
            removeAttachedFile(row.data(WABAttachmentTreeModel::AttachmentRole).toString());
    afterChange(true);
    if (attachedFiles().isEmpty()) {
        if (previewView())
            previewView()->setImageAndTitle(QImage(), QString());
    } else {
        selectLastRow();
    }
    outlineViewSelectionDidChange();
}

bool WABRecordAttachmentController::outlineViewDeleteItems(WTKOutlineView *, const QModelIndexList &)
{
    removeFileButtonActivated();
    return true;
}

void WABRecordAttachmentController::addURLOK()
{
    WABAttachmentManager::addURLOK();
    if (!hasOwner())
        return;
    afterChange(false);
    if (filesOutlineView()) {
        const QModelIndex group = treeModel()->groupIndex(0);
        if (const int shown = treeModel()->rowCount(group); shown > 0)
            filesOutlineView()->scrollTo(treeModel()->index(shown - 1, 0, group));
    }
}

bool WABRecordAttachmentController::acceptDrop(const QMimeData *data)
{
    const bool accepted = WABAttachmentManager::acceptDrop(data);
    afterChange(true);
    return accepted;
}

QString WABRecordAttachmentController::sheetTitle() const
{
    QString summary = ownerTitle();
    if (summary.isEmpty())
        summary = m_texts.noTitle;
    return platform::localizedString(QStringLiteral("Attach URL to: %@"), m_texts.stringsTable)
        .replace(QLatin1String("%@"), summary);
}

void WABRecordAttachmentController::fillSheetTitle()
{
    addURLSheetTitle()->setText(sheetTitle());
}

void WABRecordAttachmentController::selectLastRow()
{
    if (!filesOutlineView())
        return;
    const QModelIndex group = treeModel()->groupIndex(0);
    const int shown = treeModel()->rowCount(group);
    if (shown == 0)
        return;
    filesOutlineView()->selectionModel()->select(treeModel()->index(shown - 1, 0, group),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// --- Menus ------------------------------------------------------------------------------

void WABRecordAttachmentController::validateMenu(QMenu *menu)
{
    const std::optional<QString> selected = selectedAttachment();
    const bool owned = hasOwner();
    for (QAction *item : menu->actions()) {
        if (item->isSeparator() || (item->text().isEmpty() && !item->menu()))
            continue;
        const Rules action = actionOf(item);
        bool enabled = validateMenuItem(item) && platform::ResponderChain::hasRequiredClass(item)
                    && WABRecordAttachmentRules::actionEnabled(action, selected, owned);
        if (action == Rules::Reveal || action == Rules::Email || action == Rules::Fax)
            item->setData(selected ? QVariant(*selected) : QVariant());
        item->setEnabled(enabled);
    }
}

std::optional<QMenu *> WABRecordAttachmentController::outlineViewMenuForTableColumn(WTKOutlineView *, int, int)
{
    QMenu *menu = contextualMenu();
    const QList<QAction *> items = menu->actions();
    if (items.size() >= 3) {
        tagAction(items.at(0), Rules::Reveal);
        tagAction(items.at(1), Rules::Email);
        tagAction(items.at(2), Rules::Fax);
    }
    tagAction(menu->addMenu(newProjectMenu(menu)), Rules::ProjectResource);
    validateMenu(menu);
    return menu;
}

void WABRecordAttachmentController::fillProjectMenu(QMenu *menu)
{
    WABProjectStepMenu::fill(
        menu, WABRecordAttachmentRules::projectsForMenu(m_projectSource ? m_projectSource() : QList<WABProject *>()),
        [this](const char *key) { return text(key); }, this, [this](WABProjectStep *step) { addAsProjectResource(step); });
}

bool WABRecordAttachmentController::addAsProjectResource(WABProjectStep *step)
{
    WABProject *project = step ? step->project() : nullptr;
    if (!project || !filesOutlineView())
        return false;
    QModelIndexList rows = filesOutlineView()->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    for (const QModelIndex &row : rows)
        if (!row.data(WABAttachmentTreeModel::IsGroupRole).toBool())
            project->addAsResource(row.data(WABAttachmentTreeModel::AttachmentRole).toString(), step);
    return WABProjectStepMenu::saveProject(project, QStringLiteral("addAsProjectResourceActivated"),
                                           m_view ? m_view->window() : nullptr);
}

// --- The preview ---------------------------------------------------------------------------

void WABRecordAttachmentController::quicklookActivated(QObject *)
{
    if (filesOutlineView() && filesOutlineView()->selectionModel()->hasSelection())
        spaceKeyPressedForOutlineView(filesOutlineView());
}

bool WABRecordAttachmentController::canDragFiles(WTKFilePreview *)
{
    return hasOwner();
}

void WABRecordAttachmentController::appendFilesFromDraggingInfo(WTKFilePreview *, const QMimeData *data)
{
    if (!validateDrop(data))
        return;
    acceptDrop(data);
    selectLastRow();
    if (filesOutlineView())
        filesOutlineView()->viewport()->update();
}

void WABRecordAttachmentController::imagePreviewForPath(const QImage &image, const QString &path)
{
    if (previewView() && selectedAttachment() == path)
        previewView()->setImageAndTitle(image, QString());
}

void WABRecordAttachmentController::imagePreviewForURL(const QImage &image, const QUrl &url)
{
    const std::optional<QString> selected = selectedAttachment();
    if (previewView() && selected && url.toString().contains(*selected))
        previewView()->setImageAndTitle(image, QString());
}
