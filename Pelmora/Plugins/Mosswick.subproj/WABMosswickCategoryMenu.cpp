#include "WABMosswickCategoryMenu.h"

#include "WABMosswickCardRules.h"

#include "WABSHCategoryController.h"

#include "WTKDetailsPopUpButton.h"

#include <QIcon>
#include <QPixmap>

namespace WABMosswickCategoryMenu {

void fill(WTKDetailsPopUpButton *popUp, const WABSHCategoryController *categories, QSet<QString> taskIds,
          const QString &primary)
{
    if (!popUp)
        return;
    QMenu *menu = popUp->menu();
    menu->clear();
    if (!categories) {
        popUp->selectItemAtIndex(-1);
        return;
    }
    if (!primary.isEmpty())
        taskIds.insert(primary);
    QStringList menuIds;
    for (const WABSHCategoryController::Category &category : categories->categories())
        menuIds << category.uniqueId;
    const QList<bool> marks = WABMosswickCardRules::categoryMarks(menuIds, taskIds);
    int selected = -1;
    for (int i = 0; i < categories->categories().size(); ++i) {
        const WABSHCategoryController::Category &category = categories->categories().at(i);
        QAction *action = menu->addAction(category.name);
        action->setData(category.uniqueId);
        action->setCheckable(true);
        action->setChecked(marks.value(i));
        if (category.color.isValid()) {
            QPixmap dot(12, 12);
            dot.fill(category.color);
            action->setIcon(QIcon(dot));
        }
        if (category.uniqueId == primary)
            selected = i;
    }
    if (selected < 0)
        selected = int(marks.indexOf(true));
    popUp->selectItemAtIndex(selected);
}

} // namespace WABMosswickCategoryMenu
