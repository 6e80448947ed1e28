#include "WCLKTitleCanvas.h"

#include "WCLKDrawingStyle.h"

#include "WFKColorAdditions.h"

#include <QApplication>
#include <QKeyEvent>

WCLKTitleCanvas::WCLKTitleCanvas(const QFont &font, QWidget *parent) : QLineEdit(parent)
{
    setFrame(false);
    setFont(font);
    setAutoFillBackground(false);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, Qt::white);
    setPalette(palette);
    hide();
    connect(this, &QLineEdit::editingFinished, this, &WCLKTitleCanvas::finish);
}

WCLKTitleCanvas::~WCLKTitleCanvas()
{
    m_relatedElement = nullptr;
}

void WCLKTitleCanvas::beginEditing(QObject *element, const QString &title, const QRectF &frame, const QColor &textColor)
{
    m_relatedElement = element;
    setGeometry(frame.toAlignedRect());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, textColor);
    setPalette(palette);
    setText(title);
    if (QWidget *window = this->window(); window != this && window->isVisible()) {
        window->raise();
        window->activateWindow();
    }
    show();
    raise();
    setFocus();
    selectAll();
}

void WCLKTitleCanvas::cancelEditing()
{
    m_relatedElement = nullptr;
    hide();
}

void WCLKTitleCanvas::finish()
{
    // Hiding moves the focus, which finishes the editing a second time:
    // the record is let go first, so it is reported once.
    QObject *element = m_relatedElement;
    if (isHidden() || !element)
        return;
    m_relatedElement = nullptr;
    const QString title = text();
    hide();
    Q_EMIT editingEnded(element, title);
}

void WCLKTitleCanvas::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        cancelEditing();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

QColor WCLKTitleCanvas::textColorFor(const QColor &recordColor, qreal level)
{
    if (recordColor.isValid() && WCLKDrawingStyle::isLightColor(recordColor))
        return WFKColorAdditions::shadowWithLevel(recordColor, level);
    return Qt::white;
}

WCLKEventCanvas::WCLKEventCanvas(QWidget *parent) : WCLKTitleCanvas(WCLKDrawingStyle::titleFont(), parent) {}

namespace {

QFont systemFont(int points)
{
    // In the toolkit's points, one to a pixel.
    QFont font = QApplication::font();
    font.setPixelSize(points);
    return font;
}

} // namespace

WCLKTaskCanvas::WCLKTaskCanvas(QWidget *parent) : WCLKTitleCanvas(systemFont(9), parent) {}
