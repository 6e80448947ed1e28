#include "WABDelimitedTextReader.h"

#include "WABStringEncodings.h"

#include "platform/foundation/Log.h"

#include <QFile>
#include <QStringConverter>
#include <QStringDecoder>
#include <QVarLengthArray>

#include <unicode/ucsdet.h>

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace WABDelimitedTextReader {

namespace {

const QChar quote = QLatin1Char('"');

// The bytes converted from a named encoding; nothing when the converter is
// unknown or the bytes are not valid in it.
std::optional<QString> convert(const QByteArray &bytes, const QByteArray &encoding)
{
    if (encoding.isEmpty())
        return std::nullopt;
    iconv_t converter = iconv_open("UTF-8", encoding.constData());
    if (converter == iconv_t(-1))
        return std::nullopt;
    QByteArray out;
    out.resize(bytes.size() * 4 + 16);
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char *to = out.data();
    size_t outLeft = size_t(out.size());
    bool ok = true;
    while (inLeft > 0) {
        if (iconv(converter, &in, &inLeft, &to, &outLeft) == size_t(-1)) {
            if (errno == E2BIG) {
                const qsizetype used = to - out.data();
                out.resize(out.size() * 2);
                to = out.data() + used;
                outLeft = size_t(out.size() - used);
                continue;
            }
            ok = false;
            break;
        }
    }
    iconv_close(converter);
    if (!ok)
        return std::nullopt;
    out.truncate(to - out.data());
    return QString::fromUtf8(out);
}

std::optional<QString> strictUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// What ICU's detector finds, with enough confidence to be worth trying.
QByteArray detectedEncoding(const QByteArray &bytes)
{
    UErrorCode status = U_ZERO_ERROR;
    UCharsetDetector *detector = ucsdet_open(&status);
    if (U_FAILURE(status))
        return {};
    QByteArray name;
    ucsdet_setText(detector, bytes.constData(), int32_t(qMin<qsizetype>(bytes.size(), 1 << 20)), &status);
    const UCharsetMatch *match = U_SUCCESS(status) ? ucsdet_detect(detector, &status) : nullptr;
    if (match && U_SUCCESS(status) && ucsdet_getConfidence(match, &status) >= 10) {
        if (const char *found = ucsdet_getName(match, &status); found && U_SUCCESS(status))
            name = found;
    }
    ucsdet_close(detector);
    return name;
}

} // namespace

QString macRoman(const QByteArray &bytes)
{
    if (auto text = convert(bytes, "MACINTOSH"))
        return *text;
    return QString::fromLatin1(bytes);
}

QString effectiveSeparator(const QString &separator)
{
    return separator.isEmpty() ? QStringLiteral(",") : separator;
}

QString decode(const QByteArray &bytes, std::optional<int> encodingNumber, const QString &path)
{
    std::optional<QString> text;
    if (encodingNumber && *encodingNumber != 0) {
        const QString converter = WABStringEncodings::converterName(*encodingNumber);
        text = converter.isEmpty() ? WABStringEncodings::decodeWithoutConverter(*encodingNumber, bytes)
                                   : convert(bytes, converter.toLatin1());
    } else if (const auto bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*bom);
        text = decoder.decode(bytes);
        if (decoder.hasError())
            text.reset();
    } else {
        text = strictUtf8(bytes);
        if (!text)
            text = convert(bytes, detectedEncoding(bytes));
    }
    if (!text) {
        platform::log(QStringLiteral("File (%1) encoding is unknown, can't allocate a string with unknown encoding! "
                                     "error:%2")
                          .arg(path, QStringLiteral("the bytes are not text in the encoding asked for or found")));
        return macRoman(bytes);
    }
    // A byte-order mark is no part of the first field.
    if (text->startsWith(QChar(0xFEFF)))
        text->remove(0, 1);
    return *text;
}

namespace {

// The text with every CRLF and lone CR made an LF, in one pass; the text
// itself (shared, not copied) when it holds no CR.
QString withLineFeeds(const QString &text)
{
    const qsizetype firstCr = text.indexOf(QLatin1Char('\r'));
    if (firstCr < 0)
        return text;
    const qsizetype n = text.size();
    QString out(n, Qt::Uninitialized);
    const QChar *from = text.constData();
    QChar *to = out.data();
    std::copy(from, from + firstCr, to);
    qsizetype length = firstCr;
    for (qsizetype i = firstCr; i < n; ++i) {
        if (from[i] == QLatin1Char('\r')) {
            to[length++] = QLatin1Char('\n');
            if (i + 1 < n && from[i + 1] == QLatin1Char('\n'))
                ++i;
        } else {
            to[length++] = from[i];
        }
    }
    out.truncate(length);
    return out;
}

} // namespace

