#pragma once

#include <QString>

class QDBusConnection;

// How the main program reaches its mail bridge (NVMailBundle) on the session
// bus. The bridge owns serviceName and answers, at objectPath on interface:
//   Version() -> s   the bridge's version
// Its requests (send, trash, colour) travel as distributed notifications:
// sendNotification {"message": the message's bytes} is answered by
// sendResultNotification {"result": int, "messageID": its Message-ID}, the
// result sentResult when the message went.
namespace platform::mailbridge {

inline constexpr const char *serviceName = "com.norvale.Pelmora.MailBridge";
inline constexpr const char *objectPath = "/com/norvale/Pelmora/MailBridge";
inline constexpr const char *interfaceName = "com.norvale.Pelmora.MailBridge";
// The bridge's program, installed beside the main program.
inline constexpr const char *programName = "NVMailBundle";

inline const QString sendNotification = QStringLiteral("NVSendMessageNotification");
inline const QString sendResultNotification = QStringLiteral("NVSendMessageResultNotification");
inline constexpr int sentResult = 5;

// Whether the bridge owns its name on the bus.
bool runs(QDBusConnection &bus);
// The bridge running, started when nothing owns its name: through the bus
// when an activation file names it, else the program installed beside this
// one. Waits until the name is owned, at most timeoutMs.
bool ensureRunning(QDBusConnection &bus, int timeoutMs);

} // namespace platform::mailbridge
