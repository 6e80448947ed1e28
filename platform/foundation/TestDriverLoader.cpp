#include "TestDriverLoader.h"

#include <QCoreApplication>
#include <QLibrary>

#include <cstdio>

namespace platform {

void startTestDriver(const char *socketVariable)
{
    const QByteArray socket = qgetenv(socketVariable);
    if (socket.isEmpty())
        return;
    const QString path = QCoreApplication::applicationDirPath()
        + QStringLiteral("/../lib/pelmora/testing/PelmoraTestDriver.so");
    QLibrary library(path);
    using Start = bool (*)(const char *);
    const auto start = reinterpret_cast<Start>(library.resolve("pelmoraStartTestDriver"));
    if (!start || !start(socket.constData()))
        std::fprintf(stderr, "%s: the test driver did not start: %s\n",
                     qPrintable(QCoreApplication::applicationName()), qPrintable(library.errorString()));
}

} // namespace platform
