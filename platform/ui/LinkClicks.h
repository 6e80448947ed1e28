#pragma once

class QTextEdit;

namespace platform {

// A click on a link of the text edit (pressed and released on the same link,
// no text selected by it) hands the link to the desktop; the edit never
// follows it and its text stays as it was. Only web and mail addresses open;
// an address without "://" is taken as "http://" and the address. The watch
// belongs to the edit.
void openLinksOnClick(QTextEdit *edit);

} // namespace platform
