#pragma once

#include <QFileDialog>

namespace platform {

// An open panel in which files and folders alike are chosen, several at
// once: the desktop's own dialog cannot do both, so this one is always the
// toolkit's. Open (or a double click on a file) answers every selected item,
// folders included, with filesSelected(); a double click on a folder still
// opens it. A name typed in the name field that names a folder answers that
// folder. A name that does not exist is refused as the toolkit's dialog
// refuses it.
class FilesAndFoldersPanel : public QFileDialog
{
    Q_OBJECT

public:
    FilesAndFoldersPanel(QWidget *parent, const QString &title, const QString &directory);

    void accept() override;

private:
    void showSelectionInNameField();
};

} // namespace platform
