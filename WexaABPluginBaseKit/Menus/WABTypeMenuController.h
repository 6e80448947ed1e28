#pragma once

#include "platform/foundation/NotificationCenter.h"

#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class WBRKCalendarElement;
class WTKDetailsPopUpButton;
class WTKPopUpMenuButton;

// Drives the type pop-up of a task or event details pane: rebuilds it each
// time it is about to open, selects the edited element's type, sets the
// type chosen, and adds a custom type through the program's custom-type
// controller (found by name; without it only the pop-up is set back).
class WABTypeMenuController : public QObject
{
    Q_OBJECT
public:
    explicit WABTypeMenuController(WTKPopUpMenuButton *popUp, QObject *parent = nullptr);
    // The inspector's own type pop-up ("TypeEdited" of the details views).
    explicit WABTypeMenuController(WTKDetailsPopUpButton *popUp, QObject *parent = nullptr);
    ~WABTypeMenuController() override;

    // Not owned; none outside an edit, when choosing a type changes nothing.
    void setEditedElement(WBRKCalendarElement *element);
    WBRKCalendarElement *editedElement() const;

    // Rebuilds the items and selects the edited element's type, or the
    // first item when no item stands for it.
    void menuNeedsUpdate();

private:
    void itemActivated(QAction *item);
    void createNewType();
    void newTypeCreated(const platform::Notification &notification);
    void stopObserving();
    QMenu *menu() const;
    QAction *addItem(const QString &title, const QString &imageName);
    void selectItemAtIndex(qsizetype index);

    QPointer<WTKPopUpMenuButton> m_popUp;
    QPointer<WTKDetailsPopUpButton> m_detailsPopUp;
    // A record may go away while it is edited (its store reloaded).
    QPointer<QObject> m_element;
    platform::ObserverToken m_observer = 0;
};
