#include "core/focus/focus_root.h"

#include "core/focus/dpad_key_map.h"

#include <algorithm>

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

// The popup object (Popup, Dialog, Drawer) that owns a popup's own item: what it shows (its background and
// the content declared in it) are its children as objects.
QObject *popupObjectOf(const QQuickItem *popupItem) {
    QList<QQuickItem *> items = popupItem->childItems();
    for (int depth = 0; depth < 2; ++depth) {
        QList<QQuickItem *> next;
        for (QQuickItem *item : std::as_const(items)) {
            if (QObject *owner = item->parent(); owner && owner->inherits("QQuickPopup")) return owner;
            next.append(item->childItems());
        }
        items = next;
    }
    return nullptr;
}

// The item of the topmost modal or dimming popup shown in `window` (a sheet or a dialog over the pages), or null.
QQuickItem *topModalPopup(const QQuickWindow *window) {
    QQuickItem *overlay = nullptr;
    const QList<QQuickItem *> top = window->contentItem()->childItems();
    for (QQuickItem *child : top)
        if (child->inherits("QQuickOverlay")) overlay = child;
    if (!overlay) return nullptr;
    QList<QQuickItem *> items = overlay->childItems();
    std::stable_sort(items.begin(), items.end(), [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        QQuickItem *item = *it;
        if (!item->inherits("QQuickPopupItem") || !item->isVisible()) continue;
        const QObject *popup = popupObjectOf(item);
        if (popup && (popup->property("modal").toBool() || popup->property("dim").toBool())) return item;
    }
    return nullptr;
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

FocusRoot::FocusRoot(QQuickItem *parent) : QQuickItem(parent), m_keyMap(new DpadKeyMap(this)) {}

FocusRoot::~FocusRoot() {
    // The item's own destructor still moves the window's focus; nothing of this root may react to it.
    roots().removeOne(this);
    if (m_window) {
        m_window->removeEventFilter(this);
        disconnect(m_window, nullptr, this, nullptr);
    }
    for (const auto &c : std::as_const(m_currentConnections)) disconnect(c);
}

bool FocusRoot::servesWindow() const { return m_window && forWindow(m_window) == this; }

FocusRoot *FocusRoot::forWindow(const QQuickWindow *window) {
    if (!window) return nullptr;
    const QList<FocusRoot *> &list = roots();
    for (auto it = list.crbegin(); it != list.crend(); ++it)
        if ((*it)->m_window == window) return *it;
    return nullptr;
}

void FocusRoot::setKeyMap(DpadKeyMap *keyMap) {
    if (!keyMap || keyMap == m_keyMap) return;
    if (m_keyMap && m_keyMap->parent() == this) m_keyMap->deleteLater();
    m_keyMap = keyMap;
    emit keyMapChanged();
}

void FocusRoot::setAlwaysShowFocus(bool always) {
    if (m_alwaysShowFocus == always) return;
    m_alwaysShowFocus = always;
    if (m_currentAttached) m_currentAttached->setFocusVisible(focusVisible());
    emit focusVisibleChanged();
}

void FocusRoot::setLastInputWasKey(bool fromKey) {
    if (m_lastInputWasKey == fromKey) return;
    m_lastInputWasKey = fromKey;
    if (m_currentAttached) m_currentAttached->setFocusVisible(focusVisible());
    emit focusVisibleChanged();
}

void FocusRoot::itemChange(ItemChange change, const ItemChangeData &data) {
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange) setWindow(data.window);
}

void FocusRoot::setWindow(QQuickWindow *window) {
    if (m_window == window) return;
    if (m_window) {
        m_window->removeEventFilter(this);
        disconnect(m_window, nullptr, this, nullptr);
        roots().removeOne(this);
    }
    m_window = window;
    if (!m_window) return;
    roots().append(this);
    m_window->installEventFilter(this);
    connect(m_window, &QQuickWindow::activeFocusItemChanged, this, &FocusRoot::onActiveFocusItemChanged);
    connect(m_window, &QWindow::activeChanged, this, &FocusRoot::onWindowActiveChanged);
    // Items built with the root may already be waiting for a place to put the first focus.
    scheduleRecovery();
}

bool FocusRoot::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_window || !servesWindow()) return false;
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
    if (m_delivering) return false;
    const DpadFocus::Action action = m_keyMap->keySet().actionFor(event->key(), event->modifiers());
    if (action == DpadFocus::NoAction) return false;
    QQuickItem *focusItem = m_window->activeFocusItem();
    if (QQuickItem *sheet = topModalPopup(m_window); sheet && !(focusItem && within(sheet, focusItem))) {
        // Keys never act on the page beneath a sheet or dialog: the first one brings the focus into it, a back
        // key closes it.
        setLastInputWasKey(true);
        enterPopup(sheet);
        if (action == DpadFocus::Back) closePopup(sheet);
        return true;
    }
    if (isTextInput(focusItem)) {
        // Keys typed into a field stay with it; only a back key the field leaves goes on to the back chain.
        if (!deliverNormally(event) && action == DpadFocus::Back) dispatch(focusItem, action, event);
        return true;
    }
    setLastInputWasKey(true);
    QQuickItem *origin = focusableFor(focusItem);
    if (!origin && focusItem && focusItem != m_window->contentItem() && focusItem != this) {
        // A key catcher of its own: it sees the key first.
        if (deliverNormally(event)) return true;
        origin = focusItem;
    }
    dispatch(origin ? origin : this, action, event);
    return true;
}

