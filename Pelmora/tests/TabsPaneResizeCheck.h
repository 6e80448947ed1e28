#pragma once

#include "WABRecordTabsPane.h"
#include "WTKSplitView.h"

#include <QMetaObject>
#include <QObject>

#include <gtest/gtest.h>

// What the events and the tasks lists do when the main window is resized
// (the module controller sends "lockSplitViews" and "unlockSplitViews" by
// name): the divider above the lower tabs holds still, and after it a list
// left lower than 200 points gets them back with the divider still held,
// a higher one frees the divider.
inline void expectResizeHoldsTheDividerAndKeeps200Points(QObject *list, WTKSplitView *split)
{
    ASSERT_NE(split, nullptr);
    const int total = split->sizes().value(0) + split->sizes().value(1);
    ASSERT_GT(total, 450);
    const struct {
        int upper;
        int upperAfter;
        bool heldAfter;
    } cases[] = {{150, 200, true}, {199, 200, true}, {200, 200, false}, {320, 320, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.upper);
        split->unlockSplitter();
        split->setSizes({c.upper, total - c.upper});
        ASSERT_EQ(split->sizes().value(0), c.upper);
        ASSERT_TRUE(QMetaObject::invokeMethod(list, "lockSplitViews"));
        EXPECT_TRUE(split->isLocked());
        ASSERT_TRUE(QMetaObject::invokeMethod(list, "unlockSplitViews"));
        EXPECT_EQ(split->sizes().value(0), c.upperAfter);
        EXPECT_EQ(split->isLocked(), c.heldAfter);
    }
    // A second end of resize after the list got its 200 points frees the divider.
    split->unlockSplitter();
    split->setSizes({150, total - 150});
    ASSERT_TRUE(QMetaObject::invokeMethod(list, "lockSplitViews"));
    ASSERT_TRUE(QMetaObject::invokeMethod(list, "unlockSplitViews"));
    ASSERT_TRUE(split->isLocked());
    ASSERT_TRUE(QMetaObject::invokeMethod(list, "unlockSplitViews"));
    EXPECT_FALSE(split->isLocked());
}
