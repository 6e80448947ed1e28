#pragma once

// The value the editor writes to an email's text and HTML format properties:
// the number of the UTF-8 encoding in stored emails.
constexpr int kWMEKUtf8EmailFormat = 4;
