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
    platform::ClassRegistry::registerClass(QStringLiteral("WABComPrintController"), [] {
        return sharedLauncher(WABRecordPrintLauncher::Kind::Communications);
    });
    platform::ClassRegistry::registerClass(QStringLiteral("WABProjectPrintController"), [] {
        return sharedLauncher(WABRecordPrintLauncher::Kind::Projects);
    });
    return true;
}();

} // namespace

WABRecordPrintLauncher::WABRecordPrintLauncher(Kind kind, QObject *parent)
    : QObject(parent)
    , m_kind(kind)
{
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
