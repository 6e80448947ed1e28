#pragma once

#include "WABCalendarFilterController.h"

#include <QDateTime>
#include <QImage>
#include <QObject>

#include <memory>

class WABSHCategoryController;
class WFKNode;

// What the models of a peer's shared events and of its shared tasks have in
// common: the peer's categories, the node in the module's source list, and
// the search and dates the browser last showed. The plug-in's model adds the
// in-memory store filled from the peer's iCalendar data and its windows.
class WABSHPeerModel : public QObject, public WABCalendarModel
{
    Q_OBJECT

public:
    // The node's name ("Shared Events"), image and controller's class name.
    WABSHPeerModel(const QString &nodeName, const QImage &nodeImage, const QString &controllerName, QObject *parent = nullptr);
    ~WABSHPeerModel() override;

    WABSHCategoryController *categoryController();

    // Whether a peer's records may be edited is its own flag, not the model's.
    bool isReadOnly() const { return false; }
    // A shared store has no file to save.
    void saveDataSource() {}

    QString lastSearch() const { return m_lastSearch; }
    void setLastSearch(const QString &text) { m_lastSearch = text; }
    QDateTime lastCalendarDate() const { return m_lastCalendarDate; }
    void setLastCalendarDate(const QDateTime &date) override { m_lastCalendarDate = date; }
    QDateTime lastMonthCalendarDate() const { return m_lastMonthCalendarDate; }
    void setLastMonthCalendarDate(const QDateTime &date) override { m_lastMonthCalendarDate = date; }
    QDateTime lastWeekCalendarDate() const { return m_lastWeekCalendarDate; }
    void setLastWeekCalendarDate(const QDateTime &date) override { m_lastWeekCalendarDate = date; }

    QString statusString() const { return m_nodeName; }

    // The node in the module's source list, made on first use with the data
    // "Name", "Number", "Image", "Tooltip", "Model" and "Controller".
    std::shared_ptr<WFKNode> pluginNode();
    void setPluginNode(const std::shared_ptr<WFKNode> &node);
    void updatePluginNode();

    // The card windows of the peer's records (null until made), as the
    // program asks for them by name when it quits or restores a backup.
    Q_INVOKABLE QObject *windowController() { return peerWindows(); }

protected:
    virtual QObject *peerWindows() const = 0;
    // When the debug default `defaultKey` is set (read once per run), each
    // rebuild of the peer's category list is logged behind `logName`.
    void logCategoryRebuildsWhen(const QString &defaultKey, const QString &logName);

private:
    const QString m_nodeName;
    const QImage m_nodeImage;
    const QString m_controllerName;
    WABSHCategoryController *m_categoryController = nullptr;
    std::shared_ptr<WFKNode> m_pluginNode;
    QString m_lastSearch;
    QDateTime m_lastCalendarDate;
    QDateTime m_lastMonthCalendarDate;
    QDateTime m_lastWeekCalendarDate;
};
