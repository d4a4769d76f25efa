import QtQuick
import Zentaphor

// The navigator: the root stack, whose first page is the tabbed shell and whose other pages are the
// top-level routes, and the shell's four branch stacks. It carries out AppRouter's requests and publishes the
// location that is shown.
Item {
    id: view
    objectName: "routerView"

    property color pageBackground: "black"
    readonly property alias rootStack: rootStack
    readonly property alias shell: shell
    // The page shown: the top page above the shell, else the current branch's top page.
    readonly property RoutePage shownPage: (rootStack.depth > 1 ? rootStack.currentItem
                                                                 : (shell.currentStack ? shell.currentStack.currentItem : null)) as RoutePage
    readonly property string shownLocation: shownPage ? shownPage.location : ""

    // The tab callback: another branch is shown with its stack as it was left; the branch already shown is
    // returned to its first page.
    function selectBranch(index) {
        if (index === shell.currentIndex && rootStack.depth <= 1) {
            const stack = shell.stackAt(index)
            if (stack)
                stack.popToRoot()
        } else {
            rootStack.popToRoot()
            shell.show(index)
        }
    }

    // A page on top of the current navigator: top-level routes (and the error page) on the root stack, a
    // branch's routes on their branch, which is then shown; a branch's first route switches to that branch.
    function pushScope(scope) {
        if (scope.failed || scope.branch < 0) {
            rootStack.pushScope(scope)
        } else if (scope.branchRoot) {
            goScope(scope)
        } else {
            rootStack.popToRoot()
            const stack = shell.show(scope.branch)
            stack.pushScope(scope)
        }
    }

    // Goes to a location: the pages above the shell go, and a branch location resets its branch to it.
    function goScope(scope) {
        rootStack.popToRoot()
        if (scope.failed || scope.branch < 0) {
            rootStack.pushScope(scope)
            return
        }
        const stack = shell.show(scope.branch)
        stack.popToRoot()
        if (!scope.branchRoot)
            stack.pushScope(scope)
    }

    // The top page of what is shown goes; the first page of a branch stays.
    function popTop() {
        if (!rootStack.popPage() && shell.currentStack)
            shell.currentStack.popPage()
    }

    function publish() {
        AppRouter.publish(shownLocation, shell.currentIndex)
    }

    onShownLocationChanged: publish()

    RouteStack {
        id: rootStack
        objectName: "rootNavigator"
        anchors.fill: parent
        pageBackground: view.pageBackground
        initialItem: shell
    }

    BranchShell {
        id: shell
        pageBackground: view.pageBackground
        onCurrentIndexChanged: view.publish()
    }

    Connections {
        target: AppRouter
        function onPushRequested(scope) { view.pushScope(scope) }
        function onGoRequested(scope) { view.goScope(scope) }
        function onPopRequested() { view.popTop() }
        function onBranchRequested(index) { view.selectBranch(index) }
    }

    Component.onCompleted: {
        shell.show(0)
        publish()
    }
}
