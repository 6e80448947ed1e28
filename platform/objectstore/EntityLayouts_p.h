#pragma once

// Internal to the object store.

#include <QtGlobal>

namespace platform::EntityLayouts {

// Entities live in their model and are freed with it, and an entity made
// later may sit where a freed one was; a model finished again lays its
// entities' attributes out anew. Facts remembered per entity address (the
// positions of AttributeIndexes) hold only while this count is the one read
// before they were looked up: it grows each time any model is finished or
// destroyed, and is never 0.
quint64 generation();
void changed();

} // namespace platform::EntityLayouts
