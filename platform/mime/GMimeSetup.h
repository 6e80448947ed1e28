#pragma once

namespace platform {

// Makes GMime ready (once per process, thread-safe).
void initializeGMime();

} // namespace platform
