#include "WABProjectSelectorController.h"

#include "WABProjectLocalModel.h"

#include "WABProject.h"
#include "WABProjectArtwork.h"
#include "WABProjectProcessArtwork.h"
#include "WABProjectLabels.h"
#include "WABProjectLocalManager.h"
#include "WABProjectManagedObjectContext.h"
#include "WABProjectStep.h"

#include "WTKButtonCellBase.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKImageTextCellDelegate.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/Collation.h"
#include "platform/ui/WindowEdited.h"
#include "platform/ui/Painting.h"

#include <QCollator>
#include <QCheckBox>
#include <QGuiApplication>
#include <QSignalBlocker>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>

namespace {

const QString kHideArchivedKey = QStringLiteral("3.8_ProjectSelectorHideArchived");

// Logs each step the record is added to on a save; read once.
bool selectorDebugEnabled()
{
    static const bool enabled =
        platform::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("ProjectSelectorDebugEnabled"));
    return enabled;
}

// The rows' cells, 16 points high whatever their font, as listHeight()
// counts them.
class SelectorCells : public WTKImageTextCellDelegate
{
public:
    using WTKImageTextCellDelegate::WTKImageTextCellDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {WTKImageTextCellDelegate::sizeHint(option, index).width(), 16};
    }
};

QImage selectorCheckImage(const char *name)
{
    return WABProjectArtwork::pixmap(QString::fromLatin1(name)).toImage();
}

} // namespace

WABProjectSelectorController::WABProjectSelectorController(WABProjectLocalModel *model, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_hideArchived(platform::UserDefaults::standardUserDefaults().boolForKey(kHideArchivedKey))
{
    // Projects or steps added, renamed, moved or removed while the record is
    // edited show at once: a removed step is no longer ticked, the title
    // stops naming it, and a save no longer reaches it. A new project is
    // listed once it is saved.
    if (WABProjectLocalManager *store = m_model ? m_model->projectManager() : nullptr) {
        const auto follow = [this](const platform::ContextNotification &change) {
            const auto listed = [](const QList<platform::ManagedObject *> &objects) {
                return std::any_of(objects.begin(), objects.end(), [](platform::ManagedObject *object) {
                    return qobject_cast<WABProject *>(object) || qobject_cast<WABProjectStep *>(object);
                });
            };
            if (listed(change.insertedObjects) || listed(change.updatedObjects) || listed(change.deletedObjects))
                reloadRows();
        };
        connect(store->managedObjectContext(), &platform::ManagedObjectContext::objectsDidChange, this, follow);
        connect(store->managedObjectContext(), &platform::ManagedObjectContext::didSave, this, follow);
    }
    reloadRows();
}

WABProjectSelectorController::~WABProjectSelectorController()
{
    // The menu item leaves the pop-up's menu and takes the view with it.
    m_menuItem.reset();
    delete m_view.data();
}

void WABProjectSelectorController::reloadRows()
{
    m_rows.clear();
    WABProjectLocalManager *store = m_model ? m_model->projectManager() : nullptr;
    QList<WABProject *> projects = store ? store->findAllProjects().value_or(QList<WABProject *>()) : QList<WABProject *>();
    projects.erase(std::remove_if(projects.begin(), projects.end(),
                                  [this](WABProject *project) {
                                      return project->isInserted() || project->isDeleted()
                                          || (hidesArchivedNow() ? project->boxIndex() != 0 : project->boxIndex() == -1);
                                  }),
                   projects.end());
    QCollator collator = platform::makeCollator();
    std::sort(projects.begin(), projects.end(),
              [&](WABProject *a, WABProject *b) { return collator.compare(a->summary(), b->summary()) < 0; });
    for (WABProject *project : std::as_const(projects)) {
        m_rows.append(project);
        if (WABProjectStep *whole = project->entireProcessStep())
            m_rows.append(whole);
        for (WABProjectStep *step : project->steps())
            m_rows.append(step);
    }
    // Steps no longer listed are not ticked (their memberships stay as they are).
    QList<WABProjectStep *> kept;
    for (WABProjectStep *step : std::as_const(m_selected))
        if (m_rows.contains(step))
            kept.append(step);
    m_selected = kept;
    rebuildList();
}

void WABProjectSelectorController::willOpen(bool inverted)
{
    m_inverted = inverted;
    if (m_hideArchivedBox) {
        const QSignalBlocker quiet(m_hideArchivedBox);
        m_hideArchivedBox->setChecked(hidesArchivedNow());
    }
    reloadRows();
}

void WABProjectSelectorController::setHidesArchived(bool hide)
{
    m_inverted = false;
    m_hideArchived = hide;
    platform::UserDefaults::standardUserDefaults().setBool(hide, kHideArchivedKey);
    reloadRows();
}

void WABProjectSelectorController::setSelectedSteps(const QList<WABProjectStep *> &steps)
{
    m_selected.clear();
    for (WABProjectStep *step : steps)
        if (step && m_rows.contains(step) && !m_selected.contains(step))
            m_selected.append(step);
    refreshView();
}

void WABProjectSelectorController::toggleRow(int row)
{
    auto *step = qobject_cast<WABProjectStep *>(m_rows.value(row));
    if (!step)
        return;
    if (!m_selected.removeOne(step))
        m_selected.append(step);
    if (m_shouldDirtyWindow)
        platform::markEditedWhereShown(m_popUp);
    refreshView();
    Q_EMIT selectionChanged();
}

void WABProjectSelectorController::stepClicked()
{
    const int row = m_cells ? m_cells->lastTrackedIndex().row() : -1;
    // The click that pressed the button also ends on its row: that one
    // toggles nothing more.
    m_buttonToggledRow = row;
    toggleRow(row);
}

QString WABProjectSelectorController::popUpTitle() const
{
    if (m_selected.isEmpty())
        return WABProjectLocalizedString(QStringLiteral("No Project/Step"));
    if (m_selected.size() == 1) {
        const WABProjectStep *step = m_selected.first();
        if (step->isEntireProcessStep())
            return step->project() ? step->project()->summary() : QString();
        return step->summary();
    }
    return WABProjectLocalizedString(QStringLiteral("%d Projects/Steps"))
        .replace(QLatin1String("%d"), QString::number(m_selected.size()));
}

int WABProjectSelectorController::listHeight(int rows, int spacing)
{
    if (rows <= 0)
        return 0;
    if (rows >= 12)
        return 220;
    return 16 * rows + (rows + 1) * spacing;
}

void WABProjectSelectorController::setPopUpButton(WTKDetailsPopUpButton *popUp)
{
    if (m_popUp == popUp)
        return;
    if (m_popUp) {
        disconnect(m_popUp->menu(), nullptr, this, nullptr);
        if (m_menuItem)
            m_popUp->menu()->removeAction(m_menuItem.get());
    }
    m_popUp = popUp;
    if (!popUp)
        return;
    QWidget *view = selectorView();
    if (!m_menuItem) {
        m_menuItem = std::make_unique<QWidgetAction>(nullptr);
        m_menuItem->setDefaultWidget(view);
    }
    QMenu *menu = popUp->menu();
    menu->clear();
    menu->addAction(m_menuItem.get());
    // Projects added or moved since the last opening show at the next one;
    // Alt held while it opens shows the other filter for this opening.
    connect(menu, &QMenu::aboutToShow, this,
            [this] { willOpen(QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier)); });
    refreshView();
}

