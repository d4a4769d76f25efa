#pragma once
// Collects the addresses QDesktopServices would hand to the desktop, so tests never start a real program.

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace misctest {

class UrlRecorder : public QObject {
    Q_OBJECT
public:
    explicit UrlRecorder(QStringList schemes) : m_schemes(std::move(schemes)) {
        for (const QString &s : std::as_const(m_schemes)) QDesktopServices::setUrlHandler(s, this, "open");
    }
    ~UrlRecorder() override {
        for (const QString &s : std::as_const(m_schemes)) QDesktopServices::unsetUrlHandler(s);
    }
    QList<QUrl> urls;

public Q_SLOTS:
    void open(const QUrl &url) { urls.append(url); }

private:
    QStringList m_schemes;
};

}  // namespace misctest
