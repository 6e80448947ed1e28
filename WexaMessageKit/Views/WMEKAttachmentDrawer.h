#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QMenu;
class QPushButton;
class QTreeView;
class WMEKAttachmentModel;
class WTKImageTextCellDelegate;

// The attachment drawer of a composition window: the list of attached files
// under its root row, add and remove buttons and a count. Files are added
// with the open panel or by dropping them on the list; a double click opens
// a file that is still there, and the contextual menu reveals it.
class WMEKAttachmentDrawer : public QWidget
{
    Q_OBJECT
public:
    explicit WMEKAttachmentDrawer(QWidget *parent = nullptr);
    ~WMEKAttachmentDrawer() override;

    WMEKAttachmentModel *model() const { return m_model; }
    QStringList paths() const;

    // Adds the files in order (duplicates too) and shows the root open.
    void addAttachedFiles(const QStringList &paths);
    void removeAllAttachedFiles();
    // The add button: the open panel's files, marking the document edited.
    void addAttachment();
    // The remove button and the Delete key: the selected file goes, marking
    // the document edited; the last file is selected after.
    void removeAttachment();
    // Double click: each selected file that exists opens with its application.
    void activateSelected();
    // The contextual menu for a row (nullptr: none is offered); made once.
    QMenu *menuForRow(int row);

    QTreeView *attachmentOutlineView() const { return m_outline; }
    QPushButton *attachmentAddButton() const { return m_add; }
    QPushButton *attachmentRemoveButton() const { return m_remove; }
    QLabel *attachmentStatusTextField() const { return m_status; }

    // Replaceable for tests: the open panel, opening and revealing a file.
    std::function<QStringList()> chooseFiles;
    std::function<void(const QString &path)> openFile;
    std::function<void(const QString &path)> revealFile;

Q_SIGNALS:
    // A user edit (add button, remove); drops are not edits.
    void edited();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateStatus();
    void selectionChanged();

    WMEKAttachmentModel *m_model = nullptr;
    QTreeView *m_outline = nullptr;
    WTKImageTextCellDelegate *m_cell = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    QLabel *m_status = nullptr;
    QMenu *m_menu = nullptr;
};
