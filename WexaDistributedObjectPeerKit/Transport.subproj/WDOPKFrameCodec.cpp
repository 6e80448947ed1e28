#include "WDOPKFrameCodec.h"

#include <QtEndian>

QByteArray WDOPKFrameWriter::frame(const QByteArray &payload)
{
    QByteArray out(WDOPKFrameReader::headerSize, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(payload.size() + 8), out.data());
    qToBigEndian<quint64>(m_next++, out.data() + 4);
    out += payload;
    return out;
}

WDOPKFrameReader::WDOPKFrameReader(qsizetype maximumPayloadSize)
    : m_maximum(maximumPayloadSize)
{
}

QList<WDOPKFrameReader::Frame> WDOPKFrameReader::append(const QByteArray &bytes)
{
    QList<Frame> frames;
    if (hasError())
        return frames;
    m_buffer += bytes;
    qsizetype offset = 0;
    while (m_buffer.size() - offset >= 4) {
        const quint32 length = qFromBigEndian<quint32>(m_buffer.constData() + offset);
        if (length < 8 || qsizetype(length - 8) > m_maximum) {
            m_error = QStringLiteral("frame of %1 bytes refused").arg(length);
            break;
        }
        if (m_buffer.size() - offset < 4 + qsizetype(length))
            break;
        const quint64 sequence = qFromBigEndian<quint64>(m_buffer.constData() + offset + 4);
        if (sequence != m_expected) {
            m_error = QStringLiteral("frame %1 where %2 was due").arg(sequence).arg(m_expected);
            break;
        }
        ++m_expected;
        frames.append(Frame{sequence, m_buffer.mid(offset + headerSize, length - 8)});
        offset += 4 + length;
    }
    if (hasError())
        m_buffer.clear();
    else
        m_buffer.remove(0, offset);
    return frames;
}
