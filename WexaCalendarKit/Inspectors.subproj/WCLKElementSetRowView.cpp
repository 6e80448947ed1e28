#include "WCLKElementSetRowView.h"

#include "WBRKCalendarConstants.h"
#include "WBRKCalendarLabels.h"
#include "WBRKRecurrenceDescription.h"
#include "WTKARTextField.h"
#include "WTKDetailsView.h"
#include "WTKMarkerRows.h"

#include "platform/foundation/KeyValueCoding.h"
#include "platform/ui/Binder.h"

#include <QLabel>
#include <QLocale>

#include <algorithm>

WCLKElementSetRowView::WCLKElementSetRowView(const QRect &frame, QWidget *parent)
    : WTKSetRowView(frame, parent)
{
}

void WCLKElementSetRowView::bind(const QString &binding, const QVariant &container, const QString &keyPath)
{
    if (binding != bindingName()) {
        WTKSetRowView::bind(binding, container, keyPath);
        return;
    }
    platform::Binder::Options options;
    options.readOnly = true;
    platform::Binder::bind(this, bindingName().toLatin1().constData(), container, keyPath, options);
}

void WCLKElementSetRowView::unbind(const QString &binding)
{
    if (binding != bindingName()) {
        WTKSetRowView::unbind(binding);
        return;
    }
    platform::Binder::unbind(this, bindingName().toLatin1().constData());
    setOldMultivalues({});
    removeGeneratedRows();
    if (titleView())
        titleView()->hide();
    if (auto *inspector = qobject_cast<WTKDetailsView *>(parentWidget()))
        inspector->adjustSubviews();
}

void WCLKElementSetRowView::setElements(const QVariantList &elements)
{
    setOldMultivalues(arranged(elements));
    refreshView();
}

void WCLKElementSetRowView::buildRollOverRows()
{
    removeGeneratedRows();
    const QVariantList elements = oldMultivalues();
    for (const QVariant &element : elements) {
        auto *row = new WTKLabelAndMarkerRowView(QRect(0, 0, width(), 20));
        row->label()->setText(entryLabel(element));
        row->valueField()->setObjectValue(entryValue(element));
        insertGeneratedRow(row);
    }
    if (titleView())
        titleView()->setHidden(elements.isEmpty());
    if (auto *inspector = qobject_cast<WTKDetailsView *>(parentWidget())) {
        for (WTKRowView *row : internalSubviews())
            row->setMaxWidth(inspector->width());
        inspector->adjustSubviews();
    }
}

QString WCLKAttendeesSetRowView::entryLabel(const QVariant &attendee) const
{
    const QVariant status = platform::valueForKey(attendee, kWBRKPartStatusProperty);
    return status.isValid() && !status.isNull() ? WBRKLocalizedPropertyOrLabel(status.toInt()) : QString();
}

QString WCLKAttendeesSetRowView::entryValue(const QVariant &attendee) const
{
    const QString name = platform::valueForKey(attendee, kWBRKAttendeeCNProperty).toString();
    QString email = platform::valueForKey(attendee, kWBRKAttendeeEmailProperty).toString();
    if (email.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        email = email.mid(7);
    if (name.isEmpty())
        return email;
    if (email.isEmpty())
        return name;
    return QStringLiteral("%1 <%2>").arg(name, email);
}

QString WCLKAlarmsSetRowView::entryLabel(const QVariant &alarm) const
{
    return WBRKLocalizedAlarmMode(platform::valueForKey(alarm, kWBRKAlarmModeProperty).toInt());
}

QString WCLKAlarmsSetRowView::entryValue(const QVariant &alarm) const
{
    const QVariant duration = platform::valueForKey(alarm, kWBRKAlarmTriggerDurationProperty);
    if (!duration.toString().isEmpty())
        return WBRKRecurrenceDescription::prettyPrintAlarmTriggerDuration(duration.toString());
    const QDateTime at = platform::valueForKey(alarm, kWBRKAlarmTriggerDateTimeProperty).toDateTime();
    return at.isValid() ? QLocale().toString(at, QLocale::ShortFormat) : QString();
}

QVariantList WCLKAlarmsTaskSetRowView::arranged(const QVariantList &alarms) const
{
    QVariantList sorted = alarms;
    const auto modified = [](const QVariant &alarm) {
        return platform::valueForKey(alarm, QStringLiteral("modificationDate")).toDateTime();
    };
    // Stable: alarms changed at the same moment keep their bound order. An
    // alarm without a date goes last.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const QVariant &a, const QVariant &b) {
        const QDateTime da = modified(a), db = modified(b);
        if (da.isValid() != db.isValid())
            return da.isValid();
        return da > db;
    });
    return sorted;
}
