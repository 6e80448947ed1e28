// Reading delimited text: lines and fields (RFC 4180), encodings, files.

#include "WABDelimitedTextReader.h"

#include "platform/foundation/Log.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <thread>

namespace {

struct SplitCase
{
    const char *name;
    QString text;
    QString separator;
    QList<QStringList> rows;
};

class DelimitedSplit : public testing::TestWithParam<SplitCase>
{
};

TEST_P(DelimitedSplit, GivesTheLinesAndFields)
{
    const SplitCase &c = GetParam();
    EXPECT_EQ(WABDelimitedTextReader::split(c.text, c.separator), c.rows) << c.name;
}

const QString comma = QStringLiteral(",");

INSTANTIATE_TEST_SUITE_P(
    Cases, DelimitedSplit,
    testing::Values(
        SplitCase{"crlf", QStringLiteral("a,b\r\nc,d"), comma, {{"a", "b"}, {"c", "d"}}},
        SplitCase{"cr", QStringLiteral("a,b\rc,d"), comma, {{"a", "b"}, {"c", "d"}}},
        SplitCase{"lf", QStringLiteral("a,b\nc,d"), comma, {{"a", "b"}, {"c", "d"}}},
        // A lone LF in a CRLF file leaves no CR at the end of a field.
        SplitCase{"mixed", QStringLiteral("a,b\r\nc,d\ne,f\r\n"), comma, {{"a", "b"}, {"c", "d"}, {"e", "f"}}},
        SplitCase{"trailing newline and empty lines", QStringLiteral("a\n\n\nb\n"), comma, {{"a"}, {"b"}}},
        SplitCase{"empty fields kept", QStringLiteral(",x,\n"), comma, {{"", "x", ""}}},
        SplitCase{"quoted separator", QStringLiteral("\"Doe, John\",x"), comma, {{"Doe, John", "x"}}},
        SplitCase{"quoted quote", QStringLiteral("\"say \"\"hi\"\"\",x"), comma, {{"say \"hi\"", "x"}}},
        SplitCase{"quoted newline", QStringLiteral("\"two\r\nlines\",x\ny"), comma, {{"two\nlines", "x"}, {"y"}}},
        SplitCase{"quote inside unquoted field", QStringLiteral("a\"b,c"), comma, {{"a\"b", "c"}}},
        SplitCase{"semicolon", QStringLiteral("a;b,c"), QStringLiteral(";"), {{"a", "b,c"}}},
        SplitCase{"tab", QStringLiteral("a\tb c\t"), QStringLiteral("\t"), {{"a", "b c", ""}}},
        SplitCase{"empty separator is comma", QStringLiteral("a,b"), QString(), {{"a", "b"}}},
        SplitCase{"separator of two characters", QStringLiteral("a::b:c"), QStringLiteral("::"), {{"a", "b:c"}}},
        SplitCase{"half a separator opening a field", QStringLiteral("a:::b\n:c::"), QStringLiteral("::"),
                  {{"a", ":b"}, {":c", ""}}},
        SplitCase{"text after a quoted part", QStringLiteral("\"a,b\"c,d\n\"x\"\"\"y"), comma, {{"a,bc", "d"}, {"x\"y"}}},
        SplitCase{"unclosed quote runs to the end", QStringLiteral("a,\"b\nc"), comma, {{"a", "b\nc"}}},
        SplitCase{"lone and paired returns inside quotes", QStringLiteral("\"a\rb\r\r\nc\"\r\rd,"), comma,
                  {{"a\nb\n\nc"}, {"d", ""}}},
        SplitCase{"returns after quoted and plain fields", QStringLiteral("a,\"b\"\r\nc\r\"x\r\"\r,y"), comma,
                  {{"a", "b"}, {"c"}, {"x\n"}, {"", "y"}}},
        SplitCase{"quoted line ends with a tab", QStringLiteral("\"p\r\nq\"\tr\r\n\r\n"), QStringLiteral("\t"),
                  {{"p\nq", "r"}}},
        SplitCase{"a return as the separator is a line end", QStringLiteral("a\rb\r\nc"), QStringLiteral("\r"),
                  {{"a"}, {"b"}, {"c"}}},
        SplitCase{"empty fields and a last line without its end", QStringLiteral(",\n\"\",\nz"), comma,
                  {{"", ""}, {"", ""}, {"z"}}},
        // The three characters quote, comma, quote cut at the inner
        // boundaries; the line's outer quotes go.
        SplitCase{"quote comma quote", QStringLiteral("\"a\",\"b,c\",\"d\"\n"), QStringLiteral("\",\""),
                  {{"a", "b,c", "d"}}}),
    [](const testing::TestParamInfo<SplitCase> &info) {
        std::string name = info.param.name;
        for (char &ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// The fields of a line share one block: each must still be a string of its
// own, ended where it ends, and live on without the others.
TEST(DelimitedLine, FieldsOfALineAreStringsOfTheirOwn)
{
    QList<QStringList> rows = WABDelimitedTextReader::split(QStringLiteral("ab,\"c,d\",,ef\nx"), comma);
    ASSERT_EQ(rows.size(), 2);
    QStringList line = rows.takeFirst();
    ASSERT_EQ(line, (QStringList{"ab", "c,d", "", "ef"}));
    for (const QString &field : std::as_const(line)) {
        const char16_t *text = reinterpret_cast<const char16_t *>(field.utf16());
        EXPECT_EQ(std::u16string(text), field.toStdU16String()) << "a field ends with its own text";
    }
    // Changes to one field reach no other.
    line[0].append(QStringLiteral("XYZ"));
    line[1].chop(1);
    line[1].append(QLatin1Char('!'));
    line[3].prepend(QLatin1Char('>'));
    EXPECT_EQ(line, (QStringList{"abXYZ", "c,!", "", ">ef"}));
    // A field kept alone outlives its line and keeps its text.
    QString kept = QStringList(rows.first()).first();
    QString last = line.takeLast();
    rows.clear();
    line.clear();
    last.append(QStringLiteral("tail"));
    EXPECT_EQ(last, QStringLiteral(">eftail"));
    EXPECT_EQ(kept, QStringLiteral("x"));
}

struct DecodeCase
{
    const char *name;
    QByteArray bytes;
    std::optional<int> encoding;
    QString text;
};

TEST(DelimitedDecode, ChosenEncodingElseDetectionElseMacRoman)
{
    const QList<DecodeCase> cases{
        {"utf-8 detected", QByteArray("Ren\xc3\xa9,Z\xc3\xbcrich"), std::nullopt, QStringLiteral("René,Zürich")},
        {"utf-8 with mark", QByteArray("\xef\xbb\xbf" "a,b"), std::nullopt, QStringLiteral("a,b")},
        {"latin-1 chosen", QByteArray("Ren\xe9"), 5, QStringLiteral("René")},
        {"mac roman chosen", QByteArray("Ren\x8e"), 30, QStringLiteral("René")},
        {"utf-8 chosen", QByteArray("\xc3\xa9t\xc3\xa9"), 4, QStringLiteral("été")},
        // Bytes invalid in the chosen encoding are read as Mac OS Roman.
        {"invalid utf-8 chosen", QByteArray("Ren\x8e"), 4, QStringLiteral("René")},
        // The three encodings the C library has no converter for.
        {"nextstep chosen", QByteArray("Ren\xdd,Z\xf6rich \xa9" "a\xba \xe8\xf8"), 2,
         QStringLiteral("René,Zürich ’a” Łł")},
        {"symbol chosen", QByteArray("a+b\xb9g, \xa5 \xe2 A"), 6, QStringLiteral("α+β≠γ, ∞ ® Α")},
        {"non-lossy ascii chosen", QByteArray("Ren\\u00e9 \\\\ Z\\374rich \\u20ac"), 7,
         QStringLiteral("René \\ Zürich €")},
        // Not non-lossy ASCII: a byte above 127, a broken escape.
        {"non-lossy with latin-1 byte", QByteArray("Ren\xe9"), 7, QStringLiteral("Ren\u00c8")},
        {"non-lossy broken escape", QByteArray("a\\u00zz"), 7, QStringLiteral("a\\u00zz")},
    };
    for (const DecodeCase &c : cases)
        EXPECT_EQ(WABDelimitedTextReader::decode(c.bytes, c.encoding), c.text) << c.name;

    // Latin-1 text without a choice is detected, not read as UTF-8.
    const QString latin = WABDelimitedTextReader::decode(
        QByteArray("Fran\xe7ois,M\xfcller,Gar\xe7on,Ren\xe9,Caf\xe9 du March\xe9,\xe9t\xe9\n"), std::nullopt);
    EXPECT_TRUE(latin.startsWith(QStringLiteral("François,Müller"))) << latin.toStdString();
}

TEST(DelimitedRead, FileErrorsAndColumnCount)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("a,b,c\nd\n");
    file.close();
    const auto read = WABDelimitedTextReader::readFile(path, std::nullopt, comma);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.columnCount, 3);
    EXPECT_EQ(read.rows.size(), 2);

    EXPECT_FALSE(WABDelimitedTextReader::readFile(dir.filePath(QStringLiteral("missing.csv")), {}, comma).ok);
    QFile empty(dir.filePath(QStringLiteral("empty.csv")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.write("\r\n\n");
    empty.close();
    const auto none = WABDelimitedTextReader::readFile(empty.fileName(), {}, comma);
    EXPECT_FALSE(none.ok);
    EXPECT_FALSE(none.error.isEmpty());
}

QStringList loggedLines;

// Reading a file logs the line ends it mostly has, and the path of a file
// whose encoding is unknown.
TEST(DelimitedRead, LogsTheLineEndsAndAnUnknownEncoding)
{
    QTemporaryDir dir;
    const struct {
        const char *name;
        QByteArray bytes;
        int encoding;
        const char *logged;
    } cases[] = {
        {"windows", "a,b\r\nc,d\r\n", 0, "*** windows end of lines ***"},
        {"one line", "a,b", 0, "*** windows end of lines ***"},
        {"mac", "a,b\rc,d\r", 0, "*** mac end of lines ***"},
        {"unix", "a,b\nc,d\n", 0, "*** linux end of lines ***"},
        {"mostly unix", "a\r\nb\nc\n", 0, "*** linux end of lines ***"},
        {"mostly mac", "a\r\nb\rc\r", 0, "*** mac end of lines ***"},
    };
    platform::setLogSink([](const QString &line) { loggedLines << line; });
    for (const auto &c : cases) {
        loggedLines.clear();
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".csv"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        EXPECT_TRUE(WABDelimitedTextReader::readFile(path, c.encoding, comma).ok) << c.name;
        EXPECT_TRUE(loggedLines.join(QLatin1Char('\n')).contains(QString::fromLatin1(c.logged)))
            << c.name << " " << loggedLines.join(QLatin1Char('|')).toStdString();
    }

    // Bytes that are no UTF-8, read as UTF-8: taken as Mac OS Roman, told
    // with the path.
    loggedLines.clear();
    const QString path = dir.filePath(QStringLiteral("roman.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Ren\x8e,b\n");
    file.close();
    const auto read = WABDelimitedTextReader::readFile(path, 4, comma);
    platform::setLogSink(nullptr);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.rows.value(0).value(0), QStringLiteral("René"));
    const QString log = loggedLines.join(QLatin1Char('\n'));
    EXPECT_TRUE(log.contains(QStringLiteral("File (%1) encoding is unknown, can't allocate a string with unknown "
                                            "encoding! error:").arg(path)))
        << log.toStdString();
}

// A file that tells no size of its own (a pipe) is read to its end.
TEST(DelimitedRead, FileWithoutASize)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pipe.csv"));
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    std::thread writer([&path] {
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write("a,b,c\nd,e\n");
    });
    const auto read = WABDelimitedTextReader::readFile(path, std::nullopt, comma);
    writer.join();
    ASSERT_TRUE(read.ok) << qPrintable(read.error);
    EXPECT_EQ(read.rows, (QList<QStringList>{{"a", "b", "c"}, {"d", "e"}}));
}

} // namespace
