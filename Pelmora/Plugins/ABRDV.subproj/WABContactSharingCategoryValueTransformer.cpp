#include "WABContactSharingCategoryValueTransformer.h"

#include "WABRDVArtwork.h"

#include "WTKDetailsPopUpButton.h"

#include <QIcon>
#include <QMenu>
#include <QPixmap>

WABContactSharingCategoryValueTransformer::WABContactSharingCategoryValueTransformer(
    std::shared_ptr<const WABRDVCategoryController> categories)
    : m_categories(std::move(categories))
{
    Q_ASSERT(m_categories);
}

QVariant WABContactSharingCategoryValueTransformer::transformedValue(const QVariant &value) const
{
    const WABCategorySharedPtr category = m_categories->categoryForUniqueId(value.toString());
    const qsizetype row = m_categories->categories().indexOf(category);
    return int(qMax<qsizetype>(0, row));
}

QVariant WABContactSharingCategoryValueTransformer::reverseTransformedValue(const QVariant &value) const
{
    bool ok = false;
    const int row = value.toInt(&ok);
    const QList<WABCategorySharedPtr> &categories = m_categories->categories();
    if (!ok || row < 0 || row >= categories.size())
        return {};
    return categories.at(row)->uniqueId();
}

void WABContactSharingCategoryValueTransformer::fillPopUp(WTKDetailsPopUpButton *popUp, const QString &primaryCategoryId) const
{
    QMenu *menu = popUp->menu();
    QStringList shown, wanted;
    for (const QAction *item : menu->actions())
        shown << item->data().toString();
    for (const WABCategorySharedPtr &category : m_categories->categories())
        wanted << category->uniqueId();
    // The same list is only selected again: a choice refreshes the row from
    // inside the menu's own signal, whose items must live on.
    if (shown != wanted) {
        menu->clear();
        rebuild(menu);
    }
    popUp->selectItemAtIndex(transformedValue(primaryCategoryId).toInt());
}

void WABContactSharingCategoryValueTransformer::rebuild(QMenu *menu) const
{
    for (const WABCategorySharedPtr &category : m_categories->categories()) {
        // "No Category" has no colour of its own: no dot.
        QAction *item = category->isNoneCategory()
            ? menu->addAction(category->name())
            : menu->addAction(QIcon(QPixmap::fromImage(WABRDVArtwork::categoryDot(category->color()))), category->name());
        item->setData(category->uniqueId());
    }
}
