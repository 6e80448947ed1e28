#pragma once

#include <QAbstractItemModel>
#include <QStringList>

// The files sent with a message, as a tree of one root ("Email files
// attachment") whose children are the files in the order they were added.
// The same file may be listed twice; it is then sent twice. A file that
// disappears after it was added stays listed (drawn as missing) and its path
// is still sent.
class WMEKAttachmentModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Role {
        PathRole = Qt::UserRole + 1, // the full path (files only)
        SizeTextRole,                // the size text read when the file was added
        ExistsRole,                  // whether the file is there now
    };

    explicit WMEKAttachmentModel(QObject *parent = nullptr);

    QStringList paths() const;
    int fileCount() const { return int(m_files.size()); }
    // Appends the files in order, reading each size once.
    void addFiles(const QStringList &paths);
    void removeFile(int index);
    void removeAll();
    void setPaths(const QStringList &paths);

    QModelIndex rootIndex() const;
    QModelIndex fileIndex(int i) const;
    // The file a row of the list stands for (-1: the root or nothing).
    static int fileNumber(const QModelIndex &index);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Only local file names are accepted; any drop lands at the end of the
    // root's files. A drop does not mark the document edited.
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

Q_SIGNALS:
    // Files came by a drop.
    void filesDropped(const QStringList &paths);

private:
    struct File
    {
        QString path;
        QString sizeText;
    };
    QList<File> m_files;
};

// "%0.1f KB" up to 1000 KB, "%0.1f MB" above, empty for nothing or an
// unreadable size (negative).
QString wmekAttachmentSizeText(qint64 bytes);
// "No files", "1 attached file", "%d attached files".
QString wmekAttachmentCountText(int count);
// The local files a drag offers (empty: none).
QStringList wmekDroppedFileNames(const QMimeData *data);
