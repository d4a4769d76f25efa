#pragma once

#include "core/focus/dpad_focus.h"
#include "core/focus/dpad_geometry.h"
#include "core/focus/dpad_key_map.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqml.h>

class QKeyEvent;

// The D-pad focus root of a window: it turns mapped keys into actions and moves, selects and goes back with
// them. Install one around the pages (the page wrapper); it serves every focusable item of its window,
// popups included.
//
// Keys: while a focusable item (or something inside it) has the keyboard focus, a mapped key is offered to
// that item and its ancestors (DpadFocus.actionPressed, then DpadFocus.backPressed for a back key, then
// DpadFocus.consumes); if none keeps it, the default runs: a move goes to the nearest item in that
// direction within the region rules, select emits the item's DpadFocus.selected(), back emits backRequested(),
// menu does nothing. While a text field has the focus, keys go to the field; only a back key the field leaves
// goes on to the back chain. While another item has the focus (a key catcher), keys go to it first, and the
// root acts only on what it leaves. While a modal sheet or dialog is shown, keys act only inside the topmost
// one: a key pressed while the focus is beneath it brings the focus into it, and a back key that nothing
// inside uses closes it (as its close policy allows) instead of going back.
//
// Focus recovery: when the focus falls to no focusable item (a delegate destroyed, a page popped or pushed),
// the root gives it, before the next frame is drawn, to the nearest item left in the lost item's region, else
// to the item that last had the focus on the page that now holds the keyboard focus, else to an item that
// asked for the first focus, else to the item nearest to where the focus was, else to the first item.
class FocusRoot : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DpadKeyMap *keyMap READ keyMap WRITE setKeyMap NOTIFY keyMapChanged)
    Q_PROPERTY(bool alwaysShowFocus READ alwaysShowFocus WRITE setAlwaysShowFocus NOTIFY focusVisibleChanged)
    Q_PROPERTY(bool lastInputWasKey READ lastInputWasKey NOTIFY focusVisibleChanged)
    Q_PROPERTY(bool focusVisible READ focusVisible NOTIFY focusVisibleChanged)
    Q_PROPERTY(QQuickItem *currentItem READ currentItem NOTIFY currentItemChanged)

public:
    explicit FocusRoot(QQuickItem *parent = nullptr);
    ~FocusRoot() override;

    // The root serving `window`, or null.
    static FocusRoot *forWindow(const QQuickWindow *window);

    DpadKeyMap *keyMap() const { return m_keyMap; }
    void setKeyMap(DpadKeyMap *keyMap);
    // Whether focus looks are drawn: always on a television, else only after the last input came from keys.
    bool alwaysShowFocus() const { return m_alwaysShowFocus; }
    void setAlwaysShowFocus(bool always);
    bool lastInputWasKey() const { return m_lastInputWasKey; }
    bool focusVisible() const { return m_alwaysShowFocus || m_lastInputWasKey; }
    // The focusable item that has the focus, or null.
    QQuickItem *currentItem() const { return m_current; }

    // Moves the focus as the arrow key for `direction` (Up, Down, Left or Right) would, without keys.
    Q_INVOKABLE void moveFocus(DpadFocus::Action direction);

    // Whether `item` can take the focus now: focusable, inside this root or a popup of its window, visible,
    // enabled, not empty.
    bool isCandidate(const QQuickItem *item) const;
    bool focusItem(QQuickItem *item);

    enum class AutoFocus { Taken, Declined, NotReady };
    // An item that asked for the first focus: it takes it unless a text field or another focusable item that
    // can keep it already has the focus.
    AutoFocus offerAutoFocus(QQuickItem *item);

signals:
    void keyMapChanged();
    void focusVisibleChanged();
    void currentItemChanged();
    // A back key that nothing used: the navigation pops the top page.
    void backRequested();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct RegionRecord {
        QPointer<QQuickItem> region;
        QString name;
        QRectF localRect;
    };
    // Where the focus was: the item, its ancestors (innermost first), its regions (innermost first).
    struct FocusRecord {
        QPointer<QQuickItem> item;
        QList<QPointer<QQuickItem>> ancestors;
        QList<RegionRecord> regions;
        QRectF sceneRect;
        bool valid = false;
    };

    void setWindow(QQuickWindow *window);
    // A window has one serving root, the one installed last; the others stay idle.
    bool servesWindow() const;
    void setLastInputWasKey(bool fromKey);
    bool handleKeyPress(QKeyEvent *event);
    bool deliverNormally(QKeyEvent *event);
    void enterPopup(QQuickItem *popupItem);
    void closePopup(QQuickItem *popupItem);
    void dispatch(QQuickItem *origin, DpadFocus::Action action, const QKeyEvent *key);
    void move(dpad::Direction direction);
    QQuickItem *enterTarget(QQuickItem *target, const QQuickItem *from) const;

    void onActiveFocusItemChanged();
    void onWindowActiveChanged();
    void setCurrent(QQuickItem *item);
    void checkCurrent();
    void loseCurrent();
    void scheduleRecovery();
    void recover(bool byKey);
    QQuickItem *nearestInLostRegions() const;
    QQuickItem *pick(const QList<QQuickItem *> &candidates) const;
    void reveal(QQuickItem *item) const;

    QQuickItem *focusableFor(QQuickItem *item) const;
    QList<QQuickItem *> candidatesWithin(QQuickItem *container) const;
    bool isViewsOwnChoice(const QQuickItem *item) const;
    bool isLiveRegion(const QQuickItem *region) const;
    QQuickItem *liveRegionNamed(const QString &name) const;

    DpadKeyMap *m_keyMap = nullptr;
    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_current;
    QPointer<DpadFocusAttached> m_currentAttached;
    // A delegate that a list or grid gave the focus to by itself, not yet accepted as the focused item.
    QPointer<QQuickItem> m_induced;
    QList<QMetaObject::Connection> m_currentConnections;
    FocusRecord m_last;
    QList<QPointer<QQuickItem>> m_history;
    QHash<QString, RegionRecord> m_regionsByName;
    bool m_alwaysShowFocus = false;
    bool m_lastInputWasKey = false;
    bool m_delivering = false;
    bool m_focusing = false;
    bool m_recoveryScheduled = false;
};
