#include "WCLKTaskKeyNoteController.h"

#include "WBRKAlarmCarrying.h"
#include "WBRKCalendarConstants.h"
#include "WBRKCalendarElement.h"
#include "WBRKCalendarLabels.h"
#include "WBRKEvent.h"
#include "WBRKTodo.h"
#include "WCLKCardRules.h"
#include "WCLKDetailsView.h"
#include "WCLKDocumentProtocol.h"
#include "WCLKElementSetRowView.h"
#include "WCLKEventDetailsView.h"
#include "WCLKPrioritySlider.h"
#include "WCLKStrings.h"
#include "WCLKTaskPrintController.h"
#include "WCLKTypeImages.h"
#include "WCLKWorkingCopy.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKARNumericTextFields.h"
#include "WTKARTextField.h"
#include "WTKDateRowBinding.h"
#include "WTKDetailsView.h"
#include "WTKIconWindow.h"
#include "WTKIconBars.h"
#include "WTKLabelDateRowView.h"
#include "WTKMarkerRows.h"
#include "WTKRollOverButton.h"
#include "WTKScrollView.h"
#include "WTKWindowAdditions.h"
#include "WFKLinkEdits.h"
#include "WFKTitleList.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/KeyValueCoding.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Binder.h"

#include "platform/ui/EscapeKey.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include <optional>

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 460;
constexpr int kBottomBar = 26;
// The edited records the window links the record to on saving.
const QString kLinksKey = QStringLiteral("links");

// The controls the card binds, by record key, with their bound property.
struct Bound {
    QString key;
    QString control;
    const char *property;
};

QList<Bound> boundControls(bool event)
{
    QList<Bound> list = {
        {kWBRKSummaryProperty, kWBRKSummaryProperty, "objectValue"},
        {kWBRKLocationProperty, kWBRKLocationProperty, "objectValue"},
        {kWBRKURLProperty, QStringLiteral("urleditable"), "objectValue"},
        {kWBRKNoteProperty, kWBRKNoteProperty, "objectValue"},
        {kWBRKRecurrenceProperty, QStringLiteral("RecurrenceEdited"), "rule"},
        // Read by the row only: a weekly rule shows the start's weekday.
        {kWBRKDTStartProperty, QStringLiteral("RecurrenceEdited"), "startDate"},
    };
    if (!event) {
        list.append({kWBRKPriorityProperty, kWBRKPriorityProperty, "priority"});
        list.append({kWBRKPercentCompleteProperty, kWBRKPercentCompleteProperty, "objectValue"});
    }
    else
        list.append({QStringLiteral("dtendTimezone"), QStringLiteral("dtendTimezone"), "zoneName"});
    return list;
}

// While a title is typed at its end, the offered titles complete it in
// place: the rest of an offered title is added and selected, so the next key
// replaces it; the typed characters keep their case. Erasing completes
// nothing, or the erased rest would come straight back.
void completeOfferedTitles(QWidget *widget)
{
    auto *field = qobject_cast<QLineEdit *>(widget);
    if (!field || field->property("completesOfferedTitles").toBool())
        return;
    field->setProperty("completesOfferedTitles", true);
    QObject::connect(field, &QLineEdit::textEdited, field, [field](const QString &typed) {
        const QString before = field->property("typedTitle").toString();
        field->setProperty("typedTitle", typed);
        if (typed.isEmpty() || field->cursorPosition() != typed.size() || before.startsWith(typed))
            return;
        const QString completed = WFKTitleList::completedString(typed);
        if (completed.size() <= typed.size())
            return;
        field->setText(completed);
        field->setSelection(int(typed.size()), int(completed.size() - typed.size()));
    });
}

} // namespace

WCLKTaskKeyNoteController::WCLKTaskKeyNoteController(WBRKTodoManager *manager, QObject *parent)
    : WCLKTaskKeyNoteController(Kind{"task", false}, parent)
{
    m_manager = manager;
}

WCLKTaskKeyNoteController::WCLKTaskKeyNoteController(Kind kind, QObject *parent)
    : QObject(parent)
    , m_kind(kind)
{
    build(kind);
}

