#pragma once

#include "WABTaskModelProtocol.h"
#include "WBRKTodoManager.h"

#include "WABCalendarNavigationModel.h"
#include "WFKNode.h"

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QVariantMap>

#include <memory>

// The user's own tasks: the task store over "Tasks.coredata", seeded with
// the default smart filters when the file is new, the node of the local
// tasks in the sources outline, and the calendar date and search text the
// task list last showed.
//
// The program and its plug-ins reach it by the class name
// "WABTaskLocalModel": "todoManager" answers its task store (also as
// todoManagerObject(), as the importers ask it).
class WABTaskLocalModel : public WABTaskModelProtocol, public WABCalendarNavigationModel
{
    Q_OBJECT

public:
    static inline const QString lastCalendarDateKey = QStringLiteral("TaskLastCalendarDate");

    // The process's model over the support folder's store (made on first call).
    static WABTaskLocalModel *sharedInstance();
    // Replaces the shared model (tests); nullptr makes a new one on next use.
    static void setSharedInstance(std::unique_ptr<WABTaskLocalModel> model);
    static QString defaultStorePath();

    // A model over its own store file; `resourcePath` is the default smart
    // groups' property list (the built-in one when empty).
    explicit WABTaskLocalModel(const QString &storePath, const QString &resourcePath = {},
                               QObject *parent = nullptr);
    ~WABTaskLocalModel() override;

    // Null when the path was refused (a ".vcs" file).
    WBRKTodoManager *todoManager() const override { return m_todoManager.get(); }
    Q_INVOKABLE QObject *todoManagerObject() const;
    QObject *calendarStore() const override;
    // Opens the store at the path and makes a fresh source node.
    void loadTodoManagerWithContentsOfFile(const QString &path);
    // Saves the store, recounts the node and has the outline redraw it
    // (whether or not the save succeeded); any other save that adds or
    // removes records does the same.
    Q_INVOKABLE void saveDataSource();

    // The category store the tasks' categories come from.
    Q_INVOKABLE QObject *categoryController() const;
    // Kept for callers of the former interface: the store's path is given
    // when it is opened, so this only logs that it was called.
    Q_INVOKABLE void setPathForTodoManager(const QString &path);

    bool isReadOnly() const { return false; }
    QString statusTaskString() const;
    // The local source shows no status picture.
    QImage statusTaskImage() const { return {}; }

    // The node of the local tasks ("Name", "WindowTitle", "Number", "Image",
    // "Tooltip", "Model", "Controller"), made on first call.
    Q_INVOKABLE WFKNodePtr pluginTaskNode();
    // Counts the tasks themselves (no occurrence, no reply) into "Number".
    void updateTaskPluginNode();
    // The number of tasks the node counts.
    int countOfTasks() const;

    // The first-run assistant's import of the previous product's tasks.
    // Their archive is not converted: when only its backup is left, the
    // tasks count as imported ("3_NV4ContactTasksHaveBeenImported"), so that
    // the assistant no longer offers the import.
    Q_INVOKABLE void startConversionFromNV4Contact();
    static inline const QString tasksImportedKey = QStringLiteral("3_NV4ContactTasksHaveBeenImported");

    // The default smart groups of the resource: rule rows by key.
    static QVariantMap defaultSmartGroupsResource(const QString &path = {});

Q_SIGNALS:
    // The node's data changed (the outline redraws its row).
    void pluginTaskNodeChanged();

private:
    void insertDefaultSmartGroups(const QString &resourcePath);

    std::unique_ptr<WBRKTodoManager> m_todoManager;
    std::shared_ptr<WFKNode> m_node;
};
