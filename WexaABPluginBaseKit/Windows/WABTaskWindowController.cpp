#include "WABTaskWindowController.h"

#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WCLKTaskKeyNoteController.h"

WAB_DEFINE_KEYNOTE_WINDOW_OPTION_KEYS(WABTaskWindowController, TodoManager);

WABTaskWindowController::WABTaskWindowController(QObject *parent)
    : WABKeynoteWindowRegistryOf(parent)
{
}

const WABKeynoteWindowOptionKeys &WABTaskWindowController::optionKeys() const
{
    static const WABKeynoteWindowOptionKeys keys
        = WAB_KEYNOTE_WINDOW_OPTION_KEYS(WABTaskWindowController, TodoManager, QString(), QString());
    return keys;
}

WCLKTaskKeyNoteController *WABTaskWindowController::createKeynoteController(WBRKCalendarElement *record,
                                                                           const QVariantMap &options)
{
    Q_UNUSED(record);
    return createKeynoteControllerWithTodoManager(
        qobject_cast<WBRKTodoManager *>(options.value(kWABTaskWindowControllerTodoManager).value<QObject *>()));
}

WCLKTaskKeyNoteController *WABTaskWindowController::createKeynoteControllerWithTodoManager(WBRKTodoManager *manager)
{
    return new WCLKTaskKeyNoteController(manager);
}