// Lets the window deliver the key as it would without the root; true when an item accepted it.
bool FocusRoot::deliverNormally(QKeyEvent *event) {
    if (!m_window->activeFocusItem()) return false;
    event->setAccepted(false);
    m_delivering = true;
    QCoreApplication::sendEvent(m_window, event);
    m_delivering = false;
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
        if (m_current && m_current == origin && m_currentAttached && isCandidate(m_current)) {
            emit m_currentAttached->keySelected();
            if (m_currentAttached) emit m_currentAttached->selected();
        }
        break;
    case DpadFocus::Back:
        // In a sheet or dialog the back key closes it (as its close policy allows), never the page beneath.
        if (const QQuickItem *popup = popupOf(origin))
            closePopup(const_cast<QQuickItem *>(popup));
        else
            emit backRequested();
        break;
    default:
        break;
    }
}

// Gives the focus to the item inside the popup that the recovery would choose, else to the popup itself.
void FocusRoot::enterPopup(QQuickItem *popupItem) {
    settleLayout(this, popupItem);
    const QList<QQuickItem *> candidates = candidatesWithin(popupItem);
    QQuickItem *target = candidates.isEmpty() ? nullptr : pick(candidates);
    if (target && focusItem(target)) return;
    popupItem->forceActiveFocus(Qt::OtherFocusReason);
}

// Closes the popup as its own Escape handling does, so that its close policy decides.
void FocusRoot::closePopup(QQuickItem *popupItem) {
    if (!within(popupItem, m_window->activeFocusItem())) popupItem->forceActiveFocus(Qt::OtherFocusReason);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    deliverNormally(&escape);
}

void FocusRoot::moveFocus(DpadFocus::Action direction) {
    if (direction == DpadFocus::Up || direction == DpadFocus::Down || direction == DpadFocus::Left ||
        direction == DpadFocus::Right)
        move(directionOf(direction));
}

