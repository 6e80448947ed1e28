#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>

#include <memory>

class QImage;
class QWidget;
class WABProjectFilterArrayController;
class WABProjectGroup;
struct WABFilterRowDrawing;
class WABProjectManager;
class WTKSplitView;
class WTKPopUpButton;
class WTKTableView;

// The filter column at the left of the project browser: a header row
// ("FILTER"), "All Projects", and the smart, category and contact filters
// the projects module adds. The base builds the view, the two fixed rows,
// and decides how each row looks and how high it is.
class WABProjectFilterController : public QObject
{
    Q_OBJECT

public:
    explicit WABProjectFilterController(QObject *parent = nullptr);
    ~WABProjectFilterController() override;

    WABProjectManager *projectManager() const { return m_manager; }
    void setProjectManager(WABProjectManager *manager) { m_manager = manager; }
    // The project browser (not owned).
    QObject *refController() const { return m_refController; }
    void setRefController(QObject *controller) { m_refController = controller; }

    // Built on first call.
    WTKSplitView *filterView();
    WTKTableView *projectFilterTableView() const { return m_table; }
    // The "Filter Actions" pull-down under the list; its items are the
    // subclass's. Null until the view is built.
    WTKPopUpButton *actionsFilterProjectButton() const { return m_actions; }
    WABProjectFilterArrayController *projectsFilterArrayController() const { return m_rows; }
    WABProjectGroup *allProjectGroup() const;
    // The icon of the "All Projects" row, given by the projects module.
    QImage allProjectImage() const { return m_allProjectImage; }
    void setAllProjectImage(const QImage &image);
    WABProjectGroup *filtersGroup() const;

    // Sorts the rows ("order" descending, then "name") and ties the list to them.
    void setupProjectFilterArrayController();
    // The two fixed rows, in the in-memory store of the controller's own
    // store (once), then "All Projects" selected.
    void setupProjectFilterNodes();
    // Rows made for another store are not kept by the controller.
    bool setupProjectFilterNodesWithModel(WABProjectManager *manager);
    // A refetch through the browser's status segment, then the list redrawn.
    virtual void setupProjectsAndFilters();

    void applicationIsStarting() {}
    void applicationIsTerminating();

    // Delegate answers of the filter list.
    bool shouldSelectRow(int row) const;
    int heightOfRow(int row) const;
    WABProjectGroup *groupAtRow(int row) const;
    // How the row is drawn: its look and its icon.
    WABFilterRowDrawing drawingOf(int row, const WABProjectGroup *group) const;

public Q_SLOTS:
    void print(QObject *sender);
    virtual void doubleActionActivated(QObject *sender) { Q_UNUSED(sender) }
    virtual void clickActionActivated(QObject *sender) { Q_UNUSED(sender) }

private:
    void setupInterface();
    void reloadRowHeights();

    WABProjectManager *m_manager = nullptr;
    QPointer<QObject> m_refController;
    std::unique_ptr<WTKSplitView> m_filterView;
    WTKTableView *m_table = nullptr;
    WTKPopUpButton *m_actions = nullptr;
    WABProjectFilterArrayController *m_rows = nullptr;
    QPointer<WABProjectGroup> m_allProjectGroup;
    QPointer<WABProjectGroup> m_filtersGroup;
    QImage m_allProjectImage;
};
