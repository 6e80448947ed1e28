#pragma once

#include <QList>

class QObject;

// The links a record's window edited, applied to the program's link store
// once the record is saved: what the store links to the record and the
// window no longer lists is unlinked, what the window added is linked, and
// links the window left alone are not touched. The store is found by the
// class name "WABLinkManager"; without it nothing is done.
namespace WFKLinkEdits {

// False when the store is missing or refused a change.
bool apply(QObject *record, const QList<QObject *> &edited);

} // namespace WFKLinkEdits
