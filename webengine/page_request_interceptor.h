#pragma once

#include <QUrl>
#include <QtWebEngineCore/QWebEngineUrlRequestInterceptor>

#include <functional>

// The request rule of every web view of the program, installed on each view's profile: a page's requests for the
// program's own resources (qrc:) are blocked in every frame, as is a frame's navigation to anything but http(s),
// and so is whatever the profile's own rule refuses (the web player's: ad requests). The engine cannot answer a
// request with a substitute response here, so a blocked request fails in the page and no server sees it.
class PageRequestInterceptor : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    // `alsoBlocked` may be empty; it is called with the request's address, possibly off the main thread.
    explicit PageRequestInterceptor(std::function<bool(const QUrl &)> alsoBlocked, QObject *parent = nullptr);

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

private:
    const std::function<bool(const QUrl &)> m_alsoBlocked;
};
