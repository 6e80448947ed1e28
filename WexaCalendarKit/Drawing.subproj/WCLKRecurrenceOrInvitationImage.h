#pragma once

#include "platform/foundation/KeyValueCoding.h"

#include <QImage>
#include <QObject>
#include <QPointer>

class WBRKCalendarElement;

// The small picture an inspector shows beside an event or a task: a
// subscribed calendar, an invitation, a detached occurrence, an occurrence,
// a repeating source; none otherwise. Readable by key
// ("recurrenceOrInvitationImage", and its name by "recurrenceOrInvitationImageName")
// and announced by valueChanged whenever a key it is made from changes.
class WCLKRecurrenceOrInvitationImage : public QObject, public platform::KeyValueCodable
{
    Q_OBJECT

public:
    explicit WCLKRecurrenceOrInvitationImage(WBRKCalendarElement *element, QObject *parent = nullptr);

    // "url", "InvitEventFlag"/"InvitTaskFlag", "DetailsRecurDetachedFlag",
    // "DetailsRecurFlag", "DetailsRecurSource", or empty.
    static QString imageName(const WBRKCalendarElement &element);
    static QImage image(const QString &name);

    QVariant valueForKey(const QString &key) const override;
    bool setValueForKey(const QVariant &, const QString &) override { return false; }

Q_SIGNALS:
    void valueChanged(const QString &key);

private:
    QPointer<WBRKCalendarElement> m_element;
};
