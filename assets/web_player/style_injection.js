// Web player: adds a style sheet to the page. __ZEN_CSS__ is replaced by the sheet as a JSON text.
(function () {
    try {
        var style = document.createElement('style');
        style.textContent = __ZEN_CSS__;
        (document.head || document.documentElement).appendChild(style);
    } catch (e) {
        console.log('[Zentaphor] Style injection failed: ' + e);
    }
})();
