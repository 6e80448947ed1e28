#include "platform/ui/DeleteKey.h"

#include <QKeyEvent>
#include <QObject>

namespace platform {

namespace {

class DeleteKeyFilter : public QObject
{
public:
    DeleteKeyFilter(QObject *parent, std::function<void()> action)
        : QObject(parent)
        , m_action(std::move(action))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
                m_action();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

} // namespace

void onDeleteKey(QObject *watched, std::function<void()> action)
{
    watched->installEventFilter(new DeleteKeyFilter(watched, std::move(action)));
}

} // namespace platform
