#include "WTKMenuAdditions.h"

#include "WTKTargetAction.h"

#include "platform/ui/ResponderChain.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace WTKMenuAdditions {

void removeAllItems(QMenu *menu)
{
    if (!menu)
        return;
    const QList<QAction *> items = menu->actions();
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        menu->removeAction(*it);
        if ((*it)->parent() == menu)
            delete *it;
    }
}

QAction *addItemWithSmallTitle(QMenu *menu, const QString &title, const QByteArray &selector,
                               const QKeySequence &keyEquivalent)
{
    if (!menu)
        return nullptr;
    QAction *item = menu->addAction(title);
    item->setShortcut(keyEquivalent);
    QFont small = item->font();
    small.setPointSize(11);
    item->setFont(small);
    if (!selector.isEmpty())
        platform::ResponderChain::bindAction(item, selector);
    return item;
}

QAction *menuItemWithTitle(const QString &title, const QByteArray &selector, QObject *target,
                           const QKeySequence &keyEquivalent, const QVariant &representedObject)
{
    auto *item = new QAction(title);
    item->setShortcut(keyEquivalent);
    item->setData(representedObject);
    const QByteArray method = platform::slotNameForSelector(selector);
    QPointer<QObject> receiver = target;
    QObject::connect(item, &QAction::triggered, item, [item, receiver, method] {
        wtkSendAction(receiver, method, item);
    });
    return item;
}

} // namespace WTKMenuAdditions
