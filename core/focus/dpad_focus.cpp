/*
 * Keeps the per-item state of the D-pad focus toolkit. Two process-wide lists hold every live
 * attached object that is focusable or names a region. Setters keep those lists current and emit
 * change signals. Moving the focus is left to the window's FocusRoot, which reports back through
 * setFocused and setFocusVisible. A focusable item that takes no mouse buttons gets a left-button
 * filter that turns press-and-release into clicked() then selected(). Auto focus is offered to the
 * root from a queued call and retried on later changes until the root answers other than NotReady.
 */
#include "core/focus/dpad_focus.h"

#include "core/focus/focus_root.h"

#include <QLoggingCategory>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>

Q_LOGGING_CATEGORY(lcDpadFocus, "zentaphor.focus")

namespace {

// Function-local statics exist on first use; they hold raw pointers that stay valid only because
// the destructor removes each entry.
QList<DpadFocusAttached *> &focusableRegistry() {
    static QList<DpadFocusAttached *> list;
    return list;
}

QList<DpadFocusAttached *> &regionRegistry() {
    static QList<DpadFocusAttached *> list;
    return list;
}

} // namespace

// The attached object takes `object` as its parent, so it is deleted along with it.
DpadFocusAttached *DpadFocus::qmlAttachedProperties(QObject *object) { return new DpadFocusAttached(object); }

DpadFocusAttached *DpadFocus::existing(const QObject *object) {
    if (!object) return nullptr;
    // false: only look the object up, never create one.
    return qobject_cast<DpadFocusAttached *>(qmlAttachedPropertiesObject<DpadFocus>(object, false));
}

DpadKeyEvent::DpadKeyEvent(DpadFocus::Action action, int key, int modifiers, bool autoRepeat)
    : m_action(action), m_key(key), m_modifiers(modifiers), m_autoRepeat(autoRepeat) {}

DpadFocusAttached::DpadFocusAttached(QObject *parent) : QObject(parent), m_item(qobject_cast<QQuickItem *>(parent)) {
    // m_item stays null here, so setFocusable and setRegion later do nothing and the object never
    // enters either list.
    if (!m_item) {
        qCWarning(lcDpadFocus).noquote() << "[DpadFocus] Attached to" << parent << "which is not an Item; ignored";
        return;
    }
    // A pending auto focus may become possible once the item is shown, enabled or placed in a
    // window.
    const auto retry = [this] {
        if (m_autoFocusPending) scheduleAutoFocus();
    };
    connect(m_item, &QQuickItem::visibleChanged, this, retry);
    connect(m_item, &QQuickItem::enabledChanged, this, retry);
    connect(m_item, &QQuickItem::windowChanged, this, retry);
}

DpadFocusAttached::~DpadFocusAttached() {
    focusableRegistry().removeOne(this);
    regionRegistry().removeOne(this);
}

const QList<DpadFocusAttached *> &DpadFocusAttached::focusables() { return focusableRegistry(); }
const QList<DpadFocusAttached *> &DpadFocusAttached::regions() { return regionRegistry(); }

void DpadFocusAttached::setFocusable(bool focusable) {
    if (!m_item || m_focusable == focusable) return;
    m_focusable = focusable;
    if (focusable)
        focusableRegistry().append(this);
    else
        focusableRegistry().removeOne(this);
    updateClickHandling();
    emit focusableChanged();
    // An item that has just become focusable may now take its pending auto focus.
    if (m_autoFocusPending) scheduleAutoFocus();
}

void DpadFocusAttached::setAutoFocus(bool autoFocus) {
    if (m_autoFocus == autoFocus) return;
    m_autoFocus = autoFocus;
    m_autoFocusPending = autoFocus;
    emit autoFocusChanged();
    if (autoFocus) scheduleAutoFocus();
}

void DpadFocusAttached::setConsumes(const QList<int> &actions) {
    if (m_consumes == actions) return;
    m_consumes = actions;
    emit consumesChanged();
}

void DpadFocusAttached::setRegion(const QString &name) {
    if (!m_item || m_region == name) return;
    // Only a change between an empty and a non-empty name touches the list: "" to "a" appends, "a"
    // to "b" keeps the single entry, "b" to "" removes it.
    const bool was = isRegion();
    m_region = name;
    if (isRegion() && !was) regionRegistry().append(this);
    if (!isRegion() && was) regionRegistry().removeOne(this);
    emit regionChanged();
}

