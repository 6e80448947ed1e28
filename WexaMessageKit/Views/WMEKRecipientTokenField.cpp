#include "WMEKRecipientTokenField.h"

#include "WMEKRecipientPasteboard.h"

#include "platform/ui/ListCompleter.h"
#include "platform/ui/PasteboardTypes.h"

#include <QApplication>
#include <QCompleter>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QDrag>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QStringListModel>

WMEKRecipientTokenField::WMEKRecipientTokenField(int deliveryField, QWidget *parent)
    : WTKTokenField(parent)
    , m_field(deliveryField)
{
    wmekRegisterPasteboardTypes();
    setAcceptDrops(true);
    setTrackingDidChange(true);
    m_completionModel = new QStringListModel(this);
    m_completer = new platform::ListCompleter(m_completionModel, this);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    m_completer->setModelSorting(QCompleter::UnsortedModel);
    lineEdit()->setCompleter(m_completer);
    connect(lineEdit(), &QLineEdit::textEdited, this, &WMEKRecipientTokenField::refreshCompletions);
    connect(m_completer, qOverload<const QString &>(&QCompleter::activated), this, [this](const QString &text) {
        setEditingText(text);
        tokenizeEditingText();
    });
}

void WMEKRecipientTokenField::refreshCompletions(const QString &text)
{
    // The completion works on the last comma-separated item, trimmed.
    const platform::CompletionRange range = platform::userCompletionRange(text);
    const QString item = range.isValid() ? text.mid(range.start, range.length) : QString();
    m_completionModel->setStringList(item.isEmpty() || !completions ? QStringList() : completions(item));
    m_completer->setCompletionPrefix(text);
}

QMimeData *WMEKRecipientTokenField::mimeDataForSelectedTokens() const
{
    QVariantList objects;
    for (qsizetype i : selectedTokens())
        objects << representedObject(i);
    if (objects.isEmpty() || !writeObjects)
        return nullptr;
    const QVariantList dictionaries = writeObjects(objects);
    if (dictionaries.isEmpty())
        return nullptr;
    auto *data = new QMimeData;
    wmekWriteRecipients(data, dictionaries);
    return data;
}

bool WMEKRecipientTokenField::dropRecipients(const QMimeData *data)
{
    const QVariantList dictionaries = wmekReadRecipients(data);
    if (dictionaries.isEmpty() || !readObjects)
        return false;
    const QVariantList objects = readObjects(dictionaries, m_field);
    if (objects.isEmpty())
        return false;
    QVariantList all = objectValue();
    all += objects;
    setObjectValue(all);
    return true;
}

bool WMEKRecipientTokenField::eventFilter(QObject *watched, QEvent *event)
{
    // Selected tokens are copied and cut as the recipients they stand for
    // (with their addresses as text for other programs); recipients on the
    // clipboard are pasted as tokens of this field. Anything else is the
    // line edit's own editing.
    if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool copy = key->matches(QKeySequence::Copy), cut = key->matches(QKeySequence::Cut);
        if ((copy || cut) && !selectedTokens().isEmpty() && !lineEdit()->hasSelectedText()) {
            if (QMimeData *data = mimeDataForSelectedTokens()) {
                QStringList addresses;
                for (const QVariant &d : wmekReadRecipients(data))
                    addresses << d.toMap().value(QStringLiteral("emailAddress")).toString();
                data->setText(addresses.join(QStringLiteral(", ")));
                QGuiApplication::clipboard()->setMimeData(data);
                if (cut)
                    removeSelectedTokens();
                return true;
            }
        }
        if (key->matches(QKeySequence::Paste)) {
            const QMimeData *clipboard = QGuiApplication::clipboard()->mimeData();
            if (clipboard && dropRecipients(clipboard))
                return true;
        }
    }
    return WTKTokenField::eventFilter(watched, event);
}

void WMEKRecipientTokenField::mousePressEvent(QMouseEvent *event)
{
    m_pressPoint = event->position().toPoint();
    m_pressOnChip = tokenAt(event->position()) >= 0;
    WTKTokenField::mousePressEvent(event);
}

void WMEKRecipientTokenField::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressOnChip || !(event->buttons() & Qt::LeftButton)
        || (event->position().toPoint() - m_pressPoint).manhattanLength() < QApplication::startDragDistance()) {
        WTKTokenField::mouseMoveEvent(event);
        return;
    }
    m_pressOnChip = false;
    QMimeData *data = mimeDataForSelectedTokens();
    if (!data)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    if (drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction) == Qt::MoveAction)
        removeSelectedTokens();
}

void WMEKRecipientTokenField::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->source() != this && !wmekReadRecipients(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void WMEKRecipientTokenField::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->source() != this)
        event->acceptProposedAction();
}

void WMEKRecipientTokenField::dropEvent(QDropEvent *event)
{
    if (event->source() != this && dropRecipients(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void WMEKRecipientTokenField::contextMenuEvent(QContextMenuEvent *event)
{
    const qsizetype index = tokenAt(event->pos());
    if (index < 0 || !menuForObject)
        return;
    if (QMenu *menu = menuForObject(representedObject(index), this)) {
        menu->exec(event->globalPos());
        delete menu;
    }
}
