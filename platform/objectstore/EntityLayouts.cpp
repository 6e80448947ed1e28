#include "platform/objectstore/EntityLayouts_p.h"

#include <atomic>

namespace platform::EntityLayouts {

namespace {
// Models are finished and destroyed on any thread; readers compare.
std::atomic<quint64> current{1};
} // namespace

quint64 generation()
{
    return current.load(std::memory_order_acquire);
}

void changed()
{
    current.fetch_add(1, std::memory_order_acq_rel);
}

} // namespace platform::EntityLayouts
