#include "WABMergeKeyField.h"
#include "WABMergeKeyField_p.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>
#include <limits>

namespace {

constexpr qreal tokenPadding = 6; // on each side of the name

QFont tokenFont(QTextDocument *document, const QTextFormat &format)
{
    const QTextCharFormat character = format.toCharFormat();
    return character.hasProperty(QTextFormat::FontFamilies) ? character.font() : document->defaultFont();
}

bool isToken(const QTextCharFormat &format) { return format.objectType() == WABMergeKeyTokenObject::objectType; }

} // namespace

QSizeF WABMergeKeyTokenObject::intrinsicSize(QTextDocument *document, int, const QTextFormat &format)
{
    const QFontMetricsF metrics(tokenFont(document, format));
    const QString name = format.stringProperty(nameProperty);
    return QSizeF(std::ceil(metrics.horizontalAdvance(name)) + 2 * tokenPadding, std::ceil(metrics.height()));
}

void WABMergeKeyTokenObject::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document, int,
                                        const QTextFormat &format)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const QRectF box = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    path.addRoundedRect(box, box.height() / 2, box.height() / 2);
    painter->fillPath(path, QColor(222, 231, 248));
    painter->setPen(QColor(160, 180, 220));
    painter->drawPath(path);
    painter->setFont(tokenFont(document, format));
    painter->setPen(Qt::black);
    painter->drawText(rect, Qt::AlignCenter, format.stringProperty(nameProperty));
    painter->restore();
}

WABMergeKeyField::WABMergeKeyField(QWidget *parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::NoWrap);
    setWordWrapMode(QTextOption::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    document()->setDocumentMargin(2);
    // The document owns the handler of its token characters.
    document()->documentLayout()->registerHandler(WABMergeKeyTokenObject::objectType,
                                                  new WABMergeKeyTokenObject(document()));
    connect(this, &QTextEdit::textChanged, this, &WABMergeKeyField::contentsEdited);
    // Text typed after a token must not take the token's format.
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
        if (isToken(currentCharFormat()))
            setCurrentCharFormat(QTextCharFormat());
    });
}

WABMergeKeyField::~WABMergeKeyField() = default;

void WABMergeKeyField::setMergeKeys(const QList<std::pair<QString, QString>> &keys) { m_keys = keys; }

QString WABMergeKeyField::nameOfKey(const QString &key) const
{
    for (const auto &[k, name] : m_keys)
        if (k == key)
            return name;
    return key;
}

void WABMergeKeyField::setText(const QString &text)
{
    m_setting = true;
    document()->clear();
    setCurrentCharFormat(QTextCharFormat());
    insertPlainText(text);
    makeTokens();
    moveCursor(QTextCursor::End);
    m_setting = false;
}

void WABMergeKeyField::makeTokens()
{
    // Each "$KEY$" of a given key becomes one token character; the search
    // starts again after each change, since positions move.
    for (bool changed = true; changed;) {
        changed = false;
        const QString plain = document()->toPlainText();
        for (const auto &[key, name] : std::as_const(m_keys)) {
            const QString written = QLatin1Char('$') + key + QLatin1Char('$');
            const qsizetype at = plain.indexOf(written);
            if (at < 0)
                continue;
            QTextCharFormat format;
            format.setObjectType(WABMergeKeyTokenObject::objectType);
            format.setProperty(WABMergeKeyTokenObject::keyProperty, key);
            format.setProperty(WABMergeKeyTokenObject::nameProperty, name);
            format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
            QTextCursor cursor(document());
            cursor.setPosition(int(at));
            cursor.setPosition(int(at + written.size()), QTextCursor::KeepAnchor);
            cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
            cursor.setCharFormat(QTextCharFormat());
            setTextCursor(cursor);
            setCurrentCharFormat(QTextCharFormat());
            changed = true;
            break;
        }
    }
}

void WABMergeKeyField::contentsEdited()
{
    if (m_setting)
        return;
    m_setting = true;
    makeTokens();
    m_setting = false;
    emit textEdited();
}

namespace {

// The field's text from `from` to `to` (document positions), each token
// written by `token`.
template<typename TokenText>
QString textOf(QTextDocument *document, int from, int to, TokenText token)
{
    QString text;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block != document->begin())
            text += QLatin1Char(' ');
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString piece = fragment.text();
            for (int i = 0; i < piece.size(); ++i) {
                const int position = fragment.position() + i;
                if (position < from || position >= to)
                    continue;
                if (piece.at(i) == QChar::ObjectReplacementCharacter && isToken(fragment.charFormat()))
                    text += token(fragment.charFormat());
                else if (piece.at(i) != QChar::ObjectReplacementCharacter)
                    text += piece.at(i);
            }
        }
    }
    return text;
}

} // namespace

QString WABMergeKeyField::text() const
{
    return textOf(document(), 0, std::numeric_limits<int>::max(), [](const QTextCharFormat &format) {
        return QLatin1Char('$') + format.stringProperty(WABMergeKeyTokenObject::keyProperty) + QLatin1Char('$');
    });
}

QString WABMergeKeyField::displayText() const
{
    return textOf(document(), 0, std::numeric_limits<int>::max(), [](const QTextCharFormat &format) {
        return QLatin1Char('[') + format.stringProperty(WABMergeKeyTokenObject::nameProperty) + QLatin1Char(']');
    });
}

int WABMergeKeyField::tokenCount() const
{
    int count = 0;
    textOf(document(), 0, std::numeric_limits<int>::max(), [&count](const QTextCharFormat &) {
        ++count;
        return QString();
    });
    return count;
}

QSize WABMergeKeyField::sizeHint() const
{
    const int height = int(std::ceil(QFontMetricsF(font()).height() + 2 * document()->documentMargin()))
        + 2 * frameWidth() + 4;
    return QSize(200, height);
}

QSize WABMergeKeyField::minimumSizeHint() const { return QSize(60, sizeHint().height()); }

void WABMergeKeyField::keyPressEvent(QKeyEvent *event)
{
    // One line: Return belongs to the window (its default button).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

QMimeData *WABMergeKeyField::createMimeDataFromSelection() const
{
    // Copied tokens travel in their stored form and come back as tokens.
    const QTextCursor cursor = textCursor();
    auto *data = new QMimeData;
    data->setText(textOf(document(), cursor.selectionStart(), cursor.selectionEnd(),
                         [](const QTextCharFormat &format) {
                             return QLatin1Char('$') + format.stringProperty(WABMergeKeyTokenObject::keyProperty)
                                 + QLatin1Char('$');
                         }));
    return data;
}

void WABMergeKeyField::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText())
        return;
    QString text = source->text();
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (const QChar c : {QChar('\n'), QChar('\r'), QChar('\t')})
        text.replace(c, QLatin1Char(' '));
    text.remove(QChar::ObjectReplacementCharacter);
    textCursor().insertText(text, QTextCharFormat());
}
