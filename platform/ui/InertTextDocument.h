#pragma once

#include <QTextDocument>

namespace platform {

// A text document that shows outside HTML (mail, templates) without loading
// anything it names: images and style sheets referred to by URL (remote or
// local) stay empty, and Qt's text engine runs no script. Images the program
// itself puts in with addResource still show.
class InertTextDocument : public QTextDocument
{
    Q_OBJECT
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};

// Whether a document holds only unformatted text: no character format other
// than the default, no link, no image, no list, table, heading or alignment.
bool isPlainTextDocument(const QTextDocument &document);

} // namespace platform