WCLKTaskKeyNoteController::WCLKTaskKeyNoteController(WBRKTodoManager *manager, Deferred, QObject *parent)
    : QObject(parent)
    , m_kind(Kind{"task", false})
    , m_manager(manager)
{
}

WCLKTaskKeyNoteController::WCLKTaskKeyNoteController(Kind kind, Deferred, QObject *parent)
    : QObject(parent)
    , m_kind(kind)
{
}

void WCLKTaskKeyNoteController::awakeFromNib()
{
    if (!m_window)
        build(m_kind);
}

WTKIconWindow *WCLKTaskKeyNoteController::allocAndInitWindowWithContentRect(const QRect &rect)
{
    return new WTKIconWindow(rect);
}

WCLKTaskKeyNoteController::~WCLKTaskKeyNoteController()
{
    if (m_window) {
        m_window->removeEventFilter(this);
        delete m_window;
    }
}

void WCLKTaskKeyNoteController::build(Kind kind)
{
    m_window = allocAndInitWindowWithContentRect(QRect(0, 0, kWidth, kHeight));
    m_window->setAttribute(Qt::WA_DeleteOnClose);
    m_window->resize(kWidth, kHeight);
    m_window->installEventFilter(this);
    // Escape closes the card as its close button does (an edit in progress
    // is asked about on the way).
    platform::closeOnEscape(m_window);
    setRecordTitle({});
    m_window->setIcon(WCLKTypeImages::image(QStringLiteral("TypeNone"), 32));
    auto *content = new QWidget;
    m_window->setContentView(content);
    const QSize size(kWidth, kHeight - 22 - kBottomBar);
    content->resize(size);
    m_details = kind.event ? new WCLKEventDetailsView(size, content) : new WCLKDetailsView(size, content);
    // The card has no invitation banners of its own.
    m_details->disableDialogViews();
    QWidget *bar = m_window->bottomView();
    m_bottomBar = bar;
    m_origin = new QLabel(bar);
    m_origin->setGeometry(5, 2, kWidth - 100, 21);
    bar->installEventFilter(this);

    auto *status = static_cast<WTKDetailsPopUpButton *>(m_details->viewForKey(kWBRKStatusProperty));
    for (int code : WCLKCardRules::statusCodes(kind.event))
        status->menu()->addAction(WBRKLocalizedPropertyOrLabel(code))->setData(code);
    connect(status, &WTKDetailsPopUpButton::itemChosen, this, [this, status](int index) {
        const QList<QAction *> actions = status->menu()->actions();
        if (index >= 0 && index < actions.size())
            statusChosen(actions.at(index)->data().toInt());
    });
    // The source row's marker opens the source of the occurrence shown.
    if (auto *source = qobject_cast<WTKLabelAndMarkerRowView *>(m_details->rowForKey(QStringLiteral("RecurrenceSource"))))
        connect(source->markerButton(), &QAbstractButton::clicked, this, [this] { openSourceActivated(); });
    setupEditButton();
    setupActionsButton();
    // A subclass that made no button gets the plain ones.
    if (!m_editionButton)
        WCLKTaskKeyNoteController::setupEditButton();
    if (!m_actionButton)
        WCLKTaskKeyNoteController::setupActionsButton();
    // Print reaches the subclass's print window through printActivated().
    QAction *print = m_actionMenu->addAction(WCLKLocalized("Print..."));
    connect(print, &QAction::triggered, this, [this] { printActivated(); });
    editionButtonSetState(false);
}

void WCLKTaskKeyNoteController::setupEditButton()
{
    auto *button = new QPushButton;
    button->resize(40, 19);
    button->setToolTip(m_kind.event ? WCLKLocalized("Edit Event") : WCLKLocalized("Edit Task"));
    setEditionButton(button, QPoint(kWidth - 48, 3));
}

void WCLKTaskKeyNoteController::setupActionsButton()
{
    auto *button = new QToolButton;
    button->setPopupMode(QToolButton::InstantPopup);
    button->resize(30, 19);
    button->setText(QStringLiteral("⚙"));
    auto *menu = new QMenu(button);
    button->setMenu(menu);
    setActionButton(button, menu, QPoint(kWidth - 82, 3));
}

