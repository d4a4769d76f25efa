#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

// Outside text shortened to a few lines with an ellipsis (overviews, biographies): its blank lines go, since a
// blank line at the cut would show as a line holding only the ellipsis.
namespace preview_text {

// The text's lines without those that hold only white space, each without trailing white space, joined by "\n".
QString of(const QString &text);

}  // namespace preview_text

// QML access: PreviewText.of(text).
class PreviewText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit PreviewText(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE static QString of(const QString &text) { return preview_text::of(text); }
};
