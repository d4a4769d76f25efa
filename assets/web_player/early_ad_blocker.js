// Web player: pop-up and pop-under links and before-unload traps, before any script of the page runs. Runs at
// document creation in every frame, in the screen's own script world: it shares the page's document and events
// but not its globals, so its marker is out of the page's reach (window.open is locked in the page's own world by
// window_open_lock.js). Each step is guarded on its own.
(function () {
    if (window.__zentaphorEarlyAdBlocker) return;
    window.__zentaphorEarlyAdBlocker = true;

    function linkOf(target) {
        var node = target;
        while (node && node !== document) {
            if (node.tagName === 'A') return node;
            node = node.parentNode;
        }
        return null;
    }
    function addressOf(link) {
        return String(link.getAttribute('href') || link.href || '').toLowerCase();
    }
    function cancel(event, why) {
        console.log('[Zentaphor] Blocked ' + event.type + ': ' + why);
        event.preventDefault();
        event.stopPropagation();
        event.stopImmediatePropagation();
    }
    var clickPatterns = ['/popunder', '/pop-under', '/popup', '/clickout', '/advertisement/', '/interstitial/'];
    var pointerPatterns = ['/popunder', '/pop-under', '/popup', '/clickout', '/interstitial/'];
    function matches(address, patterns) {
        for (var i = 0; i < patterns.length; ++i)
            if (address.indexOf(patterns[i]) !== -1) return true;
        return false;
    }

    try {
        document.addEventListener('click', function (event) {
            var link = linkOf(event.target);
            if (!link) return;
            var target = String(link.getAttribute('target') || '').toLowerCase();
            var address = addressOf(link);
            if (target === '_blank' || matches(address, clickPatterns)) cancel(event, address);
        }, true);
    } catch (e) {
        console.log('[Zentaphor] Click guard failed: ' + e);
    }
    try {
        var pointerGuard = function (event) {
            var link = linkOf(event.target);
            if (!link) return;
            var address = addressOf(link);
            if (matches(address, pointerPatterns)) cancel(event, address);
        };
        document.addEventListener('pointerdown', pointerGuard, true);
        document.addEventListener('pointerup', pointerGuard, true);
    } catch (e) {
        console.log('[Zentaphor] Pointer guard failed: ' + e);
    }
    try {
        window.addEventListener('beforeunload', function (event) {
            event.stopImmediatePropagation();
        }, true);
    } catch (e) {
        console.log('[Zentaphor] Before-unload guard failed: ' + e);
    }
    console.log('[Zentaphor] Early ad blocker installed');
})();
