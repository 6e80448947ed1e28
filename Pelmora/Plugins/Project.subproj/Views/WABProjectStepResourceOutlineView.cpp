#include "WABProjectStepResourceOutlineView.h"

#include "WABProjectStep.h"

#include <QScopedValueRollback>

#include "WABProjectArtwork.h"
#include "WABProjectLocalModel.h"
#include "WABProjectResourceRowDelegate.h"
#include "WABProjectRolesSheet.h"
#include "WABProjectSLOutlineView.h"
#include "WABProjectStepResources.h"

#include "WABProject.h"
#include "WABProjectLabels.h"
#include "WABProjectLocalManager.h"
#include "WABProjectManagedObjectContext.h"
#include "WABProjectPersonRole.h"
#include "WABProjectResourceTypes.h"

#include "WTKOutlineViewDelegate.h"
#include "WTKPopUpButtonMetalExtensions.h"
#include "WABServices.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Predicate.h"
#include "platform/foundation/SortDescriptor.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/ui/FilePreviewPanel.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTreeView>
#include <QDragMoveEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace {

// The pictures of the missing kinds side by side, 4 points apart.
QPixmap mergedImages(const QStringList &names, int side)
{
    if (names.isEmpty())
        return {};
    QPixmap merged(names.size() * side + (names.size() - 1) * 4, side);
    merged.fill(Qt::transparent);
    QPainter painter(&merged);
    for (int i = 0; i < names.size(); ++i)
        painter.drawPixmap(i * (side + 4), 0, WABProjectArtwork::pixmap(names.at(i), side));
    return merged;
}

} // namespace

WABProjectStepResourceOutlineView::WABProjectStepResourceOutlineView(WABProjectLocalModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_resources(std::make_unique<WABProjectStepResources>(model))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_outline = new WABProjectSLOutlineView(this);
    m_outline->setModel(m_resources.get());
    m_outline->setHeaderHidden(true);
    m_rowDelegate = new WABProjectResourceRowDelegate(m_outline);
    m_outline->setItemDelegate(m_rowDelegate);
    m_outline->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_outline->setUniformRowHeights(false);
    // A click opens or closes a group; a double click on it does nothing more.
    m_outline->setExpandsOnDoubleClick(false);
    m_outline->setAcceptDrops(true);
    m_outline->viewport()->setAcceptDrops(true);
    m_outline->viewport()->installEventFilter(this);
    m_outline->setDelegate(this);
    layout->addWidget(m_outline, 1);

    m_hintBar = new QWidget(this);
    m_hintBar->setFixedHeight(36);
    auto *hintLayout = new QHBoxLayout(m_hintBar);
    hintLayout->setContentsMargins(8, 2, 8, 2);
    m_hintImage = new QLabel(m_hintBar);
    m_hintLabel = new QLabel(m_hintBar);
    m_hintLabel->setWordWrap(true);
    QFont bold = QApplication::font();
    bold.setPixelSize(11);
    bold.setBold(true);
    m_hintLabel->setFont(bold);
    m_hintLabel->setStyleSheet(QStringLiteral("color: gray; background: transparent;"));
    hintLayout->addWidget(m_hintImage);
    hintLayout->addWidget(m_hintLabel, 1);
    layout->addWidget(m_hintBar);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(3, 2, 3, 2);
    m_removeButton = new QToolButton(this);
    m_removeButton->setObjectName(QStringLiteral("removeResourcesButton"));
    m_removeButton->setText(QStringLiteral("\u2212"));
    m_removeButton->setFixedSize(23, 20);
    m_removeButton->setToolTip(WABProjectLocalizedString(QStringLiteral("Remove")));
    m_removeButton->setEnabled(false);
    buttons->addWidget(m_removeButton);
    m_addFileButton = new QToolButton(this);
    m_addFileButton->setObjectName(QStringLiteral("addFileButton"));
    m_addFileButton->setText(QStringLiteral("+"));
    m_addFileButton->setFixedSize(23, 20);
    m_addFileButton->setToolTip(WABProjectLocalizedString(QStringLiteral("Add File...")));
    buttons->addWidget(m_addFileButton);
    // The data picker's pull-down, shown when the program offers the picker.
    m_dataPickerButton = WTKPopUpButtonMetalExtensions::actionsMetalButton().release();
    m_dataPickerButton->setParent(this);
    m_dataPickerButton->setObjectName(QStringLiteral("dataPickerButton"));
    m_dataPickerButton->setToolTip(WABProjectLocalizedString(QStringLiteral("Show Data Picker")));
    QAction *showPicker = m_dataPickerButton->menu()->addAction(WABProjectLocalizedString(QStringLiteral("Show Data Picker")));
    connect(showPicker, &QAction::triggered, this, [] {
        WABServices::send(QStringLiteral("WABMenuController"), "showDataPickerMenuItemActivated", Q_ARG(QObject *, nullptr));
    });
    m_dataPickerButton->hide();
    buttons->addWidget(m_dataPickerButton);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    connect(m_removeButton, &QToolButton::clicked, this, &WABProjectStepResourceOutlineView::removeSelectedResources);
    connect(m_addFileButton, &QToolButton::clicked, this, &WABProjectStepResourceOutlineView::chooseFiles);
    connect(m_outline, &WABProjectSLOutlineView::emptyImageClicked, this,
            &WABProjectStepResourceOutlineView::pickResourcesOfKind);
    connect(m_resources.get(), &WABProjectStepResources::resourcesChanged, this,
            &WABProjectStepResourceOutlineView::refreshHints);
    connect(m_outline->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        updateRemoveButton();
        // A preview that is shown follows the selection, or goes.
        if (platform::FilePreviewPanel::sharedPanelExists() && platform::FilePreviewPanel::sharedPanel()->isVisible()) {
            const QString path = selectedPreviewPath();
            if (path.isEmpty())
                platform::FilePreviewPanel::sharedPanel()->close();
            else
                platform::FilePreviewPanel::sharedPanel()->setFile(path);
        }
    });
    // Expansion memory: what the user opened or closed stays so for that
    // step; the rows opened are remembered for the other steps too.
    connect(m_outline, &QTreeView::expanded, this, [this](const QModelIndex &row) {
        if (m_restoringExpansion)
            return;
        collapsedGroups().remove(groupOfRow(row));
        m_openedRows.insert(row.row());
    });
    connect(m_outline, &QTreeView::collapsed, this, [this](const QModelIndex &row) {
        if (m_restoringExpansion)
            return;
        collapsedGroups().insert(groupOfRow(row));
        m_openedRows.remove(row.row());
    });
    connect(m_outline, &QAbstractItemView::doubleClicked, this, &WABProjectStepResourceOutlineView::openRow);
    connect(m_outline, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        // A click on a group row opens or closes it.
        if (index.data(WABProjectStepResources::IsGroupRole).toBool())
            m_outline->setExpanded(index, !m_outline->isExpanded(index));
    });
    // The rows follow the resources' size of the appearance preferences.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QString::fromLatin1(platform::UserDefaults::didChangeNotification), nullptr,
        [this](const platform::Notification &) { updateRowSize(); });
    updateRowSize();
    refreshHints();
}

