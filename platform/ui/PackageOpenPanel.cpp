#include "PackageOpenPanel.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace platform {

PackageOpenPanel::PackageOpenPanel(QWidget *parent, const QString &title, const QString &directory,
                                   const QStringList &extensions)
    : QFileDialog(parent, title, directory)
    , m_extensions(extensions)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::Directory);
    setAcceptMode(QFileDialog::AcceptOpen);
    // The dialog opens a folder on a double click or Return; a package is
    // answered instead, so its views' events are looked at first.
    for (const char *name : {"listView", "treeView"}) {
        if (auto *view = findChild<QAbstractItemView *>(QLatin1String(name))) {
            view->installEventFilter(this);
            view->viewport()->installEventFilter(this);
        }
    }
}

bool PackageOpenPanel::isPackage(const QString &path) const
{
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink() && m_extensions.contains(info.suffix());
}

void PackageOpenPanel::accept()
{
    const QString chosen = selectedFiles().value(0);
    if (isPackage(chosen)) {
        m_chosen = QFileInfo(chosen).absoluteFilePath();
        QDialog::accept();
        return;
    }
    if (QFileInfo(chosen).isDir()) {
        // Not a package: gone into, as a person expects of a folder.
        setDirectory(chosen);
        if (auto *name = findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name->clear();
        return;
    }
    // The dialog's own answer: a warning for a name that does not exist.
    QFileDialog::accept();
}

bool PackageOpenPanel::eventFilter(QObject *watched, QEvent *event)
{
    QAbstractItemView *view = qobject_cast<QAbstractItemView *>(watched);
    if (!view && watched)
        view = qobject_cast<QAbstractItemView *>(watched->parent());
    if (!view)
        return QFileDialog::eventFilter(watched, event);
    QModelIndex index;
    if (event->type() == QEvent::MouseButtonDblClick && watched == view->viewport())
        index = view->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
    else if (event->type() == QEvent::KeyPress && watched == view) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            index = view->currentIndex();
    }
    if (index.isValid()) {
        const QString path = index.data(QFileSystemModel::FilePathRole).toString();
        if (isPackage(path)) {
            m_chosen = QFileInfo(path).absoluteFilePath();
            QDialog::accept();
            return true;
        }
    }
    return QFileDialog::eventFilter(watched, event);
}

} // namespace platform
