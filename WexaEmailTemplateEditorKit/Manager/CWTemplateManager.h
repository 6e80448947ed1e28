#pragma once

#include "CWTemplateImageBrowserView.h"

#include "platform/foundation/Predicate.h"

#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <optional>

class CWLockButton;
class CWNewTemplateSheet;
class CWTemplate;
class CWTemplateEditorController;
class CWTemplateGroup;
class WCMKEmail;
class WTKBorderView;
class WTKHeaderCellView;
class QMimeData;
class QSlider;
class QSplitter;
class QListView;
class QStandardItem;
class QStandardItemModel;
class QTreeView;
class QWidget;

namespace platform {
class ManagedObjectContext;
}

// Where the manager's templates live: the application's template store.
class CWTemplateManagerDataSource
{
public:
    virtual ~CWTemplateManagerDataSource() = default;
    virtual platform::ManagedObjectContext *managedObjectContext() = 0;
};

class CWTemplateManager;
class QMenu;

// Who hears of the clicks on templates: the application's mail templates.
class CWTemplateManagerDelegate
{
public:
    virtual ~CWTemplateManagerDelegate() = default;
    // A double click on a template of the grid, or on a selected row of the table.
    virtual void templateWasDoubleClickedAtIndex(CWTemplateManager *manager, int index) = 0;
    // A right click in the grid, on a template (its index) or beside them (-1).
    virtual void templateWasRightClickedAtIndex(CWTemplateManager *manager, int index, const QPoint &globalPosition) = 0;
    // The table's contextual menu; none: the table has no menu.
    virtual QMenu *contextualMenuFromTemplateManager(CWTemplateManager *manager) = 0;
};

// One item of the source list.
struct CWSourceItem
{
    enum Kind { LibraryHeader, All, Plain, Html, GroupsHeader, Group, InvitationsHeader, Events, Tasks };
    Kind kind = All;
    QString name;
    bool selectable = false;
    int number = 0;
    CWTemplateGroup *group = nullptr;
    bool isHeader() const { return kind == LibraryHeader || kind == GroupsHeader || kind == InvitationsHeader; }
};

// The template browser: a source list (all, plain, HTML, the user's groups,
// the invitation templates of events and tasks) with counts, the templates
// of the chosen source filtered by name, and the commands that make, copy,
// retype and delete templates and groups. It keeps no store of its own.
class CWTemplateManager : public QObject
{
    Q_OBJECT
public:
    explicit CWTemplateManager(QObject *parent = nullptr);
    ~CWTemplateManager() override;
    static CWTemplateManager *sharedInstance();

    void setDataSource(CWTemplateManagerDataSource *dataSource) { m_dataSource = dataSource; }
    // Not owned.
    void setDelegate(CWTemplateManagerDelegate *delegate) { m_delegate = delegate; }
    CWTemplateManagerDelegate *delegate() const { return m_delegate; }
    void setShowGroupsNode(bool show) { m_showGroups = show; rebuildSources(); }
    bool showGroupsNode() const { return m_showGroups; }
    void setShowInvitationsNode(bool show) { m_showInvitations = show; rebuildSources(); }
    bool showInvitationsNode() const { return m_showInvitations; }

    // The source list, top-level rows first, group rows after the groups
    // header (sorted by name, case ignored).
    const QList<CWSourceItem> &sourceItems() const { return m_sources; }
    int rowOf(CWSourceItem::Kind kind) const;
    // The filter of a row and the filter text ("name contains[cd] %@").
    platform::Predicate predicateForRow(int row, const QString &filterText = {}) const;
    // The templates a row shows, sorted by name.
    QList<CWTemplate *> arrangedTemplates(int row, const QString &filterText = {}) const;
    // Every stored template; a failed fetch is told to the user and gives none.
    QList<CWTemplate *> allTemplates() const;
    void updateNodesCount();

