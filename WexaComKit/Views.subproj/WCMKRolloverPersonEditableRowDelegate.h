#pragma once

#include <QString>
#include <QVariant>

class WCMKRolloverPersonEditableRowView;

// What a person row tells its host: the person and the address chosen, and
// the add and remove buttons. Every operation does nothing by default.
class WCMKRolloverPersonEditableRowDelegate
{
public:
    virtual ~WCMKRolloverPersonEditableRowDelegate();

    // A null person: the text names no contact.
    virtual void updatePerson(const QVariant &person, WCMKRolloverPersonEditableRowView *row);
    virtual void updateEmail(const QString &address, WCMKRolloverPersonEditableRowView *row);
    virtual void createRowViewFromRowView(WCMKRolloverPersonEditableRowView *row);
    virtual void deleteRowViewFromRowView(WCMKRolloverPersonEditableRowView *row);
};
