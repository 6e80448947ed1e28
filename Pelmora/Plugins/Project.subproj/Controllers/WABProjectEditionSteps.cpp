// The project editor's "Steps & Resources" tab: the process menu, the steps
// pop-up, the chosen step's due date and status, and the resources of the
// chosen step. Everything changes the editor's private copy of the process;
// the project store sees it only when the project is saved.

#include "WABProjectEditionController.h"
#include "WABProjectEditionController_p.h"

#include "WABProjectArtwork.h"
#include "WABProjectCompletion.h"
#include "WABProjectProcessSheet.h"
#include "WABProjectProcessStepsModel.h"
#include "WABProjectProcessSteps.h"
#include "WABProjectProcessTemplates.h"
#include "WABProjectStepResourceOutlineView.h"
#include "WABProjectStepResources.h"

#include "WABProjectLabels.h"
#include "WABProjectManager.h"
#include "WABProjectProcess.h"
#include "WABProjectStep.h"

#include "WABServices.h"
#include "WFKManagedObjectContextAdditions.h"
#include "WTKCalendarComboBox.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Log.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/ObjectStoreError.h"
#include "WABProjectStrings.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

using namespace platform;

namespace {

// Step statuses in the status pop-up.
const int kStepStatuses[] = {0, 1, 2, 3};

} // namespace

QList<WABProjectEditionController::ProcessMenuEntry> WABProjectEditionController::processMenuEntries(
    WABProjectProcess *noProcess, WABProjectProcess *edited, WABProjectProcess *backup,
    const QList<WABProjectProcess *> &templates)
{
    using Entry = ProcessMenuEntry;
    QList<Entry> entries;
    entries.append(Entry{Entry::NoProcess, projectString("No Defined Process"), noProcess});
    entries.append(Entry{});
    WABProjectProcess *shown = edited && !edited->isDefaultProcess() ? edited : backup;
    if (shown && !shown->isDefaultProcess()) {
        entries.append(Entry{Entry::Current, shown->name(), shown});
        entries.append(Entry{});
    }
    entries.append(Entry{Entry::EditCurrent, projectString("Edit Current Process..."), edited,
                    edited && !edited->isDefaultProcess()});
    entries.append(Entry{Entry::CreateNew, projectString("Create New Process...")});
    entries.append(
        Entry{Entry::CreateWithoutTemplate, projectString("Without Template"), nullptr, true, true});
    if (!templates.isEmpty())
        entries.append(Entry{Entry::Separator, QString(), nullptr, true, true});
    for (WABProjectProcess *processTemplate : templates) {
        QString title = processTemplate->name();
        if (!processTemplate->domain().isEmpty())
            title += QStringLiteral(" (%1)").arg(processTemplate->domain());
        entries.append(Entry{Entry::Template, title, processTemplate, true, true});
    }
    entries.append(Entry{Entry::Separator, QString(), nullptr, true, true});
    entries.append(
        Entry{Entry::EditTemplates, projectString("Edit Process Templates..."), nullptr, true, true});
    return entries;
}

QList<WABProjectEditionController::ProcessMenuEntry> WABProjectEditionController::processMenu()
{
    return processMenuEntries(defaultProcess(), m_process, m_backupProcess,
                              WABProjectProcessTemplates::all(m_projectStore));
}

WABProjectProcess *WABProjectEditionController::defaultProcess()
{
    if (m_process && m_process->isDefaultProcess())
        return m_process;
    if (!m_defaultProcess && m_context) {
        m_defaultProcess = m_context->insertNewObject<WABProjectProcess>(QStringLiteral("Process"));
        if (m_defaultProcess) {
            m_context->assignObjectToPersistentStore(m_defaultProcess, m_store);
            m_defaultProcess->setIsDefaultProcess(true);
        }
    }
    return m_defaultProcess;
}

void WABProjectEditionController::processChangedHere()
{
    m_processChanged = true;
    changed();
}

void WABProjectEditionController::chooseProcess(WABProjectProcess *process)
{
    if (!process || process == m_process)
        return;
    if (m_process && !m_process->isDefaultProcess())
        m_backupProcess = m_process;
    if (m_process && m_process->isDefaultProcess())
        m_defaultProcess = m_process;
    m_process = process;
    rebuildSteps();
    processChangedHere();
}

void WABProjectEditionController::adoptProcess(const WABProjectProcess *process)
{
    if (!process || !m_context)
        return;
    if (process->isDefaultProcess()) {
        chooseProcess(defaultProcess());
        return;
    }
    chooseProcess(process->duplicateInManagedObjectContext(m_context.get(), m_store, false));
}

