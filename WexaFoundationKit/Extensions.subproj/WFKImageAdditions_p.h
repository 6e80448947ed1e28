#pragma once

#include <QtGlobal>

namespace WFKImageAdditions {

// Counts the registrations of named images (setNamedImage(),
// setNamedImageMaker()), so a cache of lookups knows when what it holds may
// be out of date.
quint64 namedImagesGeneration();

} // namespace WFKImageAdditions
