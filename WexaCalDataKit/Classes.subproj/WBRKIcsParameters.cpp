#include "WBRKIcsParameters.h"

QString WBRKRenamedParameters(const QString &text, std::initializer_list<WBRKParameterRename> renames)
{
    QString renamed;
    renamed.reserve(text.size() + 64);
    const QStringView rest(text);
    bool beforeValue = true;  // in the name and parameters of the line
    bool quoted = false;      // in a quoted parameter value
    bool atParameter = false; // just after the ';' that begins a parameter
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size;) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            renamed += c;
            ++i;
            if (c == QLatin1Char('\r') && i < size && text.at(i) == QLatin1Char('\n')) {
                renamed += QLatin1Char('\n');
                ++i;
            }
            // A line that begins with a blank goes on the one before.
            if (i < size && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t'))) {
                renamed += text.at(i);
                ++i;
            } else {
                beforeValue = true;
                quoted = false;
                atParameter = false;
            }
            continue;
        }
        if (beforeValue && atParameter) {
            atParameter = false;
            const WBRKParameterRename *match = nullptr;
            for (const WBRKParameterRename &rename : renames) {
                if (rest.sliced(i).startsWith(rename.from, rename.sensitivity)) {
                    match = &rename;
                    break;
                }
            }
            if (match) {
                renamed += match->to;
                i += match->from.size();
                continue;
            }
        }
        if (beforeValue) {
            if (c == QLatin1Char('"'))
                quoted = !quoted;
            else if (!quoted && c == QLatin1Char(':'))
                beforeValue = false;
            else if (!quoted && c == QLatin1Char(';'))
                atParameter = true;
        }
        renamed += c;
        ++i;
    }
    return renamed;
}
