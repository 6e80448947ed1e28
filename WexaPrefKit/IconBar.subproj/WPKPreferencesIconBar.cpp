#include "WPKPreferencesIconBar.h"

#include "WPKIconbarPrefItem.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace WPKIconBarGeometry {

namespace {
constexpr int kNameBand = 36;
constexpr int kLineHeight = 52;
constexpr int kFoot = 6;
} // namespace

int itemsPerLine(int rowWidth)
{
    return std::max(1, int(rowWidth / double(WPKIconbarPrefItem::itemWidth)));
}

int rowHeight(int rowWidth, int itemCount)
{
    const int perLine = itemsPerLine(rowWidth);
    const int lines = itemCount <= 0 ? 0 : (itemCount + perLine - 1) / perLine;
    return lines * kLineHeight + kNameBand;
}

QPoint itemOrigin(int rowWidth, int rowHeight, int slotCount, int slot)
{
    const int perLine = itemsPerLine(rowWidth);
    const int lines = slotCount <= 0 ? 1 : (slotCount + perLine - 1) / perLine;
    const int line = slot / perLine, column = slot % perLine;
    // The last line stands 6 points above the foot; earlier lines above it.
    const int footOfLine = rowHeight - kFoot - (lines - 1 - line) * kLineHeight;
    return QPoint(column * WPKIconbarPrefItem::itemWidth + 15, footOfLine - WPKIconbarPrefItem::itemHeight);
}

QRect categoryNameFrame(int rowWidth)
{
    return QRect(10, 4, rowWidth, 22);
}

} // namespace WPKIconBarGeometry

// Covers the row while a search is active; the icons that match are spared
// by an oval around each.
class WPKPreferencesIconBar::Veil : public QWidget
{
public:
    explicit Veil(WPKPreferencesIconBar *bar)
        : QWidget(bar), m_bar(bar)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_bar->m_darker)
            return;
        QPainterPath veil;
        veil.setFillRule(Qt::OddEvenFill);
        veil.addRect(rect());
        for (WPKIconbarPrefItem *item : std::as_const(m_bar->m_iconbarArray))
            if (item->fitsDescription())
                veil.addEllipse(QRectF(item->geometry()).adjusted(4, -2, -4, 2));
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(veil, QColor::fromRgbF(0.1, 0.1, 0.1, 0.4));
    }

private:
    WPKPreferencesIconBar *m_bar;
};

WPKPreferencesIconBar::WPKPreferencesIconBar(QWidget *parent)
    : QWidget(parent), m_categoryNameTextField(new QLabel(this)), m_veil(new Veil(this))
{
    QFont bold = font();
    bold.setBold(true);
    m_categoryNameTextField->setFont(bold);
    m_categoryNameTextField->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_categoryNameTextField->setTextInteractionFlags(Qt::NoTextInteraction);
}

void WPKPreferencesIconBar::setCategoryNameString(const QString &name)
{
    if (name.isNull())
        return;
    m_categoryNameTextField->setText(name);
    m_categoryNameTextField->adjustSize();
}

QString WPKPreferencesIconBar::categoryNameString() const
{
    return m_categoryNameTextField->text();
}

WPKPreferencesIconBar::~WPKPreferencesIconBar()
{
    // The items still shown are deleted with the row's children after this body:
    // their ends must not reach a row that is already half gone.
    for (WPKIconbarPrefItem *item : std::as_const(m_iconbarArray))
        disconnect(item, &QObject::destroyed, this, nullptr);
}

void WPKPreferencesIconBar::addIconbarItem(WPKIconbarPrefItem *item)
{
    if (!item || m_iconbarArray.contains(item))
        return;
    // Next to the row's last item: with nothing removed, the n-th item
    // added stands in place n - 1.
    m_slots.append(m_slots.isEmpty() ? 0 : m_slots.last() + 1);
    m_iconbarArray.append(item);
    item->setParent(this);
    item->show();
    // An item deleted by its owner leaves the row without being touched
    // again; the others keep their places.
    connect(item, &QObject::destroyed, this, [this, item] {
        const qsizetype index = m_iconbarArray.indexOf(item);
        if (index >= 0)
            forgetItem(index);
    });
    placeItems();
}

void WPKPreferencesIconBar::removeIconbarItem(WPKIconbarPrefItem *item)
{
    const qsizetype index = item ? m_iconbarArray.indexOf(item) : -1;
    if (index < 0)
        return;
    forgetItem(index);
    disconnect(item, &QObject::destroyed, this, nullptr);
    item->hide();
    item->setParent(nullptr);
}

void WPKPreferencesIconBar::forgetItem(qsizetype index)
{
    m_iconbarArray.removeAt(index);
    m_slots.removeAt(index);
    m_veil->update();
}

void WPKPreferencesIconBar::sizeToFit()
{
    resize(width(), WPKIconBarGeometry::rowHeight(width(), int(m_iconbarArray.size())));
    m_categoryNameTextField->setGeometry(WPKIconBarGeometry::categoryNameFrame(width()));
    placeItems();
}

void WPKPreferencesIconBar::setDarker(bool darker)
{
    m_darker = darker;
    for (WPKIconbarPrefItem *item : std::as_const(m_iconbarArray))
        item->setDarker(darker);
    update();
    m_veil->update();
}

void WPKPreferencesIconBar::placeItems()
{
    const int slotCount = m_slots.isEmpty() ? 0 : m_slots.last() + 1;
    for (qsizetype i = 0; i < m_iconbarArray.size(); ++i)
        m_iconbarArray[i]->move(WPKIconBarGeometry::itemOrigin(width(), height(), slotCount, m_slots[i]));
    m_veil->setGeometry(rect());
    m_veil->raise();
}

void WPKPreferencesIconBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeItems();
}

void WPKPreferencesIconBar::paintEvent(QPaintEvent *)
{
    if (!m_grayMode)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgbF(0.8, 0.8, 0.8, 0.2));
    painter.setPen(QPen(QColor::fromRgbF(0.8, 0.8, 0.8, 0.4), 1.0));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
