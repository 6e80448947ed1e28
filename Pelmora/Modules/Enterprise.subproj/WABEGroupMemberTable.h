#pragma once

#include <QTableWidget>

#include <functional>

// One of the two member tables of the enterprise group editor (all
// contacts, the group's members). Rows drag to the other table only, under
// a type private to the editor; what the rows are and what a drop does is
// the editor's business, reached through two functions.
class WABEGroupMemberTable : public QTableWidget
{
    Q_OBJECT

public:
    static constexpr const char *internalType = "application/x-WABEnterpriseGroupeKeynoteControllerInternal";

    explicit WABEGroupMemberTable(int columns, QWidget *parent = nullptr);

    // Called when a drag of the selected rows starts.
    void setDragStarted(std::function<void()> started) { m_started = std::move(started); }
    // Called for a drop of the private type from source; true when taken.
    void setDropHandler(std::function<bool(QObject *source)> handler) { m_drop = std::move(handler); }

    // Whether a drag of data from source may end on this table: only the
    // private type, and only from another table than this one.
    bool acceptsDrag(const QMimeData *data, QObject *source) const;

    // The width of the members table's role column in a viewport: what its
    // pop-ups and title want, but never so much that the first column is
    // narrower than its title needs; the first column takes the rest.
    static int roleColumnWidth(int viewportWidth, int firstTitleWidth, int wanted);
    // Sizes the columns so: the first column's whole title shows. Called
    // when the table is resized and after its rows or titles change.
    void fitColumns();

protected:
    void resizeEvent(QResizeEvent *event) override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QList<QTableWidgetItem *> &items) const override;
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    std::function<void()> m_started;
    std::function<bool(QObject *)> m_drop;
};
