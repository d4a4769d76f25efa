import QtQuick
import QtWebEngine
import Zentaphor

// The page of /embed-player: a web player page full screen in a web view of its own profile, with the page
// defences (the guard every web view has: the page's requests answered with nothing shown, every scheme but
// http(s) in any frame, the program's resources and every new window refused; and its own: user scripts in every
// frame before the page's own, a second pass once per document, ad requests blocked, suspicious navigations
// refused, download links hidden), an error view with a retry when the main page cannot be reached or its renderer
// ends (nothing of any page plays under it), and on a television a virtual cursor that the D-pad drives. Without
// its defences the page is not loaded.
FocusScope {
    id: screen
    objectName: "videoEmbedPlayerScreen"

    property RouteScope route: null
    // The page address: the route's, or one set directly.
    property string pageUrl: route && route.argument("url") !== undefined ? String(route.argument("url")) : ""
    property bool loading: true
    // Set on a main-frame failure; shows the error view (the text itself is not shown).
    property string errorMessage: ""
    readonly property bool showingError: errorMessage.length > 0
    // Why the page defences are not in place, shown in the error view; the page is then never loaded.
    property string errorReason: ""
    // Load-stopped passes that did their work: one per document.
    property int loadStopRuns: 0
    // The screen's own request for the page (the first load and each Retry): "asked" until the view asks to go
    // there, then "going" (a redirect of it is still part of it) until its load ends; "refused" when the screen
    // refused where it went, so nothing of it was loaded.
    property string pageRequest: ""
    // Counts the screen's own requests: an answer about an earlier one is not taken for the current one.
    property int pageRequestSerial: 0
    // Whether a load has made progress (its server answered) since the screen's own request began.
    property bool pageRequestAnswered: false
    // Whether the load of the screen's own request has started: the end of an earlier load (one stopped just before
    // a Retry) can come after the request's navigation and is not its end.
    property bool pageRequestLoading: false
    // The page's renderer ended: the next load starts a new one.
    property bool rendererGone: false
    readonly property WebEngineProfile playerProfile: WebPlayerPage.profile() as WebEngineProfile
    readonly property alias web: web
    readonly property alias controller: controller
    readonly property alias indicator: indicator
    property bool alive: true

    function evaluate(script, done) {
        web.runJavaScript(script, function(result) {
            if (screen.alive && done)
                done(result)
        })
    }

    function startLoad() {
        errorMessage = ""
        loading = true
        if (errorReason.length > 0) {
            showError(errorReason)
            return
        }
        if (!WebPlayerPage.isLoadableAddress(pageUrl)) {
            showError("The page address is not a web address")
            return
        }
        // The page under the error view was frozen; a view that is somewhere else (an address of the page's own
        // that failed) goes to the page address.
        web.lifecycleState = WebEngineView.LifecycleState.Active
        const fresh = pageRequest === "refused" || rendererGone || String(web.url) !== pageUrl
        pageRequest = "asked"
        pageRequestSerial += 1
        pageRequestAnswered = false
        pageRequestLoading = false
        rendererGone = false
        // Bounded like every load, also where the view never starts one.
        controller.pageLoadStarted()
        if (fresh)
            web.url = pageUrl
        else
            web.reload()
    }

    // The error view. Nothing of the page under it plays while it shows: the view is hidden and muted, and the page
    // frozen (its scripts and media in every frame stop) once the view is hidden.
    function showError(message) {
        loading = false
        errorMessage = message
        if (errorReason.length === 0)
            Qt.callLater(freezePage)
    }
    function freezePage() {
        if (alive && showingError && !web.visible)
            web.lifecycleState = WebEngineView.LifecycleState.Frozen
    }

    // The page's address, or where its server sent it, is refused: nothing of it loads.
    function refusePage() {
        pageRequest = "refused"
        controller.pageAnswered()
        showError("The page address was refused")
    }

    // One rule for the screen's own request that went nowhere: sent to a refused address, stopped, or not answered
    // within the bound. Where a document of the page came already (the page then moved itself on, by its script, a
    // meta refresh, a link or a frame, or stopped its own load), only that navigation ends and the page stays;
    // where none came (its server sent the request on to a refused address, or never answered), `failed` runs.
    function settleOwnRequest(failed) {
        // Before the view has gone anywhere for it, nothing of it can have come.
        if (pageRequest === "asked") {
            failed()
            return
        }
        const serial = pageRequestSerial
        web.runJavaScript(WebPlayerPage.pageDocumentScript, WebPlayerPage.scriptWorld, function(pageDocument) {
            if (!screen.alive || serial !== screen.pageRequestSerial)
                return
            if (pageDocument !== true)
                failed()
        })
    }

    function retry() {
        startLoad()
    }

    // The screen's own request ended as a stopped load. The engine stops it itself where it was sent to an address
    // the screen refuses without asking about it as a redirect (a private scheme, or one of the engine's own
    // addresses: view-source:, chrome-error:), before any document of the page exists; that refuses the page. A
    // page stops its own load (window.stop()) only once its document exists: the page stays. Then the finishing
    // pass, as after any load, once the document has been looked at.
    function finishStoppedRequest() {
        settleOwnRequest(refusePage)
        finishLoad()
    }

    // The late blocker, the download-link style sheet and script, in this order in one evaluation (each step
    // guarded on its own, so a document gets them once however often its loads stop); then done loading.
    // Evaluated in the screen's own script world, where the page cannot set the markers that keep it to once.
    function finishLoad() {
        web.runJavaScript(WebPlayerPage.loadStoppedScript, WebPlayerPage.scriptWorld, function(ran) {
            if (!screen.alive)
                return
            if (ran === true)
                screen.loadStopRuns += 1
            screen.loading = false
        })
    }

    // After the next frame, once the screen has its size: the cursor at the centre, the keys on the key holder.
    property bool cursorPending: false
    function placeCursor() {
        if (!alive)
            return
        if (width <= 0 || height <= 0) {
            cursorPending = true
            return
        }
        cursorPending = false
        controller.initVirtualMouse()
        tvFocus.forceActiveFocus()
    }
    onWidthChanged: if (cursorPending) placeCursorLater.restart()
    onHeightChanged: if (cursorPending) placeCursorLater.restart()
    Timer {
        id: placeCursorLater
        interval: 0
        onTriggered: screen.placeCursor()
    }

    function addUserScript(name: string, source: string, world: int): bool {
        return WebPlayerPage.addUserScript(web, name, source, world)
    }

    VideoEmbedPlayerController {
        id: controller
        areaWidth: screen.width
        areaHeight: screen.height

        onTelevisionChanged: {
            if (!television)
                return
            placeCursorLater.restart()
        }
        onMoveRequested: function(x, y) {
            screen.evaluate(WebPlayerPage.mouseMoveScript(x, y, screen.width, screen.height))
        }
        onClickRequested: function(x, y) {
            screen.evaluate(WebPlayerPage.mouseClickScript(x, y, screen.width, screen.height))
        }
        // A navigation got no answer within the bound: it stops. Where it was the screen's own request and no
        // document of the page came, the error view shows; a navigation of the page's own leaves the page as it was.
        onPageTimedOut: {
            const noAnswer = function() { screen.showError("The page did not answer") }
            // Nothing answered since the request began: nothing of it came. Else asked before the stop, whose load
            // end leaves its marks on the document.
            if (screen.pageRequest === "asked" || screen.pageRequest === "going") {
                if (screen.pageRequestAnswered)
                    screen.settleOwnRequest(noAnswer)
                else
                    noAnswer()
            }
            screen.pageRequest = ""
            web.stop()
            screen.loading = false
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    // Keeps the keys on a television, where the web view takes none.
    Item {
        id: tvFocus
        objectName: "webPlayerKeys"
        anchors.fill: parent
        focus: controller.television

        Keys.onPressed: function(event) {
            event.accepted = controller.keyDown(event.key, event.isAutoRepeat)
        }
        Keys.onReleased: function(event) {
            event.accepted = controller.keyUp(event.key, event.isAutoRepeat)
        }
    }

    WebEngineView {
        id: web
        objectName: "webPlayerView"
        anchors.fill: parent
        visible: !screen.showingError
        audioMuted: screen.showingError
        backgroundColor: "transparent"
        activeFocusOnPress: !controller.television
        zoomFactor: 1

        settings.javascriptEnabled: true
        // Every window a page asks for is refused; scripts get no handle either.
        settings.javascriptCanOpenWindows: false
        settings.playbackRequiresUserGesture: false
        settings.fullScreenSupportEnabled: true
        settings.localStorageEnabled: true
        settings.showScrollBars: false
        settings.allowRunningInsecureContent: true
        settings.pluginsEnabled: false

        onZoomFactorChanged: {
            if (zoomFactor !== 1)
                zoomFactor = 1
        }
        onLoadProgressChanged: {
            // Any progress of a load: its server answered.
            if (loadProgress > 0) {
                controller.pageAnswered()
                // Not the progress of a load that ended before the request's own began.
                if (screen.pageRequestLoading)
                    screen.pageRequestAnswered = true
            }
            if (loadProgress === 100 && screen.alive)
                screen.loading = false
        }
        onLoadingChanged: function(info) {
            if (!screen.alive)
                return
            // A load shows the indicator once the screen has let its navigation go (onNavigationRequested): a
            // refused one starts and fails without a new document.
            if (info.status === WebEngineView.LoadStartedStatus) {
                controller.pageLoadStarted()
                if (screen.pageRequest === "going")
                    screen.pageRequestLoading = true
                return
            }
            controller.pageAnswered()
            const ownEnd = screen.pageRequest === "going" && screen.pageRequestLoading
            const ownStopped = ownEnd && info.status === WebEngineView.LoadStoppedStatus
            if (ownEnd)
                screen.pageRequest = ""
            if (info.status === WebEngineView.LoadFailedStatus
                    && WebPlayerPage.showsErrorView(info.errorDomain, info.errorCode))
                screen.showError(info.errorString.length > 0 ? info.errorString : "Load failed")
            if (ownStopped)
                screen.finishStoppedRequest()
            else
                screen.finishLoad()
        }
        onNavigationRequested: function(request) {
            const own = request.isMainFrame && (screen.pageRequest === "asked"
                    || (screen.pageRequest === "going"
                        && request.navigationType === WebEngineNavigationRequest.RedirectNavigation))
            if (!WebPlayerPage.allowsNavigation(String(request.url))) {
                request.reject()
                if (own && screen.alive)
                    screen.settleOwnRequest(screen.refusePage)
                return
            }
            if (own)
                screen.pageRequest = "going"
            else if (request.isMainFrame && screen.pageRequest === "going")
                screen.pageRequest = ""
            if (request.isMainFrame && screen.alive) {
                screen.loading = true
                screen.errorMessage = ""
            }
        }
        onFullScreenRequested: function(request) {
            request.accept()
            controller.fullScreenChanged(request.toggleOn)
        }
        // Out of memory, killed or crashed: the error view, and Retry loads the page in a new renderer.
        onRenderProcessTerminated: function(terminationStatus, exitCode) {
            if (!screen.alive || terminationStatus === WebEngineView.NormalTerminationStatus)
                return
            controller.pageAnswered()
            screen.pageRequest = ""
            screen.rendererGone = true
            screen.showError("The page stopped")
        }
    }

    CircularIndicatorLoading {
        id: indicator
        objectName: "webPlayerLoading"
        anchors.centerIn: parent
        visible: screen.loading && !screen.showingError
    }

    WebPlayerErrorView {
        objectName: "webPlayerError"
        anchors.fill: parent
        visible: screen.showingError
        reason: screen.errorReason
        onActionClicked: screen.retry()
    }

    WebPlayerCursor {
        visible: controller.television && controller.mouseReady
        pointX: controller.cursorX
        pointY: controller.cursorY
        shown: controller.cursorVisible
        pressed: controller.cursorPressed
    }

    // On the desktop the web view keeps the keys it is given; Escape still leaves the page, or first the page's
    // own full screen.
    Shortcut {
        sequence: "Escape"
        enabled: !controller.television
        onActivated: {
            if (web.isFullScreen)
                web.triggerWebAction(WebEngineView.ExitFullScreen)
            else
                AppRouter.pop()
        }
    }
    // Only the profile with the request interceptor; without it the view loads nothing.
    Binding {
        target: web
        property: "profile"
        value: screen.playerProfile
        when: screen.playerProfile !== null
    }

    Component.onCompleted: {
        controller.start()
        const scripts = WebPlayerPage.guardView(web)
                && addUserScript("zentaphor-service-worker-blocker", WebPlayerPage.serviceWorkerBlocker,
                                 WebPlayerPage.pageWorld)
                && addUserScript("zentaphor-window-open-lock", WebPlayerPage.windowOpenLock, WebPlayerPage.pageWorld)
                && addUserScript("zentaphor-early-ad-blocker", WebPlayerPage.earlyAdBlocker, WebPlayerPage.scriptWorld)
        if (!scripts || playerProfile === null) {
            const failure = WebPlayerPage.defencesFailure()
            errorReason = failure.length > 0 ? failure : "The page defences could not be set up"
        }
        startLoad()
    }
    Component.onDestruction: {
        alive = false
        controller.leave()
    }
}
