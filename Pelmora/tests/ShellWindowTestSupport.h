#pragma once

// Stand-in modules for the main window's tests: each shows a plain coloured
// view and records the calls the shell makes, in order, into a shared log;
// and a clock for delayed calls that tests move by hand.

#include "WABDelayedCalls.h"
#include "WFKNode.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/ResponderChain.h"

#include <QAction>
#include <QColor>
#include <QPalette>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

class FakeModule : public QObject
{
    Q_OBJECT

public:
    FakeModule(const QString &name, QStringList *log, const QColor &color = QColor(40, 150, 140))
        : m_name(name)
        , m_log(log)
        , m_view(new QWidget)
        , m_sub(std::make_unique<QObject>())
    {
        m_view->setAutoFillBackground(true);
        QPalette palette = m_view->palette();
        palette.setColor(QPalette::Window, color);
        m_view->setPalette(palette);
        m_sub->setObjectName(name + QStringLiteral(".source"));
    }
    // The window may have taken the view and deleted it with itself.
    ~FakeModule() override { delete m_view.data(); }

    QSet<QByteArray> disabledCommands; // what validateMenuItem answers NO for
    QObject *node = nullptr;           // selectedNode
    QSize viewSizeAtLock;              // the view's size when lockSplitViews came
    WFKNodePtr sourceNode;             // pluginNode, pluginTaskNode, pluginEventNode, ...
    QObject *sub() const { return m_sub.get(); }
    QWidget *view() const { return m_view.data(); }

    Q_INVOKABLE QWidget *contactMainView() { return m_view.data(); }
    Q_INVOKABLE QWidget *taskMainView() { return m_view.data(); }
    Q_INVOKABLE QWidget *eventMainView() { return m_view.data(); }
    Q_INVOKABLE QWidget *comMainView() { return m_view.data(); }
    Q_INVOKABLE QWidget *projectMainView() { return m_view.data(); }
    Q_INVOKABLE QObject *activeSubController() { return m_sub.get(); }
    Q_INVOKABLE QObject *selectedNode() { return node; }
    Q_INVOKABLE WFKNodePtr pluginNode() { return sourceNode; }
    Q_INVOKABLE WFKNodePtr pluginTaskNode() { return sourceNode; }
    Q_INVOKABLE WFKNodePtr pluginEventNode() { return sourceNode; }
    Q_INVOKABLE WFKNodePtr pluginProjectNode() { return sourceNode; }
    Q_INVOKABLE void selectMyCard() { record("selectMyCard"); }

