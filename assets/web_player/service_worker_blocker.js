// Web player: page service workers are refused. Runs at document creation in every frame.
(function () {
    if (window.__zentaphorServiceWorkerBlocked) return;
    window.__zentaphorServiceWorkerBlocked = true;
    try {
        if (!('serviceWorker' in navigator) || !navigator.serviceWorker) {
            console.log('[Zentaphor] No service worker interface');
            return;
        }
        var container = navigator.serviceWorker;
        var original = container.register;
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
