/*
 * Chooses the Television, Desktop or Mobile layout from a television flag read once at
 * construction and the current width. layoutChanged fires only when a width change crosses the
 * desktop threshold.
 */
#include "core/router/layout_chooser.h"

#include "core/platform/tv_query.h"

#include <utility>

namespace {

LayoutChooser::TelevisionQuery &televisionQuery() {
    static LayoutChooser::TelevisionQuery query;
    return query;
}

bool askTelevision() {
    // A query set through setTelevisionQuery takes precedence over the platform check.
    if (const auto &query = televisionQuery()) return query();
    return TvQuery::isTvOrFalse();
}

}  // namespace

LayoutChooser::LayoutChooser(QObject *parent) : QObject(parent), m_television(askTelevision()) {}

LayoutChooser::Layout LayoutChooser::choose(bool television, qreal width) {
    if (television) return Television;
    // Strictly above the threshold: a width equal to desktopMinimumWidth stays Mobile.
    return width > desktopMinimumWidth ? Desktop : Mobile;
}

LayoutChooser::TelevisionQuery LayoutChooser::setTelevisionQuery(TelevisionQuery query) {
    // Answers the replaced query so a test can restore it; choosers already constructed keep the
    // flag they read.
    return std::exchange(televisionQuery(), std::move(query));
}

void LayoutChooser::setWidth(qreal width) {
    if (width == m_width) return;
    const Layout before = layout();
    m_width = width;
    Q_EMIT widthChanged();
    if (layout() != before) Q_EMIT layoutChanged();
}