void WCLKTaskKeyNoteController::setEditionButton(QAbstractButton *button, const QPoint &origin)
{
    if (!button || button == m_editionButton)
        return;
    delete m_editionButton;
    m_editionButton = button;
    placeInBottomBar(button, origin);
    connect(button, &QAbstractButton::clicked, this, &WCLKTaskKeyNoteController::editionButtonActivated);
}

void WCLKTaskKeyNoteController::setActionButton(QAbstractButton *button, QMenu *menu, const QPoint &origin)
{
    if (!button || !menu || button == m_actionButton)
        return;
    // Items already added move to the new menu.
    if (m_actionMenu && m_actionMenu != menu)
        for (QAction *item : m_actionMenu->actions()) {
            item->setParent(menu);
            menu->addAction(item);
        }
    delete m_actionButton;
    m_actionButton = button;
    m_actionMenu = menu;
    placeInBottomBar(button, origin);
}

void WCLKTaskKeyNoteController::placeInBottomBar(QWidget *widget, const QPoint &origin)
{
    QWidget *bar = m_window->bottomView();
    m_bottomBar = bar;
    widget->setParent(bar);
    widget->move(origin);
    widget->show();
    // Flexible left margin: the origin is given in the card's own width;
    // the distance from the right edge is what stays when the bar resizes.
    m_rightMargins.append({widget, kWidth - origin.x()});
}

void WCLKTaskKeyNoteController::keepRightMargins()
{
    QWidget *bar = m_window ? m_window->bottomView() : nullptr;
    if (!bar)
        return;
    for (const auto &[widget, margin] : std::as_const(m_rightMargins))
        if (widget)
            widget->move(bar->width() - margin, widget->y());
}

void WCLKTaskKeyNoteController::editionButtonSetState(bool editing)
{
    m_editionButton->setText(editing ? WCLKLocalized("Done") : WCLKLocalized("Edit"));
}

void WCLKTaskKeyNoteController::editSource(QObject *source)
{
    Q_UNUSED(source);
}

bool WCLKTaskKeyNoteController::isQuickEdited(QObject *element) const
{
    Q_UNUSED(element);
    return false;
}

bool WCLKTaskKeyNoteController::isPlainOccurrence(QObject *element) const
{
    if (auto *calendarElement = qobject_cast<WBRKCalendarElement *>(element))
        return calendarElement->kind() == WBRKCalendarElement::Kind::Generated;
    // Other records answer by key.
    const QVariant record = QVariant::fromValue(element);
    return platform::valueForKey(record, QStringLiteral("isRecurrence")).toBool()
        && !platform::valueForKey(record, QStringLiteral("isDetached")).toBool();
}

QObject *WCLKTaskKeyNoteController::sourceOf(QObject *element) const
{
    if (auto *calendarElement = qobject_cast<WBRKCalendarElement *>(element))
        return calendarElement->sourceCalendarElement();
    return platform::valueForKey(QVariant::fromValue(element), QStringLiteral("source")).value<QObject *>();
}

QStringList WCLKTaskKeyNoteController::editedKeys() const
{
    QStringList keys = {kWBRKSummaryProperty, kWBRKLocationProperty, kWBRKURLProperty,   kWBRKNoteProperty,
                        kWBRKStatusProperty,  kWBRKTypeProperty,     kWBRKDTStartProperty, kWBRKRecurrenceProperty,
                        kWBRKPrimaryCategoryProperty, kWBRKCategoryProperty, kWBRKAttendeesProperty,
                        kWBRKAlarmsProperty,  kWBRKProjectsStepsProperty, kLinksKey};
    if (m_kind.event)
        keys << kWBRKDTEndProperty << QStringLiteral("allDay") << QStringLiteral("dtstartTimezone")
             << QStringLiteral("dtendTimezone");
    else
        keys << kWBRKDueProperty << kWBRKPriorityProperty << kWBRKPercentCompleteProperty;
    return keys;
}

