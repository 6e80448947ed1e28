#include "WABProjectOverDueRowView.h"

#include "WTKDetailRowSupport.h"
#include "WTKDetailsView.h"
#include "WTKHUDTextField.h"

#include <QLinearGradient>
#include <QPainter>

WABProjectOverDueRowView::WABProjectOverDueRowView(const QRect &frame, QWidget *parent) : WTKRowView(frame, parent)
{
    // A heads-up label: white bold text over its dark copy a point lower.
    auto *field = new WTKHUDTextField(this);
    field->setFont(WTKDetailRows::boldDetailsFontWithSize(12));
    field->setKern(0.5);
    field->setAlignment(Qt::AlignCenter);
    field->setShadowOnBottom(true);
    setRightControl(field);
    field->setGeometry(5, 3, frame.width() - 10, 18);
    setCanBeHidden(true);
    setMustBeHiddenWhenEdited(true);
}

WTKHUDTextField *WABProjectOverDueRowView::textField() const
{
    return static_cast<WTKHUDTextField *>(rightControl());
}

QString WABProjectOverDueRowView::text() const
{
    return textField()->text();
}

void WABProjectOverDueRowView::setText(const QString &text)
{
    textField()->setText(text);
    if (WTKDetailsView *inspector = detailsView())
        inspector->adjustSubviews();
}

bool WABProjectOverDueRowView::canBeHidden() const
{
    return text().isEmpty();
}

void WABProjectOverDueRowView::resizeEvent(QResizeEvent *event)
{
    WTKRowView::resizeEvent(event);
    textField()->setGeometry(5, height() - 3 - 18, width() - 10, 18);
}

void WABProjectOverDueRowView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient gradient(0, height(), 0, 0);
    gradient.setColorAt(0, QColor::fromRgbF(0.435, 0.537, 0.667));
    gradient.setColorAt(1, QColor::fromRgbF(0.643, 0.745, 0.855));
    painter.fillRect(rect(), gradient);
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgbF(0.333, 0.333, 0.333));
    painter.fillRect(QRect(0, 0, width(), 1), QColor::fromRgbF(0.804, 0.839, 0.875));
}
