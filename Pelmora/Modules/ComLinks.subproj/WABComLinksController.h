#pragma once

#include "WABComLinksRules.h"

#include <QListWidget>
#include <QObject>
#include <QPointer>

class QButtonGroup;
class QLabel;
class QMimeData;
class WABComLinksController;

// The list of the links tab: it takes drops for its controller.
class WABComLinksListView : public QListWidget
{
    Q_OBJECT

public:
    explicit WABComLinksListView(WABComLinksController *controller, QWidget *parent = nullptr);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    QStringList mimeTypes() const override;

private:
    WABComLinksController *m_controller;
};

// The links tab of the communication center: what the one record shown is
// linked to (tasks, events, communications), filtered by kind; opens a
// linked item in its window, removes links, and links what is dropped on
// it. The link store and the record windows are reached by class name.
class WABComLinksController : public QObject
{
    Q_OBJECT

public:
    explicit WABComLinksController(QObject *parent = nullptr);
    ~WABComLinksController() override;

    QWidget *linksComView();
    WABComLinksListView *linksTableView();

    void setSourcesArray(const QList<platform::ManagedObject *> &sources);
    QList<platform::ManagedObject *> sourcesArray() const;
    // Nothing listed (std::nullopt) unless exactly one record is shown.
    std::optional<QList<platform::ManagedObject *>> linksArray() const;
    QList<platform::ManagedObject *> selectedObjects() const;

    // "3_ComLinksFilter"; stored and applied at once.
    int filter() const;
    void setFilter(int filter);

    // Drops: what may be linked, and linking it.
    bool validateDrop(const QMimeData *data) const;
    bool acceptDrop(const QMimeData *data);

    void showLinkActivated();
    void removeLinkActivated();

private:
    QList<platform::ManagedObject *> resolve(const QMimeData *data, const QString &type) const;
    QList<WCMKLinkDrop::MailMessage> droppedMessages(const QMimeData *data) const;
    void refresh();

    QPointer<QWidget> m_view;
    QPointer<WABComLinksListView> m_list;
    QPointer<QLabel> m_message;
    QButtonGroup *m_filters = nullptr;
    QList<QPointer<platform::ManagedObject>> m_sources;
    std::optional<QList<QPointer<platform::ManagedObject>>> m_links;
};
