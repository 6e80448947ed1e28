#include "PHApplication.h"
#include "PHCommandLine.h"

#include "platform/foundation/LocalTimeZone.h"
#include "platform/foundation/TestDriverLoader.h"
#include "platform/ui/ApplicationIcon.h"

#include <QApplication>
#include <QCoreApplication>

int main(int argc, char **argv)
{
    // Before any thread runs: TZ is read by every conversion to local time.
    platform::localtimezone::pin();
    {
        // A key binding's action: hand it to the running helper and leave.
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        if (const auto action = PHCommandLine::actionOf(arguments)) {
            QCoreApplication forwarding(argc, argv);
            return PHCommandLine::forward(*action) ? 0 : 1;
        }
    }
    QApplication application(argc, argv);
    platform::localtimezone::follow(&application);
    QApplication::setApplicationName(QStringLiteral("Pelmora Helper"));
    platform::setApplicationIcon();
    QApplication::setQuitOnLastWindowClosed(false);
    // The main program's tests steer the helper too, on a socket of its own.
    platform::startTestDriver("PELMORA_HELPER_TEST_DRIVER");
    PHApplication helper;
    if (!helper.start())
        return 0;
    return application.exec();
}
