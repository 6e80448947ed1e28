#pragma once

#include <QIcon>

// The magnifying glass at the start of a search field whose click opens its
// options menu (any word, all words, case).
QIcon WABSearchOptionsIcon();
