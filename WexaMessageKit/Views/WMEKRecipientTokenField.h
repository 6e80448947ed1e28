#pragma once

#include "WTKTokenField.h"

#include <functional>

class QCompleter;
class QMenu;
class QMimeData;
class QStringListModel;

// One of the To, Cc and Bcc fields of a composition. Besides typing tokens
// it offers address completion while typing, drags its selected tokens to
// the other fields (a move), copies, cuts and pastes them in the same form
// as a drag, takes recipient drops and shows a menu on a token. What the tokens mean stays with the owner, through the hooks.
class WMEKRecipientTokenField : public WTKTokenField
{
    Q_OBJECT
public:
    explicit WMEKRecipientTokenField(int deliveryField, QWidget *parent = nullptr);

    int deliveryField() const { return m_field; }

    // The addresses offered for a typed text.
    std::function<QStringList(const QString &typed)> completions;
    // The recipient dictionaries of dragged tokens, and the objects dropped
    // dictionaries become (added as tokens; empty refuses the drop).
    std::function<QVariantList(const QVariantList &objects)> writeObjects;
    std::function<QVariantList(const QVariantList &dictionaries, int deliveryField)> readObjects;
    // The menu of a token's object (nullptr for none).
    std::function<QMenu *(const QVariant &object, QWidget *parent)> menuForObject;

    QCompleter *completer() const { return m_completer; }
    // Starts the drag of the selected tokens as a real drag would; returns
    // the mime data it carries (tests hand it to another field's drop).
    QMimeData *mimeDataForSelectedTokens() const;
    // Takes dropped data; whether it was taken.
    bool dropRecipients(const QMimeData *data);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refreshCompletions(const QString &text);

    int m_field;
    QCompleter *m_completer = nullptr;
    QStringListModel *m_completionModel = nullptr;
    QPoint m_pressPoint;
    bool m_pressOnChip = false;
};
