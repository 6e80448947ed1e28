#pragma once

#include "WCKPerson.h"

#include <QObject>
#include <QVariant>

// The birthday of the contact bound to the details pane, as the date row's
// fields read and write it: a day kept as a date shows as its midnight GMT,
// and what the fields make (a moment of the GMT calendar) is kept as the day
// it falls on in GMT, as a card read from a file keeps it. So the day shown
// and the day kept never depend on the machine's zone.
class WABContactBirthdayBinding : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant birthday READ birthday WRITE setBirthday NOTIFY birthdayChanged)
public:
    using QObject::QObject;

    void setContact(const WCKPersonPtr &contact);
    WCKPersonPtr contact() const { return m_contact; }

    QVariant birthday() const;
    void setBirthday(const QVariant &value);

Q_SIGNALS:
    void birthdayChanged();

private:
    WCKPersonPtr m_contact;
};
