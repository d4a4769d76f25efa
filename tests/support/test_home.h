#pragma once
// A private home for one test: a fresh temporary folder that can stand in for the data home (XDG_DATA_HOME,
// under which the application keeps its documents, media and temporary folders) and for the boxes' home.

#include "core/services/box.h"
#include "support/event_loop.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

namespace testsupport {

class TestHome {
public:
    TestHome() = default;
    TestHome(const TestHome &) = delete;
    TestHome &operator=(const TestHome &) = delete;
    ~TestHome() {
        try {
            leave();
        } catch (...) {
            // A test that cares calls leave() itself, where a failure is reported.
        }
    }

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    // The folder useAsDataHome points XDG_DATA_HOME at.
    QString dataPath() const { return m_dir.filePath(QStringLiteral("data")); }

    // Points XDG_DATA_HOME at dataPath() until leave().
    void useAsDataHome() {
        if (!m_oldDataHome) m_oldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataPath()));
    }
    // Boxes open under `folder` until leave() (default: this home's own folder).
    void openBoxesIn(const QString &folder = {}) {
        if (!m_oldBoxHome) m_oldBoxHome = Boxes::homeDirectory();
        Boxes::init(folder.isEmpty() ? path() : folder);
    }

    // Closes every box (waiting until they are closed) and brings back the box home and XDG_DATA_HOME it
    // replaced; raises what closing raised, or a runtime_error when it never finished. Called again, it does
    // nothing.
    void leave() {
        std::exception_ptr failure;
        if (m_oldBoxHome) {
            struct Closing {
                bool done = false;
                std::exception_ptr error;
            };
            // Shared with the closing task, which may outlive this call when it never finishes.
            const auto closing = std::make_shared<Closing>();
            [](std::shared_ptr<Closing> c) -> QCoro::Task<void> {
                try {
                    co_await Boxes::closeAll();
                } catch (...) {
                    c->error = std::current_exception();
                }
                c->done = true;
            }(closing);
            if (!spinUntil([&closing] { return closing->done; }, 15000))
                failure = std::make_exception_ptr(std::runtime_error("the boxes never closed"));
            else
                failure = closing->error;
            Boxes::init(*m_oldBoxHome);
            m_oldBoxHome.reset();
        }
        restoreDataHome();
        if (failure) std::rethrow_exception(failure);
    }

private:
    void restoreDataHome() {
        if (m_oldDataHome) {
            if (m_oldDataHome->isNull())
                qunsetenv("XDG_DATA_HOME");
            else
                qputenv("XDG_DATA_HOME", *m_oldDataHome);
            m_oldDataHome.reset();
        }
    }

    QTemporaryDir m_dir;
    std::optional<QByteArray> m_oldDataHome;
    std::optional<QString> m_oldBoxHome;
};

}  // namespace testsupport
