#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QAbstractItemView;
class QAction;
class QHeaderView;
class QMenu;
class QWidget;

// Column management of a list: the pull-down button in the header corner
// whose menu lists every column (ticked when shown), then "Reset To Default"
// and "Auto resize all columns". The list's delegate decides through the
// callbacks which columns may be hidden and which are shown by default;
// nothing is kept here (the delegate learns of every change).
//
// A column is the header's logical index.
class WTKColumnsManagement : public QObject
{
    Q_OBJECT
public:
    // The list's delegate callbacks; an empty function or an empty answer
    // means the delegate does not answer.
    struct Callbacks
    {
        std::function<bool(QMenu *)> willOpenColumnsManagementMenu;
        std::function<std::optional<bool>(int column)> columnShouldHide;
        std::function<void(int column)> willAddManagedTableColumn;
        std::function<void(int column)> didAddManagedTableColumn;
        std::function<void(int column)> willRemoveManagedTableColumn;
        std::function<void(int column)> didRemoveManagedTableColumn;
        std::function<std::optional<QList<int>>(const QList<int> &all)> resetTableColumnsToDefaults;
        // After the menu showed, hid, reset or resized columns: a list that
        // keeps its columns under keys of its own stores them then.
        std::function<void()> columnsChosen;
    };

    // logName names the list's menu method in the incoherency line.
    WTKColumnsManagement(QAbstractItemView *view, QHeaderView *(*header)(QAbstractItemView *),
                         QString logName);
    ~WTKColumnsManagement() override;

    void setCallbacks(Callbacks callbacks);

    // Column management on (a corner pull-down of the header style); off keeps
    // whatever was installed before.
    void activateColumnsManagement(bool on, int headerStyle = 0);
    // A plain corner view instead, without a menu.
    void activateNMCorner();
    // A corner view of the list's own (a dark one for a HUD list), without a
    // menu; the list takes it over.
    void setCornerView(QWidget *corner);
    bool reorder() const;
    QWidget *cornerButton() const;
    QMenu *popupMenu() const;

    void removeTableColumnFromMenu(int column);
    // Rebuilds the column menu (it runs each time the menu opens). With Alt
    // (Option) held, columns are listed in display order instead of by title.
    void menuNeedsUpdate(QMenu *menu, Qt::KeyboardModifiers modifiers);
    // The items' actions. With Alt held, a shown column stays at its place.
    void _wtkMenuItemActivated(QAction *item, Qt::KeyboardModifiers modifiers);
    void _wtkMenuItemDefaultsActivated();
    void _wtkMenuItemAutosizeActivated();

    // Saves the columns' order, widths and hidden state in the user defaults
    // under the name ("NSTableView Columns <name>" and "NSTableView Hidden
    // Columns <name>") whenever they change, and restores them now. Columns
    // are known by their identifiers. An empty name stops saving.
    void setAutosaveName(const QString &name);
    QString autosaveName() const;
    void saveColumnLayout() const;
    void restoreColumnLayout();

    // Places the corner view at the right end of the header (the view calls
    // it whenever it lays out its header).
    void layoutCorner();

    // Fits the shown columns into the view's width, the last one taking the rest.
    static void sizeColumnsToFit(QAbstractItemView *view, QHeaderView *header);
    static void sizeLastColumnToFit(QAbstractItemView *view, QHeaderView *header);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
