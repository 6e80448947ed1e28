#pragma once

#include "platform/ui/ArrangedObjectsModel.h"

#include "WABTableColumns.h"

#include <QDateTime>

#include <functional>

class WABProject;

// The project list as a table: one column per identifier of the list, with
// the header texts and the display values the list shows (dates, the time
// left, the category's name); the cells' pictures are drawn by the list's
// delegate. The box decides what the overdue and before-due cells say.
class WABProjectListModel : public platform::ArrangedObjectsModel
{
    Q_OBJECT

public:
    // FlagImageRole: the picture of the "hasNote" and "contacts" cells (empty: none).
    // Qt::ForegroundRole: the row's text colour (grey while quick-edited, the
    // category's colour when the appearance asks for it, else black).
    // StatusFlagRole: the status check box's state; set, it is the state the
    // box was clicked to. StatusEnabledRole: the box takes clicks (a project
    // of the active box that the details pane is not quick-editing).
    enum Roles {
        SubTitleRole = Qt::UserRole + 10,
        OverdueImageRole,
        StatusFlagRole,
        CategoryColorRole,
        FlagImageRole,
        StatusEnabledRole,
        // Set: the level clicked in the priority cell.
        PriorityLevelRole
    };

    WABProjectListModel(platform::ArrayController *controller, const QStringList &identifiers,
                        QObject *parent = nullptr);

    // The coded columns of the list, in their first order.
    static QStringList defaultColumnIdentifiers();
    // Those, then one column per custom-field label.
    static QStringList allColumnIdentifiers(const QStringList &customFieldLabels);
    // "customFieldValueForLabel:" and the label: the column of that label's
    // values; its header is the label itself.
    static QString customFieldColumn(const QString &label);
    static bool isCustomFieldColumn(const QString &identifier);
    static QString headerTitle(const QString &identifier);
    // The picture the header shows instead of the title (the status, overdue
    // and note columns); empty for the others. Its title is then the tool tip.
    static QString headerImageName(const QString &identifier);
    // The column's width limits, first width and whether its cells are
    // edited in place.
    static WABTableColumns::Column column(const QString &identifier);
    // The key a click on the column's header sorts by; empty for the columns
    // that show a picture worked out when drawn.
    static QString sortKey(const QString &identifier);
    // The name a column is kept under in the saved layout ("beforeDue" and
    // "category" for the columns of "beforedue" and "primaryCategoryId"),
    // and back; a name the layout does not rename stands for itself.
    static QString savedColumnName(const QString &identifier);
    static QString columnOfSavedName(const QString &name);

    int box() const { return m_box; }
    void setBox(int box);
    qint64 statusMode() const { return m_statusMode; }
    void setStatusMode(qint64 mode) { m_statusMode = mode; }
    // The clock the overdue cells compare with (tests set it).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    QDateTime now() const { return m_clock ? m_clock() : QDateTime::currentDateTime(); }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Editing in place: whether a cell of a project may be edited now, and
    // what takes the value typed (true when it was taken). Without them no
    // cell is editable.
    using MayEdit = std::function<bool(const WABProject *project, const QString &identifier)>;
    using CommitEdit = std::function<bool(WABProject *project, const QString &identifier, const QVariant &value)>;
    void setCellEditing(MayEdit mayEdit, CommitEdit commit);
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // What takes the state the status check box of a project was clicked to.
    void setStatusFromCheck(std::function<void(WABProject *project, int flag)> apply) { m_statusFromCheck = std::move(apply); }
    // What takes the level clicked in the priority cell of a project.
    void setPriorityChosen(std::function<void(WABProject *project, int level)> apply) { m_priorityChosen = std::move(apply); }
    // The project the details pane is quick-editing, drawn grey.
    void setQuickEditedCheck(std::function<bool(const WABProject *project)> check) { m_isQuickEdited = std::move(check); }

    // Rows are dragged out as project URIs; a drag never starts on the
    // status check box or the priority slider, and nothing is dropped here.
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::IgnoreAction; }

private:
    int m_box = 0;
    qint64 m_statusMode = 0;
    std::function<QDateTime()> m_clock;
    MayEdit m_mayEdit;
    std::function<bool(const WABProject *)> m_isQuickEdited;
    CommitEdit m_commitEdit;
    std::function<void(WABProject *, int)> m_statusFromCheck;
    std::function<void(WABProject *, int)> m_priorityChosen;
};
