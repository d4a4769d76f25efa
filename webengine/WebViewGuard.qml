import QtQuick
import QtWebEngine

// The page requests every web view of the program answers itself, with nothing shown, whatever QML modules the
// machine has (the engine shows its own dialogs, from an optional module, for every request left unanswered):
// script dialogs are refused (a before-unload one answered "leave", so that no page keeps its view from going),
// and so are passwords, file and colour choosers, client certificates, certificate errors, permissions and
// protocol handlers; menus and tooltips are not shown; popups are not made; no frame goes anywhere but http(s);
// the page's console goes to `consoleLog`, not to the engine's log. Made for one view by the web engine library.
Connections {
    id: guard

    required property WebEngineView view
    // Has consoleMessage(level, message, lineNumber, sourceID).
    required property var consoleLog

    target: view

    // No page starts a desktop program, with or without a click.
    Component.onCompleted: view.settings.unknownUrlSchemePolicy = WebEngineSettings.DisallowUnknownUrlSchemes

    function onNavigationRequested(request) {
        // In any frame, any other scheme would be handed to whatever desktop program claims it.
        const scheme = String(request.url).split(":")[0].toLowerCase()
        if (scheme !== "http" && scheme !== "https")
            request.reject()
    }
    // Left unanswered, a new window is not created.
    function onNewWindowRequested(request) {}
    function onFeaturePermissionRequested(securityOrigin, feature) {
        guard.view.grantFeaturePermission(securityOrigin, feature, false)
    }
    function onRegisterProtocolHandlerRequested(request) {
        request.reject()
    }
    function onFileSystemAccessRequested(request) {
        request.reject()
    }
    function onCertificateError(error) {
        error.rejectCertificate()
    }
    function onSelectClientCertificate(selection) {
        selection.selectNone()
    }
    function onJavaScriptDialogRequested(request) {
        request.accepted = true
        if (request.type === JavaScriptDialogRequest.DialogTypeBeforeUnload)
            request.dialogAccept()
        else
            request.dialogReject()
    }
    function onAuthenticationDialogRequested(request) {
        request.accepted = true
        request.dialogReject()
    }
    function onFileDialogRequested(request) {
        request.accepted = true
        request.dialogReject()
    }
    function onColorDialogRequested(request) {
        request.accepted = true
        request.dialogReject()
    }
    function onContextMenuRequested(request) {
        request.accepted = true
    }
    function onTouchSelectionMenuRequested(request) {
        request.accepted = true
    }
    function onTooltipRequested(request) {
        request.accepted = true
    }
    function onJavaScriptConsoleMessage(level, message, lineNumber, sourceID) {
        guard.consoleLog.consoleMessage(level, message, lineNumber, sourceID)
    }
}
