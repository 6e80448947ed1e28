#pragma once

#include <QString>

// Application-name and open-at-login operations of the application. Login
// items are matched by name: the last component of their path, compared
// exactly.
class WFKApplicationAdditions
{
public:
    WFKApplicationAdditions() = delete;

    static QString applicationNameForPath(const QString &path);
    // The name of the running program's executable.
    static QString applicationName();

    // Whether one of the current user's login items bears this application's
    // name (or the given one).
    static bool autoLaunch();
    static bool autoLaunchForApp(const QString &name);

    // true: replaces the login items bearing the application's name by one
    // opening its path, hidden. false: removes every such item. Answers
    // whether every change was written; an item that cannot be removed is
    // logged and stops the change (nothing is added then). The running
    // program's own item passes it hiddenLaunchArgument(): the desktop starts
    // a login item as it is, so the program hides itself.
    static bool setAutoLaunch(bool flag);
    static bool setAutoLaunch(bool flag, const QString &path);

    // The argument a hidden login item starts the program with, and whether
    // the running program was started so.
    static QString hiddenLaunchArgument();
    static bool launchedHidden();
};
