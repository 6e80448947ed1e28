#include "HideWhileInactive.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace platform {

void hideWhileInactive(QWidget *window)
{
    if (!window || !qGuiApp)
        return;
    // Whether the window went out of sight with the program (and so comes back with it).
    auto hidden = std::make_shared<bool>(false);
    QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, window,
                     [window = QPointer<QWidget>(window), hidden](Qt::ApplicationState state) {
                         if (!window)
                             return;
                         if (state != Qt::ApplicationActive) {
                             if (window->isVisible()) {
                                 *hidden = true;
                                 window->hide();
                             }
                         } else if (*hidden) {
                             *hidden = false;
                             window->show();
                         }
                     });
}

} // namespace platform
