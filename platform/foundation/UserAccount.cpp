#include "UserAccount.h"

#include <pwd.h>
#include <unistd.h>

namespace platform {

QString userFullName()
{
    if (const passwd *pw = getpwuid(getuid()); pw && pw->pw_gecos) {
        const QString gecos = QString::fromLocal8Bit(pw->pw_gecos).section(QLatin1Char(','), 0, 0).trimmed();
        if (!gecos.isEmpty())
            return gecos;
    }
    return qEnvironmentVariable("USER");
}

} // namespace platform
