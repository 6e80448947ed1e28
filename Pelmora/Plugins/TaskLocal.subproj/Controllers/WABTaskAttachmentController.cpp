#include "WABTaskAttachmentController.h"

#include "WBRKTodo.h"

#include "Pelmora/Controllers/WABStringTables.h"

WABTaskAttachmentController::WABTaskAttachmentController(QObject *parent)
    : WABRecordAttachmentController(Texts{QStringLiteral("TasksStrings"), filterKey, tasksString("No Task Selected"),
                                          tasksString("No Task Title"), tasksString("Task File Attachment"),
                                          tasksString("Select the files your want to attach to this task"),
                                          tasksString("Add a File")},
                                    parent)
{
}

bool WABTaskAttachmentController::acceptsOwner(QObject *record) const
{
    return qobject_cast<WBRKTodo *>(record) != nullptr;
}
