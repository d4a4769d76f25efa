#pragma once

#include "core/models/media_list_model.h"
#include "core/router/layout_chooser.h"
#include "features/media_details/presentation/media_details_face.h"
#include "scripted_details_repository.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <memory>

// A title page's face over a real MediaDetailsBloc and a scripted repository, for the view tests: the test
// sends the route's first request, answers each fetch when it likes and counts what the views asked for.
class DetailsFixture : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MediaDetailsFace *face READ face CONSTANT)
    Q_PROPERTY(int detailRequests READ detailRequests NOTIFY changed)
    Q_PROPERTY(int views READ views NOTIFY changed)
    Q_PROPERTY(QVariantList seasonRequests READ seasonRequests NOTIFY changed)
    // The television answer every LayoutChooser made while this fixture lives gets.
    Q_PROPERTY(bool television MEMBER m_television NOTIFY changed)

public:
    explicit DetailsFixture(QObject *parent = nullptr);
    ~DetailsFixture() override;

    MediaDetailsFace *face() const { return m_face; }
    int detailRequests() const;
    int views() const { return m_views; }
    QVariantList seasonRequests() const;

    // A mediaListModel from a movie-database-style map (media_type defaulting to "movie").
    Q_INVOKABLE static MediaListModel item(const QVariantMap &json);
    // What the route's factory does when the page opens: the first request, and the title handed to the face.
    Q_INVOKABLE void request(qint64 id, const QString &type);
    Q_INVOKABLE void handCard(const QVariantMap &json);
    Q_INVOKABLE void answerMovie(const QVariantMap &json);
    Q_INVOKABLE void answerSeries(const QVariantMap &json);
    Q_INVOKABLE void failDetails();
    // Answers the latest open request for `season` with `count` episodes (episode 2 without an overview,
    // episode 3 without a runtime).
    Q_INVOKABLE void answerSeason(int season, int count);
    Q_INVOKABLE void answerSimilars(const QVariantList &items);

signals:
    void changed();

private:
    std::shared_ptr<detailstest::ScriptedDetailsRepository> m_repository;
    MediaDetailsFace *m_face = nullptr;
    int m_views = 0;
    bool m_television = false;
    LayoutChooser::TelevisionQuery m_savedQuery;
};