WABProjectStepResourceOutlineView::~WABProjectStepResourceOutlineView()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    m_outline->setDelegate(nullptr);
}

bool WABProjectStepResourceOutlineView::usesLargeRows()
{
    return platform::defaults().integerForKey(QStringLiteral("3.2_ProjectResourcesFontSizeIndex")) > 0;
}

void WABProjectStepResourceOutlineView::updateRowSize()
{
    const bool large = usesLargeRows();
    if (large == m_rowDelegate->isLarge())
        return;
    m_rowDelegate->setLarge(large);
    // The rows take their new heights.
    m_outline->doItemsLayout();
    m_outline->viewport()->update();
}

void WABProjectStepResourceOutlineView::updateRemoveButton()
{
    m_removeButton->setEnabled(m_enabled && (!m_editable || m_editable())
                               && !m_outline->selectionModel()->selectedRows().isEmpty());
}

bool WABProjectStepResourceOutlineView::outlineViewDeleteItems(WTKOutlineView *, const QModelIndexList &)
{
    removeSelectedResources();
    return true;
}

bool WABProjectStepResourceOutlineView::deleteItemsForOutlineView(WTKOutlineView *)
{
    removeSelectedResources();
    return true;
}

bool WABProjectStepResourceOutlineView::spaceKeyPressedForOutlineView(WTKOutlineView *)
{
    quicklook();
    return true;
}

void WABProjectStepResourceOutlineView::moveLeft(QObject *)
{
    Q_EMIT previousStepRequested();
}

void WABProjectStepResourceOutlineView::moveRight(QObject *)
{
    Q_EMIT nextStepRequested();
}

void WABProjectStepResourceOutlineView::setStep(WABProject *project, const QString &stepUid)
{
    setEnabledForEditing(project && project->boxIndex() == 0);
    // Another project starts with every group open.
    if (project != m_resources->project()) {
        m_collapsedByStep.clear();
        m_openedRows.clear();
    }
    m_resources->setStep(project, stepUid);
}

