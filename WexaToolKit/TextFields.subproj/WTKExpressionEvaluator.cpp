#include "WTKExpressionEvaluator.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

double l_sinc(double a)
{
    return a == 0 ? 1.0 : std::sin(M_PI * a) / (M_PI * a);
}

// The real cube root, negative arguments included (cbrt(-8) = -2).
double l_cbrt(double a)
{
    return std::cbrt(a);
}

double l_u(double a)
{
    return a >= 0 ? 1.0 : 0.0;
}

double l_acsc(double a) { return std::asin(1.0 / a); }
double l_asec(double a) { return std::acos(1.0 / a); }
double l_acot(double a) { return std::atan(1.0 / a); }
double l_csc(double a) { return 1.0 / std::sin(a); }
double l_sec(double a) { return 1.0 / std::cos(a); }
double l_cot(double a) { return 1.0 / std::tan(a); }

namespace {

double f_asin(double a) { return std::asin(a); }
double f_acos(double a) { return std::acos(a); }
double f_atan(double a) { return std::atan(a); }
double f_sinh(double a) { return std::sinh(a); }
double f_cosh(double a) { return std::cosh(a); }
double f_tanh(double a) { return std::tanh(a); }
double f_sqrt(double a) { return std::sqrt(a); }
double f_sin(double a) { return std::sin(a); }
double f_cos(double a) { return std::cos(a); }
double f_tan(double a) { return std::tan(a); }
double f_log10(double a) { return std::log10(a); }
double f_fabs(double a) { return std::fabs(a); }
double f_log(double a) { return std::log(a); }

} // namespace

const expression_token_entry tokens[43] = {
    {"arcsin", kTokenFunction, 0, f_asin},  {"arccos", kTokenFunction, 0, f_acos},
    {"arctan", kTokenFunction, 0, f_atan},  {"arccsc", kTokenFunction, 0, l_acsc},
    {"arcsec", kTokenFunction, 0, l_asec},  {"arccot", kTokenFunction, 0, l_acot},
    {"asin", kTokenFunction, 0, f_asin},    {"acos", kTokenFunction, 0, f_acos},
    {"atan", kTokenFunction, 0, f_atan},    {"acsc", kTokenFunction, 0, l_acsc},
    {"asec", kTokenFunction, 0, l_asec},    {"acot", kTokenFunction, 0, l_acot},
    {"sinc", kTokenFunction, 0, l_sinc},    {"sinh", kTokenFunction, 0, f_sinh},
    {"cosh", kTokenFunction, 0, f_cosh},    {"tanh", kTokenFunction, 0, f_tanh},
    {"cbrt", kTokenFunction, 0, l_cbrt},    {"sqrt", kTokenFunction, 0, f_sqrt},
    {"sin", kTokenFunction, 0, f_sin},      {"cos", kTokenFunction, 0, f_cos},
    {"tan", kTokenFunction, 0, f_tan},      {"csc", kTokenFunction, 0, l_csc},
    {"sec", kTokenFunction, 0, l_sec},      {"cot", kTokenFunction, 0, l_cot},
    {"log", kTokenFunction, 0, f_log10},    {"abs", kTokenFunction, 0, f_fabs},
    {"ln", kTokenFunction, 0, f_log},       {"pi", kTokenNumber, 3.141592653589793, nullptr},
    {"u", kTokenFunction, 0, l_u},          {"e", kTokenNumber, 2.718281828459045, nullptr},
    {"+", kTokenPlus, 0, nullptr},          {"-", kTokenMinus, 0, nullptr},
    {"*", kTokenTimes, 0, nullptr},         {"/", kTokenDivide, 0, nullptr},
    {"^", kTokenPower, 0, nullptr},         {"[", kTokenOpenBracket, 0, nullptr},
    {"]", kTokenCloseBracket, 0, nullptr},  {"{", kTokenOpenBrace, 0, nullptr},
    {"}", kTokenCloseBrace, 0, nullptr},    {"(", kTokenOpenParenthesis, 0, nullptr},
    {")", kTokenCloseParenthesis, 0, nullptr}, {"x", kTokenVariable, 0, nullptr},
    {"", kTokenEnd, 0, nullptr},
};

