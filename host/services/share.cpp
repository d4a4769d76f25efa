/*
 * Stands in for a share sheet with a modal QML dialog and answers the share call once the user
 * acts in it. handle checks text and subject, builds the dialog from the embedded QML, and keeps
 * the pending result. The dialog's copy, e-mail and dismiss signals reach the slots, which end in
 * finish or fail. Both go through takeResult, which answers at most once and takes the dialog
 * down, so a later hide or close of either window finds no result and does nothing. While a dialog
 * is open, another share answers busy.
 */
#include "share.h"

#include "engine/registry.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QUrl>

#include <memory>

Q_LOGGING_CATEGORY(lcShare, "zentaphor.host.share")

namespace host {
namespace {

constexpr auto kChannel = "zentaphor/share";

// Linux desktops have no share sheet; this dialog stands in for one. Outside text is shown as plain text.
constexpr auto kDialogQml = R"QML(
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Window {
    id: dialog
    objectName: "shareDialog"
    property string shareText
    property string shareSubject
    signal copyRequested()
    signal emailRequested()
    signal dismissRequested()

    title: qsTr("Share")
    flags: Qt.Dialog
    modality: Qt.WindowModal
    width: 460
    height: 320
    minimumWidth: 320
    minimumHeight: 220
    color: systemPalette.window

    SystemPalette { id: systemPalette }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        TextEdit {
            objectName: "shareSubject"
            Layout.fillWidth: true
            visible: dialog.shareSubject.length > 0
            text: dialog.shareSubject
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            font.bold: true
            font.pixelSize: 16
            color: systemPalette.windowText
        }

        ScrollView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            TextArea {
                objectName: "shareText"
                text: dialog.shareText
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Button {
                objectName: "copyButton"
                text: qsTr("Copy")
                onClicked: dialog.copyRequested()
            }
            Button {
                objectName: "emailLink"
                text: qsTr("E-mail")
                flat: true
                font.underline: true
                onClicked: dialog.emailRequested()
            }
            Item { Layout.fillWidth: true }
            Button {
                objectName: "closeButton"
                text: qsTr("Close")
                onClicked: dialog.dismissRequested()
            }
        }
    }

    Shortcut {
        sequence: StandardKey.Cancel
        onActivated: dialog.dismissRequested()
    }
}
)QML";

// Percent-encodes both parts and leaves subject out when empty; e.g. subject "Hi there" and body
// "a&b" give mailto:?subject=Hi%20there&body=a%26b.
QUrl mailtoUrl(const QString &subject, const QString &body) {
    QByteArray query;
    if (!subject.isEmpty()) query += "subject=" + QUrl::toPercentEncoding(subject) + '&';
    query += "body=" + QUrl::toPercentEncoding(body);
    return QUrl::fromEncoded("mailto:?" + query, QUrl::StrictMode);
}

// One share at a time; the dialog is modal to the main window, so the user cannot start another meanwhile.
class ShareService : public QObject {
    Q_OBJECT
public:
    // The registrar's engine may be null; qmlEngine then falls back to a private engine.
    ShareService(engine::Registrar *registrar)
        : QObject(registrar), m_engine(registrar->qmlEngine()), m_mainWindow(registrar->window()) {
        if (m_mainWindow) {
            // The dialog does not outlive the main window.
            connect(m_mainWindow, &QWindow::visibleChanged, this, [this](bool visible) {
                // Hiding the main window answers any open share as dismissed; with nothing
                // pending, finish does nothing.
                if (!visible) finish(QStringLiteral("dismissed"));
            });
            connect(m_mainWindow, &QObject::destroyed, this, [this] { finish(QStringLiteral("dismissed")); });
        }
    }

    ~ShareService() override {
        // Set first so takeResult deletes the dialog at once instead of queueing deleteLater while
        // the service is going away.
        m_teardownNow = true;
        finish(QStringLiteral("dismissed"));
    }

