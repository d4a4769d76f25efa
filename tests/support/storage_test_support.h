#pragma once
// Helpers of the storage tests: running store coroutines to completion, temporary folders, file bytes.

#include "core/services/box.h"
#include "core/services/box_error.h"
#include "support/event_loop.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include <exception>
#include <optional>

namespace storagetest {

template <typename T>
struct Outcome {
    bool done = false;
    std::optional<T> value;
    std::exception_ptr error;
};

template <typename T>
QCoro::Task<void> capture(QCoro::Task<T> task, Outcome<T> *out) {
    try {
        out->value = co_await std::move(task);
    } catch (...) {
        out->error = std::current_exception();
    }
    out->done = true;
}

inline QCoro::Task<void> captureVoid(QCoro::Task<void> task, Outcome<bool> *out) {
    try {
        co_await std::move(task);
        out->value = true;
    } catch (...) {
        out->error = std::current_exception();
    }
    out->done = true;
}

// Runs the task on the event loop until it completes; answers its value or rethrows its exception.
template <typename T>
T run(QCoro::Task<T> task) {
    Outcome<T> out;
    capture(std::move(task), &out);
    if (!testsupport::spinUntil([&] { return out.done; }, 15000)) throw std::runtime_error("the task never completed");
    if (out.error) std::rethrow_exception(out.error);
    return std::move(*out.value);
}

inline void run(QCoro::Task<void> task) {
    Outcome<bool> out;
    captureVoid(std::move(task), &out);
    if (!testsupport::spinUntil([&] { return out.done; }, 15000)) throw std::runtime_error("the task never completed");
    if (out.error) std::rethrow_exception(out.error);
}

// The message of the BoxError the call raises, or "" when it raises none.
template <typename F>
QString boxErrorOf(F &&f) {
    try {
        f();
    } catch (const BoxError &e) {
        return e.message().isEmpty() ? QStringLiteral("?") : e.message();
    }
    return {};
}

inline QByteArray readFile(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

inline void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A fixture with a fresh folder as the store's home; every box is closed afterwards.
class BoxTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        Boxes::init(m_dir.path());
    }
    void TearDown() override { run(Boxes::closeAll()); }

    QString dir() const { return m_dir.path(); }
    QString boxPath(const QString &name) const { return m_dir.filePath(name + QStringLiteral(".hive")); }
    QString compactionPath(const QString &name) const { return m_dir.filePath(name + QStringLiteral(".hivec")); }
    QString lockPath(const QString &name) const { return m_dir.filePath(name + QStringLiteral(".lock")); }

    std::shared_ptr<Box> open(const QString &name, BoxOpenOptions options = {}) {
        return run(Boxes::open(name, std::move(options)));
    }
    // Closes and opens the box again, as a new process would find it.
    std::shared_ptr<Box> reopen(const std::shared_ptr<Box> &box, BoxOpenOptions options = {}) {
        const QString name = box->name();
        run(box->close());
        return open(name, std::move(options));
    }

private:
    QTemporaryDir m_dir;
};

}  // namespace storagetest
