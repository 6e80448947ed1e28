#include "WABRecordPrintLauncher.h"

#include "WABComPrintController.h"
#include "WABPrintTemplateStore.h"
#include "WABProjectPrintController.h"

#include "WABProject.h"
#include "WCMKCoreRecord.h"

#include "platform/foundation/ClassRegistry.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

template <class T>
QList<T *> recordsOf(const QObjectList &objects)
{
    QList<T *> records;
    for (QObject *object : objects)
        if (auto *record = qobject_cast<T *>(object))
            records << record;
    return records;
}

QObject *sharedLauncher(WABRecordPrintLauncher::Kind kind)
{
    static QPointer<WABRecordPrintLauncher> launchers[2];
    QPointer<WABRecordPrintLauncher> &launcher = launchers[int(kind)];
    if (!launcher)
        launcher = new WABRecordPrintLauncher(kind, QCoreApplication::instance());
    return launcher.data();
}

const bool registered = [] {
    WABRecordPrintLauncher::registerLaunchers();
    return true;
}();

} // namespace

WABRecordPrintLauncher::WABRecordPrintLauncher(Kind kind, QObject *parent)
    : QObject(parent)
    , m_kind(kind)
{
}

void WABRecordPrintLauncher::registerLaunchers()
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABComPrintController"),
                                           [] { return sharedLauncher(Kind::Communications); });
    platform::ClassRegistry::registerClass(QStringLiteral("WABProjectPrintController"),
                                           [] { return sharedLauncher(Kind::Projects); });
}

QObject *WABRecordPrintLauncher::print(const QString &className, const QObjectList &records, QWidget *parentWindow)
{
    QObject *launcher = platform::ClassRegistry::sharedInstance(className);
    QObject *window = nullptr;
    if (launcher && !records.isEmpty())
        QMetaObject::invokeMethod(launcher, "printRecords", Qt::DirectConnection, Q_RETURN_ARG(QObject *, window),
                                  Q_ARG(QObjectList, records), Q_ARG(QWidget *, parentWindow));
    return window;
}

QObject *WABRecordPrintLauncher::printRecords(const QObjectList &records, QWidget *parentWindow)
{
    WABRecordPrintController *window = nullptr;
    if (m_kind == Kind::Communications) {
        const auto coms = recordsOf<WCMKCoreRecord>(records);
        if (coms.isEmpty())
            return nullptr;
        window = new WABComPrintController(coms, WABComPrintModel::sharedInstance());
    } else {
        const auto projects = recordsOf<WABProject>(records);
        if (projects.isEmpty())
            return nullptr;
        window = new WABProjectPrintController(projects, WABProjectPrintModel::sharedInstance());
    }
    if (parentWindow)
        window->showWindowWithParentWindow(parentWindow);
    else
        window->showWindow();
    return window;
}
