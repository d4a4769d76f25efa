// Web player: one click of the virtual cursor. The screen's point and size are written in by the application.
// The dispatched "click" activates the element once; its own click() is not called as well.
(function () {
    var x = __ZEN_X__ * window.innerWidth / __ZEN_WIDTH__;
    var y = __ZEN_Y__ * window.innerHeight / __ZEN_HEIGHT__;
    var element = document.elementFromPoint(x, y);
    if (!element) {
        console.log('[Zentaphor] No element at ' + x + ',' + y);
        return;
    }
    console.log('[Zentaphor] Click on ' + element.tagName + ' ' + String(element.className || ''));
    var common = {
        bubbles: true, cancelable: true, composed: true, view: window,
        clientX: x, clientY: y, screenX: x, screenY: y,
        pageX: x + window.scrollX, pageY: y + window.scrollY
    };
    function merged(extra) {
        var out = {};
        for (var k in common) out[k] = common[k];
        for (var j in extra) out[j] = extra[j];
        return out;
    }
    if ('ontouchstart' in window && typeof Touch === 'function') {
        try {
            var touch = new Touch({identifier: Date.now(), target: element, clientX: x, clientY: y,
                                   screenX: x, screenY: y, pageX: common.pageX, pageY: common.pageY});
            element.dispatchEvent(new TouchEvent('touchstart', merged({touches: [touch], targetTouches: [touch],
                                                                       changedTouches: [touch]})));
            element.dispatchEvent(new TouchEvent('touchend', merged({touches: [], targetTouches: [],
                                                                     changedTouches: [touch]})));
        } catch (e) {
            console.log('[Zentaphor] touch failed: ' + e);
        }
    }
    var pointer = {pointerId: 1, pointerType: 'mouse', isPrimary: true};
    var mouse = {button: 0, buttons: 1, detail: 1};
    var steps = [
        ['pointerdown', PointerEvent, pointer], ['mousedown', MouseEvent, mouse],
        ['pointerup', PointerEvent, pointer], ['mouseup', MouseEvent, mouse], ['click', MouseEvent, mouse]
    ];
    for (var i = 0; i < steps.length; ++i) {
        try {
            element.dispatchEvent(new steps[i][1](steps[i][0], merged(steps[i][2])));
        } catch (e) {
            console.log('[Zentaphor] ' + steps[i][0] + ' failed: ' + e);
        }
    }
})();
