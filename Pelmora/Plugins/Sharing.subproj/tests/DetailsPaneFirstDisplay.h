#pragma once

#include "platform/foundation/UserDefaults.h"

#include <QSplitter>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

// A shared browser's first display and its details pane, for each stored
// choice: never stored (a first start) or left hidden, the pane goes a
// moment after the list first shows; left shown, it stays.
struct DetailsPaneFirstDisplay
{
    const char *name;
    std::optional<bool> stored;
    bool shown;

    // Stores this case's choice under the key (none for a first start).
    void storeIn(platform::UserDefaults &defaults, const QString &key) const
    {
        if (stored)
            defaults.setBool(*stored, key);
        else
            defaults.removeObjectForKey(key);
    }

    // The browser's main view (its list and its details pane), shown at a
    // size of its own, holds the pane as this case says.
    ::testing::AssertionResult holdsThePaneIn(QSplitter *view, int waitMs) const
    {
        if (!view || view->count() != 2)
            return ::testing::AssertionFailure() << "no list and pane";
        view->resize(1000, 500);
        view->show();
        const auto paneGone = [view] { return view->sizes().value(1) == 0; };
        if (shown) {
            // Past the moment a hiding would have come, the pane is still there.
            bool past = false;
            QTimer::singleShot(150, view, [&past] { past = true; });
            if (!QTest::qWaitFor([&] { return past; }, waitMs))
                return ::testing::AssertionFailure() << "the moment never came";
            if (paneGone())
                return ::testing::AssertionFailure() << "the pane went";
        } else if (!QTest::qWaitFor(paneGone, waitMs)) {
            return ::testing::AssertionFailure() << "the pane stayed, " << view->sizes().value(1) << " wide";
        }
        return ::testing::AssertionSuccess();
    }
};

inline constexpr DetailsPaneFirstDisplay kDetailsPaneFirstDisplays[] = {
    {"first-start", std::nullopt, false}, {"left-hidden", false, false}, {"left-shown", true, true}};
