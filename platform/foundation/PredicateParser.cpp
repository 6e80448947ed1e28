// Reads predicate format text into the tree of Predicate.h: a tokenizer and a
// recursive-descent parser. Arguments (%@, %K, %d, ...) are taken from the
// list in order and become constants or key paths; they are never read as
// format text.

#include "platform/foundation/PredicateInternal.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

#include <vector>

namespace platform::detail {

namespace {

constexpr int MaximumNesting = 200;

struct Token
{
    enum Type { End, Identifier, String, Number, Variable, Placeholder, Punctuation };
    Type type = End;
    QString text;      // identifier / variable name / punctuation / placeholder conversion
    QVariant value;    // string or number value
    bool escaped = false; // an identifier written with "#": always a key
    qsizetype position = 0;
};

struct SyntaxError
{
    QString message;
    qsizetype position;
};

bool isIdentifierStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isIdentifierPart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

class Tokenizer
{
public:
    explicit Tokenizer(const QString &text) : m_text(text) {}

    // Fills tokens; answers false with m_error set on a lexical error.
    bool run(std::vector<Token> &tokens, SyntaxError &error)
    {
        while (true) {
            skipSpace();
            Token token;
            token.position = m_pos;
            if (m_pos >= m_text.size()) {
                tokens.push_back(token);
                return true;
            }
            if (!next(token, error))
                return false;
            tokens.push_back(token);
        }
    }

private:
    QChar peek(qsizetype ahead = 0) const
    {
        return m_pos + ahead < m_text.size() ? m_text.at(m_pos + ahead) : QChar();
    }
    void skipSpace()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }

    bool next(Token &token, SyntaxError &error)
    {
        const QChar c = peek();
        if (c == QLatin1Char('"') || c == QLatin1Char('\''))
            return readString(token, error);
        if (c.isDigit() || (c == QLatin1Char('-') && peek(1).isDigit())
            || (c == QLatin1Char('.') && peek(1).isDigit()))
            return readNumber(token, error);
        if (c == QLatin1Char('$')) {
            ++m_pos;
            if (!isIdentifierStart(peek())) {
                error = {QStringLiteral("a variable name must follow \"$\""), token.position};
                return false;
            }
            token.type = Token::Variable;
            token.text = readWord();
            return true;
        }
        if (c == QLatin1Char('#') || c == QLatin1Char('@')) {
            const bool hash = c == QLatin1Char('#');
            ++m_pos;
            if (!isIdentifierStart(peek())) {
                error = {QStringLiteral("a name must follow \"%1\"").arg(c), token.position};
                return false;
            }
            token.type = Token::Identifier;
            token.escaped = hash;
            token.text = (hash ? QString() : QStringLiteral("@")) + readWord();
            return true;
        }
        if (isIdentifierStart(c)) {
            token.type = Token::Identifier;
            token.text = readWord();
            return true;
        }
        if (c == QLatin1Char('%'))
            return readPlaceholder(token, error);
        static const char *const twoCharacter[] = {"==", "!=", "<>", "<=", "=<", ">=", "=>", "&&", "||"};
        for (const char *p : twoCharacter) {
            if (m_text.mid(m_pos, 2) == QLatin1String(p)) {
                token.type = Token::Punctuation;
                token.text = QLatin1String(p);
                m_pos += 2;
                return true;
            }
        }
        if (QStringLiteral("=<>!(){},.[]").contains(c)) {
            token.type = Token::Punctuation;
            token.text = c;
            ++m_pos;
            return true;
        }
        error = {QStringLiteral("unexpected character \"%1\"").arg(c), token.position};
        return false;
    }

