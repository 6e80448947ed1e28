#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Fills merge keys ("${contact.firstname}" and the like) in the body part of
// an office document: the text of each paragraph is matched as a whole, so
// a key the word processor split over several runs or spans is found, and
// the runs are rewritten: the value goes into the run where the key begins,
// the rest of the key leaves the runs it spread over, the runs' styling
// stays. Values enter as XML-escaped text inside text runs only; a line
// break in a value becomes the format's line-break element.
namespace WABMergeXml {

enum class Flavor {
    OpenDocument, // paragraphs text:p / text:h, text anywhere inside, <text:line-break/>
    WordML,       // paragraphs w:p, text inside w:t only, <w:br/>
};

// Answers the value of a key ("${...}" as written), or nothing to leave it.
using KeyValue = std::function<std::optional<QString>(const QString &key)>;

// The merged document; nothing (with error set) when the XML is not one we
// read: a document type declaration (no entity is ever expanded) or
// unbalanced markup.
std::optional<QByteArray> merge(const QByteArray &xml, Flavor flavor, const KeyValue &value, QString *error = nullptr);

} // namespace WABMergeXml
