#include "ModuleLoader.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace platform {

QString pathBesideLibraryOf(const void *address, const QString &fileName)
{
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname)
        return fileName;
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() + QLatin1Char('/') + fileName;
}

QString modulePath(const char *environmentVariable, const void *address, const QString &fileName)
{
    const QByteArray chosen = qgetenv(environmentVariable);
    return chosen.isEmpty() ? pathBesideLibraryOf(address, fileName) : QFile::decodeName(chosen);
}

void *openModuleEntry(const QString &path, const char *symbol, QString *error)
{
    // Its own names stay its own: they never stand in for the program's.
    void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (error)
            *error = QString::fromLocal8Bit(dlerror());
        return nullptr;
    }
    void *entry = dlsym(handle, symbol);
    if (!entry && error)
        *error = QStringLiteral("%1 has no %2").arg(path, QLatin1String(symbol));
    return entry;
}

} // namespace platform