    QString readWord()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && isIdentifierPart(m_text.at(m_pos)))
            ++m_pos;
        return m_text.mid(start, m_pos - start);
    }

    bool readString(Token &token, SyntaxError &error)
    {
        const QChar quote = peek();
        ++m_pos;
        QString value;
        while (m_pos < m_text.size()) {
            QChar c = m_text.at(m_pos++);
            if (c == quote) {
                token.type = Token::String;
                token.value = value;
                return true;
            }
            if (c == QLatin1Char('\\')) {
                if (m_pos >= m_text.size())
                    break;
                c = m_text.at(m_pos++);
                switch (c.unicode()) {
                case 'n': value += QLatin1Char('\n'); break;
                case 't': value += QLatin1Char('\t'); break;
                case 'r': value += QLatin1Char('\r'); break;
                case '0': value += QChar(0); break;
                case 'u': {
                    bool ok = false;
                    const uint code = m_text.mid(m_pos, 4).toUInt(&ok, 16);
                    if (!ok || m_pos + 4 > m_text.size()) {
                        error = {QStringLiteral("bad \\u escape"), m_pos};
                        return false;
                    }
                    value += QChar(char16_t(code));
                    m_pos += 4;
                    break;
                }
                default: value += c; break;
                }
                continue;
            }
            value += c;
        }
        error = {QStringLiteral("unterminated string"), token.position};
        return false;
    }

    bool readNumber(Token &token, SyntaxError &error)
    {
        const qsizetype start = m_pos;
        if (peek() == QLatin1Char('-'))
            ++m_pos;
        if (peek() == QLatin1Char('0') && (peek(1) == QLatin1Char('x') || peek(1) == QLatin1Char('X'))) {
            m_pos += 2;
            const qsizetype digits = m_pos;
            while (m_pos < m_text.size() && isxdigit(m_text.at(m_pos).toLatin1()))
                ++m_pos;
            bool ok = false;
            qlonglong v = m_text.mid(digits, m_pos - digits).toLongLong(&ok, 16);
            if (!ok) {
                error = {QStringLiteral("bad hexadecimal number"), start};
                return false;
            }
            token.type = Token::Number;
            token.value = m_text.at(start) == QLatin1Char('-') ? -v : v;
            return true;
        }
        bool floating = false;
        while (peek().isDigit())
            ++m_pos;
        if (peek() == QLatin1Char('.') && peek(1).isDigit()) {
            floating = true;
            ++m_pos;
            while (peek().isDigit())
                ++m_pos;
        }
        if ((peek() == QLatin1Char('e') || peek() == QLatin1Char('E'))
            && (peek(1).isDigit() || ((peek(1) == QLatin1Char('-') || peek(1) == QLatin1Char('+')) && peek(2).isDigit()))) {
            floating = true;
            m_pos += 2;
            while (peek().isDigit())
                ++m_pos;
        }
        if (isIdentifierStart(peek())) {
            error = {QStringLiteral("bad number"), start};
            return false;
        }
        const QString text = m_text.mid(start, m_pos - start);
        bool ok = false;
        token.type = Token::Number;
        if (!floating) {
            const qlonglong v = text.toLongLong(&ok);
            if (ok) {
                token.value = v;
                return true;
            }
        }
        const double d = text.toDouble(&ok);
        if (!ok) {
            error = {QStringLiteral("bad number"), start};
            return false;
        }
        token.value = d;
        return true;
    }

    bool readPlaceholder(Token &token, SyntaxError &error)
    {
        ++m_pos;
        while (QStringLiteral("lhqLjzt").contains(peek()))
            ++m_pos;
        const QChar conversion = peek();
        if (!QStringLiteral("@KdiufFgGeEx").contains(conversion) || conversion.isNull()) {
            error = {QStringLiteral("unknown format placeholder"), token.position};
            return false;
        }
        ++m_pos;
        token.type = Token::Placeholder;
        token.text = conversion;
        return true;
    }

    const QString &m_text;
    qsizetype m_pos = 0;
};

bool isKeyPathText(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^(?:[\\p{L}_][\\p{L}\\p{N}_]*|@[A-Za-z]+)(?:\\.(?:[\\p{L}_][\\p{L}\\p{N}_]*|@[A-Za-z]+))*$"));
    return pattern.match(text).hasMatch();
}

class Parser
{
public:
    Parser(std::vector<Token> tokens, const QVariantList &arguments)
        : m_tokens(std::move(tokens)), m_arguments(arguments) {}

    NodePtr parse()
    {
        NodePtr node = parseOr();
        if (current().type != Token::End)
            fail(QStringLiteral("unexpected text"));
        return node;
    }

private:
    [[noreturn]] void fail(const QString &message) const { throw SyntaxError{message, current().position}; }

    const Token &current() const { return m_tokens[m_index]; }
    const Token &lookahead(size_t n = 1) const { return m_tokens[std::min(m_index + n, m_tokens.size() - 1)]; }
    void advance()
    {
        if (m_index + 1 < m_tokens.size())
            ++m_index;
    }