namespace {

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Whether the name stands at the text, ignoring ASCII case; the empty name
// matches only the terminating NUL.
bool nameMatches(const char *text, const char *name)
{
    if (!*name)
        return !*text;
    for (; *name; ++name, ++text) {
        if (!*text || lower(*text) != *name)
            return false;
    }
    return true;
}

_token_info *newToken(int32_t kind, double value = 0, expression_function function = nullptr)
{
    return new _token_info{kind, value, function, 0, nullptr};
}

} // namespace

_token_info *make_token_list(const char *text)
{
    if (!text)
        return newToken(kTokenError);

    _token_info *head = nullptr;
    _token_info **tail = &head;
    auto append = [&tail](_token_info *token) {
        *tail = token;
        tail = &token->next;
    };
    const char *p = text;
    for (;;) {
        while (*p == ' ')
            ++p;
        const expression_token_entry *entry = nullptr;
        for (const expression_token_entry &candidate : tokens) {
            if (nameMatches(p, candidate.name)) {
                entry = &candidate;
                break;
            }
        }
        if (entry) {
            append(newToken(entry->kind, entry->value, entry->function));
            if (entry->kind == kTokenEnd)
                break;
            p += std::strlen(entry->name);
            continue;
        }
        if (*p >= '0' && *p <= '9') {
            double value = 0;
            while (*p >= '0' && *p <= '9')
                value = value * 10 + (*p++ - '0');
            if (*p == '.') {
                ++p;
                for (int place = 1; *p >= '0' && *p <= '9'; ++place)
                    value += (*p++ - '0') * std::pow(10.0, -place);
            }
            append(newToken(kTokenNumber, value));
            continue;
        }
        append(newToken(kTokenError));
        break;
    }
    return head;
}

void free_list(_token_info *list)
{
    while (list) {
        _token_info *next = list->next;
        delete list;
        list = next;
    }
}

void free_tree(_parse_node *tree)
{
    // Without recursion: a long chain of sums is as deep as it is long.
    std::vector<_parse_node *> pending{tree};
    while (!pending.empty()) {
        _parse_node *node = pending.back();
        pending.pop_back();
        if (!node)
            continue;
        pending.push_back(node->right);
        pending.push_back(node->left);
        delete node;
    }
}

namespace {

struct TreeDeleter
{
    void operator()(_parse_node *node) const { free_tree(node); }
};
using Node = std::unique_ptr<_parse_node, TreeDeleter>;

Node makeNode(const _token_info &token, Node left = nullptr, Node right = nullptr)
{
    return Node(new _parse_node{{token.kind, token.value, token.function, 0, nullptr}, left.release(), right.release()});
}

Node makeNode(int32_t kind, Node left, Node right)
{
    _token_info token{kind, 0, nullptr, 0, nullptr};
    return makeNode(token, std::move(left), std::move(right));
}

bool isOpening(int32_t kind)
{
    return kind == kTokenOpenParenthesis || kind == kTokenOpenBracket || kind == kTokenOpenBrace;
}

int32_t closingFor(int32_t opening)
{
    switch (opening) {
    case kTokenOpenParenthesis: return kTokenCloseParenthesis;
    case kTokenOpenBracket: return kTokenCloseBracket;
    default: return kTokenCloseBrace;
    }
}

// Tokens that start an operand without taking a minus first: they also
// start an implicit multiplication.
bool startsImplicitOperand(int32_t kind)
{
    return isOpening(kind) || kind == kTokenVariable || kind == kTokenFunction;
}

// The recursive-descent parser over one token list. A failing rule sets
// `error` and answers what it has; the nodes it built are released when
// they go out of scope.
class Parser
{
public:
    explicit Parser(const _token_info *list) : m_current(list) {}

    Node parse()
    {
        Node tree = expr();
        if (m_error || !m_current || m_current->kind != kTokenEnd)
            return nullptr;
        return tree;
    }

private:
    int32_t kind() const { return m_current ? m_current->kind : kTokenEnd; }

    // Moves past the current token; the end token is never passed.
    void take()
    {
        if (m_current && m_current->kind != kTokenEnd && m_current->next)
            m_current = m_current->next;
    }

    bool enter()
    {
        if (++m_depth > kExpressionMaxNesting) {
            m_error = true;
            return false;
        }
        return true;
    }

