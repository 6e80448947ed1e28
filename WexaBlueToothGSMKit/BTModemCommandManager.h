#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// One command for the phone. A text message goes in two steps: the command
// line, then, at the phone's "> " prompt, the message and Ctrl-Z.
struct BTModemCommand
{
    QString text;
    std::optional<QString> message;

    bool operator==(const BTModemCommand &other) const { return text == other.text && message == other.message; }
};

// The queue of commands for the phone; the first one is in flight. A command
// pushed into an empty queue is sent at once.
class BTModemCommandManager
{
public:
    explicit BTModemCommandManager(std::function<void()> executeCommand);

    void pushCommand(const BTModemCommand &command);
    std::optional<BTModemCommand> popCommand();
    std::optional<BTModemCommand> topCommand() const;
    void removeCommand(const QString &text);
    void flush();
    int count() const { return int(m_commandBuffer.size()); }

private:
    QList<BTModemCommand> m_commandBuffer;
    std::function<void()> m_executeCommand;
};