    bool isPunctuation(const char *text) const
    {
        return current().type == Token::Punctuation && current().text == QLatin1String(text);
    }
    bool isKeyword(const char *word) const
    {
        return current().type == Token::Identifier && !current().escaped
               && current().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool accept(const char *punctuation)
    {
        if (!isPunctuation(punctuation))
            return false;
        advance();
        return true;
    }
    bool acceptKeyword(const char *word)
    {
        if (!isKeyword(word))
            return false;
        advance();
        return true;
    }
    void expect(const char *punctuation)
    {
        if (!accept(punctuation))
            fail(QStringLiteral("expected \"%1\"").arg(QLatin1String(punctuation)));
    }

    struct Depth
    {
        explicit Depth(Parser &p) : parser(p)
        {
            if (++parser.m_depth > MaximumNesting)
                parser.fail(QStringLiteral("nested too deeply"));
        }
        ~Depth() { --parser.m_depth; }
        Parser &parser;
    };

    static NodePtr compound(PredicateNode::Kind kind, QList<NodePtr> children)
    {
        auto node = std::make_shared<PredicateNode>();
        node->kind = kind;
        node->subpredicates = std::move(children);
        return node;
    }

    NodePtr parseOr()
    {
        QList<NodePtr> children{parseAnd()};
        while (accept("||") || acceptKeyword("OR"))
            children.append(parseAnd());
        return children.size() == 1 ? children.first() : compound(PredicateNode::Or, children);
    }

    NodePtr parseAnd()
    {
        QList<NodePtr> children{parseNot()};
        while (accept("&&") || acceptKeyword("AND"))
            children.append(parseNot());
        return children.size() == 1 ? children.first() : compound(PredicateNode::And, children);
    }

    NodePtr parseNot()
    {
        Depth depth(*this);
        if (accept("!") || acceptKeyword("NOT"))
            return compound(PredicateNode::Not, {parseNot()});
        if (accept("(")) {
            NodePtr inner = parseOr();
            expect(")");
            return inner;
        }
        if (acceptKeyword("TRUEPREDICATE"))
            return compound(PredicateNode::True, {});
        if (acceptKeyword("FALSEPREDICATE"))
            return compound(PredicateNode::False, {});
        return parseComparison();
    }

    NodePtr parseComparison()
    {
        ComparisonNode comparison;
        if (acceptKeyword("ANY") || acceptKeyword("SOME"))
            comparison.modifier = ComparisonNode::Any;
        else if (acceptKeyword("ALL"))
            comparison.modifier = ComparisonNode::All;
        else if (acceptKeyword("NONE"))
            comparison.modifier = ComparisonNode::None;

        comparison.left = parseExpression();
        comparison.op = parseOperator();
        comparison.options = parseOptions();
        comparison.right = parseExpression();

        auto node = std::make_shared<PredicateNode>();
        node->kind = PredicateNode::Comparison;
        node->comparison = std::move(comparison);
        return node;
    }

    ComparisonNode::Operator parseOperator()
    {
        struct Entry { const char *text; ComparisonNode::Operator op; };
        static const Entry symbols[] = {
            {"==", ComparisonNode::Equal}, {"=", ComparisonNode::Equal},
            {"!=", ComparisonNode::NotEqual}, {"<>", ComparisonNode::NotEqual},
            {"<=", ComparisonNode::LessOrEqual}, {"=<", ComparisonNode::LessOrEqual},
            {">=", ComparisonNode::GreaterOrEqual}, {"=>", ComparisonNode::GreaterOrEqual},
            {"<", ComparisonNode::Less}, {">", ComparisonNode::Greater},
        };
        static const Entry words[] = {
            {"BETWEEN", ComparisonNode::Between}, {"IN", ComparisonNode::In},
            {"CONTAINS", ComparisonNode::Contains}, {"BEGINSWITH", ComparisonNode::BeginsWith},
            {"ENDSWITH", ComparisonNode::EndsWith}, {"LIKE", ComparisonNode::Like},
            {"MATCHES", ComparisonNode::Matches},
        };
        for (const Entry &e : symbols)
            if (accept(e.text))
                return e.op;
        for (const Entry &e : words)
            if (acceptKeyword(e.text))
                return e.op;
        fail(QStringLiteral("expected a comparison operator"));
    }

    ComparisonOptions parseOptions()
    {
        ComparisonOptions options;
        if (!accept("["))
            return options;
        if (current().type != Token::Identifier || current().escaped)
            fail(QStringLiteral("expected comparison options"));
        for (const QChar c : current().text) {
            switch (c.toLower().unicode()) {
            case 'c': options |= ComparisonOption::CaseInsensitive; break;
            case 'd': options |= ComparisonOption::DiacriticInsensitive; break;
            case 'n': case 'l': break; // normalized / locale-sensitive: our comparisons already are
            default: fail(QStringLiteral("unknown comparison option"));
            }
        }
        advance();
        expect("]");
        return options;
    }

    QVariant takeArgument()
    {
        if (m_nextArgument >= m_arguments.size())
            fail(QStringLiteral("too few arguments for the format"));
        return m_arguments.at(m_nextArgument++);
    }

    Expression parseExpression()
    {
        Depth depth(*this);
        Expression expression = parsePrimaryExpression();
        while (accept(".")) {
            QString path = parseKeyPathComponent();
            while (accept("."))
                path += QLatin1Char('.') + parseKeyPathComponent();
            if (expression.kind == Expression::KeyPath)
                expression.name += QLatin1Char('.') + path;
            else if (expression.kind == Expression::Self)
                expression = Expression::keyPath(path);
            else
                expression = Expression::function(QStringLiteral("valueForKeyPath"),
                                                  {expression, Expression::constantValue(path)});
        }
        return expression;
    }

    QString parseKeyPathComponent()
    {
        if (current().type == Token::Placeholder && current().text == QLatin1String("K")) {
            advance();
            return keyPathArgument();
        }
        if (current().type != Token::Identifier)
            fail(QStringLiteral("expected a key"));
        const QString key = current().text;
        advance();
        return key;
    }

    QString keyPathArgument()
    {
        const QVariant argument = takeArgument();
        const QString path = argument.toString();
        if (argument.typeId() != QMetaType::QString || !isKeyPathText(path))
            fail(QStringLiteral("the %K argument is not a key path"));
        return path;
    }

    Expression parsePrimaryExpression()
    {
        const Token token = current();
        switch (token.type) {
        case Token::String:
        case Token::Number:
            advance();
            return Expression::constantValue(token.value);
        case Token::Variable:
            advance();
            return Expression::variable(token.text);
        case Token::Placeholder:
            advance();
            return placeholderExpression(token.text.at(0));
        case Token::Punctuation:
            if (accept("{")) {
                QList<Expression> elements;
                if (!accept("}")) {
                    do
                        elements.append(parseExpression());
                    while (accept(","));
                    expect("}");
                }
                return Expression::aggregate(elements);
            }
            fail(QStringLiteral("expected an expression"));
        case Token::Identifier:
            return parseWordExpression();
        case Token::End:
            break;
        }
        fail(QStringLiteral("unexpected end of the format"));
    }

    Expression placeholderExpression(QChar conversion)
    {
        if (conversion == QLatin1Char('K'))
            return Expression::keyPath(keyPathArgument());
        QVariant argument = takeArgument();
        if (conversion == QLatin1Char('@')) {
            if (argument.typeId() == QMetaType::QStringList)
                argument = argument.toList();
            return Expression::constantValue(argument);
        }
        bool ok = false;
        if (QStringLiteral("fFgGeE").contains(conversion)) {
            const double d = argument.toDouble(&ok);
            if (!ok)
                fail(QStringLiteral("the argument is not a number"));
            return Expression::constantValue(d);
        }
        const qlonglong v = argument.toLongLong(&ok);
        if (!ok) {
            const double d = argument.toDouble(&ok);
            if (!ok)
                fail(QStringLiteral("the argument is not a number"));
            return Expression::constantValue(qlonglong(d));
        }
        return Expression::constantValue(v);
    }

    Expression parseWordExpression()
    {
        const Token token = current();
        if (token.escaped || token.text.startsWith(QLatin1Char('@'))) {
            advance();
            return Expression::keyPath(token.text);
        }
        const QString upper = token.text.toUpper();
        if (upper == QLatin1String("NIL") || upper == QLatin1String("NULL")) {
            advance();
            return Expression::constantValue(QVariant());
        }
        if (upper == QLatin1String("YES") || upper == QLatin1String("TRUE")) {
            advance();
            return Expression::constantValue(true);
        }
        if (upper == QLatin1String("NO") || upper == QLatin1String("FALSE")) {
            advance();
            return Expression::constantValue(false);
        }
        if (upper == QLatin1String("SELF")) {
            advance();
            return Expression::self();
        }
        if (upper == QLatin1String("SUBQUERY")) {
            advance();
            expect("(");
            const Expression collection = parseExpression();
            expect(",");
            if (current().type != Token::Variable)
                fail(QStringLiteral("expected the subquery's variable"));
            const QString variable = current().text;
            advance();
            expect(",");
            const NodePtr predicate = parseOr();
            expect(")");
            return Expression::subquery(collection, variable, predicate);
        }
        if (upper == QLatin1String("CAST")) {
            advance();
            expect("(");
            const Expression value = parseExpression();
            expect(",");
            const Expression type = parseExpression();
            expect(")");
            return castExpression(value, type);
        }
        if (lookahead().type == Token::Punctuation && lookahead().text == QLatin1String("(")) {
            if (upper != QLatin1String("NOW"))
                fail(QStringLiteral("unknown function"));
            advance();
            expect("(");
            expect(")");
            return Expression::function(QStringLiteral("now"), {});
        }
        if (isReservedWord(token.text))
            fail(QStringLiteral("reserved word used as a key"));
        advance();
        return Expression::keyPath(token.text);
    }

    Expression castExpression(const Expression &value, const Expression &type)
    {
        if (type.kind != Expression::Constant || type.constant.typeId() != QMetaType::QString)
            fail(QStringLiteral("CAST needs a class name"));
        const QString typeName = type.constant.toString();
        if (typeName != QLatin1String("NSDate") && typeName != QLatin1String("NSNumber")
            && typeName != QLatin1String("NSString"))
            fail(QStringLiteral("CAST to an unknown class"));
        // A date written as seconds is folded into a date constant, so that
        // stores compare it as one.
        if (typeName == QLatin1String("NSDate") && value.kind == Expression::Constant) {
            bool ok = false;
            const double seconds = value.constant.toDouble(&ok);
            if (!ok || value.constant.typeId() == QMetaType::QString)
                fail(QStringLiteral("CAST to NSDate needs a number"));
            const QDateTime date = dateFromReferenceSeconds(seconds);
            if (!date.isValid())
                fail(QStringLiteral("CAST to NSDate of a number beyond any date"));
            return Expression::constantValue(date);
        }
        return Expression::function(QStringLiteral("CAST"), {value, type});
    }

    std::vector<Token> m_tokens;
    size_t m_index = 0;
    const QVariantList &m_arguments;
    qsizetype m_nextArgument = 0;
    int m_depth = 0;
};

} // namespace