QSet<int> &WABProjectStepResourceOutlineView::collapsedGroups()
{
    const WABProjectStep *step = m_resources->realStep();
    return m_collapsedByStep[step ? step->uniqueId() : m_resources->stepUid()];
}

void WABProjectStepResourceOutlineView::setEnabledForEditing(bool enabled)
{
    m_enabled = enabled;
    m_resources->setEnabled(enabled);
    updateRemoveButton();
    m_addFileButton->setEnabled(enabled);
}

void WABProjectStepResourceOutlineView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_dataPickerButton->setVisible(
        m_offersDataPicker
        && WABServices::answers(WABServices::find(QStringLiteral("WABMenuController")), "showDataPickerMenuItemActivated"));
}

void WABProjectStepResourceOutlineView::refreshHints()
{
    const QString message = m_resources->emptyMessage();
    m_outline->setEmptyMessageString(message);
    m_outline->setDrawEmptyMessage(!message.isEmpty());
    const QString hint = m_resources->hintText();
    m_hintLabel->setText(hint);
    QStringList names;
    for (int g = 0; g < WABProjectStepResources::GroupCount; ++g) {
        const auto group = static_cast<WABProjectStepResources::Group>(g);
        if (group == WABProjectStepResources::Documents)
            continue;
        // The editor's message shows every kind; the pane's bar the missing ones.
        if (!m_resources->hasTarget() && !m_resources->leaves(group).isEmpty())
            continue;
        static const char *const images[] = {"contact_resources_step", "task_resources_step", "event_resources_step",
                                             "commcenter_resources_step", "", "files_resources_step"};
        names.append(QString::fromLatin1(images[g]));
    }
    m_hintImage->setPixmap(mergedImages(names, 16));
    m_hintBar->setVisible(!hint.isEmpty());
    expandAll();
    m_outline->viewport()->update();
}

void WABProjectStepResourceOutlineView::expandAll()
{
    const QScopedValueRollback<bool> restoring(m_restoringExpansion, true);
    for (int row = 0; row < m_resources->rowCount(); ++row) {
        const QModelIndex group = m_resources->index(row, 0);
        // Open by the step's own flag, or, in the process pane, at a row the
        // user opened.
        m_outline->setExpanded(group, !collapsedGroups().contains(groupOfRow(group))
                                          || (!m_resources->hasTarget() && m_openedRows.contains(row)));
    }
}

int WABProjectStepResourceOutlineView::groupOfRow(const QModelIndex &row) const
{
    if (!row.isValid() || row.parent().isValid())
        return -1;
    return m_resources->listedGroups().value(row.row(), WABProjectStepResources::GroupCount);
}

bool WABProjectStepResourceOutlineView::isGroupExpanded(int group) const
{
    const int row = int(m_resources->listedGroups().indexOf(static_cast<WABProjectStepResources::Group>(group)));
    return row >= 0 && m_outline->isExpanded(m_resources->index(row, 0));
}

QString WABProjectStepResourceOutlineView::hintText() const
{
    return m_hintBar->isVisibleTo(this) ? m_hintLabel->text() : QString();
}

bool WABProjectStepResourceOutlineView::isHintVisible() const
{
    return m_hintBar->isVisibleTo(this);
}

void WABProjectStepResourceOutlineView::setEditableCheck(std::function<bool()> editable,
                                                         std::function<bool()> bringEditorForward)
{
    m_editable = std::move(editable);
    m_bringEditorForward = std::move(bringEditorForward);
}

void WABProjectStepResourceOutlineView::editableCheckChanged()
{
    updateRemoveButton();
    m_outline->viewport()->update();
}

bool WABProjectStepResourceOutlineView::refusedAsNotEditable(bool beeps)
{
    if (!m_editable || m_editable())
        return false;
    const bool broughtForward = m_bringEditorForward && m_bringEditorForward();
    if (!broughtForward && beeps)
        beep();
    return true;
}

void WABProjectStepResourceOutlineView::removeSelectedResources()
{
    if (!m_enabled) {
        beep();
        return;
    }
    if (refusedAsNotEditable())
        return;
    m_resources->removeLeaves(m_outline->selectionModel()->selectedRows(), window());
}

void WABProjectStepResourceOutlineView::chooseFiles()
{
    if (!m_enabled) {
        beep();
        return;
    }
    QFileDialog dialog(window(), WABProjectLocalizedString(QStringLiteral("Add File...")), QDir::homePath());
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_resources->addFilePaths(dialog.selectedFiles(), window());
}

