#include "core/focus/focus_root.h"

#include "core/focus/dpad_key_map.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickWindow>

namespace {

constexpr qsizetype kHistoryLength = 32;
// Upper bound for finishing delegates that lists create in the background before the focus is placed.
constexpr int kIncubationBudgetMs = 50;

QList<FocusRoot *> &roots() {
    static QList<FocusRoot *> list;
    return list;
}

bool isTextInput(const QQuickItem *item) {
    return item && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"));
}

// The popup an item is shown in (the popup's own item), or null for items of the window's pages.
const QQuickItem *popupOf(const QQuickItem *item) {
    for (; item; item = item->parentItem())
        if (item->inherits("QQuickPopupItem")) return item;
    return nullptr;
}

bool within(const QQuickItem *container, const QQuickItem *item) {
    return container == item || container->isAncestorOf(item);
}

QRectF sceneRect(const QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

dpad::Direction directionOf(DpadFocus::Action action) {
    switch (action) {
    case DpadFocus::Up: return dpad::Direction::Up;
    case DpadFocus::Down: return dpad::Direction::Down;
    case DpadFocus::Left: return dpad::Direction::Left;
    default: return dpad::Direction::Right;
    }
}

DpadFocus::Action actionOf(dpad::Direction direction) {
    switch (direction) {
    case dpad::Direction::Up: return DpadFocus::Up;
    case dpad::Direction::Down: return DpadFocus::Down;
    case dpad::Direction::Left: return DpadFocus::Left;
    case dpad::Direction::Right: return DpadFocus::Right;
    }
    return DpadFocus::NoAction;
}

QList<QRectF> sceneRects(const QList<QQuickItem *> &items) {
    QList<QRectF> rects;
    rects.reserve(items.size());
    for (const QQuickItem *item : items) rects.append(sceneRect(item));
    return rects;
}

void polishVisibleTree(QQuickItem *item) {
    if (!item->isVisible()) return;
    if (item->inherits("QQuickItemView") || item->inherits("QQuickBasePositioner") || item->inherits("QQuickLayout"))
        item->ensurePolished();
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) polishVisibleTree(child);
}

// Lists create the delegates just outside their viewport in the background and lay out in their polish step;
// both are finished now so that geometry sees every item that is there to move to.
void settleLayout(const QQuickItem *root, QQuickItem *content) {
    if (QQmlEngine *engine = qmlEngine(root)) {
        QQmlIncubationController *incubation = engine->incubationController();
        if (incubation && incubation->incubatingObjectCount() > 0) incubation->incubateFor(kIncubationBudgetMs);
    }
    polishVisibleTree(content);
}

// Scrolls one axis of a Flickable so that [start, end) of its content is shown.
void revealAxis(QQuickItem *flickable, qreal start, qreal end, const char *position, const char *extent,
                const char *origin, const char *contentExtent, const char *leadingMargin, const char *trailingMargin) {
    const qreal current = flickable->property(position).toReal();
    const qreal viewport = flickable->property(extent).toReal();
    qreal content = flickable->property(contentExtent).toReal();
    if (content < 0) content = viewport;
    const qreal minimum = flickable->property(origin).toReal() - flickable->property(leadingMargin).toReal();
    const qreal maximum = minimum + flickable->property(leadingMargin).toReal() + content +
                          flickable->property(trailingMargin).toReal() - viewport;
    const qreal target = dpad::revealPosition(current, viewport, start, end, minimum, maximum);
    if (!qFuzzyCompare(target + 1, current + 1)) flickable->setProperty(position, target);
}

} // namespace

FocusRoot::FocusRoot(QQuickItem *parent) : QQuickItem(parent), keyMap_(new DpadKeyMap(this)) {}

FocusRoot::~FocusRoot() {
    // The item's own destructor still moves the window's focus; nothing of this root may react to it.
    roots().removeOne(this);
    if (window_) {
        window_->removeEventFilter(this);
        disconnect(window_, nullptr, this, nullptr);
    }
    for (const auto &c : std::as_const(currentConnections_)) disconnect(c);
}

