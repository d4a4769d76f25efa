/*
 * Implements StateHolderBase: the shared Life token made at construction, closing, the lazily
 * computed tag, and one process-wide error hook that defaults to debug logging. reportError()
 * calls the hook and falls back to logging if the hook throws, so nothing escapes it.
 */
#include "core/bloc/state_holder.h"

#include "core/di/type_name.h"

#include <QLoggingCategory>

#include <typeinfo>

Q_LOGGING_CATEGORY(lcStateHolder, "zentaphor.core.bloc")

namespace {

void logError(const QString &tag, std::exception_ptr error) {
    qCDebug(lcStateHolder).noquote() << QStringLiteral("[%1] Unhandled error: %2")
                                            .arg(tag, StateHolderBase::describe(error));
}

StateHolderBase::ErrorHook &currentHook() {
    static StateHolderBase::ErrorHook hook = logError;
    return hook;
}

}  // namespace

StateHolderBase::StateHolderBase(QObject *parent)
    : QObject(parent), m_life(std::make_shared<holder_detail::Life>()) {}

// Only marks the shared Life closed, so waiting coroutines and subscriptions that still hold it
// treat the holder as closed.
StateHolderBase::~StateHolderBase() {
    m_life->open = false;
}

void StateHolderBase::close() {
    if (!m_life->open) return;
    m_life->open = false;
    dropListeners();
    onClose();
}

QString StateHolderBase::tag() const {
    // Computed from the dynamic type on first call and cached in Life, where coroutines can still
    // read it after the holder is gone.
    if (m_life->tag.isEmpty()) m_life->tag = shortTypeName(typeid(*this));
    return m_life->tag;
}

const std::shared_ptr<holder_detail::Life> &StateHolderBase::life() const {
    return m_life;
}

StateHolderBase::ErrorHook StateHolderBase::setErrorHook(ErrorHook hook) {
    // An empty hook installs the default logger.
    ErrorHook previous = std::exchange(currentHook(), hook ? std::move(hook) : ErrorHook(logError));
    return previous;
}

void StateHolderBase::reportError(const QString &tag, std::exception_ptr error) noexcept {
    try {
        currentHook()(tag, error);
    } catch (...) {
        logError(tag, error);
    }
}

QString StateHolderBase::describe(std::exception_ptr error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("unknown error");
}
