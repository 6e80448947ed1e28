#include "WMEKRecipientTableModel.h"

#include "WMEKDocument.h"
#include "WMEKRecipientCell.h"
#include "WMEKRecipientPasteboard.h"

#include <QMimeData>

WMEKRecipientTableModel::WMEKRecipientTableModel(WMEKDocument *document)
    : QAbstractListModel(document)
    , m_document(document)
{
}

int WMEKRecipientTableModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    const int n = int(m_document->recipients().size());
    return n == 0 ? 2 : n + 1;
}

QVariant WMEKRecipientTableModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    const auto &recipients = m_document->recipients();
    const int n = int(recipients.size());
    if (row == 0) {
        if (role == Qt::DisplayRole)
            return QStringLiteral(" ") + wmekString(QStringLiteral("Recipients")).toUpper();
        if (role == WMEKRecipientCell::KindRole)
            return 0;
        return {};
    }
    if (n == 0) {
        if (role == Qt::DisplayRole)
            return wmekString(m_document->isMassMailing()
                                  ? QStringLiteral("Please add recipients\nby clicking the “Add” button.")
                                  : QStringLiteral("Please add recipients\nby editing the To or Bcc field\nor clicking the “Add” button."));
        if (role == WMEKRecipientCell::KindRole)
            return 1;
        return {};
    }
    if (row > n)
        return {};
    const WMEKRecipientPtr &r = recipients.at(row - 1);
    switch (role) {
    case Qt::DisplayRole:
        return r->displayName();
    case Qt::ToolTipRole:
        return r->toolTipDescription();
    case WMEKRecipientCell::KindRole:
        return 2;
    case WMEKRecipientCell::SubtitleRole:
        return r->storedEmailAddress();
    case WMEKRecipientCell::SelectedRole:
        return r->isSelected();
    case WMEKRecipientCell::DrawModeRole:
        return wmekRecipientDrawMode(row, n, m_document->isMassMailing());
    case WMEKRecipientCell::ImageRole:
        if (m_document->isMassMailing()) {
            if (r->deliveryStatus() == WMEKRecipient::Failed)
                return QStringLiteral("PersonFailed");
            if (r->deliveryStatus() == WMEKRecipient::Sent)
                return QStringLiteral("PersonSuccess");
            return m_useBcc ? QStringLiteral("BccPerson") : QStringLiteral("ToPerson");
        }
        return r->deliveryField() == 1 ? QStringLiteral("CcPerson")
            : r->deliveryField() == 2  ? QStringLiteral("BccPerson")
                                       : QStringLiteral("ToPerson");
    default:
        return {};
    }
}

Qt::ItemFlags WMEKRecipientTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = Qt::ItemIsDropEnabled;
    if (index.isValid() && index.row() > 0 && !m_document->recipients().isEmpty())
        f |= Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    else if (index.isValid())
        f |= Qt::ItemIsEnabled;
    return f;
}

QStringList WMEKRecipientTableModel::mimeTypes() const
{
    return wmekPersonDragTypes();
}

Qt::DropActions WMEKRecipientTableModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

bool WMEKRecipientTableModel::canDropMimeData(const QMimeData *data, Qt::DropAction, int, int, const QModelIndex &) const
{
    return !wmekPersonIdsFromMimeData(data).isEmpty();
}

bool WMEKRecipientTableModel::dropMimeData(const QMimeData *data, Qt::DropAction, int, int, const QModelIndex &)
{
    return m_document->dropContacts(wmekPersonIdsFromMimeData(data));
}

void WMEKRecipientTableModel::reload()
{
    beginResetModel();
    endResetModel();
}

void WMEKRecipientTableModel::setUseBcc(bool useBcc)
{
    m_useBcc = useBcc;
    reload();
}