void WABProjectSelectorController::saveStepsToObject(const QVariant &record)
{
    // The rows as they are now: the store's changes may rebuild them meanwhile.
    const QList<QObject *> rows = m_rows;
    for (QObject *row : rows) {
        auto *step = qobject_cast<WABProjectStep *>(row);
        if (!step)
            continue;
        if (m_selected.contains(step)) {
            step->addAsResource(record);
            if (selectorDebugEnabled())
                platform::log(QStringLiteral("add resource... %1").arg(step->summary()));
        } else
            step->removeResource(record);
    }
    if (m_model)
        m_model->saveDataSource();
}

QWidget *WABProjectSelectorController::selectorView()
{
    if (m_view)
        return m_view;
    auto *view = new QWidget();
    view->setObjectName(QStringLiteral("selectorView"));
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    m_heading = new QLabel();
    layout->addWidget(m_heading);
    m_list = new QListWidget();
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setFrameShape(QFrame::NoFrame);
    QPalette white = m_list->palette();
    white.setColor(QPalette::Base, Qt::white);
    m_list->setPalette(white);
    // The rows are the toolkit's image-text cells; a step's check button
    // sits at the right end and sends stepClicked.
    m_cells = new SelectorCells(m_list);
    m_cells->cell().setFont(WTKButtonCellBase::systemFont(11));
    m_cells->cell().setRightActionButtonTarget(this);
    m_cells->cell().setRightActionButtonAction("stepClicked");
    m_cells->setWillDisplayCell(
        [this](WTKImageTextCell &cell, const QModelIndex &index) { willDisplayCell(cell, index.row()); });
    m_list->setItemDelegate(m_cells);
    layout->addWidget(m_list);
    // A click on a step's row toggles it as its button does; one on a
    // project's row does nothing.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const int row = m_list->row(item);
        if (std::exchange(m_buttonToggledRow, -1) == row)
            return;
        toggleRow(row);
    });
    // Archived projects listed or not; the choice is remembered.
    m_hideArchivedBox = new QCheckBox(WABProjectLocalizedString(QStringLiteral("Hide Archived Projects")));
    m_hideArchivedBox->setObjectName(QStringLiteral("hideCompletedButton"));
    m_hideArchivedBox->setChecked(hidesArchivedNow());
    layout->addWidget(m_hideArchivedBox);
    connect(m_hideArchivedBox, &QCheckBox::toggled, this, &WABProjectSelectorController::setHidesArchived);
    m_view = view;
    rebuildList();
    return view;
}

