#pragma once

#include "WABProject.h"
#include "WTKDetailsView.h"

#include <QPointer>

// The inspector inside the project details view: it knows the project it
// shows and the project being edited.
class WABProjectOwnerDetailsView : public WTKDetailsView
{
    Q_OBJECT

public:
    using WTKDetailsView::WTKDetailsView;

    WABProject *object() const { return m_object; }
    void setObject(WABProject *project) { m_object = project; }
    WABProject *editedObject() const { return m_editedObject; }
    void setEditedObject(WABProject *project) { m_editedObject = project; }

private:
    // Projects belong to their store; the view only points at them.
    QPointer<WABProject> m_object;
    QPointer<WABProject> m_editedObject;
};
