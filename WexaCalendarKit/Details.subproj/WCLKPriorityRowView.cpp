#include "WCLKPriorityRowView.h"

#include "WBRKPriorityScale.h"
#include "WCLKPrioritySlider.h"
#include "WTKDetailRowSupport.h"

#include <QLabel>
#include <QCoreApplication>
#include <QLineEdit>

using namespace WTKDetailRows;

namespace {
constexpr qreal kSliderWidth = 70;
}

WCLKPriorityRowView::WCLKPriorityRowView(const QRect &frame, qreal leftWidth, QWidget *parent)
    : WTKRowView(frame, leftWidth, false, parent)
{
    const qreal H = frame.height();
    auto *label = makeRowLabel(this, leftControlColor());
    placeBottomLeft(label, QRectF(0, H - 20, leftWidth, 17));
    auto *slider = new WCLKPrioritySlider(this);
    const qreal x = leftWidth + leftGapWidth();
    placeBottomLeft(slider, QRectF(x, H - 20, kSliderWidth, 18));
    m_text = new QLineEdit(this);
    m_text->setReadOnly(true);
    m_text->setFrame(false);
    m_text->setFocusPolicy(Qt::NoFocus);
    m_text->setFont(detailsFont());
    m_text->setStyleSheet(QStringLiteral("background: transparent"));
    // The field shows the priority as words; a screen reader names it by its row.
    m_text->setAccessibleName(QCoreApplication::translate("WABAccessibleNames", "Priority"));
    placeBottomLeft(m_text, QRectF(x + kSliderWidth + 6, H - 19, frame.width() - x - kSliderWidth - 10, 16));
    setLeftControl(label);
    setRightControl(slider);
    connect(slider, &WCLKPrioritySlider::displayedPriorityChanged, this, &WCLKPriorityRowView::showPriority);
    slider->setEnabled(false);
    showPriority(0);
}

QLabel *WCLKPriorityRowView::label() const
{
    return static_cast<QLabel *>(leftControl());
}

WCLKPrioritySlider *WCLKPriorityRowView::slider() const
{
    return static_cast<WCLKPrioritySlider *>(rightControl());
}

void WCLKPriorityRowView::showPriority(int stars)
{
    m_text->setText(WBRKPriorityScale::number2priority(WBRKPriorityScale::stars2number(stars)));
}

void WCLKPriorityRowView::setEdited(bool flag)
{
    m_edited = flag;
    const bool on = (flag && canBeEdited()) || alwaysEdited();
    setLabelColor(label(), on ? QColor(Qt::black) : leftControlColor());
    slider()->setEnabled(on);
}

void WCLKPriorityRowView::setAlwaysEdited(bool flag)
{
    WTKRowView::setAlwaysEdited(flag);
    setEdited(m_edited);
}

bool WCLKPriorityRowView::canBeHidden() const
{
    // Read mode leaves out a record without priority, unless the row stays
    // usable outside edit mode: there the slider is how a first priority is
    // given in place.
    return WTKRowView::canBeHidden() || (!m_edited && !alwaysEdited() && slider()->priority() == 0);
}

void WCLKPriorityRowView::setMaxWidth(qreal width)
{
    resize(qRound(width), height());
    const QRect text = m_text->geometry();
    m_text->setGeometry(text.x(), text.y(), qMax(20, int(width) - text.x() - 4), text.height());
}
