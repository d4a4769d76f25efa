// Web player: page service workers are refused. Runs at document creation in every frame, in the page's own
// world. It keeps no marker in the page (a page could set one first): run again in a document, it installs the
// same refusal and keeps the container's own register function, as its first run did.
(function () {
    try {
        if (!('serviceWorker' in navigator) || !navigator.serviceWorker) {
            console.log('[Zentaphor] No service worker interface');
            return;
        }
        var container = navigator.serviceWorker;
        var original = Object.getPrototypeOf(container).register;
        window.__zentaphorOriginalServiceWorkerRegister =
            typeof original === 'function' ? original.bind(container) : original;
        container.register = function () {
            console.log('[Zentaphor] Service worker registration refused');
            return Promise.reject(new Error('ServiceWorker registration disabled for WebView test'));
        };
    } catch (e) {
        console.log('[Zentaphor] Service worker blocker failed: ' + e);
    }
})();
