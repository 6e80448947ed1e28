#pragma once

#include <QString>

#include <memory>

class PHSunslateEventModel;
class PHSunslateTaskModel;
class WBRKEventManager;
class WBRKTodoManager;

// The stores as the helper hands them round while it holds them; all empty
// while it does not.
struct PHStores
{
    PHSunslateTaskModel *taskModel = nullptr;
    PHSunslateEventModel *eventModel = nullptr;
    WBRKTodoManager *todoManager = nullptr;
    WBRKEventManager *eventManager = nullptr;

    bool isEmpty() const { return !taskModel && !eventModel; }
};

// Opens and closes the task and event stores for the application controller.
class PHStoreHost
{
public:
    virtual ~PHStoreHost() = default;
    // Whether there is anything to open: the task file or the event file.
    virtual bool storesExist() const = 0;
    virtual PHStores load() = 0;
    // Saves and closes both; nothing when they are closed.
    virtual void unload() = 0;
    virtual PHStores stores() const = 0;
};

// The stores of the user's data folder ("Tasks.coredata", "Events.coredata").
class PHFileStoreHost final : public PHStoreHost
{
public:
    explicit PHFileStoreHost(const QString &folder);
    ~PHFileStoreHost() override;

    static QString defaultFolder();

    bool storesExist() const override;
    PHStores load() override;
    void unload() override;
    PHStores stores() const override;

private:
    QString m_folder;
    std::unique_ptr<PHSunslateTaskModel> m_taskModel;
    std::unique_ptr<PHSunslateEventModel> m_eventModel;
};