WCLKDocumentProtocol *WCLKTaskKeyNoteController::document() const
{
    return dynamic_cast<WCLKDocumentProtocol *>(m_documentDelegate.data());
}

void WCLKTaskKeyNoteController::setDocumentDelegate(QObject *delegate)
{
    m_documentDelegate = delegate;
}

void WCLKTaskKeyNoteController::setRecordTitle(const QString &title)
{
    m_recordTitle = title;
    if (m_window)
        m_window->setWindowTitle(WCLKCardRules::windowTitle(title, m_kind.event, m_window->isWindowModified()));
}

void WCLKTaskKeyNoteController::setWindowEdited(bool edited)
{
    if (!m_window)
        return;
    // The title has the mark's placeholder while the mark is on: in place
    // before the mark is set, gone once it is cleared.
    if (edited)
        m_window->setWindowTitle(WCLKCardRules::windowTitle(m_recordTitle, m_kind.event, true));
    m_window->setWindowModified(edited);
    if (!edited)
        m_window->setWindowTitle(WCLKCardRules::windowTitle(m_recordTitle, m_kind.event, false));
}

QObject *WCLKTaskKeyNoteController::editedTask() const
{
    return m_working;
}

void WCLKTaskKeyNoteController::setDisplayedTask(QObject *task)
{
    if (m_isEditing)
        endEditing(false);
    m_displayed = task;
    const QVariant record = QVariant::fromValue(task);
    m_details->setObject(record);
    bindTo(record);
    // The title bar follows the record's title wherever it is changed.
    platform::Binder::Options title;
    title.readOnly = true;
    platform::Binder::bind(this, "recordTitle", record, kWBRKSummaryProperty, title);
    const QString typeImage
        = WCLKTypeImages::nameForType(platform::valueForKey(record, kWBRKTypeProperty).toString());
    m_window->setIcon(WCLKTypeImages::image(typeImage, 32));
    if (auto *image = qobject_cast<QLabel *>(m_details->viewForKey(QStringLiteral("ElementImage"))))
        image->setPixmap(QPixmap::fromImage(WCLKTypeImages::image(typeImage)));
    m_details->setEdited(false);
    m_details->scrollView()->verticalScrollBar()->setValue(0);
}

void WCLKTaskKeyNoteController::bindTo(const QVariant &record)
{
    // The shown record is only read; the working copy takes what is typed.
    const bool readOnly = !m_working || record.value<QObject *>() != m_working;
    for (const Bound &bound : boundControls(m_kind.event)) {
        QWidget *control = m_details->viewForKey(bound.control);
        if (!control)
            continue;
        if (!record.value<QObject *>()) {
            platform::Binder::unbind(control, bound.property);
            continue;
        }
        platform::Binder::Options options;
        options.readOnly = readOnly;
        platform::Binder::bind(control, bound.property, record, bound.key, options);
    }
    bindDateRows(record, readOnly);
    showStatus(record);
    // The source row shows the stored record's source, in edit mode too.
    bindSourceRow(record.value<QObject *>() ? QVariant::fromValue(m_displayed.data()) : QVariant());
    for (const QString &key : {kWBRKAttendeesProperty, kWBRKAlarmsProperty}) {
        auto *row = qobject_cast<WCLKElementSetRowView *>(m_details->viewForKey(key));
        if (!row)
            continue;
        if (record.value<QObject *>())
            row->bind(key, record, key);
        else
            row->unbind(key);
    }
    m_details->detailsView()->adjustSubviews();
}

void WCLKTaskKeyNoteController::showStatus(const QVariant &record)
{
    auto *status = qobject_cast<WTKDetailsPopUpButton *>(m_details->viewForKey(kWBRKStatusProperty));
    if (!status)
        return;
    const QList<int> codes = WCLKCardRules::statusCodes(m_kind.event);
    const std::optional<int> shown = record.value<QObject *>()
        ? WCLKCardRules::shownStatus(codes, platform::valueForKey(record, kWBRKStatusProperty))
        : std::nullopt;
    status->selectItemAtIndex(shown ? int(codes.indexOf(*shown)) : -1);
}

