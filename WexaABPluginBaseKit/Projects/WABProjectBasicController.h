#pragma once

#include "WABArrayController.h"
#include "WABCategoryPanelListClient.h"
#include "WTKTableViewDelegate.h"

#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>

class QMenu;
class QAbstractButton;
class QLabel;
class WABHBox;
class WABNMGroupView;
class WABProject;
class WABProjectDetailsViewController;
class WABProjectFilterController;
class WABProjectManager;
class WABProjectStatusArrayController;
class WABProjectTableView;
class WTKFilterSegmentedControl;
class WTKPopUpButton;
class WTKSplitView;

// The abstract project browser: the list of projects with its button bar,
// status segment and details toggle, type select, priority changes and the
// property-list export. The projects module supplies the project store, the
// columns, the filter controller and every command that changes projects.
class WABProjectBasicController : public QObject,
                                  public WABArrayMainController,
                                  public WTKTableViewDelegate,
                                  public WABCategoryPanelResponderDelegate
{
    Q_OBJECT

public:
    explicit WABProjectBasicController(QObject *parent = nullptr);
    ~WABProjectBasicController() override;

    WABProjectManager *currentProjectManager() const { return m_manager; }
    void setProjectManager(WABProjectManager *manager) { m_manager = manager; }

    // Owned; made by the subclass.
    WABProjectFilterController *filterController() const { return m_filterController.get(); }
    void setFilterController(std::unique_ptr<WABProjectFilterController> controller);
    QWidget *filterView() const;
    WTKSplitView *mainView() const { return m_mainView; }
    // The list over the pane below it.
    WTKSplitView *middleSplitView() const { return m_middleSplitView; }

    WABProjectTableView *projectTableView() const { return m_projectTableView; }
    // The project list: where the main window's commands go while
    // nothing of it has the focus.
    Q_INVOKABLE QWidget *shownList() const;
    WABProjectArrayController *projectsArrayController() const { return m_projectsArrayController; }
    WABProjectStatusArrayController *statusArrayController() const { return m_statusArrayController; }
    WABProjectDetailsViewController *projectDetailsViewController() const;
    // The inspector of the details pane, which the main window tracks for
    // roll-over while the projects are shown.
    Q_INVOKABLE QObject *trackingDetailsView() const;
    void setProjectDetailsViewController(WABProjectDetailsViewController *controller);
    QAbstractButton *addProjectButton() const { return m_addProjectButton; }
    WTKPopUpButton *actionsProjectButton() const { return m_actionsProjectButton; }
    // Empty unless "3.8_RemoveButtonEnabled" is set.
    QAbstractButton *removeProjectButton() const { return m_removeProjectButton; }
    WTKFilterSegmentedControl *statusSegmentControl() const { return m_statusSegmentControl; }
    QAbstractButton *hideDetailsButton() const { return m_hideDetailsButton; }
    QLabel *searchFoundTextField() const { return m_searchFoundTextField; }
    // The bar of buttons under the list.
    WABHBox *buttonBar() const { return m_hbox; }

    QString searchTextFieldPlaceHolderString() const;
    virtual bool isSearchable() const { return false; }

    QVariantList arrangedObjects() const;
    QVariantList selectedObjects() const;
    void setSelectedObjects(const QVariantList &objects);
    QSet<QObject *> projectsMatchingFetchPredicate() const { return m_projectsMatchingFetchPredicate; }

    // Fetching, through the project array controller.
    void fetch();
    void setContent(const QVariantList &content);
    void setFetchPredicate(const platform::Predicate &predicate, bool fetchImmediatly = false);
    void arrayControllerContentDidChange(WABArrayController *controller, const QVariantList &content) override;

    // Builds the pane; the subclass calls it once its list is set up.
    void setupInterface();
    // Fonts of the list for a size code; rows stay 32 points high.
    Q_INVOKABLE void setRowSizeForTableView(const QString &sizeCode);
    // The row the typed text selects in the list, or -1: on the column the
    // list is sorted by, matching the text its cells show.
    int nextTypeSelectMatch(const QString &typed) const;
    bool shouldTypeSelect() const;
    // The column identifiers of the list (set by the subclass).
    void setColumnIdentifiers(const QStringList &identifiers) { m_columnIdentifiers = identifiers; }
    QStringList columnIdentifiers() const { return m_columnIdentifiers; }

    // Writes the projects as a property list: one as a dictionary, several
    // as an array, none not at all. Answers the error text, empty on success.
    static QString writeProjects(const QList<WABProject *> &projects, const QString &path);

    // The project list's delegate answers.
    std::optional<bool> tableViewShouldSelectRow(WTKTableView *, int) override { return true; }
    std::optional<bool> tableViewColumnShouldHide(WTKTableView *, int) override { return true; }
    // Only the "priority" and "status" cells of the list are edited in place.
    std::optional<bool> tableViewShouldEditTableColumn(WTKTableView *table, int column, int row) override;
    std::optional<QMenu *> tableViewMenuForTableColumn(WTKTableView *, int, int) override;
    bool deleteItemsForTableView(WTKTableView *table) override;
    void tableViewDidAddManagedTableColumn(WTKTableView *table, int column) override;
    std::optional<int> tableViewNextTypeSelectMatch(WTKTableView *table, const QString &typed) override;

    // The category panel shows, and changes, the projects selected in the list.
    QList<WABCategoryPanelRecordPtr> categoryPanelRecordsForResponder(QObject *responder) override;
    void categoryPanelDidChangeRecordsOfResponder(QObject *responder) override;

    // Hooks the projects module fills in.
    virtual void applicationIsStarting() {}
    virtual void applicationIsTerminating() {}
    virtual void addCustomButtons() {}
    virtual void fullReload() {}

public Q_SLOTS:
    void cut(QObject *sender);
    void quickEdit(QObject *sender);
    // The sender's tag (its "tag" property) becomes every selected project's priority.
    virtual void changePriority(QObject *sender);
    // The selected projects.
    void export_(QObject *sender);
    // Every project of the primary store; like export_, only while a
    // project is selected.
    void exportAll(QObject *sender);
    void reloadProjectTableView();
    virtual void copy(QObject *sender) { Q_UNUSED(sender) }
    virtual void paste(QObject *sender) { Q_UNUSED(sender) }
    virtual void delete_(QObject *sender) { Q_UNUSED(sender) }
    virtual void edit(QObject *sender) { Q_UNUSED(sender) }
    virtual void print(QObject *sender) { Q_UNUSED(sender) }
    virtual void statusSegmentControlActivated(QObject *sender) { Q_UNUSED(sender) }
    virtual void addProjectButtonActivated(QObject *sender) { Q_UNUSED(sender) }
    virtual void removeProjectButtonActivated(QObject *sender) { Q_UNUSED(sender) }

protected:
    // Asks where to write an export; done gets the path, or nothing when
    // the user cancels. The default opens a save panel on the list's window.
    virtual void askForExportPath(std::function<void(const QString &)> done);
    void exportProjects(std::optional<QList<WABProject *>> projects);
    void showHideDetails();

private:
    WABProjectManager *m_manager = nullptr;
    std::unique_ptr<WABProjectFilterController> m_filterController;
    QSet<QObject *> m_projectsMatchingFetchPredicate;
    QStringList m_columnIdentifiers;

    WTKSplitView *m_mainView = nullptr;
    WTKSplitView *m_middleSplitView = nullptr;
    WABHBox *m_hbox = nullptr;
    QLabel *m_searchFoundTextField = nullptr;
    QAbstractButton *m_addProjectButton = nullptr;
    QAbstractButton *m_removeProjectButton = nullptr;
    WTKPopUpButton *m_actionsProjectButton = nullptr;
    QAbstractButton *m_hideDetailsButton = nullptr;
    WTKFilterSegmentedControl *m_statusSegmentControl = nullptr;
    WABNMGroupView *m_projectPane = nullptr;
    WABProjectTableView *m_projectTableView = nullptr;
    WABProjectArrayController *m_projectsArrayController = nullptr;
    WABProjectStatusArrayController *m_statusArrayController = nullptr;
    QPointer<WABProjectDetailsViewController> m_details;
    std::unique_ptr<QMenu> m_popProjectMenu;
    std::unique_ptr<WTKSplitView> m_ownedMainView;
};
