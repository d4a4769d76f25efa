#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QString>
#include <QtQml/qqml.h>

class DpadFocusAttached;

// The D-pad focus toolkit as QML sees it: the actions the focus root maps keys to, the edge behaviours of a
// region, and the attached properties that make an item focusable or a named region.
//
//   Row {
//       DpadFocus.region: "tv_keyboard_region"     // remembers its last focused item
//       DpadFocus.upEdge: DpadFocus.Stop           // the others stay DpadFocus.Leave
//       DpadFocus.downEdge: DpadFocus.Stop
//       Repeater {
//           model: keys
//           Rectangle {
//               DpadFocus.focusable: true
//               DpadFocus.autoFocus: index === 0
//               DpadFocus.onSelected: typed(modelData)
//               color: DpadFocus.visualFocus ? "white" : "#222"
//           }
//       }
//   }
class DpadFocus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("DpadFocus is an attached type")
    QML_ATTACHED(DpadFocusAttached)

public:
    // What a key means; the focus root's key map turns key codes into these.
    enum Action { NoAction, Up, Down, Left, Right, Select, Back, Menu };
    Q_ENUM(Action)

    // What moving past one side of a region does.
    enum Edge {
        Leave, // the focus goes to the nearest item outside the region in the pressed direction
        Stop,  // the focus stays where it is
    };
    Q_ENUM(Edge)

    // Key codes for game-pad buttons, which Qt has none for; a game-pad bridge sends key events with these.
    enum GamepadKey { GamepadButtonA = 0x01fe0001, GamepadButtonB = 0x01fe0002 };
    Q_ENUM(GamepadKey)

    static DpadFocusAttached *qmlAttachedProperties(QObject *object);

    // The attached object of `object` when QML gave it one, else null.
    static DpadFocusAttached *existing(const QObject *object);
};

// A mapped key press offered along the chain from the focused item up to the root. Setting `accepted`
// ends the chain and skips the root's default for the action (moving, selecting, backRequested()).
class DpadKeyEvent : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Delivered by the focus root")
    Q_PROPERTY(DpadFocus::Action action READ action CONSTANT)
    Q_PROPERTY(int key READ key CONSTANT)
    Q_PROPERTY(int modifiers READ modifiers CONSTANT)
    Q_PROPERTY(bool isAutoRepeat READ isAutoRepeat CONSTANT)
    Q_PROPERTY(bool accepted READ accepted WRITE setAccepted)

public:
    DpadKeyEvent(DpadFocus::Action action, int key, int modifiers, bool autoRepeat);

    DpadFocus::Action action() const { return m_action; }
    int key() const { return m_key; }
    int modifiers() const { return m_modifiers; }
    bool isAutoRepeat() const { return m_autoRepeat; }
    bool accepted() const { return m_accepted; }
    void setAccepted(bool accepted) { m_accepted = accepted; }

private:
    DpadFocus::Action m_action;
    int m_key;
    int m_modifiers;
    bool m_autoRepeat;
    bool m_accepted = false;
};

// Per-item state of the toolkit. An item is focusable when `focusable` is set, and a region when `region`
// names it; one item may be both.
class DpadFocusAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    // Focusable items.
    Q_PROPERTY(bool focusable READ focusable WRITE setFocusable NOTIFY focusableChanged)
    Q_PROPERTY(bool autoFocus READ autoFocus WRITE setAutoFocus NOTIFY autoFocusChanged)
    Q_PROPERTY(bool focused READ focused NOTIFY focusedChanged)
    Q_PROPERTY(bool visualFocus READ visualFocus NOTIFY visualFocusChanged)
    Q_PROPERTY(QList<int> consumes READ consumes WRITE setConsumes NOTIFY consumesChanged)
    // Regions.
    Q_PROPERTY(QString region READ region WRITE setRegion NOTIFY regionChanged)
    Q_PROPERTY(bool restore READ restore WRITE setRestore NOTIFY restoreChanged)
    Q_PROPERTY(DpadFocus::Edge upEdge READ upEdge WRITE setUpEdge NOTIFY edgesChanged)
    Q_PROPERTY(DpadFocus::Edge downEdge READ downEdge WRITE setDownEdge NOTIFY edgesChanged)
    Q_PROPERTY(DpadFocus::Edge leftEdge READ leftEdge WRITE setLeftEdge NOTIFY edgesChanged)
    Q_PROPERTY(DpadFocus::Edge rightEdge READ rightEdge WRITE setRightEdge NOTIFY edgesChanged)
    Q_PROPERTY(QQuickItem *lastFocusedItem READ lastFocusedItem NOTIFY lastFocusedItemChanged)

