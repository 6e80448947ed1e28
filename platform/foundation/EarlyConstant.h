#pragma once

// Marks a constant a library defines once for every user (a name, a key): it
// is made before the library's other static objects, some of which copy such
// constants into tables while the library loads. Users in other libraries
// bind to it after its library has loaded, so they always find it made.
#define PELMORA_CONSTANT [[gnu::init_priority(1000)]]
