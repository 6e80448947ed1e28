#pragma once

// The gallery helpers are shared by every test program that renders.
#include "platform/testmain/GalleryHelper.h"
