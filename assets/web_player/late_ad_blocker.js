// Web player: the second pass after each load, in the main frame: pop-up and pop-under links and ad elements,
// also those the page adds later. Evaluated in the screen's own script world, where its marker is out of the
// page's reach, so a second run installs nothing more; window.open of the page's world is locked from the
// document's start.
(function () {
    if (window.__zentaphorLateAdBlocker) return;
    window.__zentaphorLateAdBlocker = true;

    try {
        var patterns = ['/popunder', '/pop-under', '/popup', '/clickout', '/interstitial/'];
        document.addEventListener('click', function (event) {
            var node = event.target;
            while (node && node !== document && node.tagName !== 'A') node = node.parentNode;
            if (!node || node === document) return;
            var target = String(node.getAttribute('target') || '').toLowerCase();
            var address = String(node.getAttribute('href') || node.href || '').toLowerCase();
            var suspicious = target === '_blank';
            for (var i = 0; !suspicious && i < patterns.length; ++i)
                suspicious = address.indexOf(patterns[i]) !== -1;
            if (!suspicious) return;
            console.log('[Zentaphor] Blocked click: ' + address);
            event.preventDefault();
            event.stopPropagation();
            event.stopImmediatePropagation();
        }, true);
    } catch (e) {
        console.log('[Zentaphor] Click guard failed: ' + e);
    }
    try {
        var idParts = ['ad-', 'ads-', 'advert'];
        var classParts = ['ad-', 'ads-', 'advert', 'popup', 'popunder', 'overlay-ad'];
        var isAd = function (element) {
            var id = element.getAttribute('id') || '';
            for (var i = 0; i < idParts.length; ++i)
                if (id.indexOf(idParts[i]) !== -1) return true;
            var cls = element.getAttribute('class') || '';
            for (var j = 0; j < classParts.length; ++j)
                if (cls.indexOf(classParts[j]) !== -1) return true;
            return element.hasAttribute('data-ad') || element.hasAttribute('data-advertisement');
        };
        var removeAds = function () {
            var all = document.getElementsByTagName('*');
            var doomed = [];
            for (var k = 0; k < all.length; ++k)
                if (isAd(all[k])) doomed.push(all[k]);
            for (var m = 0; m < doomed.length; ++m)
                if (doomed[m].parentNode) doomed[m].parentNode.removeChild(doomed[m]);
        };
        removeAds();
        new MutationObserver(removeAds).observe(document.documentElement, {childList: true, subtree: true});
    } catch (e) {
        console.log('[Zentaphor] Ad removal failed: ' + e);
    }
    console.log('[Zentaphor] Late ad blocker installed');
})();