void WCLKTaskKeyNoteController::bindDateRows(const QVariant &record, bool readOnly)
{
    QObject *object = record.value<QObject *>();
    if (!m_kind.event) {
        // A task's start and due dates, with the check boxes that say
        // whether it has them.
        for (const QString &key : {kWBRKDTStartProperty, kWBRKDueProperty}) {
            auto *row = qobject_cast<WTKLabelDateRowView *>(m_details->viewForKey(key));
            if (row && object)
                WTKBindDateRow(row, object, key, std::nullopt, true, readOnly, WTKDateRowValues::GmtNoonDays);
            else if (row)
                WTKUnbindDateRow(row);
        }
        return;
    }
    // An event's start and end, each in the zone the stored event gives it
    // (the form edits in the same zones); an all-day event shows dates only.
    const auto *stored = qobject_cast<const WBRKEvent *>(m_displayed.data());
    const WCLKCardRules::EventDisplayZones zones
        = stored ? WCLKCardRules::eventDisplayZones(stored->isFloating(), stored->dtstartTimezone(),
                                                    stored->dtendTimezone())
                 : WCLKCardRules::eventDisplayZones(false, QString(), QString());
    const bool allDay = platform::valueForKey(record, QStringLiteral("allDay")).toBool();
    for (const auto &[key, zone] : {std::pair{kWBRKDTStartProperty, zones.start}, std::pair{kWBRKDTEndProperty, zones.end}}) {
        auto *row = qobject_cast<WTKLabelDateTimeRowView *>(m_details->viewForKey(key));
        if (!row)
            continue;
        if (!object) {
            WTKUnbindDateRow(row);
            continue;
        }
        WTKBindDateRow(row, object, key, zone, false, readOnly);
        if (key == kWBRKDTStartProperty && !readOnly)
            WTKKeepDurationWhenStartMoves(row, object, kWBRKDTStartProperty, kWBRKDTEndProperty);
        for (QWidget *timePart : {static_cast<QWidget *>(row->hourField()), static_cast<QWidget *>(row->minuteField()),
                                  static_cast<QWidget *>(row->ampmField()), static_cast<QWidget *>(row->atTextField())})
            if (timePart)
                timePart->setVisible(!allDay);
    }
}

void WCLKTaskKeyNoteController::bindSourceRow(const QVariant &record)
{
    QWidget *field = m_details->viewForKey(QStringLiteral("RecurrenceSource"));
    if (!field)
        return;
    // The title of the source of an occurrence (detached or not); empty,
    // and so hidden, for any other record.
    QObject *shown = record.value<QObject *>();
    QObject *source = shown && platform::valueForKey(record, QStringLiteral("isRecurrence")).toBool()
        ? sourceOf(shown)
        : nullptr;
    if (source) {
        platform::Binder::Options options;
        options.readOnly = true;
        platform::Binder::bind(field, "objectValue", QVariant::fromValue(source), kWBRKSummaryProperty, options);
    } else {
        platform::Binder::unbind(field, "objectValue");
        field->setProperty("objectValue", QString());
    }
}

bool WCLKTaskKeyNoteController::enableInvitationTemplates() const
{
    const WCLKDocumentProtocol *doc = document();
    return doc && (m_kind.event ? doc->enableEventInvitationTemplates() : doc->enableTaskInvitationTemplates());
}

void WCLKTaskKeyNoteController::unbindAllWidgets()
{
    bindTo(QVariant::fromValue<QObject *>(nullptr));
}

