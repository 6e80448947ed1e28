#include "WABComCategoryPopUp.h"

#include "WABDynamicMenus.h"

#include "WCMKConstants.h"
#include "WCMKCoreRecord.h"
#include "WCMKDetailsView.h"
#include "WTKDetailsPopUpButton.h"

#include "platform/foundation/KeyValueCoding.h"

#include <QAction>
#include <QMenu>
#include <QSet>

namespace WABComCategoryPopUp {

WTKDetailsPopUpButton *of(WCMKDetailsView *view)
{
    return view ? qobject_cast<WTKDetailsPopUpButton *>(view->viewForKey(kWCMKCategoryProperty)) : nullptr;
}

void fill(WTKDetailsPopUpButton *popUp, const WCMKCoreRecord *record)
{
    if (!popUp)
        return;
    const QSet<QString> held = record ? record->categoryIds() : QSet<QString>();
    const QString primary = record ? record->primaryCategoryId() : QString();
    QMenu *menu = popUp->menu();
    menu->clear();
    int shown = -1;
    int firstTicked = -1;
    for (const WABDynamicMenus::Category &category : WABDynamicMenus::categoriesContainingType(8)) {
        QAction *item = menu->addAction(category.image, category.name);
        item->setData(category.category);
        item->setCheckable(true);
        const QString id = platform::valueForKey(category.category, QStringLiteral("uniqueId")).toString();
        item->setChecked(held.contains(id));
        const int index = int(menu->actions().size()) - 1;
        if (item->isChecked() && firstTicked < 0)
            firstTicked = index;
        if (!primary.isEmpty() && id == primary)
            shown = index;
    }
    if (firstTicked < 0 && !menu->actions().isEmpty()) {
        menu->actions().first()->setChecked(true);
        firstTicked = 0;
    }
    popUp->selectItemAtIndex(shown >= 0 ? shown : firstTicked);
}

QString categoryIdAt(WTKDetailsPopUpButton *popUp, int index)
{
    const QList<QAction *> items = popUp ? popUp->menu()->actions() : QList<QAction *>{};
    if (index < 0 || index >= items.size())
        return {};
    return platform::valueForKey(items.at(index)->data(), QStringLiteral("uniqueId")).toString();
}

} // namespace WABComCategoryPopUp