void WABProjectStepResourceOutlineView::pickResourcesOfKind(int kind)
{
    static const char *const tabs[] = {"contact", "task", "event", "com"};
    if (kind == 4) {
        chooseFiles();
        return;
    }
    QObject *picker = platform::ClassRegistry::sharedInstance(QStringLiteral("WABDataPicker"));
    if (kind < 0 || kind > 3 || !picker) {
        beep();
        return;
    }
    QMetaObject::invokeMethod(picker, "showPickerWindow", Qt::DirectConnection);
    QMetaObject::invokeMethod(picker, "showTabWithIdentifier", Qt::DirectConnection,
                              Q_ARG(QString, QString::fromLatin1(tabs[kind])));
}

void WABProjectStepResourceOutlineView::beep() const
{
    if (m_beeper)
        m_beeper();
    else
        QApplication::beep();
}

void WABProjectStepResourceOutlineView::openRow(const QModelIndex &row)
{
    const WABProjectStepResources::Leaf *leaf = m_resources->leafAt(row);
    if (!leaf)
        return;
    // A record that is gone beeps; a file or address that opens nothing
    // (missing, refused or cancelled) stays silent.
    const bool file = leaf->type == WABResourceTypeFile;
    if (!m_resources->openLeaf(row, window()) && !file)
        beep();
}

QList<WABProjectStepResourceOutlineView::RoleMenuEntry>
WABProjectStepResourceOutlineView::roleMenuEntries(const QList<WABProjectPersonRole *> &sortedRoles,
                                                   const QString &currentRole)
{
    QList<RoleMenuEntry> entries;
    entries.append({WABProjectLocalizedString(QStringLiteral("None")), nullptr, false, false});
    int ticked = 0;
    for (WABProjectPersonRole *role : sortedRoles) {
        entries.append({role->summary(), role, false, false});
        if (!currentRole.isEmpty() && role->summary() == currentRole)
            ticked = entries.size() - 1;
    }
    entries[ticked].checked = true;
    entries.append({WABProjectLocalizedString(QStringLiteral("Edit Roles...")), nullptr, true, false});
    return entries;
}

QList<WABProjectPersonRole *> WABProjectStepResourceOutlineView::storeRoles() const
{
    QList<WABProjectPersonRole *> roles;
    WABProjectLocalManager *store = m_model ? m_model->projectManager() : nullptr;
    if (!store)
        return roles;
    platform::FetchRequest request(QStringLiteral("ContactRole"));
    request.affectedStores = {store->primaryStore()};
    request.sortDescriptors = {platform::SortDescriptor(QStringLiteral("summary"), true,
                                                        platform::SortDescriptor::LocalizedCaseInsensitive)};
    platform::ObjectStoreError error;
    for (platform::ManagedObject *object : store->managedObjectContext()->executeFetchRequest(request, &error)) {
        if (auto *role = qobject_cast<WABProjectPersonRole *>(object))
            roles.append(role);
    }
    return roles;
}

std::unique_ptr<QMenu> WABProjectStepResourceOutlineView::rolesMenuForRow(const QModelIndex &row)
{
    const WABProjectStepResources::Leaf *leaf = m_resources->leafAt(row);
    if (!leaf || leaf->type != WABResourceTypeContact)
        return nullptr;
    auto menu = std::make_unique<QMenu>();
    const QPersistentModelIndex target(row);
    const QList<RoleMenuEntry> entries = roleMenuEntries(storeRoles(), leaf->role);
    for (const RoleMenuEntry &entry : entries) {
        if (entry.editRoles)
            menu->addSeparator();
        QAction *action = menu->addAction(entry.title);
        if (entry.editRoles) {
            connect(action, &QAction::triggered, this, &WABProjectStepResourceOutlineView::editRoles);
            continue;
        }
        action->setCheckable(true);
        action->setChecked(entry.checked);
        QPointer<WABProjectPersonRole> role = entry.role;
        connect(action, &QAction::triggered, this, [this, target, role] {
            if (target.isValid())
                m_resources->setRoleOfLeaf(target, role, window());
        });
    }
    return menu;
}

void WABProjectStepResourceOutlineView::editRoles()
{
    if (!m_enabled) {
        beep();
        return;
    }
    if (refusedAsNotEditable())
        return;
    Q_EMIT rolesSheetRequested();
    if (!m_showsRolesSheet)
        return;
    // The project editor's sheet only adds and renames roles.
    WABProjectRolesSheet sheet(m_model, window(),
                               m_resources->hasTarget() ? WABProjectRolesSheet::Style::ProjectEditor
                                                        : WABProjectRolesSheet::Style::ProcessPane);
    sheet.exec();
    m_resources->reload();
}