namespace {

// The fields of the line being read. Most are stretches of the text, kept as
// views until the line ends; then they are copied, each followed by a NUL as
// every string's text is, into one block the line's strings share: one
// allocation per line rather than one per field. A field kept longer keeps
// its line's block (a few hundred bytes) alive; one changed gets its own.
class LineFields
{
public:
    void addView(QStringView text) { m_fields.append({text, QString(), false}); }
    void addText(QString text) { m_fields.append({QStringView(), std::move(text), true}); }
    qsizetype size() const { return m_fields.size(); }
    // A line of one empty field is an empty line.
    bool isEmptyLine() const
    {
        return m_fields.size() == 1 && (m_fields[0].made ? m_fields[0].text.isEmpty() : m_fields[0].view.isEmpty());
    }
    void clear() { m_fields.clear(); }

    // The fields as strings; the line is left empty.
    QStringList take()
    {
        qsizetype units = 0;
        for (const Field &f : std::as_const(m_fields))
            if (!f.made && !f.view.isEmpty())
                units += f.view.size() + 1;
        QStringList out;
        out.reserve(m_fields.size());
        QString block;
        char16_t *to = nullptr;
        if (units > 0) {
            block = QString(units - 1, Qt::Uninitialized); // its own NUL ends the last field
            to = reinterpret_cast<char16_t *>(block.data());
        }
        for (Field &f : m_fields) {
            if (f.made) {
                out.append(std::move(f.text));
            } else if (f.view.isEmpty()) {
                out.append(QString());
            } else {
                const qsizetype n = f.view.size();
                std::copy(f.view.utf16(), f.view.utf16() + n, to);
                to[n] = u'\0';
                QString::DataPointer &shared = block.data_ptr();
                shared.d->ref();
                out.append(QString(QString::DataPointer(shared.d, to, n)));
                to += n + 1;
            }
        }
        m_fields.clear();
        return out;
    }

private:
    struct Field
    {
        QStringView view;
        QString text;
        bool made; // text holds it, not view
    };
    QVarLengthArray<Field, 16> m_fields;
};

} // namespace

