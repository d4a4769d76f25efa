// Web player: the virtual cursor moved. The screen's point and size are written in by the application.
(function () {
    var x = __ZEN_X__ * window.innerWidth / __ZEN_WIDTH__;
    var y = __ZEN_Y__ * window.innerHeight / __ZEN_HEIGHT__;
    var element = document.elementFromPoint(x, y);
    if (!element) return;
    var types = ['mousemove', 'mouseover', 'mouseenter'];
    for (var i = 0; i < types.length; ++i) {
        try {
            element.dispatchEvent(new MouseEvent(types[i], {
                bubbles: true, cancelable: true, composed: true, view: window,
                clientX: x, clientY: y, screenX: x, screenY: y,
                pageX: x + window.scrollX, pageY: y + window.scrollY, buttons: 0
            }));
        } catch (e) {
            console.log('[Zentaphor] ' + types[i] + ' failed: ' + e);
        }
    }
})();
