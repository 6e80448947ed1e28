#include "WABContactCategoryRow.h"

#include "WABCategory.h"
#include "WABCategoryController.h"

#include "WABKDetailsView.h"
#include "WCKGlobals.h"
#include "WTKDetailsPopUpButton.h"

#include <QAction>
#include <QMenu>

WTKDetailsPopUpButton *fillContactCategoryRow(WABKDetailsView *details, WABCategoryController *categories,
                                              const WCKPersonPtr &contact)
{
    auto *popUp = details ? qobject_cast<WTKDetailsPopUpButton *>(details->view(kWCKLabelProperty)) : nullptr;
    if (!popUp || !categories || !contact)
        return nullptr;
    QMenu *menu = popUp->menu();
    menu->clear();
    const QString current = contact->primaryCategoryId();
    int selected = -1;
    for (WABCategory *category : categories->categoriesContainingType(WABCategory::personCategoryType, true)) {
        QAction *item = menu->addAction(QIcon(QPixmap::fromImage(category->image())), category->name());
        item->setData(category->uniqueId());
        if (category->uniqueId() == current || (selected < 0 && current.isEmpty() && category->isNoneCategory()))
            selected = int(menu->actions().size()) - 1;
    }
    popUp->selectItemAtIndex(selected);
    return popUp;
}