bool FocusRoot::servesWindow() const { return window_ && forWindow(window_) == this; }

FocusRoot *FocusRoot::forWindow(const QQuickWindow *window) {
    if (!window) return nullptr;
    const QList<FocusRoot *> &list = roots();
    for (auto it = list.crbegin(); it != list.crend(); ++it)
        if ((*it)->window_ == window) return *it;
    return nullptr;
}

void FocusRoot::setKeyMap(DpadKeyMap *keyMap) {
    if (!keyMap || keyMap == keyMap_) return;
    if (keyMap_ && keyMap_->parent() == this) keyMap_->deleteLater();
    keyMap_ = keyMap;
    emit keyMapChanged();
}

void FocusRoot::setAlwaysShowFocus(bool always) {
    if (alwaysShowFocus_ == always) return;
    alwaysShowFocus_ = always;
    if (currentAttached_) currentAttached_->setFocusVisible(focusVisible());
    emit focusVisibleChanged();
}

void FocusRoot::setLastInputWasKey(bool fromKey) {
    if (lastInputWasKey_ == fromKey) return;
    lastInputWasKey_ = fromKey;
    if (currentAttached_) currentAttached_->setFocusVisible(focusVisible());
    emit focusVisibleChanged();
}

void FocusRoot::itemChange(ItemChange change, const ItemChangeData &data) {
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange) setWindow(data.window);
}

void FocusRoot::setWindow(QQuickWindow *window) {
    if (window_ == window) return;
    if (window_) {
        window_->removeEventFilter(this);
        disconnect(window_, nullptr, this, nullptr);
        roots().removeOne(this);
    }
    window_ = window;
    if (!window_) return;
    roots().append(this);
    window_->installEventFilter(this);
    connect(window_, &QQuickWindow::activeFocusItemChanged, this, &FocusRoot::onActiveFocusItemChanged);
    connect(window_, &QWindow::activeChanged, this, &FocusRoot::onWindowActiveChanged);
    // Items built with the root may already be waiting for a place to put the first focus.
    scheduleRecovery();
}

bool FocusRoot::eventFilter(QObject *watched, QEvent *event) {
    if (watched != window_ || !servesWindow()) return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return handleKeyPress(static_cast<QKeyEvent *>(event));
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::Wheel:
        setLastInputWasKey(false);
        return false;
    default:
        return false;
    }
}

bool FocusRoot::handleKeyPress(QKeyEvent *event) {
    if (delivering_) return false;
    const DpadFocus::Action action = keyMap_->keySet().actionFor(event->key(), event->modifiers());
    if (action == DpadFocus::NoAction) return false;
    QQuickItem *focusItem = window_->activeFocusItem();
    if (isTextInput(focusItem)) {
        // Keys typed into a field stay with it; only a back key the field leaves goes on to the back chain.
        if (!deliverNormally(event) && action == DpadFocus::Back) dispatch(focusItem, action, event);
        return true;
    }
    setLastInputWasKey(true);
    QQuickItem *origin = focusableFor(focusItem);
    if (!origin && focusItem && focusItem != window_->contentItem() && focusItem != this) {
        // A key catcher of its own: it sees the key first.
        if (deliverNormally(event)) return true;
        origin = focusItem;
    }
    dispatch(origin ? origin : this, action, event);
    return true;
}

// Lets the window deliver the key as it would without the root; true when an item accepted it.
bool FocusRoot::deliverNormally(QKeyEvent *event) {
    if (!window_->activeFocusItem()) return false;
    event->setAccepted(false);
    delivering_ = true;
    QCoreApplication::sendEvent(window_, event);
    delivering_ = false;
    return event->isAccepted();
}

