#include "WABModuleRegistration.h"

#include <map>
#include <string>

namespace WABModuleRegistration {

namespace {
struct Entry
{
    Function function = nullptr;
    bool run = false;
};

// Filled by static initialisers of the program's sources: constructed on first use.
std::map<std::string, Entry> &entries()
{
    static std::map<std::string, Entry> table;
    return table;
}
} // namespace

bool add(const char *name, Function function)
{
    entries()[name] = Entry{function, false};
    return true;
}

QStringList runAll()
{
    QStringList ran;
    for (auto &[name, entry] : entries()) {
        if (entry.run || !entry.function)
            continue;
        entry.run = true;
        entry.function();
        ran.append(QString::fromStdString(name));
    }
    return ran;
}

QStringList names()
{
    QStringList all;
    for (const auto &[name, entry] : entries())
        all.append(QString::fromStdString(name));
    return all;
}

} // namespace WABModuleRegistration
