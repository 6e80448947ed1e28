#include "WFKModemLine.h"

std::optional<QString> WFKTakeModemLine(QByteArray &buffer)
{
    for (qsizetype i = 0; i < buffer.size(); ++i) {
        if (buffer.at(i) == '\r' || buffer.at(i) == '\n') {
            const QString line = QString::fromLatin1(buffer.left(i)).trimmed();
            buffer.remove(0, i + 1);
            return line;
        }
    }
    return std::nullopt;
}
