.pragma library

// What a test waits on before it clicks (tryVerify(() => Clicks.landsOn(item))): that a click at (x, y) of `item`
// (its centre by default) lands on it now. The item and its parents are shown, it has a size, and the top-most
// item of the window at that point is the item or one of its own: laid out where it is drawn, nothing over it.
function landsOn(item, x, y) {
    if (!item || item.width <= 0 || item.height <= 0)
        return false
    let root = item
    for (let p = item; p; p = p.parent) {
        if (!p.visible || p.opacity === 0)
            return false
        root = p
    }
    const at = item.mapToItem(root, x === undefined ? item.width / 2 : x, y === undefined ? item.height / 2 : y)
    if (at.x < 0 || at.y < 0 || at.x >= root.width || at.y >= root.height)
        return false
    let top = root
    for (;;) {
        const p = top.mapFromItem(root, at.x, at.y)
        const child = top.childAt(p.x, p.y)
        if (!child)
            break
        top = child
    }
    for (let i = top; i; i = i.parent)
        if (i === item)
            return true
    return false
}