    // Commands. The selected source row decides where a new template goes.
    void setSelectedRow(int row) { m_selectedRow = row; }
    int selectedRow() const { return m_selectedRow; }
    // A new template: the defaults (in the chosen group, when a group is
    // chosen), the mode and invitation kind given and the title, when there
    // is one, as its name. It is saved, shown selected among all templates
    // (the filter emptied) and counted. createNewTemplate() makes an
    // ordinary plain one.
    CWTemplate *createNewTemplate();
    CWTemplate *createNewTemplateWithModeAndTypeAndTitle(int mode, int invitation, const QString &title);
    CWTemplate *duplicate(CWTemplate *original);
    // A new template from a message: the defaults of a new template, the
    // title as its name when one is given, and what the message has (see
    // copyEmailIntoTemplate). It is saved, counted and, when the chosen
    // source shows it, selected.
    CWTemplate *createNewTemplateWithEmail(const WCMKEmail &email, const QString &title = {});
    // Copies each property the message has, and only those: its title into
    // subject, its sender and sender name into from and fromName, its edition
    // mode into mode, its text and HTML bodies, and its text format into
    // encoding.
    static void copyEmailIntoTemplate(const WCMKEmail &email, CWTemplate *t);
    // Duplicate: a copy of the selected template, selected, with its name
    // open for editing in the table when the table is shown (the only
    // editing the table allows). The copy, or null without a selection.
    CWTemplate *duplicateActivated();
    // A name typed in the table; an empty one, or the same, changes nothing.
    void renameTemplate(CWTemplate *t, const QString &name);
    // The edit sheet's answer: mode pop-up 0 (normal) or 1 (HTML), type, title.
    // A rich-text template stays rich when "normal" is chosen.
    void applyEditSheet(CWTemplate *t, int modeIndex, int invitation, const QString &title);
    void deleteTemplates(const QList<CWTemplate *> &templates);
    CWTemplateGroup *createNewTemplateGroup();
    // An empty name is ignored.
    void renameGroup(CWTemplateGroup *group, const QString &name);
    void deleteGroup(CWTemplateGroup *group);
    void removeFromGroup(CWTemplate *t, CWTemplateGroup *group);

    // Dragging templates: a "JXDraggedTemplates" list of their uniqueIds.
    static QMimeData *mimeDataForTemplates(const QList<CWTemplate *> &templates);
    // A drop on the source list: only dragged templates, only on a group
    // row itself (childIndex -1). The selected templates join the group.
    bool acceptDrop(const QMimeData *data, int row, int childIndex, const QList<CWTemplate *> &selected);
    // Whether such a drop would be taken (nothing changes).
    bool canAcceptDrop(const QMimeData *data, int row, int childIndex) const;

    bool saveTemplate();

    // The commands of menus and buttons. The sheet names a new template or
    // edits the selected one; it is made on first use.
    void newTemplateActivated();
    void renameActivated();
    CWNewTemplateSheet *newTemplateSheet();
    // delete: asks before deleting the selected templates (or, in a group,
    // before removing them from it); an invitation source beeps. Whether a
    // question was asked.
    bool deleteActivated();
    // The delete command is enabled only while templates are selected.
    bool canDelete() const { return !selectedTemplates().isEmpty(); }
    // The Delete key in the source list: asks before deleting the selected
    // group; any other row beeps. Whether a question was asked.
    bool deleteGroupActivated();
    // Shows the templates as a table or as a grid of pictures; the choice is
    // kept in "DisplayTemplateAsTable". The toggle that is on is locked.
    void tableActivated();
    void listActivated();
    bool isDisplayingTable() const { return m_displayTable; }

