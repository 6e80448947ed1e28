#include "WABProjectEditionController.h"
#include "WABProjectEditionController_p.h"

#include "WABProjectCompletion.h"
#include "WABProjectCustomFieldRows.h"
#include "WABProjectLocalModel.h"
#include "WABProjectPrivateStack.h"
#include "WABProjectProcessSheet.h"
#include "WABProjectProcessStepsModel.h"
#include "WABProjectProcessSteps.h"
#include "WABProjectProcessTemplates.h"
#include "WABProjectWebAddress.h"

#include "WABProject.h"
#include "WABProjectCustomField.h"
#include "WABProjectLabels.h"
#include "WABProjectManagedObjectContext.h"
#include "WABProjectManager.h"
#include "WABProjectPersonRole.h"
#include "WABProjectProcess.h"
#include "WABProjectResource.h"
#include "WABProjectStep.h"

#include "WCMKTimeStampMenu.h"
#include "WBRKPriorityScale.h"
#include "WCLKCardImages.h"
#include "WTKCompletionTextField.h"
#include "WTKStarView.h"
#include "WABShellArtwork.h"
#include "WTKTRNavigationBar.h"
#include "platform/foundation/NotificationCenter.h"
#include "WCMKRecordView.h"
#include "WFKTitleList.h"
#include "WFKCalendar.h"

#include "platform/foundation/Log.h"
#include "platform/ui/WindowEdited.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"

#include <QCheckBox>
#include <algorithm>
#include <QComboBox>
#include <QCompleter>
#include "WTKCalendarComboBox.h"
#include "platform/foundation/UserDefaults.h"
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStringListModel>
#include <QMenu>
#include <QTabBar>
#include <QToolButton>
#include <QTabWidget>
#include <QTimeZone>
#include <QVBoxLayout>

using namespace platform;

namespace {

// Wide enough for the longest title of the editor's tab strip.
constexpr int kTabStripButtonWidth = 120;

const int kStatusOrder[] = {0, 1, 2, 16, 4, 8, 32};

// "40 % (2 of 5 steps completed)": the computed percentage, the completed
// steps and all the steps of the process.
QString automaticPercentText(int percent, const WABProjectProcess *process)
{
    const QList<WABProjectStep *> steps = process ? process->stepSet() : QList<WABProjectStep *>();
    const qsizetype completed
        = std::count_if(steps.cbegin(), steps.cend(), [](const WABProjectStep *step) { return step->status() == 2; });
    QString text = WABProjectLocalizedString(QStringLiteral("%d %% (%d of %d steps completed)"));
    for (const qsizetype number : {qsizetype(percent), completed, steps.size()}) {
        const qsizetype at = text.indexOf(QLatin1String("%d"));
        if (at >= 0)
            text.replace(at, 2, QString::number(number));
    }
    return text.replace(QLatin1String("%%"), QLatin1String("%"));
}

QList<ManagedObject *> resourcesOf(WABProjectProcess *process)
{
    QList<ManagedObject *> resources;
    if (!process)
        return resources;
    QList<WABProjectStep *> steps = process->stepSet();
    if (WABProjectStep *whole = process->entireProcessStep())
        steps.prepend(whole);
    for (WABProjectStep *step : std::as_const(steps))
        for (const char *key : {"contacts", "events", "files", "notes", "tasks", "documents", "communications"})
            resources.append(step->resourcesForKey(QString::fromLatin1(key)));
    return resources;
}

// The editor's large title: one line, cut at its end to the width the
// window gives it, so a long title neither widens the editor past a small
// screen nor pushes the tabs out of a window of fixed size.
class ProjectEditionTitleLabel : public QLabel
{
public:
    using QLabel::QLabel;
    QSize sizeHint() const override { return QSize(0, QLabel::sizeHint().height()); }
    QSize minimumSizeHint() const override { return QSize(0, QLabel::minimumSizeHint().height()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        const QRect room = contentsRect();
        painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, room.width()));
    }
};

} // namespace

