#pragma once

#include "InterThreadMessaging.h"

#include <functional>

class QThread;

// Runs the block once on a new thread of its own; returns at once.
void performBlockInBackground(std::function<void()> block);

// Runs the block on the thread's event loop; with waitUntilDone, returns only
// after it ran there (at once when it is the calling thread), or ThreadEnded
// when the thread ended first. Without waiting, a block for the calling thread
// itself runs after the caller returns to the event loop (Queued).
InterThreadResult performBlockOnThread(QThread *thread, bool waitUntilDone,
                                       std::function<void()> block);

// The same on the application's main thread.
InterThreadResult performBlockOnMainThread(bool waitUntilDone, std::function<void()> block);