bool WABProjectEditionController::savePrivateContext(const char *operation)
{
    ObjectStoreError error;
    if (m_context->save(&error))
        return true;
    log(QStringLiteral("%1 - error during moc save:%2\n%3")
            .arg(QLatin1String(operation), error.message, error.description()));
    // The copies stay as they are; the user hears why nothing was kept.
    WFKManagedObjectContextAdditions::presentError(error);
    return false;
}

bool WABProjectEditionController::createProcess(WABProjectProcess *processTemplate, QWidget *parent)
{
    if (!m_context)
        return false;
    // What the sheet makes is dropped by a rollback to this point.
    savePrivateContext("WABProjectEditionController::_createProcess:");
    WABProjectProcess *made = nullptr;
    QString subtitle;
    if (processTemplate) {
        // The copy keeps the template's identity, name, domain and picture.
        made = processTemplate->duplicateInManagedObjectContext(m_context.get(), m_store, true);
        subtitle =
            projectString("Based on Template: %@").replace(QLatin1String("%@"), processTemplate->name());
    } else {
        made = m_context->insertNewObject<WABProjectProcess>(QStringLiteral("Process"));
        if (made)
            m_context->assignObjectToPersistentStore(made, m_store);
    }
    if (!made)
        return false;
    WABProjectProcessSheet sheet(parent);
    // Step moves inside the editor's sheet travel as the editor's own type.
    sheet.stepsModel()->setMovedRowsMimeType(QStringLiteral("WABProjectEditionControllerMovedStepRowType"));
    sheet.setProcess(made, projectString("Create Process"), subtitle);
    sheet.setOffersSaveAsTemplate(true);
    if (!m_runProcessSheet(sheet)) {
        m_context->rollback();
        WABProjectProcessTemplates::postDidChange(this);
        refreshStepsTab();
        return false;
    }
    WABProjectProcessSteps::trimPercentages(made);
    savePrivateContext("WABProjectEditionController::processEditionButtonOKActivated:");
    if (sheet.saveAsTemplate())
        WABProjectProcessTemplates::saveAsTemplate(m_projectStore, made, parent);
    WABProjectProcessTemplates::postDidChange(this);
    chooseProcess(made);
    return true;
}

void WABProjectEditionController::editProcessTemplates()
{
    WABProjectProcessTemplates::openTemplatePane();
}

QList<WABProjectEditionController::StepItem> WABProjectEditionController::stepItems() const
{
    QList<StepItem> items{{projectString("Entire Process"), nullptr}};
    if (!stepsPopUpEnabled())
        return items;
    int number = 0;
    for (WABProjectStep *step : m_process->orderedSteps()) {
        const QString name = step->summary().isEmpty() ? projectString("No Step Name") : step->summary();
        items.append({projectString("Step #%d: %@ (%@%%)")
                          .replace(QLatin1String("%d"), QString::number(++number))
                          .replace(QLatin1String("%@%%"), QString::number(step->percent()) + QLatin1Char('%'))
                          .replace(QLatin1String("%@"), name),
                      step});
    }
    return items;
}

bool WABProjectEditionController::stepsPopUpEnabled() const
{
    return m_process && !m_process->isDefaultProcess();
}

WABProjectStep *WABProjectEditionController::resourceStep() const
{
    if (m_chosenStep)
        return m_chosenStep;
    return m_process ? m_process->entireProcessStep() : nullptr;
}

void WABProjectEditionController::chooseStep(WABProjectStep *step)
{
    if (step && (!m_process || step->process() != m_process)) {
        log(QStringLiteral("%1 - no editable step referenced for represented object:%2!")
                .arg(QStringLiteral("WABProjectEditionController::stepsPopUpButtonActivated:"), step->summary()));
        return;
    }
    m_chosenStep = step;
    refreshStepsTab();
}

void WABProjectEditionController::rebuildSteps()
{
    m_chosenStep = nullptr;
    updateComputedPercent();
    refreshView();
}

void WABProjectEditionController::setStepDueDate(const QDateTime &date)
{
    if (!m_chosenStep)
        return;
    m_chosenStep->setDtend(date);
    refreshStepsTab();
    processChangedHere();
}

void WABProjectEditionController::setStepStatus(int status)
{
    WABProjectStep *step = m_chosenStep;
    if (!step)
        return;
    step->setStatus(status);
    step->setCompletedDate(status == 2 ? QDateTime::currentDateTime() : QDateTime());
    if (status != 0 && m_values.status == WABProjectNotStartedYet)
        m_values.status = WABProjectInProgress;
    if (status == 2 && m_values.status != WABProjectCompleted) {
        QList<int> statuses;
        for (const WABProjectStep *s : m_process->stepSet())
            statuses.append(s->status());
        if (WABProjectCompletion::allStepsCompleted(statuses)
            && WABProjectCompletion::askToCompleteProject(m_values.summary, m_view ? m_view->window() : nullptr)) {
            m_values.status = WABProjectCompleted;
            m_values.percentComplete = 100;
        }
    }
    updateComputedPercent();
    m_processChanged = true;
    refreshView();
    changed();
}

