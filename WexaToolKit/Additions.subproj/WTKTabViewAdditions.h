#pragma once

#include <QVariant>

class QTabWidget;
class QWidget;

// Tab view items found, tested and removed by identifier. The identifier of
// a page is kept on the page widget itself, so it follows the page when tabs
// move.
namespace WTKTabViewAdditions {

void setIdentifier(QWidget *page, const QVariant &identifier);
QVariant identifier(const QWidget *page);

// The index of the first page with that identifier, or -1.
int indexOfTabViewItemWithIdentifier(const QTabWidget &tabView, const QVariant &identifier);

bool hasItemWithIdentifier(const QTabWidget &tabView, const QVariant &identifier);
// The page, or null when there is none.
QWidget *tabViewItemWithIdentifier(const QTabWidget &tabView, const QVariant &identifier);
// Removes the page and answers true; answers false and removes nothing when
// there is no such page. The tab view owned the page, so the page is
// deleted (later, when control returns to the event loop).
bool removeTabViewItemWithIdentifier(QTabWidget &tabView, const QVariant &identifier);
// Removes every page, from the last to the first.
void removeAllTabViewItems(QTabWidget &tabView);

} // namespace WTKTabViewAdditions
