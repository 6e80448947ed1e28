#include "PHCommandLine.h"

#include "platform/ipc/HelperProtocol.h"

#include <QDBusMessage>

namespace helper = platform::helper;

namespace PHCommandLine {

std::optional<PHHotKeyCenter::Action> actionOf(const QStringList &arguments)
{
    for (int i = 0; i < PHHotKeyCenter::actionCount; ++i) {
        const auto action = PHHotKeyCenter::Action(i);
        if (arguments.mid(1).contains(PHHotKeyCenter::commandLineSwitch(action)))
            return action;
    }
    return std::nullopt;
}

bool forward(PHHotKeyCenter::Action action, const QDBusConnection &bus, int timeoutMs)
{
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(helper::helperServiceName), QString::fromLatin1(helper::helperObjectPath),
        QString::fromLatin1(helper::helperInterface), QStringLiteral("HotKey"));
    call << PHHotKeyCenter::identifier(action);
    call.setAutoStartService(true);
    const QDBusMessage answer = bus.call(call, QDBus::Block, timeoutMs);
    return answer.type() == QDBusMessage::ReplyMessage;
}

} // namespace PHCommandLine
