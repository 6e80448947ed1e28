#include "WABTaskDetailsViewController.h"

#include "WTKDateRowBinding.h"
#include "WABDetailsRules.h"

#include "WBRKCalendarConstants.h"
#include "WBRKCalendarElement.h"
#include "WBRKTodoManager.h"
#include "WBRKValueTransformers.h"
#include "WCLKDetailsView.h"
#include "WCLKElementSetRowView.h"
#include "WTKLabelDateRowView.h"
#include "WTKRowView.h"

#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Binder.h"

namespace {

const WABCalendarDetailsViewController::Texts &taskTexts()
{
    static const WABCalendarDetailsViewController::Texts texts{
        "No Task Selected", "Multiple Tasks Selected", "Quick Edit Task", "Task Title", "todo", 4, false, 280};
    return texts;
}

} // namespace

WABTaskDetailsViewController::WABTaskDetailsViewController(QObject *parent)
    : WABCalendarDetailsViewController(taskTexts(), parent)
{
    build();
}

void WABTaskDetailsViewController::inspectorMade()
{
    for (const auto &[key, other] : {std::pair{kWBRKDTStartProperty, kWBRKDueProperty},
                                     std::pair{kWBRKDueProperty, kWBRKDTStartProperty}}) {
        auto *row = qobject_cast<WTKLabelDateRowView *>(detailsView()->viewForKey(key));
        if (row && row->checkBoxButton())
            connect(row->checkBoxButton(), &QAbstractButton::clicked, this,
                    [this, key = key, other = other] { dateBoxActivated(key, other); });
    }
}

WCLKDetailsView *WABTaskDetailsViewController::createInspector(const QSize &size)
{
    return new WCLKDetailsView(size);
}

void WABTaskDetailsViewController::bindDates(WBRKCalendarElement *object)
{
    bindControl(kWBRKPercentCompleteProperty, "objectValue", object, QStringLiteral("percentComplete"));
    const auto row = [this](const QString &key) {
        return qobject_cast<WTKLabelDateRowView *>(detailsView()->viewForKey(key));
    };
    // A task's days are kept as 12:00 GMT.
    constexpr auto days = WTKDateRowValues::GmtNoonDays;
    WTKBindDateRow(row(kWBRKDTStartProperty), object, QStringLiteral("dtstart"), std::nullopt, true, false, days);
    WTKBindDateRow(row(kWBRKDueProperty), object, QStringLiteral("due"), std::nullopt, true, false, days);
    refreshWarningDue(object);
    disconnect(m_warningConnection);
    m_warningConnection = connect(object, &platform::ManagedObject::valueChanged, this,
                                  [this, object](const QString &key) {
                                      if (key == QLatin1String("due") || key == QLatin1String("status"))
                                          refreshWarningDue(object);
                                  });
    WTKBindDateRow(row(kWBRKCompletedProperty), object, QStringLiteral("completedDate"), std::nullopt, false, false, days);
}

void WABTaskDetailsViewController::refreshWarningDue(WBRKCalendarElement *object)
{
    QWidget *marker = detailsView()->viewForKey(QStringLiteral("WarningDue"));
    if (!marker)
        return;
    // Hidden when either says so: a due date to come (or none), or a task
    // completed or cancelled. Worked out on changes, not as time passes.
    const bool hidden
        = WBRKValueTransformers::transformedValue(QStringLiteral("WBRKWarningDateValueTransformer"),
                                                  object->valueForKey(QStringLiteral("due")))
              .toBool()
        || WBRKValueTransformers::transformedValue(QStringLiteral("WBRKWarningStatusValueTransformer"),
                                                   object->status())
               .toBool();
    marker->setVisible(!hidden);
}

bool WABTaskDetailsViewController::isWarningDueShown() const
{
    QWidget *marker = detailsView()->viewForKey(QStringLiteral("WarningDue"));
    return marker && !marker->isHidden();
}

void WABTaskDetailsViewController::unbindDates()
{
    disconnect(m_warningConnection);
    unbindControl(kWBRKPercentCompleteProperty, "objectValue");
    unbindControl(kWBRKPriorityProperty, "priority");
    for (const QString &key : {kWBRKDTStartProperty, kWBRKDueProperty, kWBRKCompletedProperty})
        WTKUnbindDateRow(qobject_cast<WTKLabelDateRowView *>(detailsView()->viewForKey(key)));
}

void WABTaskDetailsViewController::applyRowStates(const WABDetailsRowStates &states)
{
    if (auto *row = static_cast<WTKRowView *>(detailsView()->rowForKey(kWBRKPriorityProperty)))
        row->setAlwaysEdited(states.priorityAlwaysEdited);
}

void WABTaskDetailsViewController::bindInPlaceExtras(WBRKCalendarElement *target)
{
    bindInPlace(detailsView()->viewForKey(kWBRKPriorityProperty), "priority", target, QStringLiteral("priority"));
}

bool WABTaskDetailsViewController::saveInPlaceEdit(WBRKCalendarElement *record)
{
    Q_UNUSED(record);
    return m_manager && m_manager->saveToArchive();
}

bool WABTaskDetailsViewController::checkAlarms() const
{
    auto *alarms = qobject_cast<WTKSetRowView *>(detailsView()->viewForKey(kWBRKAlarmsProperty));
    if (!alarms)
        return false;
    for (const QVariant &alarm : alarms->oldMultivalues()) {
        const QVariant delay = platform::valueForKey(alarm, QStringLiteral("triggerDuration"));
        if (delay.isValid() && !delay.isNull())
            return true;
    }
    return false;
}

void WABTaskDetailsViewController::dtstartActivated()
{
    dateBoxActivated(kWBRKDTStartProperty, kWBRKDueProperty);
}

void WABTaskDetailsViewController::dueActivated()
{
    dateBoxActivated(kWBRKDueProperty, kWBRKDTStartProperty);
}

void WABTaskDetailsViewController::dateBoxActivated(const QString &key, const QString &otherKey)
{
    auto *row = qobject_cast<WTKLabelDateRowView *>(detailsView()->viewForKey(key));
    QObject *task = editedOwner() ? editedOwner() : static_cast<QObject *>(owner());
    if (!row || !row->checkBoxButton() || !task)
        return;
    const QVariant record = QVariant::fromValue(task);
    const QVariant other = platform::valueForKey(record, otherKey);
    const std::optional<QString> warning
        = WABDateBoxWarning(row->checkBoxButton()->isChecked(), other.isValid() && !other.isNull() && other.toDateTime().isValid(),
                            platform::valueForKey(record, QStringLiteral("recurrence")).toString(), checkAlarms());
    if (!warning)
        return;
    const auto L = [](const char *text) {
        return platform::localizedString(text, QStringLiteral("PluginStrings"));
    };
    platform::AlertRequest request;
    request.messageText = L("Problem with start and due dates");
    request.informativeText = *warning;
    request.buttons = {L("OK")};
    platform::Alert::run(request, view());
}
