#include "PHKeyComboField.h"
#include "platform/ui/Painting.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

namespace hk = platform::hotkeys;

PHKeyComboField::PHKeyComboField(QWidget *parent)
    : QWidget(parent)
    , m_text(new QLabel)
    , m_clear(new QToolButton)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 2, 2);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_clear);
    m_clear->setText(QStringLiteral("×"));
    m_clear->setAutoRaise(true);
    m_clear->setFocusPolicy(Qt::NoFocus);
    connect(m_clear, &QToolButton::clicked, this, &PHKeyComboField::clearRequested);
    setMinimumWidth(150);
    refresh();
}

void PHKeyComboField::setCombo(const hk::KeyCombo &combo)
{
    m_combo = combo;
    refresh();
}

bool PHKeyComboField::isClearButtonShown() const
{
    return !m_clear->isHidden();
}

QColor PHKeyComboField::textColor() const
{
    return m_combo.isValid() ? palette().color(QPalette::Text) : platform::namedGray();
}

void PHKeyComboField::refresh()
{
    m_text->setText(m_combo.displayString());
    m_clear->setHidden(!m_combo.isValid());
    // The text's colour goes in the same sheet as the frame: a sheet set
    // again puts back the palette its first setting found, so a colour set
    // in the label's palette would not last.
    const QString frame = hasFocus() ? QStringLiteral("border:2px solid palette(highlight);")
                                     : QStringLiteral("border:1px solid palette(mid);");
    setStyleSheet(QStringLiteral("PHKeyComboField{%1border-radius:4px;background:palette(base);}"
                                 "PHKeyComboField > QLabel{color:%2;}")
                      .arg(frame, textColor().name()));
}

void PHKeyComboField::keyPressEvent(QKeyEvent *event)
{
    // Tab and Escape keep their meaning; bare modifiers wait for the key.
    const int key = event->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape || key == Qt::Key_Shift
        || key == Qt::Key_Control || key == Qt::Key_Meta || key == Qt::Key_Alt || key == Qt::Key_Super_L
        || key == Qt::Key_Super_R) {
        QWidget::keyPressEvent(event);
        return;
    }
    const hk::KeyCombo typed = hk::comboFromQtKey(key, int(event->modifiers()));
    if (!typed.isValid()) {
        QApplication::beep();
        return;
    }
    Q_EMIT comboTyped(typed);
}

void PHKeyComboField::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    refresh();
}

void PHKeyComboField::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    refresh();
}
