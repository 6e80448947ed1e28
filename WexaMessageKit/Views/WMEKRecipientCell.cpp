#include "WMEKRecipientCell.h"

#include "WTKButtonCellBase.h"
#include "WTKFontAdditions.h"
#include "WTKLargeImageTextCell.h"

#include "WFKColorAdditions.h"

#include <QEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// The list's own background, and the lozenge's rim: the darker blue of
// the gradients when chosen, light grey otherwise.
const QColor &listBackground()
{
    return WFKColorAdditions::mailLikeBackgroundColor();
}

// The large image-text cell of a recipient row: the name over the
// address, beside the person picture, on the lozenge part of the row in
// place of the Aqua background; a selected row writes white.
class RecipientTextCell : public WTKLargeImageTextCell
{
public:
    RecipientTextCell()
    {
        setDrawAquaProgressBackground(true);
        setFont(WTKButtonCellBase::systemFont(11));
        setSubPartFont(WTKButtonCellBase::systemFont(9));
        setSecondPartFont(WTKFontAdditions::fontWithName(QStringLiteral("Helvetica-Bold"), 10));
    }
    void setLozenge(const QRect &lozenge, int drawMode)
    {
        m_lozenge = lozenge;
        m_drawMode = drawMode;
    }

protected:
    void drawAquaPattern(QPainter &painter, const QRectF &, const WTKImageTextDrawContext &) override
    {
        wmekDrawRecipientLozenge(painter, m_lozenge, m_drawMode, isHighlighted());
    }

private:
    QRect m_lozenge;
    int m_drawMode = 0;
};

QColor grey(int n)
{
    return QColor(n, n, n);
}

// A rectangle with rounded corners only where asked.
QPainterPath roundedPath(const QRectF &r, qreal radius, bool top, bool bottom)
{
    QPainterPath path;
    const qreal rt = top ? radius : 0, rb = bottom ? radius : 0;
    path.moveTo(r.left() + rt, r.top());
    path.lineTo(r.right() - rt, r.top());
    if (rt > 0)
        path.quadTo(r.right(), r.top(), r.right(), r.top() + rt);
    path.lineTo(r.right(), r.bottom() - rb);
    if (rb > 0)
        path.quadTo(r.right(), r.bottom(), r.right() - rb, r.bottom());
    path.lineTo(r.left() + rb, r.bottom());
    if (rb > 0)
        path.quadTo(r.left(), r.bottom(), r.left(), r.bottom() - rb);
    path.lineTo(r.left(), r.top() + rt);
    if (rt > 0)
        path.quadTo(r.left(), r.top(), r.left() + rt, r.top());
    path.closeSubpath();
    return path;
}

QBrush vertical(const QRectF &r, const QColor &from, const QColor &to)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    return g;
}

} // namespace

int wmekRecipientDrawMode(int row, int recipientCount, bool massMailing)
{
    if (row < 1 || row > recipientCount)
        return 0;
    if (massMailing || recipientCount == 1)
        return 1;
    if (row == 1)
        return 2;
    return row == recipientCount ? 4 : 3;
}

QColor wmekLozengeRimColor(bool on)
{
    return on ? WFKColorAdditions::darkerBlueGradientColor() : QColor(170, 170, 170);
}

QRect wmekRecipientButtonRect(const QRect &cell)
{
    return QRect(cell.x() + cell.width() - 20, cell.y(), 12, cell.height());
}

