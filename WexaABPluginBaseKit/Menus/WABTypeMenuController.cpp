#include "WABTypeMenuController.h"

#include "WABTypeMenu.h"

#include "WBRKCalendarElement.h"
#include "WCLKTypeImages.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKPopUpMenuButton.h"

#include "platform/foundation/ClassRegistry.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>
#include <QMenu>

namespace {
const char kAddCustomTypeProperty[] = "addCustomType";
const QString kCustomTypeAdded = QStringLiteral("WABCustomTypeAddedNotification");
}

WABTypeMenuController::WABTypeMenuController(WTKPopUpMenuButton *popUp, QObject *parent)
    : QObject(parent)
    , m_popUp(popUp)
{
    Q_ASSERT(popUp);
    connect(popUp, &WTKPopUpMenuButton::itemActivated, this, &WABTypeMenuController::itemActivated);
    // Each opening lists the custom types as they are now.
    connect(popUp->menu(), &QMenu::aboutToShow, this, &WABTypeMenuController::menuNeedsUpdate);
}

WABTypeMenuController::WABTypeMenuController(WTKDetailsPopUpButton *popUp, QObject *parent)
    : QObject(parent)
    , m_detailsPopUp(popUp)
{
    Q_ASSERT(popUp);
    connect(popUp, &WTKDetailsPopUpButton::itemChosen, this, [this](int index) {
        const QList<QAction *> actions = menu()->actions();
        if (index >= 0 && index < actions.size())
            itemActivated(actions.at(index));
    });
    connect(popUp->menu(), &QMenu::aboutToShow, this, &WABTypeMenuController::menuNeedsUpdate);
}

void WABTypeMenuController::setEditedElement(WBRKCalendarElement *element)
{
    m_element = element;
}

WBRKCalendarElement *WABTypeMenuController::editedElement() const
{
    return static_cast<WBRKCalendarElement *>(m_element.data());
}

QMenu *WABTypeMenuController::menu() const
{
    return m_popUp ? m_popUp->menu() : m_detailsPopUp ? m_detailsPopUp->menu() : nullptr;
}

QAction *WABTypeMenuController::addItem(const QString &title, const QString &imageName)
{
    // Each type shows its picture; the add command has none.
    const QImage picture = imageName.isEmpty() ? QImage() : WCLKTypeImages::image(imageName);
    if (m_popUp)
        return m_popUp->addItemWithTitle(title, picture);
    QAction *action = m_detailsPopUp->menu()->addAction(title);
    if (!picture.isNull())
        action->setIcon(QIcon(QPixmap::fromImage(picture)));
    return action;
}

void WABTypeMenuController::selectItemAtIndex(qsizetype index)
{
    if (m_popUp)
        m_popUp->selectItemAtIndex(index);
    else if (m_detailsPopUp)
        m_detailsPopUp->selectItemAtIndex(int(index));
}

WABTypeMenuController::~WABTypeMenuController()
{
    stopObserving();
}

void WABTypeMenuController::menuNeedsUpdate()
{
    QMenu *menu = this->menu();
    if (!menu)
        return;
    menu->clear();
    const QList<WABTypeMenuItem> items = WABTypeMenuItems();
    for (const WABTypeMenuItem &item : items) {
        if (item.kind == WABTypeMenuItem::Kind::Separator) {
            menu->addSeparator();
            continue;
        }
        QAction *action = addItem(item.title, item.imageName);
        action->setData(item.type);
        action->setProperty("imageName", item.imageName);
        action->setProperty(kAddCustomTypeProperty, item.kind == WABTypeMenuItem::Kind::AddCustomType);
    }
    selectItemAtIndex(WABTypeMenuIndexForType(items, m_element ? editedElement()->type() : QString()));
}

void WABTypeMenuController::itemActivated(QAction *item)
{
    if (item->property(kAddCustomTypeProperty).toBool()) {
        createNewType();
        return;
    }
    if (m_element)
        editedElement()->setType(item->data().toString());
}

void WABTypeMenuController::createNewType()
{
    // Back to the element's type, so the pop-up never rests on the command.
    const QString type = m_element ? editedElement()->type() : QString();
    qsizetype index = -1;
    const QList<QAction *> actions = menu()->actions();
    for (qsizetype i = 0; i < actions.size(); ++i) {
        if (!actions.at(i)->isSeparator() && !actions.at(i)->property(kAddCustomTypeProperty).toBool()
            && actions.at(i)->data().toString() == type)
            index = i;
    }
    selectItemAtIndex(index);

    stopObserving();
    // The answer comes from the custom-type controller's panel; without that
    // controller a type added from anywhere is taken.
    QObject *controller = platform::ClassRegistry::sharedInstance(QStringLiteral("WABCalendarCustomTypeController"));
    m_observer = platform::NotificationCenter::defaultCenter().addObserver(
        this, kCustomTypeAdded, controller, [this](const platform::Notification &n) { newTypeCreated(n); });
    if (controller)
        QMetaObject::invokeMethod(controller, "addLabelActivated", Qt::DirectConnection,
                                  Q_ARG(QObject *, m_popUp ? static_cast<QObject *>(m_popUp.data())
                                                           : static_cast<QObject *>(m_detailsPopUp.data())));
}

void WABTypeMenuController::newTypeCreated(const platform::Notification &notification)
{
    // One answer per panel: a cancelled panel posts no type and changes nothing.
    stopObserving();
    const QString type = notification.userInfo.value(QStringLiteral("customtype")).toString();
    if (type.isEmpty())
        return;
    if (m_element)
        editedElement()->setType(type);
    menuNeedsUpdate();
}

void WABTypeMenuController::stopObserving()
{
    if (m_observer)
        platform::NotificationCenter::defaultCenter().removeObserver(m_observer);
    m_observer = 0;
}