WABProjectEditionController::WABProjectEditionController(WABProjectManager *store, QObject *parent)
    : QObject(parent)
    , m_projectStore(store)
    , m_runProcessSheet([](WABProjectProcessSheet &sheet) { return sheet.exec() == QDialog::Accepted; })
{
    WABProjectPrivateStack stack = WABProjectPrivateStack::make(store);
    if (stack.failed()) {
        platform::log(QStringLiteral("%1 can not add inMemory persistent! error:%2\n%3")
                          .arg(QStringLiteral("WABProjectEditionController,init"), stack.errorMessage,
                               stack.errorDescription));
        stack.presentFailure();
    }
    m_coordinator = std::move(stack.coordinator);
    m_store = stack.store;
    m_context = std::move(stack.context);
}

WABProjectEditionController::~WABProjectEditionController()
{
    delete m_view.data();
}

int WABProjectEditionController::durationDays(const QDateTime &start, const QDateTime &due)
{
    if (!start.isValid() || !due.isValid())
        return 0;
    // Calendar days as the user's zone counts them: a start late at night
    // and a due date early in the morning are not a day further apart
    // because their universal times fall on other days.
    const QTimeZone zone = WFKCalendar::defaultTimeZone();
    return int(start.toTimeZone(zone).date().daysTo(due.toTimeZone(zone).date()));
}

void WABProjectEditionController::setDuration(int days)
{
    if (!m_values.dtstart.isValid())
        return;
    // Whole days of the user's zone, so the due date keeps the start's
    // time of day across a change of summer time.
    m_values.dtend = m_values.dtstart.toTimeZone(WFKCalendar::defaultTimeZone()).addDays(qMax(0, days));
    changed();
}

WABProjectEditionValues WABProjectEditionController::valuesOf(const WABProject *project)
{
    WABProjectEditionValues values;
    if (!project)
        return values;
    values.summary = project->summary();
    values.location = project->location();
    values.url = project->url();
    values.note = project->note();
    values.priority = project->priority();
    values.status = project->status();
    values.percentComplete = qRound(project->percentComplete());
    values.automaticPercentComplete = project->automaticPercentComplete();
    values.dtstart = project->dtstart();
    values.dtend = project->dtend();
    values.completedDate = project->completedDate();
    values.primaryCategoryId = project->primaryCategoryId();
    values.image = project->image();
    QStringList ids = project->categoryIds().values();
    ids.sort();
    values.categoryIds = ids;
    for (WABProjectCustomField *field : project->customFields())
        values.customFields.append(QVariantMap{{QStringLiteral("label"), field->label()},
                                               {QStringLiteral("value"), field->value()},
                                               {QStringLiteral("uniqueId"), field->uniqueId()}});
    return values;
}

void WABProjectEditionController::loadFromProject(WABProject *project)
{
    m_project = project;
    if (!project || !m_context)
        return;
    m_values = valuesOf(project);
    sortCustomFields();
    if (WABProjectProcess *process = project->process())
        m_process = process->duplicateInManagedObjectContext(m_context.get(), m_store, true);
    // A computed percentage shows what the completed steps make now.
    updateComputedPercent();
    m_loaded = m_values;
    m_processChanged = false;
    m_chosenStep = nullptr;
    refreshView();
}

void WABProjectEditionController::loadWithoutProject(const QDateTime &today)
{
    m_project = nullptr;
    WABProjectEditionValues values;
    values.dtstart = QDateTime(today.date(), QTime(0, 0));
    m_values = values;
    // A new card that is left as it is creates nothing: the start date of
    // today counts as what was loaded.
    m_loaded = values;
    if (m_context) {
        m_process = m_context->insertNewObject<WABProjectProcess>(QStringLiteral("Process"));
        if (m_process) {
            m_context->assignObjectToPersistentStore(m_process, m_store);
            m_process->setIsDefaultProcess(true);
        }
    }
    refreshView();
}

void WABProjectEditionController::setValues(const WABProjectEditionValues &values)
{
    m_values = values;
    refreshView();
    changed();
}

void WABProjectEditionController::changed()
{
    if (m_fields && m_fields->bigTitle)
        m_fields->bigTitle->setText(m_values.summary.isEmpty() ? WABProjectLocalizedString(QStringLiteral("No Title"))
                                                               : m_values.summary);
    // A window that shows its edited mark keeps the mark's place in the new title.
    if (m_view)
        platform::setWindowTitleKeepingEditedMark(m_view->window(), windowTitle());
    Q_EMIT editedChanged(hasChanges());
}