// Searches the innermost region first. Past its edge, "stop" keeps the focus; "leave" searches every item
// outside it, up to the nearest enclosing region whose edge on that side stops (or the whole page).
void FocusRoot::move(dpad::Direction direction) {
    QQuickItem *from = m_current;
    if (!from || !isCandidate(from)) {
        recover(true);
        return;
    }
    const DpadFocus::Action action = actionOf(direction);
    settleLayout(this, m_window->contentItem());
    const QRectF origin = sceneRect(from);
    QList<QQuickItem *> regions;
    for (QQuickItem *p = from->parentItem(); p; p = p->parentItem())
        if (DpadFocusAttached *a = DpadFocus::existing(p); a && a->isRegion()) regions.append(p);
    const QQuickItem *popup = popupOf(from);
    QQuickItem *scope = popup ? const_cast<QQuickItem *>(popup) : m_window->contentItem();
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
            const auto it = m_regionsByName.constFind(a->region());
            if (it == m_regionsByName.constEnd() || isLiveRegion(it->region)) continue;
            localRect = it->localRect;
        }
        const QList<QQuickItem *> inside = candidatesWithin(region);
        const int nearest = dpad::nearestTo(region->mapRectToScene(localRect), sceneRects(inside));
        if (nearest >= 0) return inside[nearest];
    }
    return target;
}

bool FocusRoot::isCandidate(const QQuickItem *item) const {
    if (!item || !m_window || item->window() != m_window) return false;
    const DpadFocusAttached *a = DpadFocus::existing(item);
    return a && a->focusable() && item->isVisible() && item->isEnabled() && item->width() > 0 &&
           item->height() > 0 && (within(this, item) || popupOf(item));
}

bool FocusRoot::focusItem(QQuickItem *item) {
    if (!isCandidate(item)) return false;
    m_focusing = true;
    item->forceActiveFocus(Qt::OtherFocusReason);
    m_focusing = false;
    // Normally the window's focus change has made it current already.
    if (m_current != item && focusableFor(m_window->activeFocusItem()) == item) setCurrent(item);
    return m_current == item;
}

FocusRoot::AutoFocus FocusRoot::offerAutoFocus(QQuickItem *item) {
    if (!isCandidate(item)) return AutoFocus::NotReady;
    QQuickItem *focusItemNow = m_window->activeFocusItem();
    if (isTextInput(focusItemNow)) return AutoFocus::Declined;
    QQuickItem *holder = focusableFor(focusItemNow);
    // An item of a shown sheet or dialog takes the focus from the page beneath it.
    const QQuickItem *popup = popupOf(item);
    const bool beneath = popup && popup->isVisible() && holder && !within(popup, holder);
    if (holder && holder != item && isCandidate(holder) && !beneath) return AutoFocus::Declined;
    return focusItem(item) ? AutoFocus::Taken : AutoFocus::NotReady;
}

void FocusRoot::onActiveFocusItemChanged() {
    if (!servesWindow()) return;
    QQuickItem *focusItemNow = m_window->activeFocusItem();
    // The window lost the keyboard: the focus stays where it is for the window's return.
    if (!focusItemNow && !m_window->isActive()) return;
    QQuickItem *item = isTextInput(focusItemNow) ? nullptr : focusableFor(focusItemNow);
    if (item && isCandidate(item)) {
        if (!m_focusing && item != m_current && isViewsOwnChoice(item)) {
            // A list or grid moved the focus to its current delegate by itself, as it does when its model
            // changes: the focused item stays, or, when it is gone, the recovery chooses as for a loss.
            m_induced = item;
            if (m_current && isCandidate(m_current)) {
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        if (m_current && isCandidate(m_current) && focusableFor(m_window->activeFocusItem()) != m_current)
                            focusItem(m_current);
                    },
                    Qt::QueuedConnection);
                return;
            }
            if (m_current || m_currentAttached)
                loseCurrent();
            else
                scheduleRecovery();
            return;
        }
        setCurrent(item);
        return;
    }
    if (m_current || m_currentAttached)
        loseCurrent();
    else if (!isTextInput(focusItemNow))
        scheduleRecovery();
}

void FocusRoot::onWindowActiveChanged() {
    if (!servesWindow() || !m_window->isActive()) return;
    if (m_current && isCandidate(m_current)) {
        // Back in the foreground: the item focused last gets the keyboard again.
        if (focusableFor(m_window->activeFocusItem()) != m_current) focusItem(m_current);
    } else {
        scheduleRecovery();
    }
}

