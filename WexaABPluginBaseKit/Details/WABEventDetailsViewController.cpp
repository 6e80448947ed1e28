#include "WABEventDetailsViewController.h"

#include "WTKDateRowBinding.h"
#include "WABDetailsRules.h"
#include "WCLKCardRules.h"

#include "WBRKCalendarConstants.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WCLKEventDetailsView.h"
#include "WTKARNumericTextFields.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKLabelDateRowView.h"
#include "WTKRowView.h"

#include "platform/foundation/LocalizedString.h"

#include <QLabel>

namespace {

const WABCalendarDetailsViewController::Texts &eventTexts()
{
    static const WABCalendarDetailsViewController::Texts texts{
        "No Event Selected", "Multiple Events Selected", "Quick Edit Event", "Event Title", "event", 16, true, 279};
    return texts;
}

} // namespace

WABEventDetailsViewController::WABEventDetailsViewController(QObject *parent)
    : WABCalendarDetailsViewController(eventTexts(), parent)
{
    build();
}

WCLKDetailsView *WABEventDetailsViewController::createInspector(const QSize &size)
{
    return new WCLKEventDetailsView(size);
}

void WABEventDetailsViewController::bindDates(WBRKCalendarElement *object)
{
    auto *event = qobject_cast<WBRKEvent *>(object);
    if (!event)
        return;
    bindControl(QStringLiteral("allDay"), "checked", object, QStringLiteral("allDay"));
    const bool allDay = event->allDay();
    // Each row in its own zone; showing the event writes nothing into it.
    const WCLKCardRules::EventDisplayZones zones
        = WCLKCardRules::eventDisplayZones(event->isFloating(), event->dtstartTimezone(), event->dtendTimezone());
    for (const auto &[key, keyPath, zone] : {std::tuple{kWBRKDTStartProperty, QStringLiteral("dtstart"), zones.start},
                                             std::tuple{kWBRKDTEndProperty, QStringLiteral("dtend"), zones.end}}) {
        auto *row = qobject_cast<WTKLabelDateTimeRowView *>(detailsView()->viewForKey(key));
        if (!row)
            continue;
        WTKBindDateRow(row, object, keyPath, zone, false);
        if (key == kWBRKDTStartProperty)
            WTKKeepDurationWhenStartMoves(row, object, kWBRKDTStartProperty, kWBRKDTEndProperty);
    }
    showTimeParts(allDay);
    // The time fields follow the all-day flag as it changes (the box in
    // edit mode); the end zone row only at binding time.
    disconnect(m_allDayConnection);
    m_allDayConnection = connect(event, &platform::ManagedObject::valueChanged, this, [this, event](const QString &key) {
        if (key == QLatin1String("allDay"))
            showTimeParts(event->allDay());
    });
    if (auto *zoneRow = static_cast<WTKRowView *>(detailsView()->rowForKey(QStringLiteral("dtendTimezone"))))
        zoneRow->setMustBeHidden(allDay);
    // The end zone row's selector shows the zone the end row uses (none: a
    // floating time); it is not bound, so showing writes nothing.
    if (QWidget *zoneControl = detailsView()->viewForKey(QStringLiteral("dtendTimezone"))) {
        // No zone is a floating time, and the pane says so.
        zoneControl->setProperty("noneTitle",
                                 platform::localizedString(QStringLiteral("Floating"), QStringLiteral("PluginStrings")));
        zoneControl->setProperty("zoneName", zones.endZoneTitle);
    }
}

void WABEventDetailsViewController::showTimeParts(bool allDay)
{
    for (const QString &key : {kWBRKDTStartProperty, kWBRKDTEndProperty}) {
        auto *row = qobject_cast<WTKLabelDateTimeRowView *>(detailsView()->viewForKey(key));
        if (!row)
            continue;
        for (QWidget *timePart : {static_cast<QWidget *>(row->hourField()), static_cast<QWidget *>(row->minuteField()),
                                  static_cast<QWidget *>(row->ampmField()), static_cast<QWidget *>(row->atTextField()),
                                  static_cast<QWidget *>(row->separatorTimeField())})
            if (timePart)
                timePart->setVisible(!allDay);
    }
}

void WABEventDetailsViewController::unbindDates()
{
    disconnect(m_allDayConnection);
    unbindControl(QStringLiteral("allDay"), "checked");
    for (const QString &key : {kWBRKDTStartProperty, kWBRKDTEndProperty})
        WTKUnbindDateRow(qobject_cast<WTKLabelDateRowView *>(detailsView()->viewForKey(key)));
}

bool WABEventDetailsViewController::saveInPlaceEdit(WBRKCalendarElement *record)
{
    Q_UNUSED(record);
    return m_manager && m_manager->saveToArchive();
}