    // The view: source list, browser over the template editor. Made on the
    // first call; it is a window of its own until a window takes it in, and
    // it is deleted when the application's event loop ends: a widget must go
    // while the application still works, and the shared manager itself lives
    // until the program's static objects are destroyed, long after.
    QWidget *templateManagerView();
    // The view when it was made and not yet deleted, else null; never makes it.
    QWidget *madeTemplateManagerView() const;
    QTreeView *sourceView() const;
    CWTemplateImageBrowserView *templateBrowserView() const;
    QListView *templateTableView() const;
    WTKHeaderCellView *templateTableHeader() const;
    WTKBorderView *templateTableCornerView() const;
    CWLockButton *tableButton() const;
    CWLockButton *listButton() const;
    // The filter field: the chosen source's templates whose name contains
    // its text, case and diacritics ignored.
    QLineEdit *filterField() const { return m_filterField; }
    // Adds the host's button to the white bar under the templates, after
    // those added before.
    void addActionButton(QWidget *button);
    QWidget *bottomBar() const;
    // The zoom slider: the browser's pictures from smallest (0) to largest (100).
    QSlider *zoomSlider() const;
    void zoomSliderActivated(int value);
    void filterActivated(const QString &text);
    // The source list's width a proposal becomes: between 100 and 300 points.
    static int constrainedSourceWidth(int proposed);
    // The source list's width at start: the one kept in
    // "CWSourceTemplateWidth" when it lies between 100 and 300, else 200.
    static int sourceWidth();
    // How wide the view must be for the source list to have that width
    // beside the templates and their editor.
    int preferredViewWidth() const;
    // Selects a source row in the list (and shows its templates).
    void selectSourceRow(int row);
    CWTemplateEditorController *editor() const;
    // The split between the template browser (first) and the editor.
    QSplitter *templateSplitView() const;
    void reloadBrowserView();

    // The templates selected in the browser, in its order.
    QList<CWTemplate *> selectedTemplates() const;
    // Selects this template in the chosen source; one it does not show is
    // looked for among all templates (the filter cleared).
    void selectTemplate(CWTemplate *t);
    // All Templates chosen, the filter cleared.
    void showAllTemplates();
    // The row of a group in the source list, -1 when it has none.
    int rowOfGroup(const CWTemplateGroup *group) const;
    // Whether the groups show under their header. A click on the header
    // folds them away or brings them back; folding away the chosen group
    // chooses All Templates. A new group, or the deletion of one, shows them.
    bool groupsExpanded() const { return m_groupsExpanded; }
    void setGroupsExpanded(bool expanded);
    // The picture of a source item ("AllTemplates16", "Folder16", …); none for a header.
    static QString sourceImageName(CWSourceItem::Kind kind);

Q_SIGNALS:
    void sourcesChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    platform::ManagedObjectContext *context() const;
    // Every stored template, nothing when the fetch failed (told to the user).
    std::optional<QList<CWTemplate *>> fetchAllTemplates() const;
    const CWSourceItem *selectedSource() const;
    // A new template named "Template Name" (or `title`), in the chosen group
    // when a group is the source shown; null without a store.
    CWTemplate *insertTemplate(const QString &title);
    void showTableOrGrid(bool table);
    void newTemplateSheetDone();
    void rebuildSources();
    void reloadSourceModel();
    void tableNameEdited(QStandardItem *item);

    CWTemplateManagerDataSource *m_dataSource = nullptr;
    CWTemplateManagerDelegate *m_delegate = nullptr;
    QPointer<QSlider> m_zoomSlider;
    QPointer<QWidget> m_bottomBar;
    bool m_showGroups = false;
    bool m_showInvitations = false;
    bool m_groupsExpanded = true;
    int m_selectedRow = 1;
    QList<CWSourceItem> m_sources;
    // The view and what lives in it: all of it goes with the view.
    QPointer<QSplitter> m_view;
    QPointer<QTreeView> m_sourceView;
    QPointer<QStandardItemModel> m_sourceModel;
    bool m_reloadingSources = false; // the rows change, the user renames nothing
    QPointer<CWTemplateImageBrowserView> m_browser;
    QPointer<QListView> m_table;
    QPointer<QWidget> m_tableHeader; // the column header and its corner
    QPointer<CWLockButton> m_tableButton;
    QPointer<CWLockButton> m_listButton;
    QPointer<CWNewTemplateSheet> m_sheet;
    bool m_displayTable = false;
    QPointer<QSplitter> m_split;
    QPointer<QStandardItemModel> m_browserModel;
    // The rows a drag takes: they become the selection.
    QMimeData *dragDataForRows(const QModelIndexList &rows);
    bool m_reloadingBrowser = false; // the items change, the user edits nothing
    // Drives the editor widgets of the view; deleted with it.
    QPointer<CWTemplateEditorController> m_editor;
    QString m_filterText;
    QPointer<QLineEdit> m_filterField;
};

inline const QString kJXDraggedTemplates = QStringLiteral("JXDraggedTemplates");
