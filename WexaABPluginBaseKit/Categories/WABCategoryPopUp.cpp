#include "WABCategoryPopUp.h"

#include "WTKDetailsPopUpButton.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPixmap>

namespace WABCategoryPopUp {

QImage swatch(const QColor &color)
{
    if (!color.isValid())
        return {};
    QImage image(12, 12, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

QList<bool> marks(const QStringList &menuIds, const QSet<QString> &heldIds)
{
    QList<bool> ticks;
    bool any = false;
    for (const QString &id : menuIds) {
        const bool ticked = heldIds.contains(id);
        ticks << ticked;
        any = any || ticked;
    }
    if (!any && !ticks.isEmpty())
        ticks.first() = true;
    return ticks;
}

void fill(WTKDetailsPopUpButton *popUp, const QList<Item> &items, const QSet<QString> &heldIds,
          const QString &primary)
{
    if (!popUp)
        return;
    QMenu *menu = popUp->menu();
    menu->clear();
    QStringList menuIds;
    for (const Item &item : items)
        menuIds << item.uniqueId;
    const QList<bool> ticks = marks(menuIds, heldIds);
    int selected = -1;
    for (int i = 0; i < items.size(); ++i) {
        const Item &item = items.at(i);
        QAction *action = item.image.isNull() ? menu->addAction(item.name)
                                              : menu->addAction(QIcon(QPixmap::fromImage(item.image)), item.name);
        action->setData(item.uniqueId);
        action->setCheckable(true);
        action->setChecked(ticks.at(i));
        if (!primary.isEmpty() && item.uniqueId == primary)
            selected = i;
    }
    if (selected < 0)
        selected = int(ticks.indexOf(true));
    popUp->selectItemAtIndex(selected);
}

void connect(WTKDetailsPopUpButton *popUp, QObject *receiver, std::function<void(const QString &)> chosen,
             std::function<void()> needsUpdate)
{
    if (!popUp)
        return;
    QObject::connect(popUp, &WTKDetailsPopUpButton::itemChosen, receiver, [popUp, chosen](int index) {
        const QList<QAction *> actions = popUp->menu()->actions();
        if (chosen && index >= 0 && index < actions.size())
            chosen(actions.at(index)->data().toString());
    });
    if (needsUpdate)
        QObject::connect(popUp->menu(), &QMenu::aboutToShow, receiver, needsUpdate);
}

} // namespace WABCategoryPopUp
