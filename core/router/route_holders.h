#pragma once

#include "core/bloc/state_holder.h"
#include "core/di/service_locator.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

// What a route's state holder is made from: the route and the values its page received.
struct RouteArguments {
    QString path;      // the route's pattern ("/media/:type/:id")
    QString location;  // the opened location
    QVariantMap values;

    qint64 integer(const QString &key) const { return values.value(key).toLongLong(); }
    QString text(const QString &key) const { return values.value(key).toString(); }
    QVariant value(const QString &key) const { return values.value(key); }
};

// A route's state holder as its page gets it: the holder, which the page's scope closes when the page goes,
// and optionally the object QML reads (a StateFace), which the scope owns.
struct RouteHolder {
    std::shared_ptr<StateHolderBase> holder;
    QObject *face = nullptr;
};

// Makes a route's holder; may raise, and the page then shows the route error page with the reason.
using RouteHolderFactory = std::function<RouteHolder(const RouteArguments &)>;

// The two pages of the router itself.
class RoutePages {
public:
    // Names the route and its values: the page of a route whose screen has no page yet.
    static QUrl placeholderPage();
    // A location that matches no route, or a page that cannot be built.
    static QUrl errorPage();
};

// A factory that looks the holder up in the registry (a new one per look-up), adds the route's first event
// made by `firstEvent` right after creation (no event when it is null), and builds the face with `makeFace`
// from the holder, and the route's arguments when it takes them (no face when it is null).
//
//   holderFromRegistry<MediaDetailsBloc>(
//       [](const RouteArguments &a) { return MediaDetailsRequested{a.integer("id"), a.text("type")}; },
//       [](std::shared_ptr<MediaDetailsBloc> bloc) { return new MediaDetailsFace(std::move(bloc)); })
template<typename Holder, typename MakeEvent = std::nullptr_t, typename MakeFace = std::nullptr_t>
RouteHolderFactory holderFromRegistry(MakeEvent firstEvent = nullptr, MakeFace makeFace = nullptr) {
    return [firstEvent = std::move(firstEvent), makeFace = std::move(makeFace)](const RouteArguments &arguments) {
        std::shared_ptr<Holder> holder = sl.get<Holder>();
        if constexpr (!std::is_same_v<MakeEvent, std::nullptr_t>) holder->add(firstEvent(arguments));
        QObject *face = nullptr;
        if constexpr (std::is_invocable_v<MakeFace, std::shared_ptr<Holder>, const RouteArguments &>)
            face = makeFace(holder, arguments);
        else if constexpr (!std::is_same_v<MakeFace, std::nullptr_t>)
            face = makeFace(holder);
        return RouteHolder{std::move(holder), face};
    };
}