void WABProjectSelectorController::rebuildList()
{
    if (!m_list) {
        refreshView();
        return;
    }
    m_list->clear();
    for (QObject *row : std::as_const(m_rows)) {
        auto *item = new QListWidgetItem();
        item->setFlags(Qt::ItemIsEnabled);
        if (auto *project = qobject_cast<WABProject *>(row)) {
            item->setIcon(WABProjectArtwork::pixmap(QStringLiteral("localProjectAll")));
            item->setText(project->summary());
        } else if (auto *step = qobject_cast<WABProjectStep *>(row)) {
            const bool whole = step->isEntireProcessStep();
            item->setIcon(whole ? QIcon(QPixmap::fromImage(WABProjectProcessArtwork::image(QStringLiteral("entireprocess16"))))
                                : QIcon(WABProjectArtwork::pixmap(QStringLiteral("stepinprocess16"))));
            item->setText(whole ? WABProjectLocalizedString(QStringLiteral("Entire Process")) : step->summary());
        }
        m_list->addItem(item);
    }
    // Without a project the menu reads only "  No Project", in grey.
    const bool none = m_rows.isEmpty();
    m_heading->setText(WABProjectLocalizedString(none ? QStringLiteral("  No Project") : QStringLiteral("Select the steps:")));
    QPalette palette = m_heading->palette();
    palette.setColor(QPalette::WindowText, none ? platform::namedGray() : QColor(Qt::black));
    m_heading->setPalette(palette);
    m_list->setVisible(!none);
    m_hideArchivedBox->setVisible(!none);
    // The list is 232 points wide and as high as its rows (scrolling from
    // twelve on); the view adds the heading and the check box around it.
    const int height = listHeight(int(m_rows.size()), m_list->spacing());
    m_list->setFixedSize(232, height);
    m_view->setFixedSize(236, none ? 20 : height + 45);
    refreshView();
}

void WABProjectSelectorController::refreshView()
{
    if (m_popUp)
        m_popUp->setTitle(popUpTitle());
    if (!m_list || m_list->count() != m_rows.size())
        return;
    // Only the ticks: the list keeps its scroll position. The items carry
    // them for readers of the list; the cells draw them.
    for (int row = 0; row < m_rows.size(); ++row) {
        if (auto *step = qobject_cast<WABProjectStep *>(m_rows.at(row))) {
            const bool ticked = m_selected.contains(step);
            m_list->item(row)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
            m_list->item(row)->setForeground(ticked ? QColor(Qt::black) : platform::namedDarkGray());
        } else {
            m_list->item(row)->setForeground(QColor(Qt::black));
        }
    }
    m_list->viewport()->update();
}

void WABProjectSelectorController::willDisplayCell(WTKImageTextCell &cell, int row) const
{
    QObject *object = m_rows.value(row);
    auto *step = qobject_cast<WABProjectStep *>(object);
    // Projects in bold at the left edge; steps 16 points in, the whole
    // process in bold, each with its check button.
    cell.setFont(WTKButtonCellBase::systemFont(11, !step || step->isEntireProcessStep()));
    cell.setTabulationWidth(step ? 16 : 0);
    cell.setShowActionCell(step != nullptr);
    if (!step) {
        cell.setTextColor(Qt::black);
        return;
    }
    // A ticked step reads in black with the check pictures swapped, the
    // others in dark grey.
    const bool ticked = m_selected.contains(step);
    cell.setTextColor(ticked ? QColor(Qt::black) : platform::namedDarkGray());
    cell.setRightActionButtonNormalImage(selectorCheckImage(ticked ? "grayCheckOn" : "grayCheckOff"));
    cell.setRightActionButtonSelectedImage(selectorCheckImage(ticked ? "grayCheckOff" : "grayCheckOn"));
    cell.setRightActionButtonDownImage(selectorCheckImage(ticked ? "grayCheckOnClicked" : "grayCheckOffClicked"));
    cell.setRightActionButtonDownSelectedImage(selectorCheckImage(ticked ? "grayCheckOffClicked" : "grayCheckOnClicked"));
}
