#include "BTModemCommandManager.h"

BTModemCommandManager::BTModemCommandManager(std::function<void()> executeCommand)
    : m_executeCommand(std::move(executeCommand))
{
}

void BTModemCommandManager::pushCommand(const BTModemCommand &command)
{
    if (command.text.isEmpty())
        return;
    m_commandBuffer.append(command);
    if (m_commandBuffer.size() == 1 && m_executeCommand)
        m_executeCommand();
}

std::optional<BTModemCommand> BTModemCommandManager::popCommand()
{
    if (m_commandBuffer.isEmpty())
        return std::nullopt;
    return m_commandBuffer.takeFirst();
}

std::optional<BTModemCommand> BTModemCommandManager::topCommand() const
{
    if (m_commandBuffer.isEmpty())
        return std::nullopt;
    return m_commandBuffer.first();
}

void BTModemCommandManager::removeCommand(const QString &text)
{
    m_commandBuffer.removeIf([&](const BTModemCommand &c) { return c.text == text; });
}

void BTModemCommandManager::flush()
{
    while (popCommand()) { }
}
