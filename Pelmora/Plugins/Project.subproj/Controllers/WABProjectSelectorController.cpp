#include "WABProjectSelectorController.h"

#include "WABProjectLocalModel.h"

#include "WABProject.h"
#include "WABProjectLabels.h"
#include "WABProjectLocalManager.h"
#include "WABProjectStep.h"

#include "platform/foundation/UserDefaults.h"

#include <QAbstractButton>
#include <QCollator>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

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
                                          || (m_hideArchived ? project->boxIndex() != 0 : project->boxIndex() == -1);
                                  }),
                   projects.end());
    QCollator collator;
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
    refreshView();
}

void WABProjectSelectorController::setHidesArchived(bool hide)
{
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
    if (m_shouldDirtyWindow && m_popUp && m_popUp->window())
        m_popUp->window()->setWindowModified(true);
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

void WABProjectSelectorController::setPopUpButton(QAbstractButton *button)
{
    m_popUp = button;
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
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(new QLabel(WABProjectLocalizedString(QStringLiteral("Select the steps:"))));
    m_list = new QListWidget();
    layout->addWidget(m_list);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { toggleRow(m_list->row(item)); });
    m_view = view;
    refreshView();
    return view;
}

void WABProjectSelectorController::refreshView()
{
    if (m_popUp)
        m_popUp->setText(popUpTitle());
    if (!m_list)
        return;
    m_list->clear();
    for (QObject *row : std::as_const(m_rows)) {
        auto *item = new QListWidgetItem();
        QFont font = m_list->font();
        font.setPointSize(11);
        if (auto *project = qobject_cast<WABProject *>(row)) {
            font.setBold(true);
            item->setText(project->summary());
            item->setFlags(Qt::ItemIsEnabled);
        } else if (auto *step = qobject_cast<WABProjectStep *>(row)) {
            font.setBold(step->isEntireProcessStep());
            item->setText(QStringLiteral("    ")
                          + (step->isEntireProcessStep() ? WABProjectLocalizedString(QStringLiteral("Entire Process"))
                                                         : step->summary()));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(m_selected.contains(step) ? Qt::Checked : Qt::Unchecked);
        }
        item->setFont(font);
        m_list->addItem(item);
    }
    m_list->setFixedHeight(qMax(20, listHeight(int(m_rows.size()), m_list->spacing())));
}
