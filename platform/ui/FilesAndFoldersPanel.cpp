#include "FilesAndFoldersPanel.h"

#include <QAbstractItemView>
#include <algorithm>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>

namespace platform {

FilesAndFoldersPanel::FilesAndFoldersPanel(QWidget *parent, const QString &title, const QString &directory)
    : QFileDialog(parent, title, directory)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFiles);
    // The dialog names only the files of its selection in the name field;
    // the folders chosen are named there too.
    if (auto *list = findChild<QAbstractItemView *>(QStringLiteral("listView")); list && list->selectionModel())
        connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &FilesAndFoldersPanel::showSelectionInNameField);
}

void FilesAndFoldersPanel::showSelectionInNameField()
{
    auto *name = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    auto *list = findChild<QAbstractItemView *>(QStringLiteral("listView"));
    if (!name || !list || name->hasFocus())
        return;
    QStringList names;
    for (const QModelIndex &row : list->selectionModel()->selectedRows())
        names << row.data().toString();
    if (names.size() > 1) {
        for (QString &each : names)
            each = QLatin1Char('"') + each + QLatin1Char('"');
    }
    const QString text = names.join(QLatin1Char(' '));
    if (!text.isEmpty() && name->text() != text)
        name->setText(text);
}

void FilesAndFoldersPanel::accept()
{
    const QStringList chosen = selectedFiles();
    const bool allExist = !chosen.isEmpty() && std::all_of(chosen.begin(), chosen.end(), [](const QString &path) {
        return QFileInfo::exists(path);
    });
    if (!allExist) {
        // The dialog's own answer: a warning for a name that does not exist.
        QFileDialog::accept();
        return;
    }
    // The dialog itself would open a chosen folder instead of answering it.
    Q_EMIT filesSelected(chosen);
    QDialog::accept();
}

} // namespace platform
