#include "WTKTabViewAdditions.h"

#include <QTabWidget>

namespace WTKTabViewAdditions {

namespace {
constexpr const char *identifierProperty = "wtkTabViewItemIdentifier";

void removePage(QTabWidget &tabView, int index)
{
    QWidget *page = tabView.widget(index);
    tabView.removeTab(index);
    if (page) {
        page->hide();
        page->deleteLater();
    }
}
} // namespace

void setIdentifier(QWidget *page, const QVariant &identifier)
{
    if (page)
        page->setProperty(identifierProperty, identifier);
}

QVariant identifier(const QWidget *page)
{
    return page ? page->property(identifierProperty) : QVariant();
}

int indexOfTabViewItemWithIdentifier(const QTabWidget &tabView, const QVariant &identifier)
{
    if (!identifier.isValid())
        return -1;
    for (int i = 0; i < tabView.count(); ++i) {
        if (WTKTabViewAdditions::identifier(tabView.widget(i)) == identifier)
            return i;
    }
    return -1;
}

bool hasItemWithIdentifier(const QTabWidget &tabView, const QVariant &identifier)
{
    return indexOfTabViewItemWithIdentifier(tabView, identifier) >= 0;
}

QWidget *tabViewItemWithIdentifier(const QTabWidget &tabView, const QVariant &identifier)
{
    const int index = indexOfTabViewItemWithIdentifier(tabView, identifier);
    return index >= 0 ? tabView.widget(index) : nullptr;
}

bool removeTabViewItemWithIdentifier(QTabWidget &tabView, const QVariant &identifier)
{
    const int index = indexOfTabViewItemWithIdentifier(tabView, identifier);
    if (index < 0)
        return false;
    removePage(tabView, index);
    return true;
}

void removeAllTabViewItems(QTabWidget &tabView)
{
    for (int i = tabView.count() - 1; i >= 0; --i)
        removePage(tabView, i);
}

} // namespace WTKTabViewAdditions
