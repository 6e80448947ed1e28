#pragma once

#include "platform/objectstore/ManagedObject.h"

// A calendar user of a task or an event (attendee or organizer): a contact of
// the contact store by unique id, or a free address with a common name.
class WBRKCalendarUser : public platform::ManagedObject
{
    Q_OBJECT

public:
    explicit WBRKCalendarUser(QObject *parent = nullptr);

    QString uniqueId() const;
    // Stores the id and, when the contact store knows it, takes the contact's
    // name and primary e-mail; otherwise the stored ones stay.
    void setUniqueId(const QString &uniqueId);
    QString cn() const;
    void setCn(const QString &cn);
    QString email() const;
    virtual void setEmail(const QString &email);
    bool invalidEmail() const; // YES when nothing is stored
    void setInvalidEmail(bool invalid);

    bool setValueForKey(const QVariant &value, const QString &key) override;
};
