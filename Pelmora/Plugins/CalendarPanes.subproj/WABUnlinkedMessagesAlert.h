#pragma once

class QWidget;

// Tells that some dropped mail messages were not linked: the communication
// store does not hold them. Shown on `window` (none: on its own).
void WABShowUnlinkedMessagesAlert(QWidget *window);
