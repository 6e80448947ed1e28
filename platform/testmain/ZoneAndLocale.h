#pragma once

// The process's local time zone (TZ) or its locale for the life of a scope,
// for tests whose expectations hold in one zone or one locale only: the
// suites themselves run in whatever zone and locale the machine has.

#include <QByteArray>
#include <QLocale>

#include <clocale>
#include <ctime>
#include <string>

namespace testsupport {

class ZoneScope
{
public:
    explicit ZoneScope(const QByteArray &zone)
        : m_saved(qgetenv("TZ"))
        , m_wasSet(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ZoneScope()
    {
        if (m_wasSet)
            qputenv("TZ", m_saved);
        else
            qunsetenv("TZ");
        tzset();
    }
    ZoneScope(const ZoneScope &) = delete;
    ZoneScope &operator=(const ZoneScope &) = delete;

private:
    QByteArray m_saved;
    bool m_wasSet;
};

// Qt's default locale (what QLocale() answers) for the life of the scope.
class LocaleScope
{
public:
    explicit LocaleScope(const QLocale &locale)
    {
        QLocale::setDefault(locale);
    }
    ~LocaleScope() { QLocale::setDefault(m_saved); }
    LocaleScope(const LocaleScope &) = delete;
    LocaleScope &operator=(const LocaleScope &) = delete;

private:
    QLocale m_saved;
};

// The C library's locale of one category (what printf, strtod and the
// libraries built on them follow) for the life of the scope. `installed`
// says whether the system has the locale.
class CLocaleScope
{
public:
    CLocaleScope(int category, const char *name)
        : m_category(category)
        , m_saved(std::setlocale(category, nullptr))
        , m_installed(std::setlocale(category, name) != nullptr)
    {
    }
    ~CLocaleScope() { std::setlocale(m_category, m_saved.c_str()); }
    CLocaleScope(const CLocaleScope &) = delete;
    CLocaleScope &operator=(const CLocaleScope &) = delete;

    bool installed() const { return m_installed; }

private:
    int m_category;
    std::string m_saved;
    bool m_installed;
};

} // namespace testsupport
