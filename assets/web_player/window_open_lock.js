// Web player: window.open gives nothing, and page scripts cannot put theirs back. Runs at document creation in
// every frame, in the page's own world, before any script of the page. It keeps no marker in the page: a window
// whose open is locked already is left as it is.
(function () {
    try {
        var held = Object.getOwnPropertyDescriptor(window, 'open');
        if (held && !held.configurable && !held.writable) return;
        var blockedOpen = function () {
            console.log('[Zentaphor] Blocked window.open');
            return null;
        };
        window.open = blockedOpen;
        Object.defineProperty(window, 'open', {value: blockedOpen, writable: false, configurable: false});
    } catch (e) {
        console.log('[Zentaphor] window.open lock failed: ' + e);
    }
})();
