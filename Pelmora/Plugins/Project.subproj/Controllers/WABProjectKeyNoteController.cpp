#include "WABProjectKeyNoteController.h"

#include "WABProjectCardView.h"
#include "WABProjectCategories.h"
#include "WABProjectEditionController.h"
#include "WABProjectLocalModel.h"

#include "WABProject.h"
#include "WABProjectLabels.h"
#include "WABProjectLocalManager.h"
#include "WABProjectManagedObjectContext.h"
#include "WABProjectStatusArrayController.h"
#include "WABCategoryPanelController.h"
#include "WABCategoryPopUp.h"
#include "WABProjectCategoryRecord.h"
#include "WABRecordPrintLauncher.h"
#include "WTKPopUpButton.h"
#include "WTKPopUpButtonMetalExtensions.h"
#include "WTKMetalTextField.h"
#include "WABMetalOnOffButton.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"
#include "platform/ui/WindowEdited.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace platform;

namespace {

// The card window: it asks its controller before it closes, and it takes
// part in the category panel, which shows and changes the card's project
// while the card is in front.
class CardWindow : public QWidget, public WABCategoryPanelClient
{
public:
    explicit CardWindow(WABProjectKeyNoteController *card)
        : m_card(card)
    {
        setAttribute(Qt::WA_DeleteOnClose, false);
        // In view mode the window itself holds the focus, so the panel
        // follows it to the card.
        setFocusPolicy(Qt::ClickFocus);
    }

    QList<WABCategoryPanelRecordPtr> categoryPanelSelectedRecords() const override
    {
        if (!m_card || !m_card->mayChangeInViewMode())
            return {};
        return WABProjectCategoryRecord::recordsOf(QList<QObject *>{m_card->displayedProject()});
    }
    void categoryPanelDidChangeRecords() override
    {
        if (m_card)
            m_card->categoriesChangedFromPanel();
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (m_card && !m_card->shouldClose()) {
            event->ignore();
            return;
        }
        event->accept();
        if (m_card)
            QMetaObject::invokeMethod(m_card, "closed", Qt::QueuedConnection,
                                      Q_ARG(WABProjectKeyNoteController *, m_card.data()));
    }

private:
    QPointer<WABProjectKeyNoteController> m_card;
};

} // namespace

const QString WABProjectKeyNoteController::kDontWarnAgainKey =
    QStringLiteral("WCLKProjectKeynoteController_DontWarnAgain");

QSize WABProjectKeyNoteController::editModeSize(const QSize &editorSize, int bottomBarHeight)
{
    return QSize(editorSize.width(), editorSize.height() + bottomBarHeight);
}

QRect WABProjectKeyNoteController::resizedKeepingTop(const QRect &frame, const QSize &size)
{
    return QRect(frame.topLeft(), size);
}

