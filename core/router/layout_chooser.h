#pragma once

#include <QObject>
#include <QtQml/qqml.h>

#include <functional>

// Which layout a screen builds: television when the host says it runs on one, else desktop when the window
// is wider than 1000 logical pixels, else mobile. The television query is asked once, when the chooser is
// made; the width is bound to the window's and the layout follows every resize.
//
//   LayoutChooser { id: layout; width: page.width }
//   Loader { sourceComponent: layout.layout === LayoutChooser.Desktop ? desktop : mobile }
class LayoutChooser : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(bool television READ television CONSTANT)
    Q_PROPERTY(Layout layout READ layout NOTIFY layoutChanged)

public:
    enum Layout { Mobile, Desktop, Television };
    Q_ENUM(Layout)

    static constexpr qreal desktopMinimumWidth = 1000;

    explicit LayoutChooser(QObject *parent = nullptr);

    static Layout choose(bool television, qreal width);

    // The television query every new chooser asks (tests); an empty one restores the host's. Answers the
    // previous query.
    using TelevisionQuery = std::function<bool()>;
    static TelevisionQuery setTelevisionQuery(TelevisionQuery query);

    qreal width() const { return m_width; }
    void setWidth(qreal width);
    bool television() const { return m_television; }
    Layout layout() const { return choose(m_television, m_width); }

signals:
    void widthChanged();
    void layoutChanged();

private:
    bool m_television;
    qreal m_width = 0;
};