    Q_INVOKABLE void willEscapeMainController() { record("willEscapeMainController"); }
    Q_INVOKABLE void willBecomeMainController() { record("willBecomeMainController"); }
    Q_INVOKABLE void didBecomeMainController() { record("didBecomeMainController"); }
    Q_INVOKABLE void reloadTaskView() { record("reloadTaskView"); }
    Q_INVOKABLE void reloadEventView() { record("reloadEventView"); }
    Q_INVOKABLE void reloadProjectView() { record("reloadProjectView"); }
    Q_INVOKABLE void startTabViews() { record("startTabViews"); }
    Q_INVOKABLE void lockSplitViews()
    {
        record("lockSplitViews");
        viewSizeAtLock = m_view ? m_view->size() : QSize();
    }
    Q_INVOKABLE void unlockSplitViews() { record("unlockSplitViews"); }
    Q_INVOKABLE void updateContactMainViewForPluginNode(QObject *n) { record("updateContactMainViewForPluginNode", n); }
    Q_INVOKABLE void updateSearchFieldForPluginNode(const WFKNodePtr &n) { record("updateSearchFieldForPluginNode", n); }
    Q_INVOKABLE void selectPluginNode(const WFKNodePtr &n) { record("selectPluginNode", n); }
    Q_INVOKABLE void searchActivated(QObject *field)
    {
        m_log->append(m_name + QStringLiteral(".searchActivated(") + field->property("text").toString()
                      + QLatin1Char(')'));
    }
    Q_INVOKABLE bool validateMenuItem(QAction *item)
    {
        return !disabledCommands.contains(platform::ResponderChain::selectorOfAction(item));
    }
    Q_INVOKABLE void nextMonth(QObject *) { record("nextMonth"); }
    Q_INVOKABLE void monthTasksActivated() { record("monthTasksActivated"); }
    Q_INVOKABLE void monthEventsActivated() { record("monthEventsActivated"); }
    Q_INVOKABLE void calendarPeriodModeDidChange(const QString &mode)
    {
        m_log->append(m_name + QStringLiteral(".calendarPeriodModeDidChange(") + mode + QLatin1Char(')'));
    }
    Q_INVOKABLE void export_(QObject *) { record("export"); }
    Q_INVOKABLE void exportAll(QObject *) { record("exportAll"); }
    Q_INVOKABLE void addTask(QObject *) { record("addTask"); }
    Q_INVOKABLE void addTaskButtonActivated(QObject *) { record("addTaskButtonActivated"); }
    Q_INVOKABLE void import(QObject *) { record("import"); }
    Q_INVOKABLE void importIcsVcs() { record("importIcsVcs"); }

private:
    void record(const char *operation) { m_log->append(m_name + QLatin1Char('.') + QLatin1String(operation)); }
    void record(const char *operation, const WFKNodePtr &node)
    {
        const QString name = node ? node->nodeData().toMap().value(QStringLiteral("Name")).toString()
                                  : QStringLiteral("nil");
        m_log->append(QStringLiteral("%1.%2(%3)").arg(m_name, QLatin1String(operation), name));
    }
    void record(const char *operation, QObject *argument)
    {
        m_log->append(QStringLiteral("%1.%2(%3)").arg(m_name, QLatin1String(operation),
                                                      argument ? argument->objectName() : QStringLiteral("nil")));
    }

    QString m_name;
    QStringList *m_log;
    QPointer<QWidget> m_view;
    std::unique_ptr<QObject> m_sub;
};

// Registers fake modules and services by name, and removes them again.
class FakeModules
{
public:
    ~FakeModules()
    {
        for (const QString &name : std::as_const(m_registered))
            platform::ClassRegistry::unregisterClass(name);
    }

    FakeModule *add(const QString &name, const QColor &color = QColor(40, 150, 140))
    {
        m_modules.push_back(std::make_unique<FakeModule>(name, &log, color));
        FakeModule *module = m_modules.back().get();
        platform::ClassRegistry::registerClass(name, [module] { return module; });
        m_registered.append(name);
        return module;
    }
    QList<FakeModule *> addAllModules()
    {
        QList<FakeModule *> added;
        for (const char *name : {"WABContactController", "WABTaskController", "WABEventController",
                                 "WABComCenterController", "WABProjectController"})
            added << add(QLatin1String(name));
        return added;
    }

    QStringList log;

private:
    std::vector<std::unique_ptr<FakeModule>> m_modules;
    QStringList m_registered;
};

// Delayed calls run only when the test moves the clock.
class ManualDelayedCalls : public WABDelayedCalls
{
public:
    Id after(int milliseconds, QObject *context, std::function<void()> call) override
    {
        const Id id = ++m_last;
        m_pending.emplace(id, Pending{m_now + milliseconds, QPointer<QObject>(context), std::move(call)});
        return id;
    }
    void cancel(Id id) override { m_pending.erase(id); }

    // Runs every call due by now + milliseconds, in the order of their times.
    void advance(int milliseconds)
    {
        const qint64 end = m_now + milliseconds;
        for (;;) {
            auto next = m_pending.end();
            for (auto it = m_pending.begin(); it != m_pending.end(); ++it)
                if (it->second.due <= end && (next == m_pending.end() || it->second.due < next->second.due))
                    next = it;
            if (next == m_pending.end())
                break;
            Pending pending = std::move(next->second);
            m_pending.erase(next);
            m_now = pending.due;
            if (pending.context)
                pending.call();
        }
        m_now = end;
    }
    qint64 now() const { return m_now; }

private:
    struct Pending
    {
        qint64 due;
        QPointer<QObject> context;
        std::function<void()> call;
    };
    Id m_last = 0;
    qint64 m_now = 0;
    std::map<Id, Pending> m_pending;
};