WABProjectKeyNoteController::WABProjectKeyNoteController(WABProjectLocalModel *model, WABProject *project,
                                                         const QString &projectUID, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_project(project)
    , m_projectUID(projectUID)
{
    qRegisterMetaType<WABProjectKeyNoteController *>();
    m_window = std::make_unique<CardWindow>(this);
    // A card starts 400 by 400 and never gets smaller; its rows may ask
    // for more (refresh).
    m_window->resize(kMinimumWindowSize);
    auto *layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget();
    layout->addWidget(m_pages, 1);
    m_cardView = new WABProjectCardView();
    m_pages->addWidget(m_cardView);
    m_bottomBar = new QWidget();
    auto *bar = new QHBoxLayout(m_bottomBar);
    bar->setContentsMargins(8, 4, 8, 8);
    m_caption = new WTKMetalTextField(WABProjectLocalizedString(QStringLiteral("Local Project")));
    m_caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    bar->addWidget(m_caption);
    // The bar holds the caption, the actions pull-down (whose "Print..."
    // prints, as the Print key does) and the Edit button.
    auto *printAction = new QAction(m_window.get());
    printAction->setShortcut(QKeySequence::Print);
    m_window->addAction(printAction);
    connect(printAction, &QAction::triggered, this, &WABProjectKeyNoteController::print);
    // The window's Save: only in edit mode with unsaved changes; it leaves
    // edit mode as the Edit button does.
    auto *save = new QShortcut(QKeySequence::Save, m_window.get());
    save->setObjectName(QStringLiteral("saveDocument"));
    connect(save, &QShortcut::activated, this, [this] {
        if (m_editor && isDocumentEdited())
            leaveEditMode();
    });
    bar->addStretch();
    m_actionButton = WTKPopUpButtonMetalExtensions::actionsMetalButton().release();
    bar->addWidget(m_actionButton);
    // The shared metal Edit toggle: lit while the card edits.
    m_editButton = WABMetalOnOffButton::editMetalButton().release();
    m_editButton->setToolTip(WABProjectLocalizedString(QStringLiteral("Edit Project")));
    bar->addWidget(m_editButton);
    layout->addWidget(m_bottomBar);
    connect(m_editButton, &QAbstractButton::clicked, this, &WABProjectKeyNoteController::toggleEdit);
    auto *card = static_cast<WABProjectCardView *>(m_cardView);
    m_statusMenu = new QMenu(m_window.get());
    m_categoryMenu = new QMenu(m_window.get());
    connect(card, &WABProjectCardView::priorityClicked, this, &WABProjectKeyNoteController::priorityActivated);
    connect(card, &WABProjectCardView::statusClicked, this, [this](const QPoint &at) { statusMenu()->popup(at); });
    connect(card, &WABProjectCardView::categoryClicked, this, [this](const QPoint &at) { categoryMenu()->popup(at); });
    buildActionsMenu();
    followProject();
    showViewMode();
}

void WABProjectKeyNoteController::followProject()
{
    // The rows show the project as it is: a change made elsewhere (the list,
    // the details pane, the category panel) shows on the card at once.
    if (!m_project)
        return;
    connect(m_project.data(), &platform::ManagedObject::valueChanged, this,
            &WABProjectKeyNoteController::projectChanged, Qt::UniqueConnection);
}

void WABProjectKeyNoteController::projectChanged()
{
    // In edit mode the editor's view is shown; the rows are redone when it ends.
    if (!m_editor)
        refresh();
}

void WABProjectKeyNoteController::buildActionsMenu()
{
    // The pull-down's first item is its hidden title; the card's items follow.
    QMenu *menu = m_actionButton->menu();
    m_editItem = menu->addAction(WABProjectLocalizedString(QStringLiteral("Edit Project")));
    connect(m_editItem, &QAction::triggered, this, [this] { editProject(); });
    m_saveItem = menu->addAction(WABProjectLocalizedString(QStringLiteral("Save Project")));
    connect(m_saveItem, &QAction::triggered, this, [this] { leaveEditMode(); });
    menu->addSeparator();
    m_printItem = menu->addAction(WABProjectLocalizedString(QStringLiteral("Print...")));
    connect(m_printItem, &QAction::triggered, this, [this] { print(); });
    menu->addSeparator();
    m_actionsCategoryMenu = menu->addMenu(WABProjectLocalizedString(QStringLiteral("Category")));
    connect(menu, &QMenu::aboutToShow, this, &WABProjectKeyNoteController::validateActions);
}

void WABProjectKeyNoteController::validateActions()
{
    const bool editable = m_project ? m_project->boxIndex() == 0 : true;
    m_editItem->setEnabled(!m_editor && editable && m_editButton->isEnabled());
    m_saveItem->setEnabled(m_editor && isDocumentEdited());
    m_printItem->setEnabled(m_project && !m_project->isInserted());
    // The same categories as the card's category pop-up, the project's ticked;
    // while editing, the editor's.
    fillCategoryMenu(m_actionsCategoryMenu);
    m_actionsCategoryMenu->menuAction()->setEnabled(mayChangeCategory());
}

void WABProjectKeyNoteController::resizeWindow(const QSize &size)
{
    m_window->setGeometry(resizedKeepingTop(m_window->geometry(), size));
}

WABProjectKeyNoteController::~WABProjectKeyNoteController()
{
    m_editor.reset();
}

bool WABProjectKeyNoteController::isDocumentEdited() const
{
    return m_editor && m_editor->hasChanges();
}

void WABProjectKeyNoteController::refresh()
{
    static_cast<WABProjectCardView *>(m_cardView)->setChangeable(mayChangeInViewMode());
    static_cast<WABProjectCardView *>(m_cardView)->setProject(m_project);
    // In view mode the window is at least 400 by 400, and never smaller
    // than the rows it shows (edit mode fixes the editor's size instead).
    if (!m_editor)
        m_window->setMinimumSize(m_window->layout()->minimumSize().expandedTo(kMinimumWindowSize));
    // A project without a title is named by the title row's placeholder.
    const QString title = m_project ? m_project->summary() : QString();
    m_window->setWindowTitle(title.isEmpty() ? WABProjectLocalizedString(QStringLiteral("Project Title")) : title);
    updateEditButton();
}

QObject *WABProjectKeyNoteController::print()
{
    if (!m_project || m_project->isInserted())
        return nullptr;
    return WABRecordPrintLauncher::print(QStringLiteral("WABProjectPrintController"), {m_project.data()},
                                         m_window.get());
}

void WABProjectKeyNoteController::showViewMode()
{
    refresh();
    m_pages->setCurrentWidget(m_cardView);
    m_editButton->setState(false);
    platform::setWindowEdited(m_window.get(), false);
}

bool WABProjectKeyNoteController::editProject()
{
    if (m_editor)
        return true;
    // Archived and trashed projects are read-only.
    if (m_project && m_project->boxIndex() != 0)
        return false;
    WABProjectLocalManager *store = m_model ? m_model->projectManager() : nullptr;
    auto editor = std::make_unique<WABProjectEditionController>(store);
    if (!editor->isUsable()) {
        // Without its private store the editor would drop the project's process.
        AlertRequest request;
        request.style = AlertRequest::Style::Critical;
        request.messageText = WABProjectLocalizedString(QStringLiteral("The project cannot be edited."));
        Alert::run(request, m_window.get());
        return false;
    }
    editor->setProjectModel(m_model);
    if (m_project)
        editor->loadFromProject(m_project);
    else
        editor->loadWithoutProject();
    m_editor = std::move(editor);
    QWidget *view = m_editor->projectEditionView();
    // The window takes the editor's size above the bottom bar, its top edge
    // kept, and keeps that size while editing.
    m_viewModeSize = m_window->size();
    const QSize editorSize = view->size().isValid() && view->testAttribute(Qt::WA_Resized) ? view->size()
                                                                                          : view->sizeHint();
    const QSize size = editModeSize(editorSize, m_bottomBar->sizeHint().height());
    m_pages->addWidget(view);
    m_pages->setCurrentWidget(view);
    resizeWindow(size);
    m_window->setFixedSize(m_window->size());
    m_window->setWindowTitle(m_editor->windowTitle() + QStringLiteral("[*]"));
    connect(m_editor.get(), &WABProjectEditionController::editedChanged, m_window.get(),
            &QWidget::setWindowModified);
    platform::setWindowEdited(m_window.get(), false);
    m_editButton->setState(true);
    m_editor->activateFirstResponder();
    Q_EMIT editingChanged(m_project, true);
    return true;
}

bool WABProjectKeyNoteController::endEditing()
{
    if (!m_editor)
        return true;
    if (m_editor->hasChanges() && m_model && m_model->projectManager()) {
        WABProjectLocalManager *store = m_model->projectManager();
        WABProject *project = m_project;
        if (!project) {
            WABProjectManagedObjectContext *context = store->managedObjectContext();
            project = context->insertNewObject<WABProject>(QStringLiteral("Project"));
            if (!project)
                return false;
            context->assignObjectToPersistentStore(project, store->primaryStore());
            project->setUniqueId(m_projectUID);
        }
        m_editor->saveToProject(project, store);
        if (!m_model->saveDataSource())
            return false;
        if (!m_project) {
            m_project = project;
            followProject();
            Q_EMIT projectCreated(project);
        }
        Q_EMIT saved(project);
    }
    abortEditing();
    return true;
}

void WABProjectKeyNoteController::abortEditing()
{
    if (!m_editor)
        return;
    if (QWidget *view = m_editor->projectEditionView()) {
        m_pages->removeWidget(view);
        view->deleteLater();
    }
    m_editor.reset();
    Q_EMIT editingChanged(m_project, false);
    // Back to the size the card had before editing, its top edge kept.
    m_window->setMinimumSize(0, 0);
    m_window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (m_viewModeSize.isValid())
        resizeWindow(m_viewModeSize);
    showViewMode();
}

void WABProjectKeyNoteController::toggleEdit()
{
    if (m_editor)
        leaveEditMode();
    else if (!editProject())
        m_editButton->setState(false);
}

bool WABProjectKeyNoteController::leaveEditMode()
{
    if (!endEditing()) {
        // The save failed: the card stays in edit mode.
        m_editButton->setState(true);
        return false;
    }
    // A new project's card left without a change made nothing: it closes.
    if (!m_project)
        performClose();
    return true;
}

void WABProjectKeyNoteController::editButtonSetEnabled(bool enabled)
{
    m_editAllowedElsewhere = enabled;
    updateEditButton();
}

void WABProjectKeyNoteController::updateEditButton()
{
    // Archived and trashed projects are read-only; the details pane turns
    // the button off while it quick-edits the project.
    m_editButton->setEnabled(m_editAllowedElsewhere && (!m_project || m_project->boxIndex() == 0));
}

bool WABProjectKeyNoteController::shouldClose()
{
    if (!isDocumentEdited()) {
        abortEditing();
        return true;
    }
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    if (defaults.boolForKey(kDontWarnAgainKey))
        return endEditing();
    AlertRequest request;
    request.style = AlertRequest::Style::Warning;
    request.messageText = WABProjectLocalizedString(QStringLiteral("Do you want to save the changes you made to the project?"));
    request.informativeText = WABProjectLocalizedString(QStringLiteral("Your changes will be lost if you don't save them."));
    request.buttons = {WABProjectLocalizedString(QStringLiteral("Save")), WABProjectLocalizedString(QStringLiteral("Don't Save")),
                       WABProjectLocalizedString(QStringLiteral("Cancel"))};
    request.suppressionText = WABProjectLocalizedString(QStringLiteral("Don't warn me again and always save changes."));
    const AlertAnswer answer = Alert::run(request, m_window.get());
    switch (answer.button) {
    case 0:
        defaults.setBool(answer.suppressed, kDontWarnAgainKey);
        return endEditing();
    case 1:
        defaults.setBool(answer.suppressed, kDontWarnAgainKey);
        abortEditing();
        return true;
    default:
        return false;
    }
}

bool WABProjectKeyNoteController::performClose()
{
    // The prompt waits in its own event loop: a second close of this card
    // meanwhile (a quit asked again) would ask twice and close it twice.
    if (m_closing)
        return false;
    m_closing = true;
    const bool close = shouldClose();
    m_closing = false;
    if (!close)
        return false;
    m_window->hide();
    Q_EMIT closed(this);
    return true;
}

// ---- changes in view mode

bool WABProjectKeyNoteController::mayChangeInViewMode() const
{
    return m_project && !m_project->isInserted() && !m_editor && m_project->boxIndex() == 0;
}

void WABProjectKeyNoteController::savedInViewMode()
{
    if (m_model)
        m_model->saveDataSource();
    refresh();
}

void WABProjectKeyNoteController::categoriesChangedFromPanel()
{
    if (mayChangeInViewMode())
        savedInViewMode();
}

void WABProjectKeyNoteController::priorityActivated(int priority)
{
    if (!mayChangeInViewMode() || priority == m_project->priority())
        return;
    m_project->setPriority(qBound(0, priority, 5));
    savedInViewMode();
}

QMenu *WABProjectKeyNoteController::statusMenu()
{
    m_statusMenu->clear();
    for (const QVariant &entry : WABProjectStatusArrayController::statusEntries()) {
        const QVariantMap status = entry.toMap();
        QAction *item = m_statusMenu->addAction(status.value(QStringLiteral("displayValue")).toString());
        const int code = status.value(QStringLiteral("value")).toInt();
        item->setData(code);
        item->setCheckable(true);
        item->setChecked(m_project && m_project->status() == code);
        item->setEnabled(mayChangeInViewMode());
        connect(item, &QAction::triggered, this, [this, code] { statusFromPopUpActivated(code); });
    }
    return m_statusMenu;
}

void WABProjectKeyNoteController::statusFromPopUpActivated(int status)
{
    if (!mayChangeInViewMode() || status == m_project->status())
        return;
    if (m_applyStatus) {
        m_applyStatus(status, m_project);
        refresh();
        return;
    }
    m_project->setStatus(status);
    savedInViewMode();
}

QMenu *WABProjectKeyNoteController::categoryMenu()
{
    fillCategoryMenu(m_categoryMenu);
    return m_categoryMenu;
}

void WABProjectKeyNoteController::fillCategoryMenu(QMenu *menu)
{
    const QStringList ids = WABProjectCategories::fillMenu(
        menu, this, [this](const QString &id) { markProjectWithLabelActivated(id); });
    // While editing, the ticks are those of the project being edited.
    QSet<QString> categories;
    if (m_editor) {
        const WABProjectEditionValues &edited = m_editor->values();
        categories = QSet<QString>(edited.categoryIds.cbegin(), edited.categoryIds.cend());
        if (!edited.primaryCategoryId.isEmpty())
            categories.insert(edited.primaryCategoryId);
    } else if (m_project) {
        categories = m_project->categoryIds();
    }
    const QList<bool> marks = WABCategoryPopUp::marks(ids, categories);
    const QList<QAction *> items = menu->actions();
    for (int i = 0; i < marks.size() && i < items.size(); ++i) {
        items[i]->setChecked(marks[i]);
        items[i]->setEnabled(mayChangeCategory());
    }
}

bool WABProjectKeyNoteController::mayChangeCategory() const
{
    return m_editor != nullptr || mayChangeInViewMode();
}

void WABProjectKeyNoteController::markProjectWithLabelActivated(const QString &categoryId)
{
    // While editing, the category goes to the project being edited: the
    // editor takes it and the save stores it with the rest.
    if (m_editor) {
        m_editor->pickCategory(categoryId);
        return;
    }
    if (!mayChangeInViewMode())
        return;
    m_project->setPrimaryCategoryId(categoryId);
    savedInViewMode();
    if (WABCategoryPanelController *panel = WABCategoryPanelController::sharedInstance())
        panel->reloadWithSelectedObjectsFromResponder(m_window.get());
}