void FocusRoot::setCurrent(QQuickItem *item) {
    if (m_current == item) return;
    for (const auto &c : std::as_const(m_currentConnections)) disconnect(c);
    m_currentConnections.clear();
    if (m_currentAttached) m_currentAttached->setFocused(false);

    m_current = item;
    m_induced = nullptr;
    m_currentAttached = DpadFocus::existing(item);
    m_currentAttached->setFocusVisible(focusVisible());
    m_currentAttached->setFocused(true);
    m_currentConnections << connect(item, &QQuickItem::visibleChanged, this, &FocusRoot::checkCurrent)
                        << connect(item, &QQuickItem::enabledChanged, this, &FocusRoot::checkCurrent)
                        << connect(item, &QQuickItem::windowChanged, this, &FocusRoot::checkCurrent)
                        << connect(m_currentAttached, &DpadFocusAttached::focusableChanged, this,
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
        m_regionsByName.insert(region.name, region);
    }
    m_last = record;

    m_history.removeIf([item](const QPointer<QQuickItem> &p) { return !p || p == item; });
    m_history.append(item);
    if (m_history.size() > kHistoryLength) m_history.removeFirst();
    emit currentItemChanged();
}

// The focused item was hidden, disabled, moved out of the window or made not focusable.
void FocusRoot::checkCurrent() {
    if (!m_current || isCandidate(m_current)) return;
    if (m_current->window() == m_window) m_last.sceneRect = sceneRect(m_current);
    loseCurrent();
}

void FocusRoot::loseCurrent() {
    for (const auto &c : std::as_const(m_currentConnections)) disconnect(c);
    m_currentConnections.clear();
    if (m_currentAttached) m_currentAttached->setFocused(false);
    m_current = nullptr;
    m_currentAttached = nullptr;
    emit currentItemChanged();
    scheduleRecovery();
}

void FocusRoot::scheduleRecovery() {
    if (m_recoveryScheduled) return;
    m_recoveryScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_recoveryScheduled = false;
            recover(false);
        },
        Qt::QueuedConnection);
}

void FocusRoot::recover(bool byKey) {
    if (!servesWindow()) return;
    settleLayout(this, m_window->contentItem());
    QQuickItem *focusItemNow = m_window->activeFocusItem();
    if (isTextInput(focusItemNow) && !byKey) return;
    QQuickItem *holder = focusableFor(focusItemNow);
    const bool induced = holder && holder == m_induced;
    if (holder && isCandidate(holder) && !induced) {
        if (holder != m_current) setCurrent(holder);
        return;
    }
    if (!focusItemNow && !m_window->isActive() && !byKey) return;

    QQuickItem *content = m_window->contentItem();
    const bool fellBack = !focusItemNow || focusItemNow == content || focusItemNow == this || induced ||
                          (m_last.valid && (focusItemNow == m_last.item || m_last.ancestors.contains(focusItemNow)));
    QQuickItem *target = nullptr;
    if (fellBack) {
        // Nearest in the lost item's region, then in its nearest ancestor that still holds focusable items.
        target = nearestInLostRegions();
        for (const QPointer<QQuickItem> &ancestor : std::as_const(m_last.ancestors)) {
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
    if (!m_last.valid) return nullptr;
    for (const RegionRecord &record : m_last.regions) {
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
    for (auto it = m_history.crbegin(); it != m_history.crend(); ++it)
        if (*it && candidates.contains(it->data())) return it->data();
    QList<QQuickItem *> asking;
    for (QQuickItem *c : candidates)
        if (DpadFocus::existing(c)->autoFocus()) asking.append(c);
    if (!asking.isEmpty()) return asking[dpad::firstInReadingOrder(sceneRects(asking))];
    const QList<QRectF> rects = sceneRects(candidates);
    const int index = m_last.valid ? dpad::nearestTo(m_last.sceneRect, rects) : dpad::firstInReadingOrder(rects);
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
    return region && region->window() == m_window && region->isVisible();
}

QQuickItem *FocusRoot::liveRegionNamed(const QString &name) const {
    for (DpadFocusAttached *a : DpadFocusAttached::regions())
        if (a->region() == name && isLiveRegion(a->item())) return a->item();
    return nullptr;
}
