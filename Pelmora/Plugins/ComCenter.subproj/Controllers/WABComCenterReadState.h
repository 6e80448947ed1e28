#pragma once

#include <QString>

// Whether the message file of an e-mail record was read. A Maildir file
// carries its state in the "S" flag of its name ("…:2,RS"); an .emlx file
// has no such flag and counts as read. A missing file is broken.
namespace WABComCenterReadState {

enum class State { Read, Unread, Broken };

State stateForPath(const QString &path);

} // namespace WABComCenterReadState