void WABProjectEditionController::activateFirstResponder()
{
    if (m_fields && m_fields->summary)
        m_fields->summary->setFocus(Qt::OtherFocusReason);
}

QString WABProjectEditionController::windowTitle() const
{
    const QString title = m_values.summary.isEmpty() ? WABProjectLocalizedString(QStringLiteral("No Title")) : m_values.summary;
    return WABProjectLocalizedString(QStringLiteral("Edition: %@")).replace(QLatin1String("%@"), title);
}

void WABProjectEditionController::saveToProject(WABProject *project, WABProjectManager *store)
{
    if (!project || !store)
        return;
    WABProjectEditionValues values = m_values;
    values.customFields = WABProjectCustomFieldRows::sorted(values.customFields);
    // Only what changed is written. A project other than the one loaded (the
    // one made for a new card) is compared with what it holds, so that the
    // values a new card starts with (its start of today) are written too.
    const WABProjectEditionValues old = project == m_project ? m_loaded : valuesOf(project);
    if (values.dtstart.isValid() && values.dtend.isValid() && values.dtend <= values.dtstart
        && !(values.dtstart == old.dtstart && values.dtend == old.dtend))
        std::swap(values.dtstart, values.dtend);
    const bool opened = project->beginTransaction();
    if (values.summary != old.summary)
        project->setSummary(values.summary);
    // The title is offered again in every title field.
    if (WFKTitleList::remember(values.summary) && m_titles)
        m_titles->setStringList(WFKTitleList::titles());
    if (values.location != old.location)
        project->setLocation(values.location);
    if (values.url != old.url)
        project->setUrl(values.url);
    if (values.note != old.note)
        project->setNote(values.note);
    if (values.priority != old.priority)
        project->setPriority(values.priority);
    if (values.automaticPercentComplete != old.automaticPercentComplete)
        project->setAutomaticPercentComplete(values.automaticPercentComplete);
    if (values.status != old.status) {
        project->setStatus(values.status);
        project->setCompletedDate(values.status == WABProjectCompleted
                                      ? (values.completedDate.isValid() ? values.completedDate
                                                                        : QDateTime::currentDateTime())
                                      : QDateTime());
    } else if (values.status == WABProjectCompleted && values.completedDate.isValid()
               && values.completedDate != old.completedDate) {
        // The completion date typed in its box.
        project->setCompletedDate(values.completedDate);
    }
    // A completed project is done in full.
    if (values.status == WABProjectCompleted)
        values.percentComplete = 100;
    if (values.percentComplete != qRound(project->percentComplete()))
        project->setPercentComplete(values.percentComplete);
    if (values.dtstart != old.dtstart || values.dtend != old.dtend) {
        project->setDtstart(values.dtstart);
        project->setDtend(values.dtend);
    }
    if (values.categoryIds != old.categoryIds || values.primaryCategoryId != old.primaryCategoryId) {
        // No category clears the primary one too.
        if (values.categoryIds.isEmpty()) {
            project->setPrimaryCategoryId(QString());
        } else {
            project->setCategoryIds(QSet<QString>(values.categoryIds.cbegin(), values.categoryIds.cend()));
            if (!values.primaryCategoryId.isEmpty())
                project->setPrimaryCategoryId(values.primaryCategoryId);
        }
    }
    if (values.image != old.image)
        project->setImage(values.image);
    ManagedObjectContext *context = project->managedObjectContext();
    if (values.customFields != old.customFields && context) {
        for (WABProjectCustomField *field : project->customFields())
            context->deleteObject(field);
        for (const QVariant &row : std::as_const(values.customFields)) {
            const QVariantMap map = row.toMap();
            auto *field = context->insertNewObject<WABProjectCustomField>(QStringLiteral("CustomField"));
            if (!field)
                continue;
            context->assignObjectToPersistentStore(field, store->primaryStore());
            field->setLabel(map.value(QStringLiteral("label")).toString());
            field->setValue(map.value(QStringLiteral("value")).toString());
            const QString uniqueId = map.value(QStringLiteral("uniqueId")).toString();
            if (!uniqueId.isEmpty())
                field->setUniqueId(uniqueId);
            project->addCustomField(field);
        }
    }
    // Labels defined for every project are offered by every editor from now on.
    if (context) {
        const QStringList known = WABProjectLocalModel::labelsOfStore(store);
        for (const QVariant &entry : std::as_const(m_temporaryLabels)) {
            const QVariantMap label = entry.toMap();
            const QString text = label.value(QStringLiteral("label")).toString();
            if (!label.value(QStringLiteral("isAllProjects")).toBool() || text.isEmpty() || known.contains(text))
                continue;
            auto *field = context->insertNewObject<WABProjectCustomField>(QStringLiteral("CustomField"));
            if (!field)
                continue;
            context->assignObjectToPersistentStore(field, store->primaryStore());
            field->setLabel(text);
            field->setUniqueId(label.value(QStringLiteral("uniqueId")).toString());
        }
        m_temporaryLabels.clear();
    }
    if (m_processChanged && m_process && context) {
        WABProjectProcess *previous = project->process();
        WABProjectProcess *copy = m_process->duplicateInManagedObjectContext(context, store->primaryStore(), true);
        if (copy) {
            // Contacts keep the roles of the store, never copies of them.
            const QList<ManagedObject *> storeRoles
                = context->executeFetchRequest(FetchRequest(QStringLiteral("ContactRole")));
            for (ManagedObject *resource : resourcesOf(copy)) {
                auto *person = qobject_cast<WABProjectPerson *>(resource);
                WABProjectPersonRole *role = person ? person->role() : nullptr;
                if (!role || !role->isInserted())
                    continue;
                for (ManagedObject *candidate : storeRoles) {
                    auto *existing = qobject_cast<WABProjectPersonRole *>(candidate);
                    if (existing && existing != role && !existing->isInserted() && existing->summary() == role->summary()) {
                        person->setRole(existing);
                        context->deleteObject(role);
                        break;
                    }
                }
            }
            if (previous && previous != copy) {
                for (ManagedObject *resource : resourcesOf(previous))
                    context->deleteObject(resource);
                QList<WABProjectStep *> oldSteps = previous->stepSet();
                if (WABProjectStep *whole = previous->entireProcessStep())
                    oldSteps.append(whole);
                for (WABProjectStep *step : std::as_const(oldSteps))
                    context->deleteObject(step);
                context->deleteObject(previous);
            }
            project->setProcess(copy);
            QList<WABProjectStep *> newSteps = copy->stepSet();
            if (WABProjectStep *whole = copy->entireProcessStep())
                newSteps.append(whole);
            for (WABProjectStep *step : std::as_const(newSteps))
                step->setProject(project);
        }
    }
    if (opened)
        project->endTransaction();
    m_loaded = values;
    m_values = values;
    m_processChanged = false;
}

