/*
 * Serves a fake web-player site on top of a PageServer. The player page is packed with triggers:
 * pop-ups, pop-unders, frames, an ad fetch, a late banner, downloads, a service worker and an
 * unload prompt. The site also serves a cross-site frame, a second page, a video clip, attachments
 * and small catch-all ad replies. The constructor loads the clip, installs answer() as the request
 * handler with a 404 page as fallback, and forwards each request signal. The page scripts record
 * what they saw in window.zenResults, and the frame posts its own findings to its parent. Tests
 * read those results alongside the logged requests, and adRequests() picks out the ones sent to ad
 * paths or the ad host.
 */
#include "web_player_pages.h"

#include <QFile>

#ifndef ZEN_FAKES_FIXTURES_DIR
// With no fixtures directory from the build, the clip path starts at "/web_player/clip.webm". If
// that file cannot be opened, m_clip stays empty.
#define ZEN_FAKES_FIXTURES_DIR ""
#endif

namespace fakes {

namespace {

// The player page. PORT, AD_HOST and FRAME_HOST are filled in per server.
constexpr char kPlayerPage[] = R"HTML(<!doctype html>
<html><head><meta charset="utf-8"><title>Demo Player</title>
<style>
html, body { margin: 0; height: 100%; background: #000; color: #ddd; font-family: sans-serif; overflow: hidden; }
#clip { position: absolute; left: 0; top: 0; width: 100%; height: 100%; object-fit: contain; background: #000; }
#counter { position: absolute; left: 50%; top: 50%; width: 180px; height: 56px; margin: -28px 0 0 -90px;
           border: 0; border-radius: 28px; background: rgba(255,255,255,0.85); color: #111; font-size: 18px; }
#links { position: absolute; left: 12px; bottom: 12px; display: flex; gap: 12px; font-size: 14px; }
#links a { color: #9cf; }
iframe { position: absolute; right: 8px; top: 8px; width: 160px; height: 90px; border: 1px solid #333; }
#adframe { top: 108px; }
</style>
<script>
window.zenResults = { clicks: 0, sw: 'pending', notification: 'pending', frame: null, blankReached: false,
                      popunderPointerReached: false, afterSw: false, bannerAdded: false };
(function () {
  var r = window.zenResults;
  try { window.open = function () { return 'page-open'; }; } catch (e) {}
  r.openReassigned = String(window.open).indexOf('page-open') !== -1;
  try { r.openAtStart = String(window.open('/popup/start')); } catch (e) { r.openAtStart = 'threw'; }
  window.addEventListener('beforeunload', function (e) {
    localStorage.setItem('beforeUnloadRan', 'yes');
    e.preventDefault();
    e.returnValue = 'stay';
  });
  try {
    navigator.serviceWorker.register('/sw.js').then(function () { r.sw = 'registered'; },
                                                    function (e) { r.sw = 'rejected: ' + e.message; });
  } catch (e) { r.sw = 'threw: ' + e; }
  r.afterSw = true;
  try {
    Notification.requestPermission().then(function (p) { r.notification = p; });
  } catch (e) { r.notification = 'threw'; }
  document.addEventListener('click', function () {
    try { r.openOnClick = String(window.open('/popunder/click')); } catch (e) { r.openOnClick = 'threw'; }
  });
  window.addEventListener('load', function () {
    try { r.openOnLoad = String(window.open('/popup/load')); } catch (e) { r.openOnLoad = 'threw'; }
    fetch('/ads/fetch.json').then(function () { r.adFetch = 'answered'; }, function () { r.adFetch = 'failed'; });
  });
  window.addEventListener('message', function (e) { r.frame = e.data; });
  setTimeout(function () {
    var banner = document.createElement('div');
    banner.className = 'ad-banner';
    banner.textContent = 'Sponsored';
    document.body.appendChild(banner);
    r.bannerAdded = true;
  }, 1000);
})();
</script></head>
<body>
<video id="clip" src="/clip.webm" autoplay loop playsinline></video>
<button id="counter" onclick="zenResults.clicks++; this.textContent = 'Clicks: ' + zenResults.clicks">Clicks: 0</button>
<div id="links">
  <a id="blank" href="/other?via=blank" target="_blank">New tab</a>
  <a id="popunder" href="/popunder/offer">Offer</a>
  <a id="adlink" href="http://AD_HOST:PORT/landing">Sponsor</a>
  <a id="same" href="/other?via=same">Same window</a>
  <a id="download" href="/dl/movie/1">Download</a>
  <a id="attachment" href="/attachment">Get file</a>
</div>
<img id="adimage" src="/banner/top.png" width="1" height="1" alt="">
<img id="missing" src="/missing.png" width="1" height="1" alt="">
<iframe id="frame" src="http://FRAME_HOST:PORT/frame"></iframe>
<iframe id="adframe" src="http://AD_HOST:PORT/adframe"></iframe>
<script>
document.getElementById('blank').addEventListener('click', function () { zenResults.blankReached = true; });
document.getElementById('popunder').addEventListener('pointerdown', function () {
  zenResults.popunderPointerReached = true;
});
</script>
</body></html>
)HTML";

// The cross-site frame: reports to its parent what it could do.
constexpr char kFramePage[] = R"HTML(<!doctype html>
<html><head><meta charset="utf-8"><title>Frame</title>
<script>
(function () {
  var r = {};
  // Whether the early blocker guards this frame: it cancels a click on a link to a new window.
  try {
    var blank = document.createElement('a');
    blank.href = '/other?via=frame-blank';
    blank.target = '_blank';
    document.documentElement.appendChild(blank);
    var click = new MouseEvent('click', { bubbles: true, cancelable: true });
    blank.dispatchEvent(click);
    r.early = click.defaultPrevented;
    blank.remove();
  } catch (e) { r.early = 'threw ' + e; }
  try { window.open = function () { return 'frame-open'; }; } catch (e) {}
  r.openReassigned = String(window.open).indexOf('frame-open') !== -1;
  try { r.open = String(window.open('/popup/frame')); } catch (e) { r.open = 'threw'; }
  fetch('/ads/frame.json').then(function () { r.adFetch = 'answered'; report(); },
                                function () { r.adFetch = 'failed'; report(); });
  function report() { parent.postMessage(r, '*'); }
})();
</script></head><body style="background:#223;color:#ccc">frame</body></html>
)HTML";

// Its title shows whether the player page's beforeunload handler ran: "Other page: yes" after that
// handler stored its mark, "Other page: no" otherwise.
constexpr char kOtherPage[] = R"HTML(<!doctype html>
<html><head><meta charset="utf-8"><title>Other page</title>
<script>document.title = 'Other page: ' + (localStorage.getItem('beforeUnloadRan') || 'no');</script>
</head><body>Other page</body></html>
)HTML";

// Body of the fallback reply, sent for every path that answer() declines.
constexpr char kNotFoundPage[] = R"HTML(<!doctype html>
<html><head><title>Not found</title></head><body><h1>404 Not found</h1></body></html>
)HTML";

