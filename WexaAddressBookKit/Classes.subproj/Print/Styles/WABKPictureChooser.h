#pragma once

#include <QImage>
#include <QWidget>

class QLabel;
class QPushButton;

// The picture of a print style (the labels' picture, the envelope's sender
// picture): a button that opens a file dialog on image files, the chosen
// file's name (or "none") and a button that removes it. pictureChanged
// follows every change.
class WABKPictureChooser : public QWidget
{
    Q_OBJECT
public:
    // The file dialog opens in startFolder.
    explicit WABKPictureChooser(const QString &startFolder, QWidget *parent = nullptr);

    QString path() const { return m_path; }
    QImage image() const { return m_image; }
    // Loads the picture at path; a file that cannot be read leaves no
    // picture (the path is kept, the name shows "none"). An empty path
    // removes the picture. Returns whether a picture was loaded.
    bool setPath(const QString &path);

    // A file chosen in the dialog: loaded as setPath does. A file that
    // cannot be read leaves no picture; its path is kept, named in the field
    // with the remove button on (the labels' picture), or, with
    // forgetsUnreadChoice on, dropped as well (the envelope's sender picture).
    bool setChosenPath(const QString &path);
    void setForgetsUnreadChoice(bool forgets) { m_forgetsUnreadChoice = forgets; }

    // What the name field shows once the remove button took the picture
    // away ("none" unless set; the labels say "None").
    void setRemovedText(const QString &text) { m_removedText = text; }

    QPushButton *chooseButton() const { return m_choose; }
    QPushButton *removeButton() const { return m_remove; }
    QLabel *nameField() const { return m_name; }
    // The file-name filter of the dialog: every image format Qt reads.
    static QString imageFilter();

Q_SIGNALS:
    void pictureChanged();

private:
    void choose();

    QString m_startFolder;
    QString m_path;
    QImage m_image;
    QPushButton *m_choose = nullptr, *m_remove = nullptr;
    QLabel *m_name = nullptr;
    QString m_removedText;
    bool m_forgetsUnreadChoice = false;
};
