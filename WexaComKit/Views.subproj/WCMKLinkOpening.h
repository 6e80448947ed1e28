#pragma once

class QObject;

// Opens a linked record in its own window, by its entity: a task or an event
// through the program's task or event windows, a communication through the
// communication center's cards. Any other record (a note) opens nothing, as
// does a kind whose windows the program does not have. Found by class name:
// "WABTaskLocalWindowController", "WABEventLocalWindowController",
// "WABComCenterWindowController".
namespace WCMKLinkOpening {

void openLinkedRecord(QObject *record);

} // namespace WCMKLinkOpening
