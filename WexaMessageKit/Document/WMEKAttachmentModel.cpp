#include "WMEKAttachmentModel.h"

#include "WMEKRecipient.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QFont>
#include <QColor>
#include <QIcon>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QUrl>

namespace {

constexpr quintptr kRootId = 0;
constexpr quintptr kFileId = 1;

// A paper clip, and the warning triangle of a missing file.
QIcon clipImage()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 100, 115), 1.4));
    p.drawRoundedRect(QRectF(5, 1.5, 6, 13), 3, 3);
    p.drawLine(QPointF(8, 4.5), QPointF(8, 11.5));
    return QIcon(pm);
}

QIcon alertImage()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(150, 100, 0), 1));
    p.setBrush(QColor(250, 200, 40));
    p.drawPolygon(QPolygonF({ QPointF(8, 1), QPointF(15, 14.5), QPointF(1, 14.5) }));
    p.setPen(QPen(Qt::black, 1.6));
    p.drawLine(QPointF(8, 5.5), QPointF(8, 10));
    p.drawPoint(QPointF(8, 12.5));
    return QIcon(pm);
}

QFont rowFont(bool bold)
{
    QFont f;
    f.setPointSize(11);
    f.setBold(bold);
    return f;
}

} // namespace

QString wmekAttachmentSizeText(qint64 bytes)
{
    if (bytes < 0)
        return {};
    // Single precision, as the sizes were always worked out.
    const float kb = float(bytes) * 0.0009765625f;
    if (kb > 1000.0f)
        return wmekString(QStringLiteral("%0.1f MB")).replace(QStringLiteral("%0.1f"), QString::number(kb / 1024.0f, 'f', 1));
    if (kb > 0.0f)
        return wmekString(QStringLiteral("%0.1f KB")).replace(QStringLiteral("%0.1f"), QString::number(kb, 'f', 1));
    return {};
}

QString wmekAttachmentCountText(int count)
{
    if (count <= 0)
        return wmekString(QStringLiteral("No files"));
    if (count == 1)
        return wmekString(QStringLiteral("1 attached file"));
    return wmekString(QStringLiteral("%d attached files")).replace(QStringLiteral("%d"), QString::number(count));
}

QStringList wmekDroppedFileNames(const QMimeData *data)
{
    QStringList out;
    if (!data || !data->hasUrls())
        return out;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            out << url.toLocalFile();
    }
    return out;
}

WMEKAttachmentModel::WMEKAttachmentModel(QObject *parent) : QAbstractItemModel(parent) { }

QStringList WMEKAttachmentModel::paths() const
{
    QStringList out;
    out.reserve(m_files.size());
    for (const File &f : m_files)
        out << f.path;
    return out;
}

void WMEKAttachmentModel::addFiles(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    beginInsertRows(rootIndex(), int(m_files.size()), int(m_files.size() + paths.size() - 1));
    for (const QString &path : paths) {
        const QFileInfo info(path);
        m_files.append({ path, wmekAttachmentSizeText(info.isFile() ? info.size() : -1) });
    }
    endInsertRows();
}

void WMEKAttachmentModel::removeFile(int i)
{
    if (i < 0 || i >= m_files.size())
        return;
    beginRemoveRows(rootIndex(), i, i);
    m_files.removeAt(i);
    endRemoveRows();
}

void WMEKAttachmentModel::removeAll()
{
    if (m_files.isEmpty())
        return;
    beginRemoveRows(rootIndex(), 0, int(m_files.size() - 1));
    m_files.clear();
    endRemoveRows();
}

void WMEKAttachmentModel::setPaths(const QStringList &paths)
{
    removeAll();
    addFiles(paths);
}

QModelIndex WMEKAttachmentModel::rootIndex() const
{
    return createIndex(0, 0, kRootId);
}

QModelIndex WMEKAttachmentModel::fileIndex(int i) const
{
    return index(i, 0, rootIndex());
}

int WMEKAttachmentModel::fileNumber(const QModelIndex &index)
{
    return index.isValid() && index.internalId() == kFileId ? index.row() : -1;
}

QModelIndex WMEKAttachmentModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0)
        return {};
    if (!parent.isValid())
        return row == 0 ? rootIndex() : QModelIndex();
    if (parent.internalId() == kRootId && row >= 0 && row < m_files.size())
        return createIndex(row, 0, kFileId);
    return {};
}

QModelIndex WMEKAttachmentModel::parent(const QModelIndex &child) const
{
    return child.isValid() && child.internalId() == kFileId ? rootIndex() : QModelIndex();
}

int WMEKAttachmentModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return 1;
    return parent.internalId() == kRootId ? int(m_files.size()) : 0;
}

int WMEKAttachmentModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant WMEKAttachmentModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int i = fileNumber(index);
    if (i < 0) {
        switch (role) {
        case Qt::DisplayRole:
            return wmekString(QStringLiteral("Email files attachment"));
        case Qt::DecorationRole:
            return clipImage();
        case Qt::FontRole:
            return rowFont(true);
        case Qt::ForegroundRole:
            return QColor(Qt::black);
        default:
            return {};
        }
    }
    const File &f = m_files.at(i);
    const QFileInfo info(f.path);
    const bool exists = info.exists();
    switch (role) {
    case Qt::DisplayRole:
        return info.fileName();
    case Qt::ToolTipRole:
    case PathRole:
        return f.path;
    case Qt::DecorationRole:
        return exists ? QFileIconProvider().icon(info) : alertImage();
    case Qt::FontRole:
        return rowFont(false);
    case Qt::ForegroundRole:
        return exists ? QColor(Qt::black) : QColor(Qt::red);
    case SizeTextRole:
        return exists ? f.sizeText : QString();
    case ExistsRole:
        return exists;
    default:
        return {};
    }
}

Qt::ItemFlags WMEKAttachmentModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    if (fileNumber(index) < 0)
        return Qt::ItemIsEnabled | Qt::ItemIsDropEnabled; // the root is never selected
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QStringList WMEKAttachmentModel::mimeTypes() const
{
    return { QStringLiteral("text/uri-list") };
}

Qt::DropActions WMEKAttachmentModel::supportedDropActions() const
{
    // A message attaches the file where it lies: a drop taken as a move
    // would let the file manager delete the very file the message names
    // (the drawer takes every drop as a copy).
    return Qt::CopyAction | Qt::LinkAction;
}

bool WMEKAttachmentModel::canDropMimeData(const QMimeData *data, Qt::DropAction, int, int, const QModelIndex &) const
{
    return !wmekDroppedFileNames(data).isEmpty();
}

bool WMEKAttachmentModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int, int, const QModelIndex &)
{
    if (action == Qt::IgnoreAction)
        return true;
    const QStringList files = wmekDroppedFileNames(data);
    if (files.isEmpty())
        return false;
    addFiles(files);
    Q_EMIT filesDropped(files);
    return true;
}
