#pragma once

// Files of the build folder and of the source tree that tests open: plug-ins
// just built, fixtures, the gallery. Test programs name them relative to
// those two folders, so their compile lines are the same in every clone and
// the compiler cache serves them; the absolute folders are known here only.

#include <QString>

namespace testsupport {

// `relative` inside the build folder (an absolute `relative` is kept).
QString buildPath(const QString &relative);

// `relative` inside the source tree (an absolute `relative` is kept).
QString sourcePath(const QString &relative);

} // namespace testsupport