void FocusRoot::dispatch(QQuickItem *origin, DpadFocus::Action action, const QKeyEvent *key) {
    DpadKeyEvent event(action, key->key(), int(key->modifiers()), key->isAutoRepeat());
    QQmlEngine::setObjectOwnership(&event, QQmlEngine::CppOwnership);
    QPointer<QQuickItem> item = origin;
    while (item && !event.accepted()) {
        const QPointer<QQuickItem> parent = item->parentItem();
        if (DpadFocusAttached *attached = DpadFocus::existing(item)) {
            emit attached->actionPressed(&event);
            if (!event.accepted() && action == DpadFocus::Back && item) emit attached->backPressed(&event);
            if (!event.accepted() && item && attached->consumesAction(action)) event.setAccepted(true);
        }
        item = parent;
    }
    if (event.accepted()) return;
    switch (action) {
    case DpadFocus::Up:
    case DpadFocus::Down:
    case DpadFocus::Left:
    case DpadFocus::Right:
        move(directionOf(action));
        break;
    case DpadFocus::Select:
        if (current_ && current_ == origin && currentAttached_ && isCandidate(current_)) {
            emit currentAttached_->keySelected();
            if (currentAttached_) emit currentAttached_->selected();
        }
        break;
    case DpadFocus::Back:
        emit backRequested();
        break;
    default:
        break;
    }
}

void FocusRoot::moveFocus(DpadFocus::Action direction) {
    if (direction == DpadFocus::Up || direction == DpadFocus::Down || direction == DpadFocus::Left ||
        direction == DpadFocus::Right)
        move(directionOf(direction));
}

// Searches the innermost region first. Past its edge, "stop" keeps the focus; "leave" searches every item
// outside it, up to the nearest enclosing region whose edge on that side stops (or the whole page).
void FocusRoot::move(dpad::Direction direction) {
    QQuickItem *from = current_;
    if (!from || !isCandidate(from)) {
        recover(true);
        return;
    }
    const DpadFocus::Action action = actionOf(direction);
    settleLayout(this, window_->contentItem());
    const QRectF origin = sceneRect(from);
    QList<QQuickItem *> regions;
    for (QQuickItem *p = from->parentItem(); p; p = p->parentItem())
        if (DpadFocusAttached *a = DpadFocus::existing(p); a && a->isRegion()) regions.append(p);
    const QQuickItem *popup = popupOf(from);
    QQuickItem *scope = popup ? const_cast<QQuickItem *>(popup) : window_->contentItem();
    QList<QQuickItem *> all = candidatesWithin(scope);
    all.removeOne(from);

    const auto search = [&](const QQuickItem *container, const QQuickItem *excluded) {
        QList<QQuickItem *> set;
        for (QQuickItem *c : std::as_const(all))
            if (within(container, c) && !(excluded && within(excluded, c))) set.append(c);
        const int best = dpad::nearestInDirection(origin, direction, sceneRects(set));
        if (best >= 0) focusItem(enterTarget(set[best], from));
        return best >= 0;
    };
    if (regions.isEmpty()) {
        search(scope, nullptr);
        return;
    }
    QQuickItem *inner = regions.first();
    if (search(inner, nullptr) || DpadFocus::existing(inner)->edgeFor(action) == DpadFocus::Stop) return;
    QQuickItem *bound = scope;
    for (qsizetype i = 1; i < regions.size(); ++i) {
        if (DpadFocus::existing(regions[i])->edgeFor(action) == DpadFocus::Stop) {
            bound = regions[i];
            break;
        }
    }
    search(bound, inner);
}

// Entering a region that restores gives the focus to the item focused last in it (or, when that item is gone,
// to the item nearest to where it was), outermost region first.
QQuickItem *FocusRoot::enterTarget(QQuickItem *target, const QQuickItem *from) const {
    QList<QQuickItem *> entered;
    for (QQuickItem *p = target->parentItem(); p; p = p->parentItem()) {
        DpadFocusAttached *a = DpadFocus::existing(p);
        if (a && a->isRegion() && !within(p, from)) entered.prepend(p);
    }
    for (QQuickItem *region : std::as_const(entered)) {
        DpadFocusAttached *a = DpadFocus::existing(region);
        if (!a->restore()) continue;
        QQuickItem *remembered = a->lastFocusedItem();
        if (remembered && isCandidate(remembered) && within(region, remembered)) return remembered;
        QRectF localRect;
        if (a->hasMemory()) {
            localRect = a->lastLocalRect();
        } else {
            // A region built anew (a new state of the same kind) takes over the memory of its dead namesake.
            const auto it = regionsByName_.constFind(a->region());
            if (it == regionsByName_.constEnd() || isLiveRegion(it->region)) continue;
            localRect = it->localRect;
        }
        const QList<QQuickItem *> inside = candidatesWithin(region);
        const int nearest = dpad::nearestTo(region->mapRectToScene(localRect), sceneRects(inside));
        if (nearest >= 0) return inside[nearest];
    }
    return target;
}

