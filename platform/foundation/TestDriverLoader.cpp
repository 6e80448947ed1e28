#include "TestDriverLoader.h"

#include "platform/foundation/InstallLayout.h"

#include <QCoreApplication>
#include <QLibrary>

#include <cstdio>

namespace platform {

void startTestDriver(const char *socketVariable)
{
    const QByteArray socket = qgetenv(socketVariable);
    if (socket.isEmpty())
        return;
    const QString path = InstallLayout::ofRunningProgram().testingFolder() + QStringLiteral("/PelmoraTestDriver.so");
    QLibrary library(path);
    using Start = bool (*)(const char *);
    const auto start = reinterpret_cast<Start>(library.resolve("pelmoraStartTestDriver"));
    if (!start || !start(socket.constData()))
        std::fprintf(stderr, "%s: the test driver did not start: %s\n",
                     qPrintable(QCoreApplication::applicationName()), qPrintable(library.errorString()));
}

} // namespace platform
