#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Frames on a peer connection: a 4-byte big-endian length, then an 8-byte
// big-endian sequence number, then the payload (the length counts both).
// Each direction numbers its frames from 0 up, one by one; the reader refuses
// a frame whose number is not the next one (a replayed, dropped or reordered
// frame) and a frame longer than its limit, and stays refused from then on.
class WDOPKFrameWriter
{
public:
    QByteArray frame(const QByteArray &payload);
    quint64 nextSequence() const { return m_next; }

private:
    quint64 m_next = 0;
};

class WDOPKFrameReader
{
public:
    struct Frame
    {
        quint64 sequence = 0;
        QByteArray payload;
    };

    explicit WDOPKFrameReader(qsizetype maximumPayloadSize = 1 << 20);

    // Takes more bytes; answers the frames they complete. After an error the
    // reader answers nothing more and error() says why.
    QList<Frame> append(const QByteArray &bytes);
    // The same one frame at a time, so that a limit can change between two
    // frames that came in together: feed() keeps the bytes, next() answers the
    // next complete frame or nothing (not yet, or an error).
    void feed(const QByteArray &bytes);
    std::optional<Frame> next();

    bool hasError() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }
    // Bytes of a frame begun but not complete (or of its length) are held.
    bool holdsPartialFrame() const { return m_buffer.size() > m_offset; }
    qsizetype maximumPayloadSize() const { return m_maximum; }
    // Applies to the frames not yet answered, including one begun.
    void setMaximumPayloadSize(qsizetype bytes) { m_maximum = bytes; }

    static constexpr qsizetype headerSize = 12;

private:
    void fail(const QString &error);

    qsizetype m_maximum;
    quint64 m_expected = 0;
    QByteArray m_buffer;
    qsizetype m_offset = 0;
    QString m_error;
};