void WABProjectEditionController::updateComputedPercent()
{
    if (!m_values.automaticPercentComplete || !m_process)
        return;
    m_values.percentComplete =
        WABProjectCompletion::percentForStatus(m_values.status, m_values.percentComplete, true, m_process->stepSet());
}

WABProjectStepResourceOutlineView *WABProjectEditionController::resourcesView()
{
    if (!m_fields)
        projectEditionView();
    return m_fields->resources;
}

QWidget *WABProjectEditionController::buildStepsTab()
{
    Fields &f = *m_fields;
    auto *tab = new QWidget();
    auto *layout = new QVBoxLayout(tab);

    auto *processRow = new QHBoxLayout();
    processRow->addWidget(new QLabel(projectString("Process:")));
    f.processButton = new QPushButton();
    f.processButton->setObjectName(QStringLiteral("processPopUpButton"));
    f.processMenu = new QMenu(f.processButton);
    f.processButton->setMenu(f.processMenu);
    processRow->addWidget(f.processButton, 1);
    layout->addLayout(processRow);
    // The menu is made afresh each time it opens.
    connect(f.processMenu, &QMenu::aboutToShow, this, [this] {
        QMenu *menu = m_fields->processMenu;
        menu->clear();
        QMenu *submenu = nullptr;
        for (const ProcessMenuEntry &entry : processMenu()) {
            QMenu *into = entry.inSubmenu && submenu ? submenu : menu;
            if (entry.kind == ProcessMenuEntry::Separator) {
                into->addSeparator();
                continue;
            }
            if (entry.kind == ProcessMenuEntry::CreateNew) {
                submenu = menu->addMenu(entry.title);
                continue;
            }
            QAction *action = into->addAction(entry.title);
            action->setEnabled(entry.enabled);
            // The processes show their pictures, "No Defined Process" its mark.
            if (entry.kind == ProcessMenuEntry::NoProcess)
                action->setIcon(QIcon(WABProjectArtwork::pixmap(QStringLiteral("None"))));
            else if ((entry.kind == ProcessMenuEntry::Current || entry.kind == ProcessMenuEntry::Template) && entry.process)
                action->setIcon(QIcon(WABProjectArtwork::processPixmap(entry.process->image())));
            if (entry.kind == ProcessMenuEntry::Current) {
                QFont bold = action->font();
                bold.setBold(true);
                action->setFont(bold);
            }
            if ((entry.kind == ProcessMenuEntry::Current || entry.kind == ProcessMenuEntry::NoProcess)
                && entry.process == m_process) {
                action->setCheckable(true);
                action->setChecked(true);
            }
            QPointer<WABProjectProcess> process = entry.process;
            const ProcessMenuEntry::Kind kind = entry.kind;
            connect(action, &QAction::triggered, this, [this, process, kind] {
                QWidget *window = m_view ? m_view->window() : nullptr;
                switch (kind) {
                case ProcessMenuEntry::NoProcess:
                case ProcessMenuEntry::Current:
                    chooseProcess(process);
                    break;
                case ProcessMenuEntry::EditCurrent:
                    editProcess(window);
                    break;
                case ProcessMenuEntry::CreateWithoutTemplate:
                    createProcess(nullptr, window);
                    break;
                case ProcessMenuEntry::Template:
                    if (process)
                        createProcess(process, window);
                    break;
                case ProcessMenuEntry::EditTemplates:
                    editProcessTemplates();
                    break;
                default:
                    break;
                }
            });
        }
    });

    f.steps = new QComboBox();
    f.steps->setObjectName(QStringLiteral("resourcesStepsPopUpButton"));
    layout->addWidget(f.steps);
    f.stepControls = new QWidget();
    auto *controls = new QHBoxLayout(f.stepControls);
    controls->setContentsMargins(0, 0, 0, 0);
    f.hasStepDue = new QCheckBox(projectString("Due date"));
    f.hasStepDue->setObjectName(QStringLiteral("stepDueDateSwitchButton"));
    // Today until a step's date is shown, in weeks that begin on the day the
    // user chose for every calendar.
    f.stepDue = new WTKCalendarComboBox();
    f.stepDue->setObjectName(QStringLiteral("stepDueDateCalendarComboBox"));
    f.stepDue->setCalendarDate(QDateTime(QDate::currentDate(), QTime(0, 0)));
    f.stepDue->setWeekStartsOn(UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("3_FirstDay")));
    f.stepStatus = new QComboBox();
    f.stepStatus->setObjectName(QStringLiteral("stepStatusPopUp"));
    for (int status : kStepStatuses)
        f.stepStatus->addItem(WABHumanReadableStepStatus(status), status);
    controls->addWidget(f.hasStepDue);
    controls->addWidget(f.stepDue);
    controls->addWidget(new QLabel(projectString("Status:")));
    controls->addWidget(f.stepStatus);
    controls->addStretch();
    // A row of their own under the pop-up: the chosen step's title keeps the
    // pop-up's whole width.
    layout->addWidget(f.stepControls);

    f.resources = new WABProjectStepResourceOutlineView(m_projectModel);
    f.resources->setOffersDataPicker(false);
    f.resources->resources()->setTarget(
        {[this] { return resourceStep(); },
         [this] { return savePrivateContext("WABProjectEditionController::resources"); }});
    // A drop, a removal or a role changes the copy of the process.
    connect(f.resources->resources(), &WABProjectStepResources::stepChanged, this,
            &WABProjectEditionController::processChangedHere);
    layout->addWidget(f.resources, 1);
    auto *picker = new QPushButton(projectString("Data Picker"));
    picker->setToolTip(projectString("Show Data Picker"));
    picker->setObjectName(QStringLiteral("resourcesPickerActionButton"));
    // The application's own command, as the Window menu's "Data Picker".
    connect(picker, &QPushButton::clicked, this, [] {
        WABServices::send(QStringLiteral("WABMenuController"), "showDataPickerMenuItemActivated", Q_ARG(QObject *, nullptr));
    });
    layout->addWidget(picker, 0, Qt::AlignRight);

    connect(f.steps, &QComboBox::activated, this, [this](int index) {
        chooseStep(m_fields->steps->itemData(index).value<QObject *>()
                       ? qobject_cast<WABProjectStep *>(m_fields->steps->itemData(index).value<QObject *>())
                       : nullptr);
    });
    connect(f.hasStepDue, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_refreshing)
            setStepDueDate(on ? QDateTime(QDate::currentDate(), QTime(0, 0)) : QDateTime());
    });
    connect(f.stepDue, &WTKCalendarComboBox::calendarDateChanged, this, [this](const QDateTime &date) {
        if (!m_refreshing && m_chosenStep && m_fields->hasStepDue->isChecked() && date.isValid())
            setStepDueDate(QDateTime(date.date(), QTime(0, 0)));
    });
    connect(f.stepStatus, &QComboBox::activated, this,
            [this](int index) { setStepStatus(m_fields->stepStatus->itemData(index).toInt()); });
    return tab;
}