bool FocusRoot::isCandidate(const QQuickItem *item) const {
    if (!item || !window_ || item->window() != window_) return false;
    const DpadFocusAttached *a = DpadFocus::existing(item);
    return a && a->focusable() && item->isVisible() && item->isEnabled() && item->width() > 0 &&
           item->height() > 0 && (within(this, item) || popupOf(item));
}

bool FocusRoot::focusItem(QQuickItem *item) {
    if (!isCandidate(item)) return false;
    focusing_ = true;
    item->forceActiveFocus(Qt::OtherFocusReason);
    focusing_ = false;
    // Normally the window's focus change has made it current already.
    if (current_ != item && focusableFor(window_->activeFocusItem()) == item) setCurrent(item);
    return current_ == item;
}

FocusRoot::AutoFocus FocusRoot::offerAutoFocus(QQuickItem *item) {
    if (!isCandidate(item)) return AutoFocus::NotReady;
    QQuickItem *focusItemNow = window_->activeFocusItem();
    if (isTextInput(focusItemNow)) return AutoFocus::Declined;
    QQuickItem *holder = focusableFor(focusItemNow);
    if (holder && holder != item && isCandidate(holder)) return AutoFocus::Declined;
    return focusItem(item) ? AutoFocus::Taken : AutoFocus::NotReady;
}

void FocusRoot::onActiveFocusItemChanged() {
    if (!servesWindow()) return;
    QQuickItem *focusItemNow = window_->activeFocusItem();
    // The window lost the keyboard: the focus stays where it is for the window's return.
    if (!focusItemNow && !window_->isActive()) return;
    QQuickItem *item = isTextInput(focusItemNow) ? nullptr : focusableFor(focusItemNow);
    if (item && isCandidate(item)) {
        if (!focusing_ && item != current_ && isViewsOwnChoice(item)) {
            // A list or grid moved the focus to its current delegate by itself, as it does when its model
            // changes: the focused item stays, or, when it is gone, the recovery chooses as for a loss.
            induced_ = item;
            if (current_ && isCandidate(current_)) {
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        if (current_ && isCandidate(current_) && focusableFor(window_->activeFocusItem()) != current_)
                            focusItem(current_);
                    },
                    Qt::QueuedConnection);
                return;
            }
            if (current_ || currentAttached_)
                loseCurrent();
            else
                scheduleRecovery();
            return;
        }
        setCurrent(item);
        return;
    }
    if (current_ || currentAttached_)
        loseCurrent();
    else if (!isTextInput(focusItemNow))
        scheduleRecovery();
}

void FocusRoot::onWindowActiveChanged() {
    if (!servesWindow() || !window_->isActive()) return;
    if (current_ && isCandidate(current_)) {
        // Back in the foreground: the item focused last gets the keyboard again.
        if (focusableFor(window_->activeFocusItem()) != current_) focusItem(current_);
    } else {
        scheduleRecovery();
    }
}