bool WCLKTaskKeyNoteController::editTask()
{
    if (m_isEditing)
        return true;
    WCLKDocumentProtocol *doc = document();
    if (doc && !doc->shouldEditDocument(this))
        return false;
    if (doc)
        doc->willEditDocument(this);
    QVariantMap values;
    if (m_displayed) {
        const QVariant record = QVariant::fromValue(m_displayed.data());
        for (const QString &key : editedKeys()) {
            const QVariant value = platform::valueForKey(record, key);
            if (value.isValid())
                values.insert(key, value);
        }
    }
    m_working = new WCLKWorkingCopy(values, this);
    connect(m_working, &WCLKWorkingCopy::valueChanged, this, &WCLKTaskKeyNoteController::markWindowEdited);
    m_isEditing = true;
    bindTo(QVariant::fromValue<QObject *>(m_working));
    m_details->setEdited(true);
    completeOfferedTitles(m_details->viewForKey(kWBRKSummaryProperty));
    startProjectSteps();
    // Typing goes to the title at once, as when the user starts editing.
    m_details->placeFocus();
    editionButtonSetState(true);
    return true;
}

void WCLKTaskKeyNoteController::startProjectSteps()
{
    m_projectSteps = WCLKProjectStepSelector::showInInspector(m_details, document(), m_displayed);
    if (!m_projectSteps)
        return;
    m_projectStepsChanged = false;
    connect(m_projectSteps.get(), &WCLKProjectStepSelector::stepsChanged, this, [this] {
        m_projectStepsChanged = true;
        if (m_window)
            setWindowEdited(true);
    });
}

void WCLKTaskKeyNoteController::endProjectSteps()
{
    m_projectSteps.reset();
    m_projectStepsChanged = false;
    WCLKProjectStepSelector::hideInInspector(m_details);
}

bool WCLKTaskKeyNoteController::confirmSave()
{
    if (m_kind.event)
        return true;
    const QVariantMap values = m_working->values();
    bool delayedAlarm = false;
    for (const QVariant &alarm : values.value(kWBRKAlarmsProperty).toList()) {
        delayedAlarm = delayedAlarm
            || !platform::valueForKey(alarm, kWBRKAlarmTriggerDurationProperty).toString().isEmpty();
    }
    // "FREQ=NONE" (a peer's plain task carries it) is no rule to apply.
    const QString warning = WCLKCardRules::taskDateWarning(
        values.value(kWBRKDTStartProperty).toDateTime().isValid(), values.value(kWBRKDueProperty).toDateTime().isValid(),
        WBRKCalendarElement::isRuleSet(values.value(kWBRKRecurrenceProperty).toString()), delayedAlarm);
    if (warning.isEmpty())
        return true;
    platform::AlertRequest request;
    request.messageText = WCLKLocalized("Problem with start and due dates");
    request.informativeText = warning;
    request.buttons = {WCLKLocalized("Continue"), WCLKLocalized("Back")};
    return platform::Alert::run(request, m_window) .button == 0;
}

bool WCLKTaskKeyNoteController::endEditing(bool save)
{
    if (!m_isEditing)
        return true;
    // The field still being typed in belongs to the edit.
    WTKARTextField::commitPendingEdits(m_details);
    // The form's one zone row is the event's zone: the start takes it too.
    if (m_kind.event && m_working->changedKeys().contains(QStringLiteral("dtendTimezone")))
        m_working->setValueForKey(m_working->valueForKey(QStringLiteral("dtendTimezone")),
                                  QStringLiteral("dtstartTimezone"));
    const bool stepsChanged = m_projectSteps && m_projectStepsChanged;
    const bool changed = m_working->hasChanges() || stepsChanged;
    if (save && changed && !confirmSave())
        return false;
    WCLKDocumentProtocol *doc = document();
    // Kept aside: saving a new record shows it in this card, which ends the
    // edit a second time.
    std::unique_ptr<WCLKProjectStepSelector> projectSteps = std::move(m_projectSteps);
    endProjectSteps();
    if (save && changed) {
        if (m_displayed) {
            QVariant record = QVariant::fromValue(m_displayed.data());
            const QStringList keys = m_working->changedKeys();
            const auto write = [&] {
                for (const QString &key : keys)
                    platform::setValueForKey(record, m_working->valueForKey(key), key);
            };
            // Alarms left as they were go with new dates.
            auto *element = qobject_cast<WBRKCalendarElement *>(m_displayed.data());
            if (element && !keys.contains(kWBRKAlarmsProperty))
                WBRKAlarmCarrying::changeDates(element, write);
            else
                write();
        }
        // A saved title is offered again in every title field.
        const QString savedTitle = m_working->changedKeys().contains(kWBRKSummaryProperty)
            ? m_working->valueForKey(kWBRKSummaryProperty).toString()
            : QString();
        // The records the window was opened linked to (a drop, a record
        // made from a communication): the record holds no such value, the
        // link store does.
        std::optional<QList<QObject *>> links;
        if (m_working->changedKeys().contains(kLinksKey)) {
            links.emplace();
            for (const QVariant &linked : m_working->valueForKey(kLinksKey).toList()) {
                if (QObject *object = linked.value<QObject *>())
                    links->append(object);
            }
        }
        if (doc)
            doc->saveDocument(this);
        WFKTitleList::remember(savedTitle);
        // The steps and the links take the record once it is stored.
        if (projectSteps && stepsChanged && m_displayed)
            projectSteps->saveStepsToRecord(m_displayed);
        if (links && m_displayed)
            WFKLinkEdits::apply(m_displayed, *links);
    } else if (doc) {
        doc->unsaveDocument(this);
    }
    m_isEditing = false;
    m_details->setEdited(false);
    bindTo(QVariant::fromValue(m_displayed.data()));
    delete m_working;
    m_working = nullptr;
    editionButtonSetState(false);
    if (m_window)
        setWindowEdited(false);
    return true;
}

