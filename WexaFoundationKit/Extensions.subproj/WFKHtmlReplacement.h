#pragma once

#include <QString>

// HTML from MIME text/enriched (RFC 1896) and text/richtext (RFC 1341)
// bodies, keeping every line feed of the text as "<BR>".
namespace WFKHtmlReplacement {

QString wfkHtmlStringFromMimeEnrichedString(const QString &text);
QString wfkHtmlStringFromMimeRichTextString(const QString &text);

// The bare conversions, without the line-feed handling: formatting commands
// become HTML tags, unknown commands and <param> values are dropped, and
// every other character is escaped for HTML.
QString htmlStringFromMimeEnrichedString(const QString &text);
QString htmlStringFromMimeRichTextString(const QString &text);

// HTML showing a text exactly as typed: every character escaped, every line
// feed a "<BR>". A plain body (a template's or a draft's text without HTML)
// is read this way, so words in angle brackets stay words.
QString htmlStringFromPlainText(const QString &text);

} // namespace WFKHtmlReplacement