    void handle(const engine::MethodCall &call, engine::MethodResultPtr result) {
        if (call.method != QLatin1String("share")) {
            result->notImplemented();
            return;
        }
        const engine::Value text = call.arguments["text"];
        const engine::Value subject = call.arguments["subject"];
        // subject may be absent or text; anything else, or a missing text, is rejected before the
        // busy check.
        if (!text.isString() || (!subject.isNull() && !subject.isString())) {
            result->error(QStringLiteral("bad-args"), QStringLiteral("\"text\" must be text and \"subject\" text or absent."));
            return;
        }
        // m_result is set exactly while a dialog is waiting for the user.
        if (m_result) {
            result->error(QStringLiteral("busy"), QStringLiteral("A share dialog is already open."));
            return;
        }
        QQmlEngine *engine = qmlEngine();
        QQmlComponent component(engine);
        // The URL only names the component, for error messages and resolving relative paths; no
        // such file is read.
        component.setData(kDialogQml, QUrl(QStringLiteral("qrc:/zentaphor/host/ShareDialog.qml")));
        const QVariantMap properties{{QStringLiteral("shareText"), text.toString()},
                                     {QStringLiteral("shareSubject"), subject.toString()}};
        // Creating from a component in error ends the process on Qt 6.4.
        QObject *object = component.isReady() ? component.createWithInitialProperties(properties) : nullptr;
        // The cast fails if creation failed or the root is not a window; the object is then
        // deleted and the component's errors are returned.
        auto *dialog = qobject_cast<QQuickWindow *>(object);
        if (!dialog) {
            delete object;
            qCWarning(lcShare) << "[ShareService] The share dialog failed to load:" << component.errorString();
            result->error(QStringLiteral("dialog-failed"), component.errorString());
            return;
        }

        // State is stored only after the dialog exists, so a failed load leaves the service idle.
        m_dialog = dialog;
        m_result = std::move(result);
        m_text = text.toString();
        m_subject = subject.toString();
        // String-based connections, because these signals are declared in the QML, not in a C++
        // class.
        connect(dialog, SIGNAL(copyRequested()), this, SLOT(copy()));
        connect(dialog, SIGNAL(emailRequested()), this, SLOT(email()));
        connect(dialog, SIGNAL(dismissRequested()), this, SLOT(dismiss()));
        // Closed by the window system: counts as dismissed.
        connect(dialog, &QWindow::visibleChanged, this, [this](bool visible) {
            if (!visible) finish(QStringLiteral("dismissed"));
        });
        // Without a main window the dialog keeps the window system's placement.
        if (m_mainWindow) {
            dialog->setTransientParent(m_mainWindow);
            const QRect main = m_mainWindow->geometry();
            // Main window at (0,0) sized 1000x800 has centre (499,399); a 460x320 dialog is placed
            // at (269,239).
            dialog->setPosition(main.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
        }
        dialog->show();
        dialog->requestActivate();
    }

private Q_SLOTS:
    void copy() {
        // The clipboard may be null; the share still answers copied.
        if (QClipboard *clipboard = QGuiApplication::clipboard()) clipboard->setText(m_text);
        finish(QStringLiteral("copied"));
    }

    void email() {
        // On failure fail also closes the dialog, since it goes through takeResult.
        if (!QDesktopServices::openUrl(mailtoUrl(m_subject, m_text))) {
            fail(QStringLiteral("launch-failed"), QStringLiteral("No e-mail program took the message."));
            return;
        }
        finish(QStringLiteral("email"));
    }

    void dismiss() { finish(QStringLiteral("dismissed")); }

private:
    QQmlEngine *qmlEngine() {
        if (m_engine) return m_engine;
        // Created on first need and owned here, used only when the registrar gave no engine or it
        // has been destroyed.
        if (!m_ownEngine) m_ownEngine = std::make_unique<QQmlEngine>();
        return m_ownEngine.get();
    }

    void finish(const QString &outcome) {
        // Does nothing when the share was already answered.
        if (auto result = takeResult()) result->success(outcome);
    }

    void fail(const QString &code, const QString &message) {
        if (auto result = takeResult()) result->error(code, message);
    }

    // Answers at most once per dialog and takes the dialog down.
    engine::MethodResultPtr takeResult() {
        engine::MethodResultPtr result = std::move(m_result);
        // Explicit reset leaves m_result empty, which ends the busy state and makes later finish
        // or fail calls no-ops.
        m_result.reset();
        if (QQuickWindow *dialog = m_dialog.data()) {
            m_dialog.clear();
            // Disconnect before close, so the dialog's visibleChanged does not re-enter finish.
            dialog->disconnect(this);
            dialog->close();
            // Normally the dialog is the sender of the signal that got us here.
            if (m_teardownNow)
                delete dialog;
            else
                dialog->deleteLater();
        }
        return result;
    }

    // Null once the registrar's engine is destroyed, which sends qmlEngine to the private engine.
    QPointer<QQmlEngine> m_engine;
    std::unique_ptr<QQmlEngine> m_ownEngine;
    QPointer<QQuickWindow> m_mainWindow;
    // The open dialog, or null when no share is pending.
    QPointer<QQuickWindow> m_dialog;
    engine::MethodResultPtr m_result;
    // Copies of the shared text and subject, used by the copy and email slots after handle
    // returns.
    QString m_text;
    QString m_subject;
    // Set only by the destructor.
    bool m_teardownNow = false;
};

}  // namespace

void registerShare(engine::Registrar *registrar) {
    if (!registrar || !registrar->messenger()) return;
    // Parented to the registrar; the QPointer lets the handler notice when the service has been
    // deleted.
    QPointer<ShareService> service = new ShareService(registrar);
    registrar->messenger()->setMethodHandler(
        QString::fromLatin1(kChannel), [service](const engine::MethodCall &call, engine::MethodResultPtr result) {
            if (!service) {
                result->error(QStringLiteral("unavailable"), QStringLiteral("The share service is gone."));
                return;
            }
            // Ownership of result passes to the service, which answers it now or when the dialog
            // ends.
            service->handle(call, std::move(result));
        });
}

}  // namespace host

#include "share.moc"
