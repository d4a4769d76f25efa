#pragma once

#include "core/listing/media_listing_face.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqml.h>

// A listing face whose states the test shows and whose requests are recorded, for the television listing's QML
// tests. show() takes {status: "initial"|"loading"|"loaded"|"error", type, items: [{id, mediaType, title, year,
// voteAverage, overview}], isLoadingMore, errorMessage}; a loaded state without items keeps the last ones.
class ListingFaceStandIn : public MediaListingFace {
    Q_OBJECT
    QML_ELEMENT
    // The type a loaded state without its own `type` lists ("movie" unless set; the last type shown).
    Q_PROPERTY(QString listedType READ listedType WRITE setListedType)
    Q_PROPERTY(int fetched READ fetched NOTIFY recorded)
    Q_PROPERTY(QStringList typesAsked READ typesAsked NOTIFY recorded)
    Q_PROPERTY(int loadMores READ loadMores NOTIFY recorded)

public:
    explicit ListingFaceStandIn(QObject *parent = nullptr);

    QString listedType() const { return m_type; }
    void setListedType(const QString &type);
    int fetched() const { return m_fetched; }
    QStringList typesAsked() const { return m_typesAsked; }
    int loadMores() const { return m_loadMores; }

    Q_INVOKABLE void show(const QVariantMap &state);

    void fetchInitial() override;
    void changeType(const QString &mediaType) override;
    void loadMore() override;

signals:
    void recorded();

private:
    QString m_type = QStringLiteral("movie");
    QList<MediaListModel> m_items;
    int m_fetched = 0;
    QStringList m_typesAsked;
    int m_loadMores = 0;
};
