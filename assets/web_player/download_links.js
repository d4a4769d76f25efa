// Web player: the page's own download links are never shown nor clickable, also those added later. Guarded so
// that a second run installs nothing more.
(function () {
    if (window.__zentaphorDownloadLinks) return;
    window.__zentaphorDownloadLinks = true;
    try {
        var hide = function () {
            var links = document.querySelectorAll('a[href^="/dl/movie/"]');
            for (var i = 0; i < links.length; ++i) {
                links[i].style.setProperty('display', 'none', 'important');
                links[i].style.setProperty('visibility', 'hidden', 'important');
                links[i].style.setProperty('pointer-events', 'none', 'important');
            }
        };
        hide();
        new MutationObserver(hide).observe(document.documentElement, {childList: true, subtree: true});
    } catch (e) {
        console.log('[Zentaphor] Download link hiding failed: ' + e);
    }
})();
