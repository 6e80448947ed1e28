#pragma once

#include "WBRKEventManager.h"
#include "WBRKTodoManager.h"

#include <QObject>
#include <QPointer>

class QWidget;
class WTKRecordPicker;
namespace platform {
class ManagedObjectContext;
}

// The pasteboard types the task and event pickers write: the unique ids
// under "…UIDsPickerPboardType" and "WABUID…", the URIs under
// "…URIsPickerPboardType" and "WABURI…".
namespace WCLKPickerTypes {
inline constexpr char kTaskUids[] = "TaskUIDsPickerPboardType";
inline constexpr char kTaskUris[] = "TaskURIsPickerPboardType";
inline constexpr char kEventUids[] = "EventUIDsPickerPboardType";
inline constexpr char kEventUris[] = "EventURIsPickerPboardType";
inline constexpr char kUidTask[] = "WABUIDTask";
// Registers them in the pasteboard table (once).
void registerTypes();
} // namespace WCLKPickerTypes

// The core of the task and event pickers: the shared record list over the
// calendar records of one store's entity. A double-clicked record opens in
// its own window.
class WCLKRecordPickerCore : public QObject
{
    Q_OBJECT
public:
    WTKRecordPicker *picker() const { return m_picker; }
    QWidget *pickerView() const;
    // Lists the records of the store's kind in its context; none without a
    // store.
    void setStore(WBRKElementStore *store);

protected:
    enum class Kind { Task, Event };
    explicit WCLKRecordPickerCore(Kind kind, QObject *parent = nullptr);

private:
    WTKRecordPicker *m_picker = nullptr;
    // The context listed (not owned), watched for records made or deleted.
    QPointer<platform::ManagedObjectContext> m_context;
};

// The task picker: the tasks of the store set, by title, under the list key
// "pickerTaskTableView".
class WCLKTaskPicker : public WCLKRecordPickerCore
{
    Q_OBJECT
public:
    explicit WCLKTaskPicker(QObject *parent = nullptr);
    static WCLKTaskPicker *sharedInstance();
    void setTodoManager(WBRKTodoManager *manager);
    WBRKTodoManager *todoManager() const { return m_manager; }
    QWidget *taskPickerView() const { return pickerView(); }

private:
    QPointer<WBRKTodoManager> m_manager;
};

// The event picker: the events of the store set, newest start first, under
// the list key "pickerEventTableView".
class WCLKEventPicker : public WCLKRecordPickerCore
{
    Q_OBJECT
public:
    explicit WCLKEventPicker(QObject *parent = nullptr);
    static WCLKEventPicker *sharedInstance();
    void setEventManager(WBRKEventManager *manager);
    WBRKEventManager *eventManager() const { return m_manager; }
    QWidget *eventPickerView() const { return pickerView(); }

private:
    QPointer<WBRKEventManager> m_manager;
};
