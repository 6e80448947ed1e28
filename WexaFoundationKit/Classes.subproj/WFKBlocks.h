#pragma once

#include "InterThreadMessaging.h"

#include <functional>

class QThread;

// Runs the block once on a new thread of its own; returns at once.
void performBlockInBackground(std::function<void()> block);

// Runs the block on the thread (at once when it is the calling thread); with
// waitUntilDone, returns only after it ran there, or ThreadEnded when the
// thread ended first.
InterThreadResult performBlockOnThread(QThread *thread, bool waitUntilDone,
                                       std::function<void()> block);

// The same on the application's main thread.
InterThreadResult performBlockOnMainThread(bool waitUntilDone, std::function<void()> block);
