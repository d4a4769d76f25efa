#pragma once
// Titles for tests: a catalogue entry is "Title <id>", a film unless told otherwise; the setters change one field.

#include "core/models/media_list_model.h"

#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>

namespace testsupport {

class CatalogueEntry {
public:
    explicit CatalogueEntry(qint64 id) {
        m_fields.id = id;
        m_fields.title = QStringLiteral("Title %1").arg(id);
    }

    CatalogueEntry &type(const QString &mediaType) {
        m_fields.mediaType = mediaType;
        return *this;
    }
    CatalogueEntry &named(std::optional<QString> title) {
        m_fields.title = std::move(title);
        return *this;
    }
    CatalogueEntry &poster(std::optional<QString> path) {
        m_fields.posterPath = std::move(path);
        return *this;
    }
    CatalogueEntry &popularity(double popularity) {
        m_fields.popularity = popularity;
        return *this;
    }
    CatalogueEntry &season(std::optional<qint64> season) {
        m_fields.seasonNumber = season;
        return *this;
    }

    MediaListModel model() const { return MediaListModel(m_fields); }
    operator MediaListModel() const { return model(); }

private:
    MediaListModel::Fields m_fields;
};

// "Title <id>" of `type`.
inline MediaListModel title(qint64 id, const QString &type = QStringLiteral("movie")) {
    return CatalogueEntry(id).type(type);
}

// The titles of `ids` in the given order, made by `make` (default: "Title <id>" films).
inline QList<MediaListModel> titles(std::initializer_list<qint64> ids,
                                    const std::function<MediaListModel(qint64)> &make = {}) {
    QList<MediaListModel> out;
    for (qint64 id : ids) out.append(make ? make(id) : title(id));
    return out;
}

}  // namespace testsupport