// Matches a fragment anywhere in the string, so "/x/ads/y" counts as well as "/ads/fetch.json".
// Because "/adframe" has no trailing slash, "/adframe2" matches too. The request log may hold
// query strings, and those are searched as well.
bool isAdPath(const QString &path) {
    static const char *const fragments[] = {"/ads/", "/banner/", "/popup/", "/popunder/", "/adframe"};
    for (const char *fragment : fragments)
        if (path.contains(QLatin1String(fragment))) return true;
    return false;
}

}  // namespace

// Delegates to the Options constructor so both constructors share one setup path.
WebPlayerPageServer::WebPlayerPageServer() : WebPlayerPageServer(Options{}) {}

WebPlayerPageServer::WebPlayerPageServer(Options options)
    : m_options(std::move(options)), m_pages(m_options.address, m_options.port) {
    QFile clip(QStringLiteral(ZEN_FAKES_FIXTURES_DIR "/web_player/clip.webm"));
    if (clip.open(QIODevice::ReadOnly)) m_clip = clip.readAll();
    m_pages.setHandler([this](const PageRequest &request) { return answer(request); });
    // A request for which answer() returns nullopt gets this 404 page.
    m_pages.setFallback(PageReply::notFound(kNotFoundPage, "text/html; charset=utf-8"));
    // Re-emits every request so tests can connect to this object without reaching the inner
    // server.
    connect(&m_pages, &PageServer::requestReceived, this, &WebPlayerPageServer::requestReceived);
}

WebPlayerPageServer::~WebPlayerPageServer() = default;

// Scans the whole request log on each call. A request counts if its host is the ad host or its
// path passes isAdPath, e.g. "/banner/top.png" on the page's own host.
QList<PageRequest> WebPlayerPageServer::adRequests() const {
    QList<PageRequest> out;
    for (const PageRequest &request : requests())
        if (request.host == m_options.adHost || isAdPath(request.path)) out.append(request);
    return out;
}

// The placeholders are filled on each call so the port is the one actually bound, which with
// Options.port 0 is known only after start(). PORT is replaced first, so a host name that contains
// "PORT" is left as it is.
QByteArray WebPlayerPageServer::playerPage() const {
    QByteArray page(kPlayerPage);
    page.replace("PORT", QByteArray::number(port()));
    page.replace("AD_HOST", m_options.adHost.toUtf8());
    page.replace("FRAME_HOST", m_options.frameHost.toUtf8());
    return page;
}

std::optional<PageReply> WebPlayerPageServer::answer(const PageRequest &request) const {
    // The query is dropped first, so "/other?via=blank" matches "/other".
    const QString path = request.path.section(QLatin1Char('?'), 0, 0);
    // The checks run in order, so the named pages win over the ad catch-all. "/" and every path
    // under "/embed/" get the player page.
    if (path.startsWith(QLatin1String("/embed/")) || path == QLatin1String("/")) return PageReply::html(playerPage());
    if (path == QLatin1String("/frame")) return PageReply::html(kFramePage);
    if (path == QLatin1String("/other")) return PageReply::html(kOtherPage);
    // Served even when the clip could not be loaded, as an empty body.
    if (path == QLatin1String("/clip.webm")) return PageReply::of("video/webm", m_clip);
    if (path == QLatin1String("/sw.js"))
        return PageReply::of("text/javascript", "self.addEventListener('fetch', function () {});");
    // Fixed 2048-byte bodies, one letter repeated, so the two downloads can be told apart by file
    // name and by content.
    if (path == QLatin1String("/attachment")) return PageReply::attachment("zen-attachment.bin", QByteArray(2048, 'z'));
    if (path.startsWith(QLatin1String("/dl/movie/")))
        return PageReply::attachment("zen-movie.bin", QByteArray(2048, 'm'));
    // Answers the ad frame, "/ads/fetch.json", "/ads/frame.json", "/banner/top.png" and the pop-up
    // and pop-under paths with a tiny HTML page. "/missing.png" is not an ad path, so it falls
    // through to the 404.
    if (isAdPath(path) || request.host == m_options.adHost)
        return PageReply::html("<!doctype html><title>Ad</title><p>Ad</p>");
    return std::nullopt;
}

}  // namespace fakes
