/*
 * Asks the host for display and cursor geometry and turns the answers into DisplayInfo and QPointF
 * values. displayFrom does the conversion for both display calls. Every coordinate, size and the
 * scale factor go through requireNumber, so one missing or non-numeric value raises "bad-answer".
 */
#include "core/platform/screen_info_client.h"

#include "service_call.h"

using engine::Value;
using platform::requireNumber;

namespace {

QCoro::Task<Value> call(const char *method) {
    return platform::callService(QString::fromLatin1(ScreenInfoClient::kChannel), QString::fromLatin1(method));
}

DisplayInfo displayFrom(const Value &v) {
    if (!v.isMap()) throw PlatformError(QStringLiteral("A display is not a map."), QStringLiteral("bad-answer"));
    DisplayInfo d;
    // The id and name are copied without a check; only the numbers are required.
    d.id = v["id"].toString();
    d.name = v["name"].toString();
    d.position = QPointF(requireNumber(v["position"], "x"), requireNumber(v["position"], "y"));
    d.size = QSizeF(requireNumber(v["size"], "width"), requireNumber(v["size"], "height"));
    d.visiblePosition = QPointF(requireNumber(v["visiblePosition"], "x"), requireNumber(v["visiblePosition"], "y"));
    d.visibleSize = QSizeF(requireNumber(v["visibleSize"], "width"), requireNumber(v["visibleSize"], "height"));
    d.scaleFactor = requireNumber(v, "scaleFactor");
    return d;
}

}  // namespace

QCoro::Task<QList<DisplayInfo>> ScreenInfoClient::getAllDisplays() {
    const Value answer = co_await call("getAllDisplays");
    QList<DisplayInfo> displays;
    // Displays keep the host's order, and one malformed entry fails the whole call.
    for (const Value &v : answer["displays"].toList()) displays.append(displayFrom(v));
    co_return displays;
}

QCoro::Task<DisplayInfo> ScreenInfoClient::getPrimaryDisplay() { co_return displayFrom(co_await call("getPrimaryDisplay")); }

QCoro::Task<QPointF> ScreenInfoClient::getCursorScreenPoint() {
    const Value answer = co_await call("getCursorScreenPoint");
    co_return QPointF(requireNumber(answer, "x"), requireNumber(answer, "y"));
}
