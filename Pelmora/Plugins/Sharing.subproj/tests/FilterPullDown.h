#pragma once

#include "WTKPopUpButton.h"

#include <QAction>
#include <QList>
#include <QMenu>

#include <gtest/gtest.h>

#include <utility>

// The pull-down under a shared browser's filter list: an empty title item,
// then "Show Categories" and "Show Contacts", each ticked while its section
// of rows is shown.
struct FilterPullDown
{
    QMenu *menu = nullptr;
    QList<QAction *> items;

    explicit FilterPullDown(WTKPopUpButton *button)
        : menu(button ? button->menu() : nullptr)
        , items(menu ? menu->actions() : QList<QAction *>())
    {
    }
    ::testing::AssertionResult holdsTheTwoToggles() const
    {
        if (items.size() != 3)
            return ::testing::AssertionFailure() << items.size() << " items";
        if (!items.at(0)->text().isEmpty())
            return ::testing::AssertionFailure() << "a title item reading " << items.at(0)->text().toStdString();
        if (items.at(1)->text() != QLatin1String("Show Categories") || items.at(2)->text() != QLatin1String("Show Contacts"))
            return ::testing::AssertionFailure()
                << items.at(1)->text().toStdString() << " / " << items.at(2)->text().toStdString();
        return ::testing::AssertionSuccess();
    }
    void toggleCategories() const { items.at(1)->trigger(); }
    void toggleContacts() const { items.at(2)->trigger(); }
    // The ticks as the menu shows them when it opens.
    std::pair<bool, bool> ticks() const
    {
        Q_EMIT menu->aboutToShow();
        return {items.at(1)->isChecked(), items.at(2)->isChecked()};
    }
};
