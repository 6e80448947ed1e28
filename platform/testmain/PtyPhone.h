#pragma once

// A phone on the far side of a pseudo-terminal pair: the code under test
// opens the slave side as a serial device; the phone reads the commands
// written to it on the master side and answers with scripted lines.

#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QObject>
#include <QSocketNotifier>
#include <QStringList>
#include <QTest>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <functional>
#include <memory>

class PtyPhone : public QObject
{
public:
    PtyPhone()
    {
        int slave = -1;
        char name[256] = {};
        if (openpty(&m_master, &slave, name, nullptr, nullptr) != 0)
            return;
        // Raw on both sides: no echo, no line editing, bytes as they are.
        termios raw {};
        tcgetattr(slave, &raw);
        cfmakeraw(&raw);
        tcsetattr(slave, TCSANOW, &raw);
        tcsetattr(m_master, TCSANOW, &raw);
        ::close(slave);
        fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
        slavePath = QString::fromLocal8Bit(name);
        m_notifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
        connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { readCommands(); });
    }
    ~PtyPhone() override { hangUpLine(); }

    bool isOpen() const { return m_master >= 0; }

    // The line goes dead, as when the phone goes away.
    void hangUpLine()
    {
        m_notifier.reset();
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }

    void send(const QByteArray &bytes)
    {
        if (m_master >= 0)
            (void)::write(m_master, bytes.constData(), size_t(bytes.size()));
    }
    // One line as a phone sends it (verbose form).
    void sendLine(const QByteArray &line) { send("\r\n" + line + "\r\n"); }

    // Commands received so far, each without its "\r" (a text message keeps its Ctrl-Z).
    QStringList commands;
    QByteArray raw;
    // Scripted answers by command; a command missing here gets "OK", unless
    // silent (a text message and its body are answered by the test).
    QHash<QString, QByteArray> answers;
    bool silent = false;
    std::function<void(const QString &command)> onCommand;

    bool waitForCommands(int count, int timeoutMs = 3000)
    {
        return QTest::qWaitFor([&] { return commands.size() >= count; }, timeoutMs);
    }

    // The usual identity and answers of a phone.
    void identifyAs(const QByteArray &maker, const QByteArray &model)
    {
        answers.insert(QStringLiteral("AT+CGMI"), "\r\n" + maker + "\r\n\r\nOK\r\n");
        answers.insert(QStringLiteral("AT+CGMM"), "\r\n" + model + "\r\n\r\nOK\r\n");
    }

private:
    void readCommands()
    {
        char chunk[512];
        for (;;) {
            const ssize_t n = ::read(m_master, chunk, sizeof chunk);
            if (n <= 0)
                break;
            raw.append(chunk, int(n));
            m_pending.append(chunk, int(n));
        }
        for (;;) {
            int end = -1;
            for (int i = 0; i < m_pending.size(); ++i) {
                if (m_pending.at(i) == '\r' || m_pending.at(i) == '\x1A') {
                    end = i;
                    break;
                }
            }
            if (end < 0)
                break;
            const bool messageEnd = m_pending.at(end) == '\x1A';
            const QString command = QString::fromLatin1(m_pending.left(messageEnd ? end + 1 : end));
            m_pending.remove(0, end + 1);
            commands << command;
            if (onCommand)
                onCommand(command);
            if (silent)
                continue;
            if (answers.contains(command))
                send(answers.value(command));
            else if (!command.startsWith(QLatin1String("AT+CMGS=")) && !messageEnd)
                send("\r\nOK\r\n");
        }
    }

    int m_master = -1;
    QByteArray m_pending;
    std::unique_ptr<QSocketNotifier> m_notifier;

public:
    QString slavePath;
};