void wmekDrawRecipientLozenge(QPainter &p, const QRect &cell, int mode, bool selected)
{
    const int x = cell.x(), y = cell.y(), h = cell.height();
    // The cell is 16 points narrower than the row it decorates.
    const int W = cell.width() + 16;
    p.fillRect(QRect(x, y, cell.width() + 18, h), listBackground());
    if (mode < 1 || mode > 4)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor outer = wmekLozengeRimColor(selected);
    QRectF o, i;
    QBrush inner;
    switch (mode) {
    case 1:
        o = QRectF(x + 5, y + 1, W - 10, h - 2);
        i = QRectF(x + 6, y + 2, W - 12, h - 4);
        inner = selected ? vertical(i, QColor(174, 210, 245), QColor(103, 122, 212)) : vertical(i, grey(253), grey(219));
        p.setBrush(outer);
        p.drawPath(roundedPath(o, 6, true, true));
        p.setBrush(inner);
        p.drawPath(roundedPath(i, 5, true, true));
        break;
    case 2:
        o = QRectF(x + 5, y, W - 10, h);
        i = QRectF(x + 6, y + 1, W - 12, h - 1);
        inner = selected ? vertical(i, QColor(174, 210, 245), QColor(142, 158, 226)) : vertical(i, grey(253), grey(245));
        p.setBrush(outer);
        p.drawPath(roundedPath(o, 6, true, false));
        p.setBrush(inner);
        p.drawPath(roundedPath(i, 5, true, false));
        p.fillRect(QRectF(x + 9, y + h - 1, W - 18, 1), selected ? QColor(103, 108, 207) : grey(223));
        break;
    case 3:
        o = QRectF(x + 5, y, W - 10, h);
        i = QRectF(x + 6, y, W - 12, h);
        p.fillRect(o, outer);
        p.fillRect(i, selected ? QColor(142, 158, 226) : grey(245));
        p.fillRect(QRectF(x + 9, y + h - 1, W - 18, 1), selected ? QColor(109, 114, 208) : grey(223));
        p.fillRect(QRectF(x + 9, y, W - 18, 1), selected ? QColor(192, 193, 230) : QColor(Qt::white));
        break;
    case 4:
        o = QRectF(x + 5, y, W - 10, h);
        i = QRectF(x + 6, y, W - 12, h - 1);
        inner = selected ? vertical(i, QColor(142, 158, 226), QColor(103, 122, 212)) : vertical(i, grey(245), grey(219));
        p.setBrush(outer);
        p.drawPath(roundedPath(o, 6, false, true));
        p.setBrush(inner);
        p.drawPath(roundedPath(i, 5, false, true));
        p.fillRect(QRectF(x + 9, y, W - 18, 1), selected ? QColor(192, 193, 230) : QColor(Qt::white));
        break;
    }
    p.restore();
}

QImage wmekRecipientImage(const QString &name, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QColor c(70, 110, 200);
    if (name == QLatin1String("CcPerson") || name == QLatin1String("PersonSuccess"))
        c = QColor(60, 150, 80);
    else if (name == QLatin1String("BccPerson"))
        c = QColor(120, 120, 120);
    else if (name == QLatin1String("PersonFailed"))
        c = QColor(200, 40, 40);
    else if (name == QLatin1String("AddRecipientPlaceholder"))
        c = QColor(170, 178, 190); // a faint person, where recipients are added
    const qreal s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QRectF(s * 0.32, s * 0.08, s * 0.36, s * 0.36));
    p.drawPie(QRectF(s * 0.14, s * 0.48, s * 0.72, s * 0.8), 0, 180 * 16);
    if (name == QLatin1String("AddRecipientPlaceholder")) {
        p.setBrush(QColor(60, 150, 80));
        p.drawEllipse(QRectF(s * 0.55, s * 0.55, s * 0.42, s * 0.42));
        p.setPen(QPen(Qt::white, 2));
        const QPointF c(s * 0.76, s * 0.76);
        p.drawLine(c - QPointF(s * 0.12, 0), c + QPointF(s * 0.12, 0));
        p.drawLine(c - QPointF(0, s * 0.12), c + QPointF(0, s * 0.12));
        return image;
    }
    if (name == QLatin1String("PersonFailed") || name == QLatin1String("PersonSuccess")) {
        p.setBrush(Qt::white);
        p.setPen(QPen(c, 1.5));
        p.drawEllipse(QRectF(s * 0.55, s * 0.55, s * 0.42, s * 0.42));
        p.setPen(QPen(c, 2));
        const QRectF b(s * 0.55, s * 0.55, s * 0.42, s * 0.42);
        if (name == QLatin1String("PersonFailed")) {
            p.drawLine(b.topLeft() + QPointF(3, 3), b.bottomRight() - QPointF(3, 3));
            p.drawLine(b.topRight() + QPointF(-3, 3), b.bottomLeft() + QPointF(3, -3));
        } else {
            p.drawPolyline(QPolygonF({ b.topLeft() + QPointF(2.5, b.height() / 2), b.bottomLeft() + QPointF(b.width() / 2.5, -2.5),
                                       b.topRight() + QPointF(-2.5, 2.5) }));
        }
    }
    return image;
}

