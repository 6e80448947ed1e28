#pragma once

#include <QPalette>

// The colours of a HUD panel: a dark ground with light text, for the views
// of a panel that floats over the windows (the people picker, a template's
// files). Starts from base and sets the window, base, button and text roles.
QPalette wtkHUDPalette(const QPalette &base);
