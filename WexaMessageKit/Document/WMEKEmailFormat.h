#pragma once

class QString;
class WCMKEmail;
class WMEKBodyTextEdit;

// The value the editor writes to an email's text and HTML format properties:
// the number of the UTF-8 encoding in stored emails.
constexpr int kWMEKUtf8EmailFormat = 4;

// The bodies of an HTML message: edition mode "2", the plain-text
// alternative and the HTML source, both UTF-8.
void wmekFillHtmlBodies(WCMKEmail &email, const QString &text, const QString &html);
// The body of a rich-text message: its text always; a body holding no
// formatting is sent as that text alone (edition mode "0"), any other also
// as its HTML (edition mode "2").
void wmekFillRichBody(WCMKEmail &email, const WMEKBodyTextEdit &body);
