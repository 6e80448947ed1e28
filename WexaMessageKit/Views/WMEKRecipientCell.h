#pragma once

#include <QColor>
#include <QRect>
#include <QStyledItemDelegate>

#include <memory>

class QPainter;
class WTKLargeImageTextCell;

// Where a recipient row sits in the lozenge that joins the rows of one
// message: 0 none (header, placeholder), 1 alone, 2 first, 3 middle, 4 last.
// Every row of a mass mailing is alone.
int wmekRecipientDrawMode(int row, int recipientCount, bool massMailing);
// The rim of a recipient lozenge and of the template button: the darker
// blue of the gradients when on (chosen), light grey when off.
QColor wmekLozengeRimColor(bool on);
// The remove button of a row: 12 points wide, 20 from the right edge.
QRect wmekRecipientButtonRect(const QRect &cell);
// Draws the lozenge part of one row; the cell is 16 points narrower than the row.
void wmekDrawRecipientLozenge(QPainter &painter, const QRect &cell, int drawMode, bool selected);

// Draws the rows of the recipient table: the header, the placeholder and the
// recipients with their image, name, address and remove button.
class WMEKRecipientCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // Item data roles the table model answers.
    enum Role {
        DrawModeRole = Qt::UserRole + 1,
        SelectedRole,
        SubtitleRole,
        KindRole, // 0 header, 1 placeholder, 2 recipient
        ImageRole // "ToPerson", "CcPerson", "BccPerson", "PersonFailed", "PersonSuccess"
    };
    explicit WMEKRecipientCell(QObject *parent = nullptr);
    ~WMEKRecipientCell() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    // The cell drawing a recipient's picture, name and address.
    const WTKLargeImageTextCell &textCell() const { return *m_textCell; }

Q_SIGNALS:
    void removeClicked(int row);

private:
    // Draws a recipient's picture, name and address; painting sets it up
    // for each row.
    const std::unique_ptr<WTKLargeImageTextCell> m_textCell;
};

// The small person pictures of the rows, drawn: blue To, green Cc, grey Bcc,
// red failed, green tick sent.
QImage wmekRecipientImage(const QString &name, int size = 24);
