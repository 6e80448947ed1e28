#pragma once

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <optional>

// The header band over a browser's list while a record that groups the list
// is shown (an enterprise group, a project): a picture, a title drawn over
// a white copy of itself one point lower, a subtitle, and a button at the
// right that opens the record in a window of its own. Hidden for no content.
class WABListHeaderView : public QWidget
{
    Q_OBJECT

public:
    struct Content
    {
        QString title;
        QString subtitle;
        QImage image;
    };

    explicit WABListHeaderView(const QString &buttonTitle, QWidget *parent = nullptr);

    // Shows the content, or hides the header for none.
    void setContent(const std::optional<Content> &content);

    // The texts shown in grey for an empty title or subtitle; without them an
    // empty subtitle hides its line.
    void setPlaceholders(const QString &title, const QString &subtitle);
    // The side of the picture (48 unless set).
    void setImageSize(int size);
    // The button's picture, left of its title.
    void setButtonImage(const QImage &image);

    QLabel *titleField() const { return m_title; }
    QLabel *subtitleField() const { return m_subtitle; }
    QLabel *imageView() const { return m_image; }
    QPushButton *showDetailsButton() const { return m_showDetails; }

Q_SIGNALS:
    void showDetailsActivated();

private:
    void showText(QLabel *field, const QString &text, const QString &placeholder);

    QPointer<QLabel> m_image;
    QPointer<QLabel> m_titleBack;
    QPointer<QLabel> m_title;
    QPointer<QLabel> m_subtitle;
    QPointer<QPushButton> m_showDetails;
    QString m_titlePlaceholder;
    QString m_subtitlePlaceholder;
    QColor m_subtitleColor;
    int m_imageSize = 48;
};
