#pragma once

#include <QObject>
#include <QRect>

#include <memory>

namespace engine {
class ViewController;
}

namespace host {

// The application's one window: it hosts the engine's view controller, which draws App.
class MainWindow : public QObject {
    Q_OBJECT
public:
    // The frame the window starts with; App resizes and centres it at start-up.
    static QRect defaultFrame();

    explicit MainWindow(QObject *parent = nullptr);
    ~MainWindow() override;

    // Creates the view controller, installs it keeping the current frame, and registers the native services.
    void awakeFromNib();

    QRect frame() const;
    void setFrame(const QRect &frame, bool display);
    void setContentViewController(engine::ViewController *controller);
    engine::ViewController *contentViewController() const { return m_controller.get(); }

private:
    std::unique_ptr<engine::ViewController> m_controller;
    QRect m_frame;
};

}  // namespace host
