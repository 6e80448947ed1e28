#pragma once

#include <QList>
#include <QString>
#include <QTextEdit>

#include <utility>

// A one-line text field for a template title in which merge keys ("$KEY$"
// of the keys it is given) show as tokens with a readable name, as
// "Attendee Names" for "$ATTENDEES$". Typing a key in full turns it into a
// token; a token is removed as a whole. `text()` gives back the stored form,
// the keys written out with their dollar signs; any other text, a dollar
// sign included, stays as typed.
class WABMergeKeyField : public QTextEdit
{
    Q_OBJECT

public:
    explicit WABMergeKeyField(QWidget *parent = nullptr);
    ~WABMergeKeyField() override;

    // The keys (without their dollar signs) and the names their tokens show,
    // in order. Set before the text: the shown text is not parsed again.
    void setMergeKeys(const QList<std::pair<QString, QString>> &keys);

    // The stored form.
    void setText(const QString &text);
    QString text() const;
    // What the field shows: each token's name between brackets.
    QString displayText() const;
    // How many tokens the field holds.
    int tokenCount() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The user changed the text (not sent for setText).
    void textEdited();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void contentsEdited();
    void makeTokens();
    QString nameOfKey(const QString &key) const;

    QList<std::pair<QString, QString>> m_keys;
    bool m_setting = false;
};