public:
    explicit DpadFocusAttached(QObject *parent);
    ~DpadFocusAttached() override;

    // The item this object is attached to, or null when it is attached to something else.
    QQuickItem *item() const { return m_item; }

    bool focusable() const { return m_focusable; }
    void setFocusable(bool focusable);
    bool autoFocus() const { return m_autoFocus; }
    void setAutoFocus(bool autoFocus);
    bool focused() const { return m_focused; }
    bool visualFocus() const { return m_focused && m_focusVisible; }
    QList<int> consumes() const { return m_consumes; }
    void setConsumes(const QList<int> &actions);
    bool consumesAction(DpadFocus::Action action) const { return m_consumes.contains(int(action)); }

    QString region() const { return m_region; }
    void setRegion(const QString &name);
    bool isRegion() const { return !m_region.isEmpty(); }
    bool restore() const { return m_restore; }
    void setRestore(bool restore);
    DpadFocus::Edge upEdge() const { return m_edges[0]; }
    DpadFocus::Edge downEdge() const { return m_edges[1]; }
    DpadFocus::Edge leftEdge() const { return m_edges[2]; }
    DpadFocus::Edge rightEdge() const { return m_edges[3]; }
    void setUpEdge(DpadFocus::Edge edge) { setEdge(0, edge); }
    void setDownEdge(DpadFocus::Edge edge) { setEdge(1, edge); }
    void setLeftEdge(DpadFocus::Edge edge) { setEdge(2, edge); }
    void setRightEdge(DpadFocus::Edge edge) { setEdge(3, edge); }
    // The edge behaviour for a move action (Up, Down, Left, Right).
    DpadFocus::Edge edgeFor(DpadFocus::Action action) const;

    // Region memory: the item focused last inside the region and where it was, in the region's coordinates.
    QQuickItem *lastFocusedItem() const { return m_lastItem; }
    bool hasMemory() const { return m_hasMemory; }
    QRectF lastLocalRect() const { return m_lastLocalRect; }
    void remember(QQuickItem *item, const QRectF &localRect);

    // Gives this item the focus when it can take it; false when it cannot (not focusable, hidden, disabled,
    // or no focus root in its window).
    Q_INVOKABLE bool requestFocus();

    // Set by the focus root.
    void setFocused(bool focused);
    void setFocusVisible(bool visible);

    // Every live attached object that is focusable, or that names a region.
    static const QList<DpadFocusAttached *> &focusables();
    static const QList<DpadFocusAttached *> &regions();

signals:
    void focusableChanged();
    void autoFocusChanged();
    void focusedChanged();
    void visualFocusChanged();
    void consumesChanged();
    void regionChanged();
    void restoreChanged();
    void edgesChanged();
    void lastFocusedItemChanged();

    // The select key while this item has the focus, or a click or tap on it.
    void selected();
    // Which of the two it was, told just before selected(): the select key, or a click or tap.
    void keySelected();
    void clicked();
    // Any mapped key, while the focus is on this item or inside it; accept the event to keep it.
    void actionPressed(DpadKeyEvent *event);
    // A back key nothing under this item used; accept the event to keep it from the default back handling.
    void backPressed(DpadKeyEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setEdge(int side, DpadFocus::Edge edge);
    void updateClickHandling();
    void scheduleAutoFocus();
    void tryAutoFocus();

    QPointer<QQuickItem> m_item;
    bool m_focusable = false;
    bool m_autoFocus = false;
    bool m_autoFocusPending = false;
    bool m_autoFocusScheduled = false;
    bool m_focused = false;
    bool m_focusVisible = false;
    bool m_ownsClicks = false;
    bool m_pressed = false;
    QList<int> m_consumes;
    QString m_region;
    bool m_restore = true;
    DpadFocus::Edge m_edges[4] = {DpadFocus::Leave, DpadFocus::Leave, DpadFocus::Leave, DpadFocus::Leave};
    QPointer<QQuickItem> m_lastItem;
    QRectF m_lastLocalRect;
    bool m_hasMemory = false;
};
