#pragma once

#include <QString>
#include <QVariantMap>

// Version texts of the program.
namespace WABVersion {

// "5.1", "5.1.1", "5.1 beta 3": major, minor, patch (a missing piece is 0, and
// so is the patch of a version of four pieces or more) and a beta number (0
// for a release). Each number is the integer its piece starts with.
struct Parsed
{
    int major = 0;
    int minor = 0;
    int patch = 0;
    bool beta = false;
    int betaNumber = 0;
};
Parsed parse(const QString &version);

// -1 when offered is newer than current, 1 when older, 0 when the same;
// a release is newer than a beta of the same numbers.
int compare(const QString &current, const QString &offered);

// The bundle version without its dots: "5.0.4" -> "504".
QString versionNumber(const QString &bundleVersion);
// "NV-APPL-0-" followed by versionNumber.
QString wexaIdentifier(const QString &bundleVersion);
// {f0: {f1: {f2: f3}}, "WexaIdentifier": identifier}; empty when the
// identifier does not split into exactly four fields at "-".
QVariantMap wexaIdentifierDictionary(const QString &identifier);

} // namespace WABVersion
