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
    feed(bytes);
    while (std::optional<Frame> frame = next())
        frames.append(std::move(*frame));
    return frames;
}

void WDOPKFrameReader::feed(const QByteArray &bytes)
{
    if (hasError())
        return;
    // What was answered goes before more comes in: the buffer holds at most
    // the frames not yet answered.
    if (m_offset > 0) {
        m_buffer.remove(0, m_offset);
        m_offset = 0;
    }
    m_buffer += bytes;
}

std::optional<WDOPKFrameReader::Frame> WDOPKFrameReader::next()
{
    if (hasError() || m_buffer.size() - m_offset < 4)
        return std::nullopt;
    const quint32 length = qFromBigEndian<quint32>(m_buffer.constData() + m_offset);
    if (length < 8 || qsizetype(length - 8) > m_maximum) {
        fail(QStringLiteral("frame of %1 bytes refused").arg(length));
        return std::nullopt;
    }
    if (m_buffer.size() - m_offset < 4 + qsizetype(length))
        return std::nullopt;
    const quint64 sequence = qFromBigEndian<quint64>(m_buffer.constData() + m_offset + 4);
    if (sequence != m_expected) {
        fail(QStringLiteral("frame %1 where %2 was due").arg(sequence).arg(m_expected));
        return std::nullopt;
    }
    ++m_expected;
    Frame frame{sequence, m_buffer.mid(m_offset + headerSize, length - 8)};
    m_offset += 4 + length;
    if (m_offset == m_buffer.size()) {
        m_buffer.clear();
        m_offset = 0;
    }
    return frame;
}

void WDOPKFrameReader::fail(const QString &error)
{
    m_error = error;
    m_buffer = QByteArray();
    m_offset = 0;
}
