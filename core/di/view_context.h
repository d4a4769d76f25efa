#pragma once

#include "core/di/app_providers.h"

#include <QObject>
#include <QPointer>

#include <memory>

// What a view hands to the operations that act on its behalf: whether the view is still on screen, and the
// application-wide holders above it. A context without a view counts as mounted (code run outside any page).
class ViewContext {
public:
    ViewContext() = default;
    explicit ViewContext(QObject *view) : m_view(view), m_hasView(view != nullptr) {}

    // False once the view this context was made for has been destroyed.
    bool mounted() const { return !m_hasView || !m_view.isNull(); }

    QObject *view() const { return m_view.data(); }

    template<typename T>
    std::shared_ptr<T> read() const {
        return AppProviders::read<T>();
    }

private:
    QPointer<QObject> m_view;
    bool m_hasView = false;
};
