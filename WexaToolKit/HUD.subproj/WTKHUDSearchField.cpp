#include "WTKHUDSearchField.h"

#include "WTKBarsArtwork.h"
#include "WTKButtonCellBase.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// The picture centred in the rectangle.
void drawCentered(QPainter &painter, const QImage &image, const QRectF &rect)
{
    wtkDrawImageAt(painter, image,
                   QPointF(std::floor(rect.center().x() - image.width() / 2.0),
                           std::floor(rect.center().y() - image.height() / 2.0)));
}

} // namespace

WTKHUDSearchField::WTKHUDSearchField(QWidget *parent)
    : QLineEdit(parent)
{
    setFrame(false);
    setFont(WTKButtonCellBase::systemFont(11));
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::PlaceholderText, QColor(255, 255, 255, 120));
    setPalette(p);
    setAttribute(Qt::WA_TranslucentBackground);
    // Under a window with a style sheet the line edit's own panel would be
    // painted over the black skin: the field says it has none.
    setStyleSheet(QStringLiteral("WTKHUDSearchField { background: transparent; border: none; color: white; }"));
    resize(width(), 21);
}

WTKHUDSearchField::~WTKHUDSearchField() = default;

void WTKHUDSearchField::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    const QRectF bounds(rect());
    const QRectF text = WTKHUDSearchFieldCell::searchTextRectForBounds(bounds);
    setTextMargins(int(text.x()), int(text.y()), int(bounds.width() - text.right()),
                   std::max(int(bounds.height() - text.bottom()), 0));
}

void WTKHUDSearchField::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        const QImage left = wtkSkin("BlackSearchFieldLeft.png"), right = wtkSkin("BlackSearchFieldRight.png");
        const qreal W = width(), rw = right.width(), rh = right.height();
        wtkDrawImageAt(painter, left, QPointF(0, 0));
        wtkDrawImage(painter, wtkSkin("BlackSearchFieldMiddle.png"), QRectF(rw, 0, W - 2 * rw, rh));
        wtkDrawImage(painter, right, QRectF(W - rw, 0, rw, rh));
        const QRectF bounds(rect());
        drawCentered(painter, wtkSkin("BlackSearchFieldMagnifier"),
                     WTKHUDSearchFieldCell::searchButtonRectForBounds(bounds));
        if (!text().isEmpty())
            drawCentered(painter,
                         wtkSkin(m_cancelPressed ? "BlackSearchFieldCancelPressed" : "BlackSearchFieldCancel"),
                         WTKHUDSearchFieldCell::cancelButtonRectForBounds(bounds));
    }
    QLineEdit::paintEvent(event);
}

void WTKHUDSearchField::mousePressEvent(QMouseEvent *event)
{
    const QRectF cancel = WTKHUDSearchFieldCell::cancelButtonRectForBounds(QRectF(rect()));
    if (event->button() == Qt::LeftButton && !text().isEmpty() && cancel.contains(event->position())) {
        m_cancelPressed = true;
        update();
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void WTKHUDSearchField::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_cancelPressed) {
        m_cancelPressed = false;
        const QRectF cancel = WTKHUDSearchFieldCell::cancelButtonRectForBounds(QRectF(rect()));
        if (cancel.contains(event->position())) {
            clear();
            emit searchCancelled();
        }
        update();
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}
