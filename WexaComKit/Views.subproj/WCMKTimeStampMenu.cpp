#include "WCMKTimeStampMenu.h"

#include "WFKTimeStamps.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>

namespace WCMKTimeStampMenu {

void fill(QMenu *menu, const QDateTime &now, QPlainTextEdit *note)
{
    if (!menu)
        return;
    menu->clear();
    const QStringList titles = WFKTimeStamps::titles(now);
    const QPointer<QPlainTextEdit> target = note;
    for (const QString &title : titles) {
        if (title.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        QObject::connect(menu->addAction(title), &QAction::triggered, menu, [target, title] {
            if (!target)
                return;
            target->setFocus();
            target->insertPlainText(title + QLatin1Char(' '));
        });
    }
}

} // namespace WCMKTimeStampMenu
