#pragma once

#include "WABTaskFollowUp.h"

class WBRKTodo;
class WBRKTodoManager;

// The follow-up offered after a task of the store was completed: a call,
// a chat, a message, a document or a meeting with the task's people, made
// with the program's other modules (the meeting in the events module's
// store, opened for editing; a communication in its own window) and
// linked to the task.
namespace WABTaskCompletionFollowUp {

WABTaskFollowUp::Result run(WBRKTodoManager *store, WBRKTodo *task);

} // namespace WABTaskCompletionFollowUp
