.pragma library

// What a test waits on before it clicks (tryVerify(() => Clicks.landsOn(item))): that a click at (x, y) of `item`
// (its centre by default) lands where the item is drawn. The item and its parents are shown and it has a size; the
// point lies in the window and within every clipping parent (a list's viewport); and the point stayed where it
// was at the previous look, so the item is laid out and at rest (not placed, scrolled or moved meanwhile).
let last = null

function landsOn(item, x, y) {
    if (!item || item.width <= 0 || item.height <= 0)
        return settled(null)
    const px = x === undefined ? item.width / 2 : x
    const py = y === undefined ? item.height / 2 : y
    let root = item
    for (let p = item; p; p = p.parent) {
        if (!p.visible || p.opacity === 0)
            return settled(null)
        if (p !== item && p.clip) {
            const inside = item.mapToItem(p, px, py)
            if (inside.x < 0 || inside.y < 0 || inside.x >= p.width || inside.y >= p.height)
                return settled(null)
        }
        root = p
    }
    const at = item.mapToItem(root, px, py)
    if (at.x < 0 || at.y < 0 || at.x >= root.width || at.y >= root.height)
        return settled(null)
    return settled({item: item, x: at.x, y: at.y})
}

function settled(now) {
    const before = last
    last = now
    return now !== null && before !== null && before.item === now.item && before.x === now.x && before.y === now.y
}
