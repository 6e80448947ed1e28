#include "WCLKEditingMenu.h"

#include "platform/foundation/LocalizedString.h"

#include <QMenu>

namespace WCLKEditingMenu {

bool changesRecords(const QString &action)
{
    return action == QLatin1String("cut") || action == QLatin1String("paste") || action == QLatin1String("delete")
        || action == QLatin1String("duplicate");
}

QMenu *makeMenu(QWidget *parent, const char *mailTitle, const char *mailAction,
                std::function<void(const QString &)> perform)
{
    auto *menu = new QMenu(parent);
    const std::pair<const char *, const char *> items[] = {
        {"Cut", "cut"}, {"Copy", "copy"}, {"Paste", "paste"}, {"Duplicate", "duplicate"}, {nullptr, nullptr},
        {mailTitle, mailAction}};
    for (const auto &[title, action] : items) {
        if (!title) {
            menu->addSeparator();
            continue;
        }
        const QString name = QString::fromLatin1(action);
        QAction *item = menu->addAction(
            platform::localizedString(title, QStringLiteral("WCLKStrings")));
        item->setData(name);
        QObject::connect(item, &QAction::triggered, menu, [perform, name] { perform(name); });
    }
    return menu;
}

void validate(QMenu *menu, const std::function<bool(const QString &)> &validate)
{
    for (QAction *item : menu->actions()) {
        if (!item->isSeparator())
            item->setEnabled(validate(item->data().toString()));
    }
}

QMenu *ownMenu(QPointer<QMenu> &menu, QWidget *view, const char *mailTitle, const char *mailAction,
               const std::function<void(const QString &)> &perform, const std::function<bool(const QString &)> &validateItem)
{
    if (!menu) {
        menu = makeMenu(view, mailTitle, mailAction, perform);
        menu->setProperty("wclkOwnMenu", true);
    }
    validate(menu, validateItem);
    return menu;
}

QMenu *menuOrOwn(bool hasDelegate, QMenu *delegateMenu, QPointer<QMenu> &eventMenu, QWidget *view,
                 const char *mailTitle, const char *mailAction, const std::function<void(const QString &)> &perform,
                 const std::function<bool(const QString &)> &validateItem)
{
    if (hasDelegate) {
        if (delegateMenu)
            eventMenu = delegateMenu;
    } else if (!eventMenu) {
        return ownMenu(eventMenu, view, mailTitle, mailAction, perform, validateItem);
    }
    // The own menu enables its items as it is shown; a delegate's is its own.
    if (eventMenu && eventMenu->property("wclkOwnMenu").toBool())
        validate(eventMenu, validateItem);
    return eventMenu;
}

} // namespace WCLKEditingMenu
