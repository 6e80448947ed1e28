#pragma once

#include "WTKDetailsView.h"

#include <QPointer>

class WCMKCoreRecord;

// The inspector inside the communication details view: a record inspector
// that also knows the record it shows and the record being edited.
class WCMKComOwnerDetailsView : public WTKDetailsView
{
    Q_OBJECT
public:
    explicit WCMKComOwnerDetailsView(QWidget *parent = nullptr);

    WCMKCoreRecord *object() const { return m_object; }
    void setObject(WCMKCoreRecord *record) { m_object = record; }
    WCMKCoreRecord *editedObject() const { return m_editedObject; }
    void setEditedObject(WCMKCoreRecord *record) { m_editedObject = record; }

private:
    // Records belong to their store; the view only points at them.
    QPointer<WCMKCoreRecord> m_object;
    QPointer<WCMKCoreRecord> m_editedObject;
};