void WCLKTaskKeyNoteController::editionButtonActivated()
{
    if (m_isEditing) {
        endEditing(true);
        return;
    }
    QObject *shown = m_displayed;
    if (shown && isPlainOccurrence(shown)) {
        if (isQuickEdited(shown)) {
            QApplication::beep();
            platform::AlertRequest busy;
            busy.messageText = WCLKLocalized("Occurence beeing quickEdited!");
            busy.informativeText = WCLKLocalized(
                "The occurence you are going to open/edit is already edited in the Details "
                "View.\nPlease edit in the details view or finish the editing before opening "
                "the event in a separate window.");
            platform::Alert::run(busy, m_window);
            return;
        }
        platform::AlertRequest question;
        question.messageText = m_kind.event ? WCLKLocalized("Editing a recurring event")
                                            : WCLKLocalized("Editing a recurring task");
        question.buttons = WCLKCardRules::occurrencePromptButtons();
        switch (WCLKCardRules::occurrenceAnswerForButton(platform::Alert::run(question, m_window).button)) {
        case WCLKCardRules::OccurrenceAnswer::EditOccurrence: break;
        case WCLKCardRules::OccurrenceAnswer::Cancel: return;
        case WCLKCardRules::OccurrenceAnswer::EditSource: editSource(sourceOf(shown)); return;
        }
    }
    editTask();
}

void WCLKTaskKeyNoteController::editButtonSetEnabled(bool flag)
{
    m_editionButton->setEnabled(flag);
}

void WCLKTaskKeyNoteController::setEditedValue(const QString &key, const QVariant &value)
{
    if (m_working)
        m_working->setValueForKey(value, key);
}

void WCLKTaskKeyNoteController::setAttendees(const QVariantList &attendees)
{
    setEditedValue(kWBRKAttendeesProperty, attendees);
}

void WCLKTaskKeyNoteController::setLinkedObjects(const QVariantList &objects)
{
    setEditedValue(kLinksKey, objects);
}

void WCLKTaskKeyNoteController::setCategories(const QVariantList &categories)
{
    setEditedValue(kWBRKCategoryProperty, categories);
}

void WCLKTaskKeyNoteController::setSelectedTabIdentifier(const QString &identifier)
{
    const QString key = WCLKCardRules::rowKeyForTab(identifier);
    QWidget *row = key.isEmpty() ? nullptr : m_details->rowForKey(key);
    if (!row)
        return;
    m_selectedTab = identifier;
    m_details->scrollView()->ensureWidgetVisible(row, 0, 0);
}