QList<QStringList> split(const QString &input, const QString &chosenSeparator)
{
    const QString separator = effectiveSeparator(chosenSeparator);
    // Line ends (CR, LF, CRLF) are read where they stand, without a copy of
    // the text, unless the separator holds one or does the quoting itself:
    // then the text is made LF throughout first.
    const bool separatorHoldsLineEnds = separator.contains(QLatin1Char('\r')) || separator.contains(QLatin1Char('\n'));
    const QString text = separatorHoldsLineEnds || separator.contains(quote) ? withLineFeeds(input) : input;

    QList<QStringList> rows;

    // A separator that holds quotation marks (such as the three characters
    // quote, comma, quote) does the quoting itself: lines are cut at it, and
    // the outer quotation marks of the line are dropped.
    if (separator.contains(quote)) {
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            QStringList fields = line.split(separator);
            if (separator.startsWith(quote) && fields.first().startsWith(quote))
                fields.first().remove(0, 1);
            if (separator.endsWith(quote) && fields.last().endsWith(quote) && !fields.last().isEmpty())
                fields.last().chop(1);
            // Keeps the line's fields unless it is empty.
            if (!line.isEmpty() && !(fields.size() == 1 && fields.first().isEmpty()) && rows.size() < maximumLineCount)
                rows.append(std::move(fields));
        }
        return rows;
    }

    const QStringView all(text);
    const qsizetype n = all.size();
    // The units read by position, without the checks of the view's operator[].
    const char16_t *const u = all.utf16();
    const char16_t separatorStart = separator.at(0).unicode();
    const bool oneUnit = separator.size() == 1; // its first unit is the whole separator
    // Where the plain text from i ends: at the next line end or separator start.
    const auto plainEnd = [u, n, separatorStart](qsizetype i) {
        while (i < n && u[i] != u'\n' && u[i] != u'\r' && u[i] != separatorStart)
            ++i;
        return i;
    };
    // The length of the line end at i (2 for CRLF), 0 where there is none.
    const auto lineEndAt = [u, n](qsizetype i) -> qsizetype {
        if (u[i] == u'\n')
            return 1;
        if (u[i] != u'\r')
            return 0;
        return i + 1 < n && u[i + 1] == u'\n' ? 2 : 1;
    };
    LineFields line;
    // A field made of several pieces (quoted text, "" escapes, text after a
    // quoted part) is made as a string; a field of one piece stays a view.
    QStringView piece;
    bool hasPiece = false;
    QString field;
    bool made = false;
    const auto toString = [&] {
        if (!made) {
            field = hasPiece ? piece.toString() : QString();
            made = true;
        }
    };
    // Quoted text goes in with its line ends made LF, as all others are.
    const auto addPiece = [&](QStringView text) {
        const bool returns = text.contains(QLatin1Char('\r'));
        if (!made && !hasPiece && !returns) {
            piece = text;
            hasPiece = true;
            return;
        }
        toString();
        if (returns)
            field.append(withLineFeeds(text.toString()));
        else
            field.append(text);
    };
    const auto endField = [&] {
        if (made)
            line.addText(std::exchange(field, QString()));
        else
            line.addView(hasPiece ? piece : QStringView());
        hasPiece = made = false;
    };
    const auto endLine = [&] {
        // Keeps the line's fields unless it is empty.
        if (!line.isEmptyLine() && rows.size() < maximumLineCount)
            rows.append(line.take());
        else
            line.clear();
    };
    qsizetype i = 0;
    bool fieldStart = true;
    while (i < n) {
        if (fieldStart && u[i] != u'"') {
            // Nearly every field: unquoted text ended by a separator, a line
            // end or the end of the text.
            const qsizetype end = plainEnd(i);
            const qsizetype lineEnd = end < n ? lineEndAt(end) : 0;
            if (end == n || lineEnd || oneUnit || all.sliced(end).startsWith(separator)) {
                line.addView(all.sliced(i, end - i));
                if (end == n) {
                    endLine();
                    return rows;
                }
                if (lineEnd)
                    endLine();
                i = end + (lineEnd ? lineEnd : separator.size());
                continue;
            }
        }
        if (fieldStart && u[i] == u'"') {
            // A quoted field: separators and line ends are text; "" is a quote.
            ++i;
            while (i < n) {
                // The text up to the next quotation mark goes in at once.
                qsizetype end = all.indexOf(quote, i);
                if (end < 0)
                    end = n;
                if (end > i)
                    addPiece(all.sliced(i, end - i));
                i = end;
                if (i >= n)
                    break;
                if (i + 1 < n && u[i + 1] == u'"') {
                    toString();
                    field.append(quote);
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            fieldStart = false;
            continue;
        }
        fieldStart = false;
        const char16_t c = u[i];
        if (const qsizetype lineEnd = lineEndAt(i)) {
            endField();
            endLine();
            fieldStart = true;
            i += lineEnd;
        } else if (c == separatorStart && all.sliced(i).startsWith(separator)) {
            endField();
            fieldStart = true;
            i += separator.size();
        } else {
            // The plain text up to the next line end or separator.
            const qsizetype end = plainEnd(i + 1);
            addPiece(all.sliced(i, end - i));
            i = end;
        }
    }
    const bool fieldHasText = made ? !field.isEmpty() : hasPiece && !piece.isEmpty();
    if (!fieldStart || fieldHasText || line.size() > 0) {
        endField();
        endLine();
    }
    return rows;
}

LineEnds lineEnds(QStringView text)
{
    // Every CRLF is also a CR and an LF: CRLF wins when no lone CR or LF is
    // left, which holds for a text without any line end too.
    const qsizetype crlf = text.count(u"\r\n");
    const qsizetype cr = text.count(u'\r');
    const qsizetype lf = text.count(u'\n');
    if (crlf >= cr && crlf >= lf)
        return LineEnds::Windows;
    return cr > lf ? LineEnds::Mac : LineEnds::Unix;
}

Result readFile(const QString &path, std::optional<int> encodingNumber, const QString &separator)
{
    Result result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    if (file.size() > maximumFileSize) {
        result.error = QStringLiteral("the file is larger than %1 bytes").arg(maximumFileSize);
        return result;
    }
    // Read at the size the file tells and one byte more (to see whether it
    // grew since), rather than into a buffer of the largest size kept: such a
    // buffer is mapped and unmapped whole for every file, most of it unused.
    // A file that grew, or tells no size (a pipe), is read on up to that size.
    const qint64 size = file.size();
    QByteArray bytes = file.read(size > 0 ? size + 1 : maximumFileSize + 1);
    if (size > 0 && bytes.size() > size)
        bytes += file.read(maximumFileSize + 1 - bytes.size());
    if (bytes.size() > maximumFileSize) {
        result.error = QStringLiteral("the file is larger than %1 bytes").arg(maximumFileSize);
        return result;
    }
    const QString text = decode(bytes, encodingNumber, path);
    switch (lineEnds(text)) {
    case LineEnds::Windows:
        platform::log(QStringLiteral("*** windows end of lines ***"));
        break;
    case LineEnds::Mac:
        platform::log(QStringLiteral("*** mac end of lines ***"));
        break;
    case LineEnds::Unix:
        platform::log(QStringLiteral("*** linux end of lines ***"));
        break;
    }
    result.rows = split(text, separator);
    result.textWasRead = true;
    for (const QStringList &row : std::as_const(result.rows))
        result.columnCount = qMax(result.columnCount, int(row.size()));
    result.ok = result.columnCount > 0;
    if (!result.ok)
        result.error = QStringLiteral("the file holds no field");
    return result;
}

} // namespace WABDelimitedTextReader