QWidget *WABProjectEditionController::projectEditionView()
{
    if (m_view)
        return m_view;
    m_fields = std::make_unique<Fields>();
    Fields &f = *m_fields;
    auto *view = new WCMKRecordView();
    view->setObjectName(QStringLiteral("WABProjectEditionView"));
    auto *layout = new QVBoxLayout(view);
    f.bigTitle = new ProjectEditionTitleLabel();
    QFont big = f.bigTitle->font();
    big.setPointSize(16);
    big.setBold(true);
    f.bigTitle->setFont(big);
    layout->addWidget(f.bigTitle);
    // The tabs are switched by the Leopard button strip above them.
    auto *tabs = new QTabWidget();
    WTKTRNavigationBar *strip = view->makePageStrip(tabs);
    strip->setObjectName(QStringLiteral("projectTRNavigBarEditionView"));
    strip->setImagePosition(WTKImagePosition::ImageLeft);
    layout->addWidget(strip, 0, Qt::AlignHCenter);
    layout->addWidget(tabs);

    auto *general = new QWidget();
    auto *form = new QFormLayout(general);
    f.summary = new QLineEdit();
    f.summary->setObjectName(QStringLiteral("summary"));
    // The titles the program offers complete what is typed.
    m_titles = new QStringListModel(WFKTitleList::titles(), f.summary);
    auto *titles = new QCompleter(m_titles, f.summary);
    titles->setCaseSensitivity(Qt::CaseInsensitive);
    titles->setCompletionMode(QCompleter::InlineCompletion);
    f.summary->setCompleter(titles);
    form->addRow(WABProjectLocalizedString(QStringLiteral("Title")), f.summary);
    f.location = new QLineEdit();
    form->addRow(WABProjectLocalizedString(QStringLiteral("Location")), f.location);
    // The web address, with its visit button inside the field's left end
    // and a sample shown in grey while it is empty.
    auto *url = new WTKCompletionTextField();
    url->setObjectName(QStringLiteral("projectURLTextField"));
    QFont urlFont = url->font();
    urlFont.setPixelSize(11);
    url->setFont(urlFont);
    url->setRightActionButtonEnabled(false);
    url->setLeftActionButtonEnabled(true);
    url->setLeftActionButtonImage(WABShellArtwork::webAddressImage(16));
    url->setLeftActionButtonToolTip(WABProjectLocalizedString(QStringLiteral("Visit the web page")));
    url->setLeftActionButtonTarget(this);
    url->setLeftActionButtonAction("projectLaunchURLActivated");
    url->setExampleString(WABProjectLocalizedString(QStringLiteral("www.example.com")));
    f.url = url;
    form->addRow(WABProjectLocalizedString(QStringLiteral("Url")), f.url);
    f.priority = new WTKStarView();
    f.priority->setObjectName(QStringLiteral("projectStarView"));
    f.priority->setSquareMode(true);
    f.priorityText = new QLabel(WABProjectLocalizedString(QStringLiteral("None")));
    f.priorityText->setObjectName(QStringLiteral("projectPriorityTextField"));
    auto *priorityRow = new QHBoxLayout();
    priorityRow->addWidget(f.priority);
    priorityRow->addWidget(f.priorityText, 1);
    form->addRow(WABProjectLocalizedString(QStringLiteral("Priority")), priorityRow);
    f.status = new QComboBox();
    for (int status : kStatusOrder)
        f.status->addItem(WABHumanReadableProjectStatus(status), status);
    form->addRow(WABProjectLocalizedString(QStringLiteral("Status")), f.status);
    // The three date boxes show weeks that begin on the day the user chose
    // for every calendar.
    const qint64 firstDay = UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("3_FirstDay"));
    f.completed = new WTKCalendarComboBox();
    f.completed->setObjectName(QStringLiteral("projectCompleteCalendarComboBox"));
    f.completed->setWeekStartsOn(firstDay);
    form->addRow(WABProjectLocalizedString(QStringLiteral("Completed")), f.completed);
    f.generalForm = form;
    f.percent = new QSpinBox();
    f.percent->setRange(0, 100);
    f.percent->setSuffix(QStringLiteral(" %"));
    f.percentMode = new QComboBox();
    f.percentMode->setObjectName(QStringLiteral("projectPercentAutomaticButton"));
    f.percentMode->addItem(WABProjectLocalizedString(QStringLiteral("Typed")), 0);
    f.percentMode->addItem(WABProjectLocalizedString(QStringLiteral("Computed from the steps")), 1);
    f.percentAutomaticText = new QLabel();
    f.percentAutomaticText->setObjectName(QStringLiteral("projectPercentAutomaticTextField"));
    auto *percentRow = new QHBoxLayout();
    percentRow->addWidget(f.percentMode);
    percentRow->addWidget(f.percent);
    percentRow->addWidget(f.percentAutomaticText, 1);
    form->addRow(WABProjectLocalizedString(QStringLiteral("Percent Complete")), percentRow);
    f.hasStart = new QCheckBox();
    f.hasStart->setObjectName(QStringLiteral("projectStartButton"));
    f.start = new WTKCalendarComboBox();
    f.start->setObjectName(QStringLiteral("projectStartCalendarComboBox"));
    f.start->setWeekStartsOn(firstDay);
    auto *startRow = new QHBoxLayout();
    startRow->addWidget(f.hasStart);
    startRow->addWidget(f.start, 1);
    form->addRow(WABProjectLocalizedString(QStringLiteral("Start date")), startRow);
    f.hasDue = new QCheckBox();
    f.hasDue->setObjectName(QStringLiteral("projectEndButton"));
    f.due = new WTKCalendarComboBox();
    f.due->setObjectName(QStringLiteral("projectEndCalendarComboBox"));
    f.due->setWeekStartsOn(firstDay);
    auto *dueRow = new QHBoxLayout();
    dueRow->addWidget(f.hasDue);
    dueRow->addWidget(f.due, 1);
    form->addRow(WABProjectLocalizedString(QStringLiteral("Due date")), dueRow);
    f.duration = new QSpinBox();
    f.duration->setObjectName(QStringLiteral("projectDurationTextField"));
    f.duration->setRange(0, 36500);
    f.duration->setSuffix(WABProjectLocalizedString(QStringLiteral(" days")));
    form->addRow(WABProjectLocalizedString(QStringLiteral("Duration")), f.duration);
    form->addRow(buildCategoryAndPictureRows());
    tabs->addTab(general, WABProjectLocalizedString(QStringLiteral("General")));

    // The note, with a menu of time stamps of the moment it opens.
    auto *comments = new QWidget();
    auto *commentsColumn = new QVBoxLayout(comments);
    f.note = new QPlainTextEdit();
    commentsColumn->addWidget(f.note, 1);
    f.stampButton = new QToolButton();
    f.stampButton->setObjectName(QStringLiteral("stampPopUpButton"));
    f.stampButton->setText(WABProjectLocalizedString(QStringLiteral("Time Stamp")));
    f.stampButton->setToolTip(f.stampButton->text());
    const QIcon stampIcon = WCLKCardImages::timeStampIcon();
    f.stampButton->setIcon(stampIcon);
    f.stampButton->setIconSize(stampIcon.availableSizes().value(0, QSize(16, 16)));
    f.stampButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    f.stampButton->setPopupMode(QToolButton::InstantPopup);
    auto *stamps = new QMenu(f.stampButton);
    f.stampButton->setMenu(stamps);
    connect(stamps, &QMenu::aboutToShow, this,
            [stamps, note = f.note] { WCMKTimeStampMenu::fill(stamps, QDateTime::currentDateTime(), note); });
    commentsColumn->addWidget(f.stampButton, 0, Qt::AlignLeft);
    tabs->addTab(comments, WABProjectLocalizedString(QStringLiteral("Comments")));
    // "&" would mark a shortcut in a tab's title.
    tabs->addTab(buildStepsTab(), WABProjectLocalizedString(QStringLiteral("Steps & Resources")).replace(
                                      QLatin1Char('&'), QStringLiteral("&&")));
    tabs->addTab(buildCustomFieldsTab(), WABProjectLocalizedString(QStringLiteral("Custom Fields")));
    // The tabs by their identifiers; the comments and custom fields draw a
    // light grey line 261 points above the editor's bottom edge.
    const char *const tabIdentifiers[] = {"main", "note", "steps", "customfields"};
    for (int index = 0; index < tabs->count(); ++index)
        tabs->widget(index)->setObjectName(QString::fromLatin1(tabIdentifiers[index]));
    view->setLineRise(261);
    connect(tabs, &QTabWidget::currentChanged, view, &WCMKRecordView::setDrawMode);
    // One button per tab, titled as the tab (the strip marks no shortcuts).
    strip->setTabView(tabs);
    const char *const tabTitles[] = {"General", "Comments", "Steps & Resources", "Custom Fields"};
    for (int index = 0; index < tabs->count(); ++index)
        strip->setLabel(WABProjectLocalizedString(QString::fromLatin1(tabTitles[index])), index);
    strip->setFixedWidth(tabs->count() * kTabStripButtonWidth);
    strip->highlightButtonAtIndex(0);
    tabs->setCurrentIndex(0);

    const auto fromText = [this](QString WABProjectEditionValues::*member) {
        return [this, member](const QString &text) {
            if (m_refreshing)
                return;
            m_values.*member = text;
            changed();
        };
    };
    connect(f.summary, &QLineEdit::textEdited, this, fromText(&WABProjectEditionValues::summary));
    // A completed title is the one kept.
    connect(f.summary, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_refreshing && text != m_values.summary) {
            m_values.summary = text;
            changed();
        }
    });
    connect(f.location, &QLineEdit::textEdited, this, fromText(&WABProjectEditionValues::location));
    connect(f.url, &QLineEdit::textEdited, this, fromText(&WABProjectEditionValues::url));
    connect(f.note, &QPlainTextEdit::textChanged, this, [this] {
        if (m_refreshing)
            return;
        m_values.note = m_fields->note->toPlainText();
        changed();
    });
    // Only this editor's own squares change its priority: a level set in
    // another window leaves this one alone.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QString::fromLatin1(WTKStarViewHasChangedNotification), f.priority,
        [this](const platform::Notification &) {
            if (m_refreshing || !m_fields)
                return;
            m_values.priority = m_fields->priority->numberOfStars();
            refreshView();
            changed();
        });
    connect(f.percentMode, &QComboBox::activated, this, [this](int index) {
        if (m_refreshing)
            return;
        m_values.automaticPercentComplete = m_fields->percentMode->itemData(index).toInt() == 1;
        updateComputedPercent();
        refreshView();
        changed();
    });
    connect(f.percent, &QSpinBox::valueChanged, this, [this](int value) {
        if (m_refreshing)
            return;
        m_values.percentComplete = value;
        changed();
    });
    connect(f.status, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_refreshing)
            return;
        chooseStatus(m_fields->status->itemData(index).toInt());
    });
    connect(f.completed, &WTKCalendarComboBox::calendarDateChanged, this, [this](const QDateTime &date) {
        if (m_refreshing || !date.isValid())
            return;
        const QDate day = date.date();
        const QTime time = m_values.completedDate.isValid() ? m_values.completedDate.time() : QTime::currentTime();
        m_values.completedDate = QDateTime(day, time);
        changed();
    });
    const auto datesChanged = [this] {
        if (m_refreshing)
            return;
        Fields &fields = *m_fields;
        // The boxes show days of the user's zone; a date keeps its time of day.
        const QTimeZone zone = WFKCalendar::defaultTimeZone();
        const QTime keepStart = m_values.dtstart.isValid() ? m_values.dtstart.toTimeZone(zone).time() : QTime(0, 0);
        const QTime keepDue = m_values.dtend.isValid() ? m_values.dtend.toTimeZone(zone).time() : QTime(0, 0);
        m_values.dtstart = fields.hasStart->isChecked()
            ? QDateTime(fields.start->calendarDate().date(), keepStart, zone) : QDateTime();
        m_values.dtend = fields.hasDue->isChecked()
            ? QDateTime(fields.due->calendarDate().date(), keepDue, zone) : QDateTime();
        refreshView();
        changed();
    };
    connect(f.hasStart, &QCheckBox::toggled, this, datesChanged);
    connect(f.hasDue, &QCheckBox::toggled, this, datesChanged);
    // A date switched on is the one typed next.
    connect(f.hasStart, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            m_fields->start->setFocus(Qt::OtherFocusReason);
    });
    connect(f.hasDue, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            m_fields->due->setFocus(Qt::OtherFocusReason);
    });
    connect(f.start, &WTKCalendarComboBox::calendarDateChanged, this, datesChanged);
    connect(f.due, &WTKCalendarComboBox::calendarDateChanged, this, datesChanged);
    connect(f.duration, &QSpinBox::valueChanged, this, [this](int days) {
        if (m_refreshing)
            return;
        setDuration(days);
        refreshView();
    });
    m_view = view;
    refreshView();
    changed();
    return view;
}