QString WABProjectStepResourceOutlineView::selectedPreviewPath() const
{
    const QModelIndexList rows = m_outline->selectionModel()->selectedRows();
    return rows.size() == 1 ? m_resources->previewPath(rows.first()) : QString();
}

void WABProjectStepResourceOutlineView::quicklook()
{
    const bool shown
        = platform::FilePreviewPanel::sharedPanelExists() && platform::FilePreviewPanel::sharedPanel()->isVisible();
    if (shown && m_outline->selectionModel()->selectedRows().size() == 1) {
        platform::FilePreviewPanel::sharedPanel()->close();
        return;
    }
    const QString path = selectedPreviewPath();
    if (path.isEmpty()) {
        beep();
        return;
    }
    platform::FilePreviewPanel *panel = platform::FilePreviewPanel::sharedPanel();
    panel->setFile(path);
    panel->show();
    panel->raise();
    // The outline keeps the keyboard.
    if (QWidget *key = window())
        key->activateWindow();
}

bool WABProjectStepResourceOutlineView::eventFilter(QObject *watched, QEvent *event)
{
    // Only drags and presses are looked at: the outline is not asked for its
    // viewport on other events, some of which come while it is being destroyed.
    const QEvent::Type type = event->type();
    if ((type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::DragLeave && type != QEvent::Drop
         && type != QEvent::MouseButtonPress)
        || watched != m_outline->viewport())
        return QWidget::eventFilter(watched, event);
    switch (type) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        // A project edited elsewhere takes no drop; as the drag comes in,
        // its editing card comes forward.
        const bool editable = !m_enabled || !m_editable || m_editable();
        if (!editable && type == QEvent::DragEnter)
            refusedAsNotEditable(false);
        const bool accept = editable && m_resources->canAcceptDrop(drag->mimeData());
        if (accept) {
            drag->setDropAction(Qt::LinkAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        if (m_outline->draggedInside() != accept) {
            m_outline->setDraggedInside(accept);
            m_outline->viewport()->update();
        }
        return true;
    }
    case QEvent::DragLeave:
        m_outline->setDraggedInside(false);
        m_outline->viewport()->update();
        return true;
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (m_editable && !m_editable()) {
            m_outline->setDraggedInside(false);
            m_outline->viewport()->update();
            drop->ignore();
            return true;
        }
        // A group that receives resources opens.
        std::array<qsizetype, WABProjectStepResources::GroupCount> before{};
        for (int g = 0; g < WABProjectStepResources::GroupCount; ++g)
            before[g] = m_resources->leaves(static_cast<WABProjectStepResources::Group>(g)).size();
        const QSet<int> collapsed = collapsedGroups();
        const int added = m_resources->acceptDrop(drop->mimeData(), window());
        QSet<int> &stillCollapsed = collapsedGroups();
        stillCollapsed = collapsed;
        for (int g = 0; g < WABProjectStepResources::GroupCount; ++g) {
            if (m_resources->leaves(static_cast<WABProjectStepResources::Group>(g)).size() > before[g])
                stillCollapsed.remove(g);
        }
        expandAll();
        m_outline->setDraggedInside(false);
        m_outline->viewport()->update();
        if (added > 0) {
            drop->setDropAction(Qt::LinkAction);
            drop->accept();
        } else {
            drop->ignore();
        }
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QModelIndex row = m_outline->indexAt(mouse->position().toPoint());
        const WABProjectStepResources::Leaf *leaf = m_resources->leafAt(row);
        // The leaf's own button opens it, as a double click does.
        if (leaf && mouse->button() == Qt::LeftButton
            && WABProjectResourceRowDelegate::actionButtonRect(m_outline->visualRect(row)).contains(mouse->position().toPoint())) {
            m_outline->setCurrentIndex(row);
            openRow(row);
            return true;
        }
        if (leaf && leaf->type == WABResourceTypeContact && m_enabled
            && WABProjectResourceRowDelegate::rolePopUpRect(m_outline->visualRect(row)).contains(mouse->position().toPoint())) {
            if (std::unique_ptr<QMenu> menu = rolesMenuForRow(row))
                menu->exec(m_outline->viewport()->mapToGlobal(WABProjectResourceRowDelegate::rolePopUpRect(m_outline->visualRect(row)).bottomLeft()));
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
