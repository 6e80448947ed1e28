#include "WABKWebViewDragDelegate.h"

WABKWebViewDragDelegate::~WABKWebViewDragDelegate() = default;
