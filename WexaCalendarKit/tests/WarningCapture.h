#pragma once

#include <QStringList>
#include <QtGlobal>

// Collects the warnings logged while it lives (one at a time), and puts the
// previous message handler back when it goes.
class WarningCapture
{
public:
    WarningCapture()
    {
        Q_ASSERT(!current());
        current() = this;
        m_previous = qInstallMessageHandler(&WarningCapture::handle);
    }
    ~WarningCapture()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    WarningCapture(const WarningCapture &) = delete;
    WarningCapture &operator=(const WarningCapture &) = delete;

    QStringList warnings;

private:
    static WarningCapture *&current()
    {
        static WarningCapture *capture = nullptr;
        return capture;
    }
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type == QtWarningMsg && current())
            current()->warnings.append(message);
    }
    QtMessageHandler m_previous = nullptr;
};