WMEKRecipientCell::WMEKRecipientCell(QObject *parent)
    : QStyledItemDelegate(parent)
    , m_textCell(std::make_unique<RecipientTextCell>())
{
}

WMEKRecipientCell::~WMEKRecipientCell() = default;

void WMEKRecipientCell::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect r = option.rect;
    const int kind = index.data(KindRole).toInt();
    p->save();
    if (kind == 0) {
        p->fillRect(r, listBackground());
        p->setFont(WTKButtonCellBase::systemFont(11, true));
        p->setPen(WFKColorAdditions::groupTextColor());
        p->drawText(r.adjusted(6, 6, -4, 0), Qt::AlignLeft | Qt::AlignTop, index.data(Qt::DisplayRole).toString());
    } else if (kind == 1) {
        p->fillRect(r, listBackground());
        QFont f = option.font;
        // Its three lines fit the 40-point row.
        f.setPixelSize(10);
        p->setFont(f);
        p->setPen(WFKColorAdditions::groupLightTextColor());
        const QImage image = wmekRecipientImage(QStringLiteral("AddRecipientPlaceholder"));
        p->drawImage(r.x() + 6, r.y() + (r.height() - image.height()) / 2, image);
        p->drawText(r.adjusted(6 + image.width() + 6, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                    index.data(Qt::DisplayRole).toString());
    } else {
        const bool selected = index.data(SelectedRole).toBool();
        auto &cell = static_cast<RecipientTextCell &>(*m_textCell);
        cell.setLozenge(QRect(r.x(), r.y(), r.width() - 16, r.height()), index.data(DrawModeRole).toInt());
        cell.setHighlighted(selected);
        // Each recipient row names its recipient in bold 11 points, its
        // picture 6 points further in than the cell's own indent.
        cell.setTabulationWidth(6);
        cell.setFont(WTKButtonCellBase::systemFont(11, true));
        cell.setTextColor(Qt::black);
        cell.setImage(wmekRecipientImage(index.data(ImageRole).toString()));
        cell.setStringValue(index.data(Qt::DisplayRole).toString());
        cell.setSubPartTitle(index.data(SubtitleRole).toString());
        // The texts stop before the remove button.
        cell.draw(*p, QRectF(r.x(), r.y(), r.width() - 26, r.height()), WTKImageTextDrawContext::forWidget(option.widget));
        // The remove button: a small round cross.
        const QRect b = wmekRecipientButtonRect(r);
        const QRectF circle(b.x(), b.center().y() - 6, 12, 12);
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(Qt::NoPen);
        p->setBrush(selected ? QColor(255, 255, 255, 200) : QColor(150, 150, 150));
        p->drawEllipse(circle);
        p->setPen(QPen(selected ? wmekLozengeRimColor(true) : QColor(Qt::white), 1.5));
        p->drawLine(circle.topLeft() + QPointF(3.5, 3.5), circle.bottomRight() - QPointF(3.5, 3.5));
        p->drawLine(circle.topRight() + QPointF(-3.5, 3.5), circle.bottomLeft() + QPointF(3.5, -3.5));
    }
    p->restore();
}

QSize WMEKRecipientCell::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int kind = index.data(KindRole).toInt();
    return QSize(option.rect.width(), kind == 0 ? 27 : kind == 1 ? 40 : 42);
}

bool WMEKRecipientCell::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                    const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease && index.data(KindRole).toInt() == 2) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (wmekRecipientButtonRect(option.rect).contains(mouse->position().toPoint())) {
            emit removeClicked(index.row());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
