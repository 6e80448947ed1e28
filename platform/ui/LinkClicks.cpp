#include "LinkClicks.h"

#include "FileActions.h"

#include <QEvent>
#include <QMouseEvent>
#include <QTextEdit>

namespace platform {

namespace {

class LinkClickWatch : public QObject
{
public:
    explicit LinkClickWatch(QTextEdit *edit) : QObject(edit), m_edit(edit) { edit->viewport()->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_edit->viewport())
            return false;
        if (event->type() == QEvent::MouseButtonPress) {
            const auto *press = static_cast<QMouseEvent *>(event);
            m_pressed = press->button() == Qt::LeftButton ? m_edit->anchorAt(press->position().toPoint()) : QString();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto *release = static_cast<QMouseEvent *>(event);
            const QString anchor
                = release->button() == Qt::LeftButton ? m_edit->anchorAt(release->position().toPoint()) : QString();
            // A click, not a selection dragged across the link.
            if (!anchor.trimmed().isEmpty() && anchor == m_pressed && !m_edit->textCursor().hasSelection())
                FileActions::openWebAddress(FileActions::webAddressFromText(anchor.trimmed()));
            m_pressed.clear();
        }
        return false;
    }

private:
    QTextEdit *m_edit;
    QString m_pressed; // the link under the press, if any
};

} // namespace

void openLinksOnClick(QTextEdit *edit)
{
    if (edit)
        new LinkClickWatch(edit);
}

} // namespace platform