void WABProjectEditionController::refreshStepsTab()
{
    if (!m_fields || !m_fields->steps)
        return;
    Fields &f = *m_fields;
    const bool wasRefreshing = m_refreshing;
    m_refreshing = true;
    f.processButton->setText(m_process && !m_process->isDefaultProcess()
                                 ? (m_process->name().isEmpty() ? projectString("No Name")
                                                                : m_process->name())
                                 : projectString("No Defined Process"));
    f.processButton->setIcon(m_process && !m_process->isDefaultProcess()
                                 ? QIcon(WABProjectArtwork::processPixmap(m_process->image()))
                                 : QIcon(WABProjectArtwork::pixmap(QStringLiteral("None"))));
    f.steps->clear();
    const QList<StepItem> items = stepItems();
    // A step the process sheet removed is no longer shown.
    if (m_chosenStep && std::none_of(items.cbegin(), items.cend(),
                                     [this](const StepItem &item) { return item.step == m_chosenStep; }))
        m_chosenStep = nullptr;
    for (int i = 0; i < items.size(); ++i) {
        f.steps->addItem(items[i].title, QVariant::fromValue<QObject *>(items[i].step));
        if (i == 0)
            f.steps->insertSeparator(1);
    }
    if (m_chosenStep && !items.isEmpty()) {
        for (int i = 0; i < f.steps->count(); ++i)
            if (f.steps->itemData(i).value<QObject *>() == m_chosenStep.data())
                f.steps->setCurrentIndex(i);
    } else {
        f.steps->setCurrentIndex(0);
    }
    f.steps->setEnabled(stepsPopUpEnabled());
    f.stepControls->setVisible(m_chosenStep != nullptr);
    if (m_chosenStep) {
        const QDateTime due = m_chosenStep->dtend();
        f.hasStepDue->setChecked(due.isValid());
        f.stepDue->setEnabled(due.isValid());
        f.stepDue->setCalendarDate(due.isValid() ? due : QDateTime(QDate::currentDate(), QTime(0, 0)));
        f.stepStatus->setCurrentIndex(qMax(0, f.stepStatus->findData(m_chosenStep->status())));
    }
    m_refreshing = wasRefreshing;
    if (f.resources)
        f.resources->resources()->reload();
}