void WABProjectEditionController::chooseStatus(int status)
{
    m_values.status = status;
    if (status == WABProjectCompleted) {
        // Completed now, unless it kept a date of its own.
        if (!m_values.completedDate.isValid())
            m_values.completedDate = QDateTime::currentDateTime();
        QList<WABProjectStep *> open;
        for (WABProjectStep *step : m_process ? m_process->orderedSteps() : QList<WABProjectStep *>())
            if (step->status() != 2)
                open.append(step);
        QStringList titles;
        for (const WABProjectStep *step : std::as_const(open))
            titles.append(step->summary());
        if (!open.isEmpty()
            && WABProjectCompletion::askToCompleteOpenSteps(titles, m_view ? m_view->window() : nullptr)) {
            const QDateTime now = QDateTime::currentDateTime();
            for (WABProjectStep *step : std::as_const(open)) {
                step->setCompletedDate(now);
                step->setStatus(2);
            }
            m_processChanged = true;
        }
    }
    m_values.percentComplete = WABProjectCompletion::percentForStatus(
        status, m_values.percentComplete, m_values.automaticPercentComplete && m_process,
        m_process ? m_process->stepSet() : QList<WABProjectStep *>());
    refreshView();
    changed();
}

void WABProjectEditionController::refreshView()
{
    if (!m_fields || !m_view)
        return;
    m_refreshing = true;
    Fields &f = *m_fields;
    const WABProjectEditionValues &v = m_values;
    f.bigTitle->setText(v.summary.isEmpty() ? WABProjectLocalizedString(QStringLiteral("No Title")) : v.summary);
    if (f.summary->text() != v.summary)
        f.summary->setText(v.summary);
    if (f.location->text() != v.location)
        f.location->setText(v.location);
    if (f.url->text() != v.url)
        f.url->setText(v.url);
    if (f.note->toPlainText() != v.note)
        f.note->setPlainText(v.note);
    f.priority->setNumberOfStars(v.priority);
    f.priorityText->setText(WBRKPriorityScale::number2priority(WBRKPriorityScale::stars2number(v.priority)));
    f.percent->setValue(v.percentComplete);
    f.percent->setEnabled(WABProjectCompletion::percentEditable(v.status));
    // Computed: the percentage is told in words instead of typed.
    const bool computed = v.automaticPercentComplete;
    f.percentMode->setCurrentIndex(computed ? 1 : 0);
    f.percent->setVisible(!computed);
    f.percentAutomaticText->setVisible(computed);
    f.percentAutomaticText->setText(automaticPercentText(v.percentComplete, m_process));
    f.status->setCurrentIndex(qMax(0, f.status->findData(v.status)));
    f.generalForm->setRowVisible(f.completed, v.status == WABProjectCompleted);
    f.completed->setCalendarDate(QDateTime(v.completedDate.isValid() ? v.completedDate.date() : QDate::currentDate(), QTime(0, 0)));
    // A date not set shows today, greyed, ready to be switched on.
    f.hasStart->setChecked(v.dtstart.isValid());
    f.start->setEnabled(v.dtstart.isValid());
    const QTimeZone zone = WFKCalendar::defaultTimeZone();
    f.start->setCalendarDate(QDateTime(v.dtstart.isValid() ? v.dtstart.toTimeZone(zone).date() : QDate::currentDate(), QTime(0, 0)));
    f.hasDue->setChecked(v.dtend.isValid());
    f.due->setEnabled(v.dtend.isValid());
    f.due->setCalendarDate(QDateTime(v.dtend.isValid() ? v.dtend.toTimeZone(zone).date() : QDate::currentDate(), QTime(0, 0)));
    f.duration->setEnabled(v.dtstart.isValid());
    f.duration->setValue(duration());
    m_refreshing = false;
    refreshCategoryAndPicture();
    refreshStepsTab();
    refreshCustomFields();
}