void FocusRoot::setCurrent(QQuickItem *item) {
    if (current_ == item) return;
    for (const auto &c : std::as_const(currentConnections_)) disconnect(c);
    currentConnections_.clear();
    if (currentAttached_) currentAttached_->setFocused(false);

    current_ = item;
    induced_ = nullptr;
    currentAttached_ = DpadFocus::existing(item);
    currentAttached_->setFocusVisible(focusVisible());
    currentAttached_->setFocused(true);
    currentConnections_ << connect(item, &QQuickItem::visibleChanged, this, &FocusRoot::checkCurrent)
                        << connect(item, &QQuickItem::enabledChanged, this, &FocusRoot::checkCurrent)
                        << connect(item, &QQuickItem::windowChanged, this, &FocusRoot::checkCurrent)
                        << connect(currentAttached_, &DpadFocusAttached::focusableChanged, this,
                                   &FocusRoot::checkCurrent);

    reveal(item);

    FocusRecord record;
    record.item = item;
    record.sceneRect = sceneRect(item);
    record.valid = true;
    for (QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
        record.ancestors.append(p);
        DpadFocusAttached *a = DpadFocus::existing(p);
        if (!a || !a->isRegion()) continue;
        const QRectF local = p->mapRectFromScene(record.sceneRect);
        a->remember(item, local);
        RegionRecord region{p, a->region(), local};
        record.regions.append(region);
        regionsByName_.insert(region.name, region);
    }
    last_ = record;

    history_.removeIf([item](const QPointer<QQuickItem> &p) { return !p || p == item; });
    history_.append(item);
    if (history_.size() > kHistoryLength) history_.removeFirst();
    emit currentItemChanged();
}

// The focused item was hidden, disabled, moved out of the window or made not focusable.
void FocusRoot::checkCurrent() {
    if (!current_ || isCandidate(current_)) return;
    if (current_->window() == window_) last_.sceneRect = sceneRect(current_);
    loseCurrent();
}

void FocusRoot::loseCurrent() {
    for (const auto &c : std::as_const(currentConnections_)) disconnect(c);
    currentConnections_.clear();
    if (currentAttached_) currentAttached_->setFocused(false);
    current_ = nullptr;
    currentAttached_ = nullptr;
    emit currentItemChanged();
    scheduleRecovery();
}

void FocusRoot::scheduleRecovery() {
    if (recoveryScheduled_) return;
    recoveryScheduled_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            recoveryScheduled_ = false;
            recover(false);
        },
        Qt::QueuedConnection);
}

void FocusRoot::recover(bool byKey) {
    if (!servesWindow()) return;
    settleLayout(this, window_->contentItem());
    QQuickItem *focusItemNow = window_->activeFocusItem();
    if (isTextInput(focusItemNow) && !byKey) return;
    QQuickItem *holder = focusableFor(focusItemNow);
    const bool induced = holder && holder == induced_;
    if (holder && isCandidate(holder) && !induced) {
        if (holder != current_) setCurrent(holder);
        return;
    }
    if (!focusItemNow && !window_->isActive() && !byKey) return;

    QQuickItem *content = window_->contentItem();
    const bool fellBack = !focusItemNow || focusItemNow == content || focusItemNow == this || induced ||
                          (last_.valid && (focusItemNow == last_.item || last_.ancestors.contains(focusItemNow)));
    QQuickItem *target = nullptr;
    if (fellBack) {
        // Nearest in the lost item's region, then in its nearest ancestor that still holds focusable items.
        target = nearestInLostRegions();
        for (const QPointer<QQuickItem> &ancestor : std::as_const(last_.ancestors)) {
            if (target) break;
            if (!ancestor) continue;
            const QList<QQuickItem *> candidates = candidatesWithin(ancestor);
            if (!candidates.isEmpty()) target = pick(candidates);
        }
        if (!target) {
            const QList<QQuickItem *> candidates = candidatesWithin(content);
            if (!candidates.isEmpty()) target = pick(candidates);
        }
    } else {
        // Something else took the keyboard focus (a page that was pushed or uncovered, a popup, a key
        // catcher): the focus goes to an item inside it, if it has any.
        QList<QQuickItem *> candidates = candidatesWithin(focusItemNow);
        if (candidates.isEmpty() && byKey) {
            const QQuickItem *popup = popupOf(focusItemNow);
            candidates = candidatesWithin(popup ? const_cast<QQuickItem *>(popup) : content);
        }
        if (!candidates.isEmpty()) target = pick(candidates);
    }
    if (target) focusItem(target);
}

