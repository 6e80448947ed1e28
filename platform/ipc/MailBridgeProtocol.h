#pragma once

// How the main program reaches its mail bridge (NVMailBundle) on the session
// bus. The bridge owns serviceName and answers, at objectPath on interface:
//   Version() -> s   the bridge's version
// Its requests (send, trash, colour) travel as distributed notifications.
namespace platform::mailbridge {

inline constexpr const char *serviceName = "com.norvale.Pelmora.MailBridge";
inline constexpr const char *objectPath = "/com/norvale/Pelmora/MailBridge";
inline constexpr const char *interfaceName = "com.norvale.Pelmora.MailBridge";
// The bridge's program, installed beside the main program.
inline constexpr const char *programName = "NVMailBundle";

} // namespace platform::mailbridge
