#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class CWTemplate;
class QMenu;
class QPushButton;
class QUrl;
class QTreeWidget;

// The files attached to a template, in a small window of their own: a list
// under its "Email File Attachment" root with each file's name and size (a
// file that is gone in red), and the buttons that add and remove files.
// Every change is made in the template's context; changed() asks for a save.
class CWAttachmentList : public QWidget
{
    Q_OBJECT
public:
    explicit CWAttachmentList(QWidget *parent = nullptr);

    // Shows the files of that template (none: an empty list).
    void setTemplate(CWTemplate *t);
    void addAttachedFiles(const QStringList &paths);
    void removeSelectedAttachment();
    // The add button: files chosen in an open panel by default.
    std::function<QStringList()> chooseFiles;

    QTreeWidget *outline() const { return m_outline; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *removeButton() const { return m_remove; }

    // The menu of a row: "Reveal in Finder", enabled for a file that is
    // there; nullptr for the root or without exactly one row selected.
    QMenu *menuForItem(class QTreeWidgetItem *item);
    // Files dropped on the list join the template (while one is shown).
    bool dropFiles(const QList<QUrl> &urls);

    // "%0.1f MB" above 1000 KB, "%0.1f KB" above 0, else nothing.
    static QString sizeText(qint64 bytes);

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reload();

    QPointer<CWTemplate> m_template;
    QTreeWidget *m_outline = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    QMenu *m_menu = nullptr;
};
