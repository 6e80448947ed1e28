#include "WABProjectSelectorController.h"

#include "WABProjectLocalModel.h"

#include "WABProject.h"
#include "WABProjectArtwork.h"
#include "WABProjectProcessArtwork.h"
#include "WABProjectLabels.h"
#include "WABProjectLocalManager.h"
#include "WABProjectStep.h"

#include "WTKDetailsPopUpButton.h"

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

} // namespace

WABProjectSelectorController::WABProjectSelectorController(WABProjectLocalModel *model, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_hideArchived(platform::UserDefaults::standardUserDefaults().boolForKey(kHideArchivedKey))
{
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
                                      return project->isInserted()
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
    for (QObject *row : std::as_const(m_rows)) {
        auto *step = qobject_cast<WABProjectStep *>(row);
        if (!step)
            continue;
        if (m_selected.contains(step))
            step->addAsResource(record);
        else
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
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setFrameShape(QFrame::NoFrame);
    layout->addWidget(m_list);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { toggleRow(m_list->row(item)); });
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
        // Rows of 16 pixels, as listHeight() counts them.
        item->setSizeHint(QSize(0, 16));
        QFont font = m_list->font();
        font.setPixelSize(11);
        if (auto *project = qobject_cast<WABProject *>(row)) {
            font.setBold(true);
            item->setIcon(WABProjectArtwork::pixmap(QStringLiteral("localProjectAll")));
            item->setText(project->summary());
            item->setForeground(QColor(Qt::black));
            item->setFlags(Qt::ItemIsEnabled);
        } else if (auto *step = qobject_cast<WABProjectStep *>(row)) {
            const bool whole = step->isEntireProcessStep();
            font.setBold(whole);
            item->setIcon(whole ? QIcon(QPixmap::fromImage(WABProjectProcessArtwork::image(QStringLiteral("entireprocess16"))))
                                : QIcon(WABProjectArtwork::pixmap(QStringLiteral("stepinprocess16"))));
            item->setText(QStringLiteral("    ")
                          + (whole ? WABProjectLocalizedString(QStringLiteral("Entire Process")) : step->summary()));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        }
        item->setFont(font);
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
    // Only the ticks: the list keeps its scroll position.
    for (int row = 0; row < m_rows.size(); ++row) {
        if (auto *step = qobject_cast<WABProjectStep *>(m_rows.at(row))) {
            // A ticked step reads in black, the others in dark grey.
            const bool ticked = m_selected.contains(step);
            m_list->item(row)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
            m_list->item(row)->setForeground(ticked ? QColor(Qt::black) : platform::namedDarkGray());
        }
    }
}