    // Sums.
    Node expr()
    {
        const int32_t first = kind();
        if (first != kTokenNumber && first != kTokenMinus && !startsImplicitOperand(first)) {
            m_error = true;
            return nullptr;
        }
        Node left = term();
        while (!m_error && (kind() == kTokenPlus || kind() == kTokenMinus)) {
            const int32_t op = kind();
            take();
            Node right = term();
            left = makeNode(op, std::move(left), std::move(right));
        }
        if (!left || kind() == kTokenError)
            m_error = true;
        return left;
    }

    // One operand of a product: a product with its powers, after at most one
    // minus (which makes 0 - operand).
    Node signedProduct()
    {
        if (kind() == kTokenMinus) {
            take();
            _token_info zero{kTokenNumber, 0, nullptr, 0, nullptr};
            Node operand = product();
            return makeNode(kTokenMinus, makeNode(zero), std::move(operand));
        }
        return product();
    }

    // Products: * and / and implicit multiplication, grouped to the left.
    Node term()
    {
        const int32_t first = kind();
        if (first != kTokenNumber && first != kTokenMinus && !startsImplicitOperand(first)) {
            m_error = true;
            return nullptr;
        }
        Node left = signedProduct();
        while (!m_error) {
            const int32_t op = kind();
            if (op == kTokenTimes || op == kTokenDivide) {
                take();
                Node right = signedProduct();
                left = makeNode(op, std::move(left), std::move(right));
            } else if (startsImplicitOperand(op)) {
                Node right = product();
                left = makeNode(kTokenTimes, std::move(left), std::move(right));
            } else {
                break;
            }
        }
        return left;
    }

    // The argument of a bracket or function: opening token, sum, closing
    // token of the same kind.
    Node bracketed()
    {
        if (!isOpening(kind())) {
            m_error = true;
            return nullptr;
        }
        const int32_t closing = closingFor(kind());
        take();
        if (!enter())
            return nullptr;
        Node inside = expr();
        --m_depth;
        if (kind() != closing)
            m_error = true;
        take(); // whatever stands there is taken all the same
        return inside;
    }

    // Operands and powers; powers group to the right.
    Node product()
    {
        Node left;
        const int32_t k = kind();
        if (k == kTokenNumber || k == kTokenVariable) {
            left = makeNode(*m_current);
            take();
        } else if (isOpening(k)) {
            left = bracketed();
        } else if (k == kTokenFunction) {
            Node function = makeNode(*m_current);
            take();
            function->left = bracketed().release();
            left = std::move(function);
        } else {
            m_error = true;
            return nullptr;
        }
        if (!m_error && kind() == kTokenPower) {
            take();
            if (!enter())
                return left;
            Node exponent = product();
            --m_depth;
            left = makeNode(kTokenPower, std::move(left), std::move(exponent));
        }
        return left;
    }

    const _token_info *m_current;
    bool m_error = false;
    int m_depth = 0;
};

} // namespace

_parse_node *make_parse_tree(const _token_info *list)
{
    if (!list)
        return nullptr;
    return Parser(list).parse().release();
}

double eval_tree(const _parse_node *tree, double x)
{
    if (!tree)
        return 0;
    // Post-order walk with explicit stacks: the left operand is evaluated
    // before the right, each node once both are known.
    struct Frame
    {
        const _parse_node *node;
        bool expanded;
    };
    std::vector<Frame> work{{tree, false}};
    std::vector<double> values;
    while (!work.empty()) {
        Frame frame = work.back();
        work.pop_back();
        const _parse_node *node = frame.node;
        if (!frame.expanded) {
            work.push_back({node, true});
            if (node->right)
                work.push_back({node->right, false});
            if (node->left)
                work.push_back({node->left, false});
            continue;
        }
        double r = 0, l = 0;
        if (node->right) {
            r = values.back();
            values.pop_back();
        }
        if (node->left) {
            l = values.back();
            values.pop_back();
        }
        double result = 0;
        switch (node->token.kind) {
        case kTokenNumber: result = node->token.value; break;
        case kTokenVariable: result = x; break;
        case kTokenPlus: result = l + r; break;
        case kTokenMinus: result = l - r; break;
        case kTokenTimes: result = l * r; break;
        case kTokenDivide: result = l / r; break;
        case kTokenPower: result = std::pow(l, r); break;
        case kTokenFunction: result = node->token.function ? node->token.function(l) : 0; break;
        default: break;
        }
        values.push_back(result);
    }
    return values.empty() ? 0 : values.back();
}
