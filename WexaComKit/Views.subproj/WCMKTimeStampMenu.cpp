#include "WCMKTimeStampMenu.h"

#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimeZone>

namespace WCMKTimeStampMenu {

void fill(QMenu *menu, const QDateTime &now, QPlainTextEdit *note)
{
    if (!menu)
        return;
    menu->clear();
    const QDateTime local = now.toTimeZone(QTimeZone::systemTimeZone());
    const QLocale locale;
    const QStringList titles = {
        locale.toString(local.date(), QLocale::ShortFormat),
        locale.toString(local.date(), QLocale::LongFormat),
        QString(),
        locale.toString(local, QLocale::ShortFormat),
        locale.toString(local.date(), QLocale::LongFormat) + QLatin1Char(' ')
            + locale.toString(local.time(), QLocale::ShortFormat),
        locale.toString(local, QLocale::LongFormat),
    };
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
