#pragma once

#include <QString>

namespace platform {
class UserDefaults;
}

// The id of the local peer: "<WDOPKPeerUniqueId> - <WDOPKPeerMachineUniqueId>",
// both random strings made once and kept in the user defaults (written at
// once). No hardware address goes into it, and the second part is kept too,
// so the id survives launches on every machine.
namespace WDOPKPeerIdentity {

inline const QString uniqueIdDefaultsKey = QStringLiteral("WDOPKPeerUniqueId");
inline const QString machineIdDefaultsKey = QStringLiteral("WDOPKPeerMachineUniqueId");

QString localPeerUniqueId(platform::UserDefaults &defaults);
QString localPeerUniqueId();

// Whether the kit writes its diagnostic lines: the process's debug flag
// (platform::isDebugEnabled).
bool debugEnabled();

// Writes a diagnostic line when debugEnabled().
void debugLog(const QString &text);

} // namespace WDOPKPeerIdentity
