#pragma once

#include "WABListCellContext.h"
#include "WABListDisplay.h"
#include "WABMosswickRows.h"

#include "platform/ui/ArrangedObjectsModel.h"

#include <QColor>
#include <QDateTime>

#include <functional>

class QMimeData;
class WBRKTodo;

// The rows of the shared tasks table: a peer's arranged tasks, one column
// per shown identifier of WABMosswickColumns, in the colours of their
// labels. The status check box and the priority are edited in place when
// the task's state allows it; an edit goes to the edit handler, which
// changes the task and sends it to its owner.
class WABMosswickTableModel : public platform::ArrangedObjectsModel
{
    Q_OBJECT

public:
    // The appearance settings the rows follow.
    struct Look
    {
        int statusMode = 0;          // "3.2_TaskStatusMode": 1 three states
        int checkBoxColorMode = 0;   // "TaskCheckBoxButtonMode"
        bool colorWithLabel = false; // "ColorWithLabel"
        bool taskLightened = false;  // "TaskLightened"
        bool cancelledLightened = false;
        bool colorText = false;      // "WABLabelControllerColorText"
        bool colorBackground = false;
        double brightness = 0.0;
        static Look fromUserDefaults();
    };
    // What the title cell draws besides its text, as the task lists do:
    // struck out (completed or cancelled, by the display switches), and the
    // button of an occurrence that shows its source.
    enum Roles { TitleStruckOutRole = ObjectRole + 20, SourceButtonRole };
    // An edit of `column` (TASK_STATUS: the new status; TASK_PRIORITY: the
    // new priority); answers whether it was made.
    using EditHandler = std::function<bool(WBRKTodo *task, const QString &column, const QVariant &value)>;

    WABMosswickTableModel(platform::ArrayController *controller, const QStringList &columns, QObject *parent = nullptr);

    QStringList columns() const { return columnKeyPaths(); }
    void setColumns(const QStringList &identifiers) { setColumnKeyPaths(identifiers); }
    void setLook(const Look &look);
    const Look &look() const { return m_look; }
    // The colour of a task's label; invalid for none.
    void setLabelColor(std::function<QColor(const WBRKTodo *)> color) { m_labelColor = std::move(color); }
    void setTaskState(std::function<WABMosswickRows::TaskState(const WBRKTodo *)> state) { m_state = std::move(state); }
    void setEditHandler(EditHandler handler) { m_edit = std::move(handler); }
    // Rows dragged out: the drag data of their tasks. The status, priority
    // and percent-complete cells start no drag (they are operated by
    // clicking).
    void setDragData(std::function<QMimeData *(const QList<WBRKTodo *> &tasks)> make) { m_dragData = std::move(make); }
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }
    // Rows are drawn again (the quick edit or a peer's flag changed).
    void refreshRows();

    WBRKTodo *taskAt(int row) const;
    WABMosswickRows::TaskState stateOf(const WBRKTodo *task) const;

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The text of a cell of a task.
    static QString displayText(const WBRKTodo *task, const QString &column, const QDateTime &now);

private:
    // What the cells of one drawing share: the moment relative dates are
    // written against and the display switches of the preferences. Asking
    // the clock (the local zone) and the preferences at every cell made a
    // pass over a long table slow; they are read again after a second, when
    // the preferences change and when the rows are reset or refreshed.
    QColor labelColor(const WBRKTodo *task) const;

    WABListCellContext *m_cells; // owned as a child
    Look m_look;
    std::function<QColor(const WBRKTodo *)> m_labelColor;
    std::function<WABMosswickRows::TaskState(const WBRKTodo *)> m_state;
    std::function<QMimeData *(const QList<WBRKTodo *> &tasks)> m_dragData;
    EditHandler m_edit;
};
