#pragma once

#include <QStringList>
#include <QToolButton>
#include <QUrl>

class QAction;
class QMimeData;

// The icon of one preferences client: a flat button with an image above a
// short title. It carries the client's identifier, category, help URL and the
// texts a search looks in, and mirrors its image and title into an action of
// the same identifier for the window's toolbar.
class WPKIconbarPrefItem : public QToolButton
{
    Q_OBJECT
public:
    static constexpr int itemWidth = 85;
    static constexpr int itemHeight = 48;

    explicit WPKIconbarPrefItem(const QString &identifier, QWidget *parent = nullptr);
    ~WPKIconbarPrefItem() override;

    // The image of the button and of its toolbar action.
    void setImage(const QImage &image);
    // The toolbar action's label and tool tip, and the button's title in an
    // 11-point system font, centred.
    void setTitle(const QString &title);
    QString title() const { return text(); }
    QAction *toolbarItem() const { return m_toolbarItem; }

    // Null values are ignored.
    void setCategoryName(const QString &name);
    QString categoryName() const { return m_categoryString; }
    void setIdentifier(const QString &identifier);
    QString identifier() const { return m_identifier; }
    void setHelpURL(const QUrl &url);
    QUrl helpURL() const { return m_helpURL; }

    QStringList descriptionList() const { return m_descriptionList; }
    void setDescriptionList(const QStringList &list) { m_descriptionList = list; }
    QString descriptionListAsString() const { return m_descriptionList.join(QLatin1Char('\n')); }
    bool fitsDescription() const { return m_fitsDescription; }
    void setFitsDescription(bool fits) { m_fitsDescription = fits; }
    bool darker() const { return m_darker; }
    void setDarker(bool darker) { m_darker = darker; }

    // Where the image and the title are drawn: the image at the top, the
    // title on the line under it, both inside the button's fixed size.
    QRect imageRect() const;
    QRect titleRect() const;

    // Drags the icon as a toolbar item: the pointer holds the item's own
    // picture by its centre, the data names the item's identifier, and the
    // only operation offered is a move. Starts when the icon is dragged
    // past the platform's start distance; answers true.
    bool dragIconbar();
    // What the drag carries: "NSToolbarIndividualItemDragType" (empty) and
    // the identifier as text under "NSToolbarItemIdentiferPboardType".
    QMimeData *dragMimeData() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QString m_categoryString;
    QString m_identifier;
    QAction *m_toolbarItem = nullptr; // owned (child of the button)
    QUrl m_helpURL;
    QStringList m_descriptionList;
    bool m_fitsDescription = false;
    bool m_darker = false;
    QPoint m_pressedAt;
    bool m_pressed = false;
};