bool WABProjectEditionController::editProcess(QWidget *parent)
{
    if (!m_context || !m_process)
        return false;
    // What the sheet changes is dropped by a rollback to this point.
    savePrivateContext("WABProjectEditionController::_editProcess:");
    WABProjectProcessSheet sheet(parent);
    // Step moves inside the editor's sheet travel as the editor's own type.
    sheet.stepsModel()->setMovedRowsMimeType(QStringLiteral("WABProjectEditionControllerMovedStepRowType"));
    sheet.setProcess(m_process, WABProjectLocalizedString(QStringLiteral("Edit Process")));
    sheet.setOffersSaveAsTemplate(true);
    if (!m_runProcessSheet(sheet)) {
        m_context->rollback();
        WABProjectProcessTemplates::postDidChange(this);
        refreshView();
        return false;
    }
    WABProjectProcessSteps::trimPercentages(m_process);
    savePrivateContext("WABProjectEditionController::processEditionButtonOKActivated:");
    if (sheet.saveAsTemplate())
        WABProjectProcessTemplates::saveAsTemplate(m_projectStore, m_process, parent);
    WABProjectProcessTemplates::postDidChange(this);
    m_processChanged = true;
    updateComputedPercent();
    refreshView();
    changed();
    return true;
}

void WABProjectEditionController::projectLaunchURLActivated()
{
    WABProjectWebAddress::open(m_values.url, m_view ? m_view->window() : nullptr);
}
