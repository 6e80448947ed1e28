#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the the program API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// the program itself and its own tests can include it.
//

#include <QObject>
#include <QTextObjectInterface>

// Draws a merge key token inside the title text: its name in a rounded box.
class WABMergeKeyTokenObject : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    // The object type of token characters, and the properties of their
    // format: the key (without dollar signs) and the name shown.
    static constexpr int objectType = QTextFormat::UserObject + 17;
    static constexpr int keyProperty = QTextFormat::UserProperty + 1;
    static constexpr int nameProperty = QTextFormat::UserProperty + 2;

    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument *document, int position, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document, int position,
                    const QTextFormat &format) override;
};
