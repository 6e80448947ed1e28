#include "WABPopUpSelection.h"

#include "WTKDetailsPopUpButton.h"

#include <QAction>

WABPopUpSelection::WABPopUpSelection(WTKDetailsPopUpButton *popUp)
    : QObject(popUp)
    , m_popUp(popUp)
{
    connect(popUp, &WTKDetailsPopUpButton::itemChosen, this, [this](int) { Q_EMIT selectedObjectChosen(); });
}

WABPopUpSelection *WABPopUpSelection::of(WTKDetailsPopUpButton *popUp)
{
    if (!popUp)
        return nullptr;
    if (auto *existing = popUp->findChild<WABPopUpSelection *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new WABPopUpSelection(popUp);
}

QVariant WABPopUpSelection::selectedObject() const
{
    QAction *item = m_popUp ? m_popUp->selectedItem() : nullptr;
    return item ? item->data() : QVariant();
}

void WABPopUpSelection::setSelectedObject(const QVariant &value)
{
    if (!m_popUp)
        return;
    const QList<QAction *> items = m_popUp->menu()->actions();
    for (int i = 0; i < items.size(); ++i) {
        if (!items.at(i)->isSeparator() && items.at(i)->data() == value) {
            m_popUp->selectItemAtIndex(i);
            return;
        }
    }
    m_popUp->selectItemAtIndex(-1);
}