bool isReservedWord(const QString &word)
{
    static const QStringList words = {
        QStringLiteral("AND"), QStringLiteral("OR"), QStringLiteral("NOT"), QStringLiteral("ANY"),
        QStringLiteral("SOME"), QStringLiteral("ALL"), QStringLiteral("NONE"), QStringLiteral("IN"),
        QStringLiteral("LIKE"), QStringLiteral("MATCHES"), QStringLiteral("CONTAINS"),
        QStringLiteral("BEGINSWITH"), QStringLiteral("ENDSWITH"), QStringLiteral("BETWEEN"),
        QStringLiteral("NULL"), QStringLiteral("NIL"), QStringLiteral("SELF"), QStringLiteral("TRUE"),
        QStringLiteral("FALSE"), QStringLiteral("YES"), QStringLiteral("NO"),
        QStringLiteral("TRUEPREDICATE"), QStringLiteral("FALSEPREDICATE"), QStringLiteral("SUBQUERY"),
        QStringLiteral("CAST"), QStringLiteral("FIRST"), QStringLiteral("LAST"), QStringLiteral("SIZE"),
        QStringLiteral("FUNCTION"), QStringLiteral("INDEX"),
    };
    return words.contains(word.toUpper());
}

NodePtr parsePredicate(const QString &format, const QVariantList &arguments, QString *error)
{
    SyntaxError syntaxError;
    std::vector<Token> tokens;
    if (Tokenizer(format).run(tokens, syntaxError)) {
        try {
            return Parser(std::move(tokens), arguments).parse();
        } catch (const SyntaxError &e) {
            syntaxError = e;
        }
    }
    if (error)
        *error = QStringLiteral("Unable to parse the format string \"%1\": %2 at offset %3")
                     .arg(format, syntaxError.message)
                     .arg(syntaxError.position);
    return nullptr;
}

} // namespace platform::detail
