import QtQuick
import QtQuick.Controls
import Zentaphor

// One navigation stack: the root navigator or one branch of the shell. Its pages are RoutePages made from
// route scopes; the kind of the page that comes or goes picks the transition.
StackView {
    id: stack

    // When set, the stack starts with this location's page (a branch's first route).
    property string rootLocation: ""
    property color pageBackground: "black"
    // The kind of the page coming or going: "slide", "default" or "fade"; set before each operation.
    property string transitionKind: "default"

    readonly property int enterDuration: transitionKind === "fade" ? 300 : (transitionKind === "slide" ? 350 : 250)
    readonly property int exitDuration: transitionKind === "fade" ? 250 : (transitionKind === "slide" ? 300 : 200)
    readonly property int enterEasing: transitionKind === "default" ? Easing.OutQuad : Easing.OutCubic
    readonly property int exitEasing: transitionKind === "default" ? Easing.InQuad : Easing.InCubic

    function pushScope(scope, immediate) {
        transitionKind = scope.transition
        const page = push(routePage, {scope: scope}, immediate ? StackView.Immediate : StackView.PushTransition)
        if (page)
            page.background = Qt.binding(function() { return stack.pageBackground })
        return page
    }

    // Pops the top page; false when only the first page is left.
    function popPage(immediate) {
        if (depth <= 1)
            return false
        transitionKind = currentItem.scope ? currentItem.scope.transition : "default"
        pop(immediate ? StackView.Immediate : StackView.PopTransition)
        return true
    }

    // Back to the first page; false when it is already shown.
    function popToRoot(immediate) {
        if (depth <= 1)
            return false
        transitionKind = currentItem.scope ? currentItem.scope.transition : "default"
        pop(null, immediate ? StackView.Immediate : StackView.PopTransition)
        return true
    }

    Component {
        id: routePage
        RoutePage {}
    }

    // RoutePage draws itself from `reveal`: 0 out of view, 1 in place. The page below stays where it is.
    pushEnter: Transition {
        NumberAnimation { property: "reveal"; from: 0; to: 1; duration: stack.enterDuration; easing.type: stack.enterEasing }
    }
    // Covered pages show in full when they come back, also one covered while its entrance still ran (two pages
    // pushed at once), not at the point where that entrance was cut off.
    function _revealCovered(includeCurrent) {
        for (let i = 0; i < depth; ++i) {
            const covered = get(i, StackView.DontLoad) as RoutePage
            if (covered && (includeCurrent || covered !== currentItem))
                covered.reveal = 1
        }
    }
    pushExit: Transition {
        ScriptAction { script: stack._revealCovered(false) }
    }
    popEnter: Transition {
        ScriptAction { script: stack._revealCovered(true) }
    }
    popExit: Transition {
        // From where it is: a swipe may have moved it already.
        NumberAnimation { property: "reveal"; to: 0; duration: stack.exitDuration; easing.type: stack.exitEasing }
    }
    replaceEnter: pushEnter
    replaceExit: pushExit

    // A branch's first page, once its location is known.
    function start() {
        if (rootLocation !== "" && depth === 0)
            pushScope(AppRouter.open(rootLocation), true)
    }

    onRootLocationChanged: start()
    Component.onCompleted: start()
}
