// Web player: adds a style sheet to the page, once per document. __ZEN_CSS__ is replaced by the sheet as a JSON
// text.
(function () {
    if (window.__zentaphorDownloadLinkStyle) return;
    window.__zentaphorDownloadLinkStyle = true;
    try {
        var style = document.createElement('style');
        style.textContent = __ZEN_CSS__;
        (document.head || document.documentElement).appendChild(style);
    } catch (e) {
        console.log('[Zentaphor] Style injection failed: ' + e);
    }
})();
