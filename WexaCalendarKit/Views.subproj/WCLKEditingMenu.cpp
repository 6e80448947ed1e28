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

QMenu *menuOrOwn(QMenu *delegateMenu, QMenu *&ownMenu, QWidget *view, const char *mailTitle, const char *mailAction,
                 const std::function<void(const QString &)> &perform,
                 const std::function<bool(const QString &)> &validateItem)
{
    if (delegateMenu)
        return delegateMenu;
    if (!ownMenu)
        ownMenu = makeMenu(view, mailTitle, mailAction, perform);
    validate(ownMenu, validateItem);
    return ownMenu;
}

} // namespace WCLKEditingMenu