void WCLKTaskKeyNoteController::loadStep(const QVariant &step)
{
    setEditedValue(kWBRKProjectsStepsProperty, QVariantList{step});
    // The edit's "Projects" pop-up ticks the step, which the save stores.
    if (m_projectSteps) {
        m_projectSteps->setSelectedSteps(QVariantList{step});
        m_projectStepsChanged = true;
    }
}

void WCLKTaskKeyNoteController::setStatus(int status)
{
    setEditedValue(kWBRKStatusProperty, status);
    if (m_working)
        showStatus(QVariant::fromValue<QObject *>(m_working));
}

void WCLKTaskKeyNoteController::setStartDate(const QDateTime &date)
{
    setEditedValue(kWBRKDTStartProperty, date);
}

void WCLKTaskKeyNoteController::keepOptionsAsUntouched()
{
    if (m_working)
        m_working->markUntouched();
    markWindowEdited();
}

void WCLKTaskKeyNoteController::markTaskWithLabelActivated(const QVariant &categoryId)
{
    if (m_working) {
        m_working->setValueForKey(categoryId, kWBRKPrimaryCategoryProperty);
        return;
    }
    if (m_displayed) {
        QVariant record = QVariant::fromValue(m_displayed.data());
        platform::setValueForKey(record, categoryId, kWBRKPrimaryCategoryProperty);
    }
}

void WCLKTaskKeyNoteController::statusChosen(int status)
{
    if (m_working) {
        m_working->setValueForKey(status, kWBRKStatusProperty);
        return;
    }
    if (WCLKDocumentProtocol *doc = document(); doc && m_displayed)
        doc->applyStatus(status, m_displayed);
}

void WCLKTaskKeyNoteController::markWindowEdited()
{
    if (m_window && m_working)
        setWindowEdited(m_working->isTouched());
}

bool WCLKTaskKeyNoteController::windowShouldClose()
{
    if (!m_isEditing)
        return true;
    WTKARTextField::commitPendingEdits(m_details);
    if (!m_working->isTouched())
        return endEditing(false);
    platform::AlertRequest request;
    request.messageText = m_kind.event
        ? WCLKLocalized("Do you want to save the changes you made to this event?")
        : WCLKLocalized("Do you want to save the changes you made to this task?");
    request.informativeText = WCLKLocalized("Your changes will be lost if you don't save them.");
    request.buttons = WCLKCardRules::closePromptButtons();
    switch (WCLKCardRules::closeAnswerForButton(platform::Alert::run(request, m_window).button)) {
    case WCLKCardRules::CloseAnswer::Save: return endEditing(true);
    case WCLKCardRules::CloseAnswer::Discard: return endEditing(false);
    case WCLKCardRules::CloseAnswer::Cancel: return false;
    }
    return false;
}

void WCLKTaskKeyNoteController::printActivated()
{
    auto *task = qobject_cast<WBRKTodo *>(displayedTask());
    if (!task)
        return;
    auto *controller = new WCLKTaskPrintController({task}, this);
    // The program's task print templates, reached by class name; a program
    // without them prints without templates.
    controller->setDataSource(WCLKPrintWindowController::templateContextOf(
        platform::ClassRegistry::sharedInstance(QStringLiteral("WABTaskPrintModel"))));
    showPrintController(controller);
}

void WCLKTaskKeyNoteController::showPrintController(WCLKPrintWindowController *controller)
{
    // One print window per card at a time; it goes with the card.
    delete m_print;
    m_print = controller;
    controller->showWindowWithParentWindow(m_window);
}

WCLKPrintWindowController *WCLKTaskKeyNoteController::printController() const
{
    return m_print;
}

QWidget *WCLKTaskKeyNoteController::printWindow() const
{
    return m_print ? m_print->window() : nullptr;
}

bool WCLKTaskKeyNoteController::eventFilter(QObject *watched, QEvent *event)
{
    // The event's type is looked at first: while the window is destroyed its
    // children still send events, and the window is no longer one to ask.
    if (event->type() == QEvent::Resize && m_bottomBar && watched == m_bottomBar.data())
        keepRightMargins();
    if (event->type() == QEvent::Close && !m_closing && m_window && watched == m_window.data()) {
        if (!windowShouldClose()) {
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
