#include "core/focus/dpad_focus.h"

#include "core/focus/focus_root.h"

#include <QLoggingCategory>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>

Q_LOGGING_CATEGORY(lcDpadFocus, "zentaphor.focus")

namespace {

QList<DpadFocusAttached *> &focusableRegistry() {
    static QList<DpadFocusAttached *> list;
    return list;
}

QList<DpadFocusAttached *> &regionRegistry() {
    static QList<DpadFocusAttached *> list;
    return list;
}

} // namespace

DpadFocusAttached *DpadFocus::qmlAttachedProperties(QObject *object) { return new DpadFocusAttached(object); }

DpadFocusAttached *DpadFocus::existing(const QObject *object) {
    if (!object) return nullptr;
    return qobject_cast<DpadFocusAttached *>(qmlAttachedPropertiesObject<DpadFocus>(object, false));
}

DpadKeyEvent::DpadKeyEvent(DpadFocus::Action action, int key, int modifiers, bool autoRepeat)
    : action_(action), key_(key), modifiers_(modifiers), autoRepeat_(autoRepeat) {}

DpadFocusAttached::DpadFocusAttached(QObject *parent) : QObject(parent), item_(qobject_cast<QQuickItem *>(parent)) {
    if (!item_) {
        qCWarning(lcDpadFocus).noquote() << "[DpadFocus] Attached to" << parent << "which is not an Item; ignored";
        return;
    }
    const auto retry = [this] {
        if (autoFocusPending_) scheduleAutoFocus();
    };
    connect(item_, &QQuickItem::visibleChanged, this, retry);
    connect(item_, &QQuickItem::enabledChanged, this, retry);
    connect(item_, &QQuickItem::windowChanged, this, retry);
}

DpadFocusAttached::~DpadFocusAttached() {
    focusableRegistry().removeOne(this);
    regionRegistry().removeOne(this);
}

const QList<DpadFocusAttached *> &DpadFocusAttached::focusables() { return focusableRegistry(); }
const QList<DpadFocusAttached *> &DpadFocusAttached::regions() { return regionRegistry(); }

void DpadFocusAttached::setFocusable(bool focusable) {
    if (!item_ || focusable_ == focusable) return;
    focusable_ = focusable;
    if (focusable)
        focusableRegistry().append(this);
    else
        focusableRegistry().removeOne(this);
    updateClickHandling();
    emit focusableChanged();
    if (autoFocusPending_) scheduleAutoFocus();
}

void DpadFocusAttached::setAutoFocus(bool autoFocus) {
    if (autoFocus_ == autoFocus) return;
    autoFocus_ = autoFocus;
    autoFocusPending_ = autoFocus;
    emit autoFocusChanged();
    if (autoFocus) scheduleAutoFocus();
}

void DpadFocusAttached::setConsumes(const QList<int> &actions) {
    if (consumes_ == actions) return;
    consumes_ = actions;
    emit consumesChanged();
}

void DpadFocusAttached::setRegion(const QString &name) {
    if (!item_ || region_ == name) return;
    const bool was = isRegion();
    region_ = name;
    if (isRegion() && !was) regionRegistry().append(this);
    if (!isRegion() && was) regionRegistry().removeOne(this);
    emit regionChanged();
}

void DpadFocusAttached::setRestore(bool restore) {
    if (restore_ == restore) return;
    restore_ = restore;
    emit restoreChanged();
}

void DpadFocusAttached::setEdge(int side, DpadFocus::Edge edge) {
    if (edges_[side] == edge) return;
    edges_[side] = edge;
    emit edgesChanged();
}

DpadFocus::Edge DpadFocusAttached::edgeFor(DpadFocus::Action action) const {
    switch (action) {
    case DpadFocus::Up: return edges_[0];
    case DpadFocus::Down: return edges_[1];
    case DpadFocus::Left: return edges_[2];
    case DpadFocus::Right: return edges_[3];
    default: return DpadFocus::Leave;
    }
}

void DpadFocusAttached::remember(QQuickItem *item, const QRectF &localRect) {
    hasMemory_ = true;
    lastLocalRect_ = localRect;
    if (lastItem_ == item) return;
    lastItem_ = item;
    emit lastFocusedItemChanged();
}

bool DpadFocusAttached::requestFocus() {
    if (!item_ || !focusable_) return false;
    FocusRoot *root = FocusRoot::forWindow(item_->window());
    return root && root->focusItem(item_);
}

void DpadFocusAttached::setFocused(bool focused) {
    if (focused_ == focused) return;
    const bool visualBefore = visualFocus();
    focused_ = focused;
    emit focusedChanged();
    if (visualFocus() != visualBefore) emit visualFocusChanged();
}

void DpadFocusAttached::setFocusVisible(bool visible) {
    if (focusVisible_ == visible) return;
    const bool visualBefore = visualFocus();
    focusVisible_ = visible;
    if (visualFocus() != visualBefore) emit visualFocusChanged();
}

// A click or tap on a focusable item selects it. The item takes the left button only when it takes no
// buttons of its own, so its own handlers and the controls inside it keep their clicks.
void DpadFocusAttached::updateClickHandling() {
    if (!item_) return;
    if (focusable_ && !ownsClicks_ && item_->acceptedMouseButtons() == Qt::NoButton) {
        ownsClicks_ = true;
        item_->setAcceptedMouseButtons(Qt::LeftButton);
        item_->installEventFilter(this);
    } else if (!focusable_ && ownsClicks_) {
        ownsClicks_ = false;
        pressed_ = false;
        item_->setAcceptedMouseButtons(Qt::NoButton);
        item_->removeEventFilter(this);
    }
}

bool DpadFocusAttached::eventFilter(QObject *watched, QEvent *event) {
    if (watched != item_ || !ownsClicks_) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton) return false;
        pressed_ = true;
        event->accept();
        return true;
    case QEvent::MouseButtonRelease: {
        if (!pressed_) return false;
        pressed_ = false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        event->accept();
        if (item_->contains(mouse->position())) {
            const QPointer<DpadFocusAttached> self(this);
            emit clicked();
            if (self) emit selected();
        }
        return true;
    }
    case QEvent::UngrabMouse:
        pressed_ = false;
        return false;
    default:
        return false;
    }
}

void DpadFocusAttached::scheduleAutoFocus() {
    if (autoFocusScheduled_) return;
    autoFocusScheduled_ = true;
    // Runs once the item is complete and placed, after the change that built it has finished.
    QMetaObject::invokeMethod(this, &DpadFocusAttached::tryAutoFocus, Qt::QueuedConnection);
}

void DpadFocusAttached::tryAutoFocus() {
    autoFocusScheduled_ = false;
    if (!autoFocusPending_ || !focusable_ || !item_) return;
    FocusRoot *root = FocusRoot::forWindow(item_->window());
    if (!root) return;
    if (root->offerAutoFocus(item_) != FocusRoot::AutoFocus::NotReady) autoFocusPending_ = false;
}
