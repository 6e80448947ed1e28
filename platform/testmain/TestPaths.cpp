#include "TestPaths.h"

#include <QDir>

namespace testsupport {

namespace {

QString inside(const char *root, const QString &relative)
{
    if (QDir::isAbsolutePath(relative))
        return relative;
    return QDir::cleanPath(QString::fromLocal8Bit(root) + QLatin1Char('/') + relative);
}

} // namespace

QString buildPath(const QString &relative)
{
    return inside(PELMORA_TEST_BUILD_ROOT, relative);
}

QString sourcePath(const QString &relative)
{
    return inside(PELMORA_TEST_SOURCE_ROOT, relative);
}

} // namespace testsupport