QQuickItem *FocusRoot::nearestInLostRegions() const {
    if (!last_.valid) return nullptr;
    for (const RegionRecord &record : last_.regions) {
        // A region replaced by a new one of the same name (a new state of the same kind) is searched in its
        // successor.
        QQuickItem *region = record.region;
        if (!isLiveRegion(region)) region = liveRegionNamed(record.name);
        if (!region) continue;
        const QList<QQuickItem *> inside = candidatesWithin(region);
        const int nearest = dpad::nearestTo(region->mapRectToScene(record.localRect), sceneRects(inside));
        if (nearest >= 0) return inside[nearest];
    }
    return nullptr;
}

// The item to give the focus to among `candidates`: the one focused most recently, else one that asked for
// the first focus, else the one nearest to where the focus was, else the first in reading order.
QQuickItem *FocusRoot::pick(const QList<QQuickItem *> &candidates) const {
    for (auto it = history_.crbegin(); it != history_.crend(); ++it)
        if (*it && candidates.contains(it->data())) return it->data();
    QList<QQuickItem *> asking;
    for (QQuickItem *c : candidates)
        if (DpadFocus::existing(c)->autoFocus()) asking.append(c);
    if (!asking.isEmpty()) return asking[dpad::firstInReadingOrder(sceneRects(asking))];
    const QList<QRectF> rects = sceneRects(candidates);
    const int index = last_.valid ? dpad::nearestTo(last_.sceneRect, rects) : dpad::firstInReadingOrder(rects);
    return index >= 0 ? candidates[index] : nullptr;
}

// Scrolls every Flickable around the item, innermost first, so that the item is shown.
void FocusRoot::reveal(QQuickItem *item) const {
    for (QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
        if (!p->inherits("QQuickFlickable")) continue;
        auto *content = p->property("contentItem").value<QQuickItem *>();
        if (!content) continue;
        const QRectF r = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
        revealAxis(p, r.left(), r.right(), "contentX", "width", "originX", "contentWidth", "leftMargin",
                   "rightMargin");
        revealAxis(p, r.top(), r.bottom(), "contentY", "height", "originY", "contentHeight", "topMargin",
                   "bottomMargin");
    }
}

QQuickItem *FocusRoot::focusableFor(QQuickItem *item) const {
    for (; item; item = item->parentItem())
        if (const DpadFocusAttached *a = DpadFocus::existing(item); a && a->focusable()) return item;
    return nullptr;
}

QList<QQuickItem *> FocusRoot::candidatesWithin(QQuickItem *container) const {
    QList<QQuickItem *> result;
    if (!container) return result;
    const bool inPopup = popupOf(container) != nullptr;
    for (DpadFocusAttached *a : DpadFocusAttached::focusables()) {
        QQuickItem *item = a->item();
        if (!isCandidate(item) || !within(container, item)) continue;
        if (!inPopup && popupOf(item)) continue;
        result.append(item);
    }
    return result;
}

// Whether `item` sits in the delegate that its list or grid holds as current: such a view gives that
// delegate the keyboard focus whenever its current item changes.
bool FocusRoot::isViewsOwnChoice(const QQuickItem *item) const {
    for (const QQuickItem *delegate = item; delegate && delegate->parentItem(); delegate = delegate->parentItem()) {
        const QQuickItem *view = delegate->parentItem()->parentItem();
        if (!view || !view->inherits("QQuickItemView")) continue;
        if (view->property("contentItem").value<QQuickItem *>() != delegate->parentItem()) continue;
        return view->property("currentItem").value<QQuickItem *>() == delegate;
    }
    return false;
}

bool FocusRoot::isLiveRegion(const QQuickItem *region) const {
    return region && region->window() == window_ && region->isVisible();
}

QQuickItem *FocusRoot::liveRegionNamed(const QString &name) const {
    for (DpadFocusAttached *a : DpadFocusAttached::regions())
        if (a->region() == name && isLiveRegion(a->item())) return a->item();
    return nullptr;
}