void DpadFocusAttached::setRestore(bool restore) {
    if (m_restore == restore) return;
    m_restore = restore;
    emit restoreChanged();
}

void DpadFocusAttached::setEdge(int side, DpadFocus::Edge edge) {
    if (m_edges[side] == edge) return;
    m_edges[side] = edge;
    emit edgesChanged();
}

DpadFocus::Edge DpadFocusAttached::edgeFor(DpadFocus::Action action) const {
    switch (action) {
    case DpadFocus::Up: return m_edges[0];
    case DpadFocus::Down: return m_edges[1];
    case DpadFocus::Left: return m_edges[2];
    case DpadFocus::Right: return m_edges[3];
    // Select, Back, Menu and NoAction have no edge and fall back to Leave.
    default: return DpadFocus::Leave;
    }
}

void DpadFocusAttached::remember(QQuickItem *item, const QRectF &localRect) {
    // The rectangle is stored on every call, but lastFocusedItemChanged fires only when the item
    // differs.
    m_hasMemory = true;
    m_lastLocalRect = localRect;
    if (m_lastItem == item) return;
    m_lastItem = item;
    emit lastFocusedItemChanged();
}

bool DpadFocusAttached::requestFocus() {
    if (!m_item || !m_focusable) return false;
    FocusRoot *root = FocusRoot::forWindow(m_item->window());
    return root && root->focusItem(m_item);
}

void DpadFocusAttached::setFocused(bool focused) {
    if (m_focused == focused) return;
    const bool visualBefore = visualFocus();
    m_focused = focused;
    emit focusedChanged();
    // Signal only when focused && focusVisible flips; gaining focus while focus is hidden shows
    // nothing.
    if (visualFocus() != visualBefore) emit visualFocusChanged();
}

void DpadFocusAttached::setFocusVisible(bool visible) {
    if (m_focusVisible == visible) return;
    const bool visualBefore = visualFocus();
    m_focusVisible = visible;
    if (visualFocus() != visualBefore) emit visualFocusChanged();
}

// A click or tap on a focusable item selects it. The item takes the left button only when it takes no
// buttons of its own, so its own handlers and the controls inside it keep their clicks.
void DpadFocusAttached::updateClickHandling() {
    if (!m_item) return;
    // m_ownsClicks records that these buttons were set here, so only those are taken back.
    if (m_focusable && !m_ownsClicks && m_item->acceptedMouseButtons() == Qt::NoButton) {
        m_ownsClicks = true;
        m_item->setAcceptedMouseButtons(Qt::LeftButton);
        m_item->installEventFilter(this);
    } else if (!m_focusable && m_ownsClicks) {
        m_ownsClicks = false;
        m_pressed = false;
        m_item->setAcceptedMouseButtons(Qt::NoButton);
        m_item->removeEventFilter(this);
    }
}

bool DpadFocusAttached::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_item || !m_ownsClicks) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton) return false;
        m_pressed = true;
        // Accepting the press makes the item receive the matching release.
        event->accept();
        return true;
    case QEvent::MouseButtonRelease: {
        if (!m_pressed) return false;
        m_pressed = false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        event->accept();
        // A release outside the item still ends the press but is not a click.
        if (m_item->contains(mouse->position())) {
            // A clicked() handler may delete this object; the guard keeps selected() from being
            // sent by a dead object.
            const QPointer<DpadFocusAttached> self(this);
            emit clicked();
            if (self) emit selected();
        }
        return true;
    }
    case QEvent::UngrabMouse:
        // Losing the grab, for example to a flickable, cancels the press; returning false leaves
        // the event to the item.
        m_pressed = false;
        return false;
    default:
        return false;
    }
}

void DpadFocusAttached::scheduleAutoFocus() {
    // Several triggers in the same pass of the event loop collapse into one attempt.
    if (m_autoFocusScheduled) return;
    m_autoFocusScheduled = true;
    // Runs once the item is complete and placed, after the change that built it has finished.
    QMetaObject::invokeMethod(this, &DpadFocusAttached::tryAutoFocus, Qt::QueuedConnection);
}

void DpadFocusAttached::tryAutoFocus() {
    m_autoFocusScheduled = false;
    if (!m_autoFocusPending || !m_focusable || !m_item) return;
    FocusRoot *root = FocusRoot::forWindow(m_item->window());
    if (!root) return;
    // NotReady keeps the request pending for the next retry; any other answer ends it.
    if (root->offerAutoFocus(m_item) != FocusRoot::AutoFocus::NotReady) m_autoFocusPending = false;
}
