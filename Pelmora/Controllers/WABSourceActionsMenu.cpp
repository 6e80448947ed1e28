#include "WABSourceActionsMenu.h"

#include "WABSmartFilterRows.h"
#include "WBRKTodoGroup.h"
#include "WTKPopUpButton.h"

#include "platform/foundation/UserDefaults.h"

#include <QAction>
#include <QMenu>
#include <QMetaObject>

namespace WABSourceActionsMenu {

void fill(QMenu *menu, QObject *context, const Commands &commands)
{
    if (!menu || commands.smartFilterSelectors.size() != 3 || commands.sectionKeys.size() != 4)
        return;
    // The first item is the pull-down's title.
    menu->addAction(QString());
    const auto item = [&](const char *title, const QString &selector) {
        // A title's "&" is shown as it is written ("Show Projects & Steps
        // Filter"), not taken for a mnemonic.
        QAction *action = menu->addAction(commands.text(title).replace(QLatin1Char('&'), QLatin1String("&&")));
        action->setObjectName(selector);
        QObject::connect(action, &QAction::triggered, context, [context, selector] {
            QMetaObject::invokeMethod(context, selector.chopped(1).toLatin1().constData(), Qt::DirectConnection,
                                      Q_ARG(QObject *, nullptr));
        });
        return action;
    };
    item("New Smart Filter...", commands.smartFilterSelectors.at(0));
    item("Edit Smart Filter...", commands.smartFilterSelectors.at(1));
    item("Delete Smart Filter", commands.smartFilterSelectors.at(2));
    menu->addSeparator();
    const QList<std::pair<QAction *, QString>> toggles{
        {item("Show Categories Filter", QStringLiteral("showCategoriesFilterActivated:")), commands.sectionKeys.at(0)},
        {item("Show Contacts Filter", QStringLiteral("showAttendeesFilterActivated:")), commands.sectionKeys.at(1)},
        {item("Show Subscriptions Filter", QStringLiteral("showSubscribeFilterActivated:")), commands.sectionKeys.at(2)},
        {item("Show Projects & Steps Filter", QStringLiteral("showProjectFilterActivated:")), commands.sectionKeys.at(3)}};
    for (const auto &[action, key] : toggles)
        action->setCheckable(true);
    menu->addSeparator();
    item("Refresh Subscribe Item", QStringLiteral("refreshSubscribeItemActivated:"));
    QObject::connect(menu, &QMenu::aboutToShow, context, [menu, toggles, validate = commands.validate] {
        for (QAction *action : menu->actions())
            if (!action->objectName().isEmpty())
                action->setEnabled(validate(action->objectName()));
        const platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
        for (const auto &[action, key] : toggles)
            action->setChecked(defaults.boolForKey(key));
    });
}

QMenu *menuOnce(QPointer<QMenu> &kept, WTKPopUpButton *button, QWidget *parent, QObject *context,
                const Commands &commands)
{
    if (kept)
        return kept;
    if (button)
        button->setPullsDown(true);
    kept = button ? button->menu() : new QMenu(parent);
    fill(kept, context, commands);
    return kept;
}

bool mayRun(const QString &selector, const WBRKTodoGroup *row, const Commands &commands)
{
    if (selector == QLatin1String("refreshSubscribeItemActivated:"))
        return row && row->order() == -2;
    if (commands.smartFilterSelectors.size() == 3
        && (selector == commands.smartFilterSelectors.at(1) || selector == commands.smartFilterSelectors.at(2)))
        return WABSmartFilterRows::isSmartFilter(row);
    return true;
}

} // namespace WABSourceActionsMenu
