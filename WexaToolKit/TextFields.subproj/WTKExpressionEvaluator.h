#pragma once

#include <cstdint>

// A small calculator for one-line formulas in one variable x, kept as the
// free functions and structures its clients know:
//   make_token_list  text (NUL-terminated bytes) -> list of tokens (never null)
//   make_parse_tree  list -> tree, or null when the formula is malformed
//   eval_tree        tree, x -> value
//   free_list, free_tree release them.
//
// Grammar: sums of products of powers. + and - group to the left, * and /
// group to the left too (8/4/2 = 1), ^ groups to the right (2^3^2 = 512); a
// unary minus applies to one product with its powers (-2^2 = -4); a bracket,
// the variable or a function after an operand multiplies (2x, 2(3),
// x(x+1)), a number never does (2pi, 2 3 are refused). Function names and
// constants ignore case. Angles are radians.
//
// Limits: brackets, function arguments and powers nest at most
// kExpressionMaxNesting deep; beyond that the formula is refused
// (make_parse_tree answers null) rather than risking the stack. Tokenizing,
// the sums and products of one level, evaluating and releasing never
// recurse, so a long flat formula of any length computes.

enum : int32_t {
    kTokenEnd = 99,
    kTokenNumber = 100,
    kTokenPlus = 101,
    kTokenMinus = 102,
    kTokenTimes = 103,
    kTokenDivide = 104,
    kTokenOpenParenthesis = 105,
    kTokenCloseParenthesis = 106,
    kTokenVariable = 107,
    kTokenPower = 108,
    kTokenFunction = 109,
    kTokenOpenBracket = 110,
    kTokenCloseBracket = 111,
    kTokenOpenBrace = 112,
    kTokenCloseBrace = 113,
    kTokenError = 150,
};

inline constexpr int kExpressionMaxNesting = 256;

using expression_function = double (*)(double);

struct _token_info
{
    int32_t kind;
    double value;
    expression_function function;
    int32_t spare; // neither set nor read by the library
    _token_info *next;
};

struct _parse_node
{
    _token_info token; // kind, value and function are filled
    _parse_node *left;
    _parse_node *right;
};

// One entry of the token table, searched in order.
struct expression_token_entry
{
    const char *name;
    int32_t kind;
    double value;
    expression_function function;
};
extern const expression_token_entry tokens[43];

_token_info *make_token_list(const char *text);
_parse_node *make_parse_tree(const _token_info *list);
double eval_tree(const _parse_node *tree, double x);
void free_tree(_parse_node *tree);
void free_list(_token_info *list);

double l_sinc(double a);
double l_cbrt(double a);
double l_u(double a);
double l_acsc(double a);
double l_asec(double a);
double l_acot(double a);
double l_csc(double a);
double l_sec(double a);
double l_cot(double a);
