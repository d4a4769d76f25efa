#pragma once

#include <QObject>
#include <QSet>
#include <QtQml/qqml.h>

class AppTimer;
class WakeLockHold;

// The web player screen's state outside the page: the wake lock and landscape while it is open, the television
// answer, on a television the virtual mouse that the D-pad drives (the page receives its moves and clicks
// as scripts, through moveRequested and clickRequested), and the wait for the page's server to answer.
class VideoEmbedPlayerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool television READ television NOTIFY televisionChanged)
    Q_PROPERTY(qreal areaWidth READ areaWidth WRITE setAreaWidth NOTIFY areaChanged)
    Q_PROPERTY(qreal areaHeight READ areaHeight WRITE setAreaHeight NOTIFY areaChanged)
    Q_PROPERTY(qreal cursorX READ cursorX NOTIFY cursorMoved)
    Q_PROPERTY(qreal cursorY READ cursorY NOTIFY cursorMoved)
    Q_PROPERTY(bool cursorVisible READ cursorVisible NOTIFY cursorVisibleChanged)
    Q_PROPERTY(bool cursorPressed READ cursorPressed NOTIFY cursorPressedChanged)
    Q_PROPERTY(bool mouseReady READ mouseReady NOTIFY mouseReadyChanged)

public:
    static constexpr int kTickMs = 16;
    static constexpr int kHideMs = 3000;
    static constexpr int kPressMs = 150;
    static constexpr qreal kStep = 8;
    // How long a main-frame load may go without an answer from the page's server.
    static constexpr int kPageAnswerMs = 30000;

    explicit VideoEmbedPlayerController(QObject *parent = nullptr);
    // Releases the wake lock and, off a television, asks for portrait again.
    ~VideoEmbedPlayerController() override;

    bool television() const { return m_television; }
    qreal areaWidth() const { return m_areaWidth; }
    qreal areaHeight() const { return m_areaHeight; }
    void setAreaWidth(qreal width);
    void setAreaHeight(qreal height);
    qreal cursorX() const { return m_cursorX; }
    qreal cursorY() const { return m_cursorY; }
    bool cursorVisible() const { return m_cursorVisible; }
    bool cursorPressed() const { return m_cursorPressed; }
    bool mouseReady() const { return m_mouseReady; }

    // Holds the wake lock, asks for landscape and asks the television query (once).
    Q_INVOKABLE void start();
    // Off a television: portrait orientations again. Run when the page is popped and again when it goes.
    Q_INVOKABLE void leave();
    // Element full screen entered or left: landscape (and, entering, the immersive mode).
    Q_INVOKABLE void fullScreenChanged(bool entered);
    // Places the cursor at the centre of the area, shows it and starts the tick timer.
    Q_INVOKABLE void initVirtualMouse();
    // Key handling on a television; false (not handled) for every key elsewhere.
    Q_INVOKABLE bool keyDown(int key, bool autoRepeat = false);
    Q_INVOKABLE bool keyUp(int key, bool autoRepeat = false);
    // One click at the cursor: shows it, presses it for a moment and asks the page for the click.
    Q_INVOKABLE void simulateClick();

    // A main-frame load began: pageTimedOut follows unless pageAnswered (or another start) comes first.
    Q_INVOKABLE void pageLoadStarted();
    // The page's server answered, or the load ended either way: nothing more to wait for.
    Q_INVOKABLE void pageAnswered();
    Q_INVOKABLE bool awaitingPage() const;

    // One tick of the cursor: moves it by the held arrows.
    void updateMousePosition();

signals:
    void televisionChanged();
    void areaChanged();
    void cursorMoved();
    void cursorVisibleChanged();
    void cursorPressedChanged();
    void mouseReadyChanged();
    // The page is to receive a move or a click at this point of the area.
    void moveRequested(qreal x, qreal y);
    void clickRequested(qreal x, qreal y);
    // A main-frame load got no answer within kPageAnswerMs.
    void pageTimedOut();

private:
    void resetMouseHideTimer();
    void setCursorVisible(bool visible);
    void setCursorPressed(bool pressed);

    bool m_started = false;
    bool m_left = false;
    bool m_television = false;
    qreal m_areaWidth = 0;
    qreal m_areaHeight = 0;
    qreal m_cursorX = 0;
    qreal m_cursorY = 0;
    bool m_cursorVisible = false;
    bool m_cursorPressed = false;
    bool m_mouseReady = false;
    QSet<int> m_pressedKeys;
    WakeLockHold *m_wakeLock;
    AppTimer *m_tickTimer;
    AppTimer *m_hideTimer;
    AppTimer *m_pressTimer;
    AppTimer *m_pageTimer;
};
