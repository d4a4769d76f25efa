.pragma library

// Items of a scene found by objectName, depth first through `children` (a list's delegates sit in the children of
// its contentItem). `parent` itself is not looked at; a null `parent` has none.

// The first item named `name` beneath `parent`, shown or not, or null.
function itemNamed(parent, name) {
    if (!parent)
        return null
    for (let i = 0; i < parent.children.length; ++i) {
        const child = parent.children[i]
        if (child.objectName === name)
            return child
        const inner = itemNamed(child, name)
        if (inner)
            return inner
    }
    return null
}

// Every shown item named `name` beneath `parent`, in depth-first order. An item's `visible` is false under a hidden
// parent, so hidden branches are left out whole.
function shownItemsNamed(parent, name, found) {
    const result = found || []
    if (!parent)
        return result
    for (let i = 0; i < parent.children.length; ++i) {
        const child = parent.children[i]
        if (!child.visible)
            continue
        if (child.objectName === name)
            result.push(child)
        shownItemsNamed(child, name, result)
    }
    return result
}

// The first shown item named `name` beneath `parent`, or null.
function shownItemNamed(parent, name) {
    return shownItemsNamed(parent, name)[0] || null
}
