#include "WMEKAddressCheck.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>

namespace {

struct CodeFree
{
    void operator()(pcre2_code *code) const { pcre2_code_free(code); }
};

const pcre2_code *compiledPattern()
{
    // The dot between labels is escaped, and $ means the very end: a trailing
    // line feed must not pass into a header.
    static const std::unique_ptr<pcre2_code, CodeFree> code = [] {
        static const char pattern[] = "^[a-z0-9_.+'-]+@([a-z0-9-]+\\.)+[a-z0-9]{2,}$";
        int errorCode = 0;
        PCRE2_SIZE errorOffset = 0;
        pcre2_code *c = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED,
                                      PCRE2_CASELESS | PCRE2_UTF | PCRE2_DOLLAR_ENDONLY, &errorCode,
                                      &errorOffset, nullptr);
        Q_ASSERT(c);
        return std::unique_ptr<pcre2_code, CodeFree>(c);
    }();
    return code.get();
}

} // namespace

bool WMEKCheckEmail(const QString &text)
{
    const pcre2_code *code = compiledPattern();
    if (!code || text.isEmpty())
        return false;
    const QByteArray utf8 = text.toUtf8();
    pcre2_match_data *match = pcre2_match_data_create_from_pattern(code, nullptr);
    const int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(utf8.constData()), PCRE2_SIZE(utf8.size()), 0, 0,
                               match, nullptr);
    pcre2_match_data_free(match);
    return rc >= 0;
}
