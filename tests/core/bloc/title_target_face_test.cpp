// The chooser's title target: season and episode numbers read loosely from QML values, every change announced,
// and a derived chooser told of it after the announcement.
#include "core/bloc/title_target_face.h"

#include <QSignalSpy>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Records the season and episode each targetChanged call sees, and whether itemChanged had gone out before it.
class RecordingTarget : public TitleTargetFace {
public:
    RecordingTarget() { connect(this, &TitleTargetFace::itemChanged, this, [this] { ++announced; }); }

    int announced = 0;
    QList<int> announcedBeforeTarget;
    QList<std::optional<int>> seasons;
    QList<std::optional<int>> episodes;

protected:
    void targetChanged() override {
        announcedBeforeTarget.append(announced);
        seasons.append(season());
        episodes.append(episode());
    }
};

TEST(TitleTargetFace, SeasonAndEpisodeNumbersReadFromQmlValues) {
    struct Case {
        const char *name;
        QVariant value;
        QVariant shown;  // what seasonNumber/episodeNumber read back
        std::optional<int> number;
    };
    const Case cases[] = {
        {"whole number", QVariant(3), QVariant(qint64(3)), 3},
        {"zero", QVariant(0), QVariant(qint64(0)), 0},
        {"double from a binding", QVariant(2.0), QVariant(qint64(2)), 2},
        {"numeric text", QVariant(QStringLiteral("7")), QVariant(qint64(7)), 7},
        {"undefined", QVariant(), QVariant(), std::nullopt},
        {"null", QVariant::fromValue(nullptr), QVariant(), std::nullopt},
        {"text that is no number", QVariant(QStringLiteral("two")), QVariant(), std::nullopt},
    };
    for (const Case &c : cases) {
        RecordingTarget target;
        target.setSeasonNumber(c.value);
        target.setEpisodeNumber(c.value);
        EXPECT_EQ(target.seasonNumber(), c.shown) << c.name;
        EXPECT_EQ(target.episodeNumber(), c.shown) << c.name;
        ASSERT_EQ(target.seasons.size(), 2) << c.name;
        EXPECT_EQ(target.seasons.last(), c.number) << c.name;
        EXPECT_EQ(target.episodes.last(), c.number) << c.name;
    }
}

TEST(TitleTargetFace, EveryTargetChangeIsAnnouncedBeforeTheChooserHearsOfIt) {
    RecordingTarget target;
    MediaListModel::Fields fields;
    fields.id = 42;
    fields.mediaType = QStringLiteral("tv");
    target.setItem(MediaListModel(fields));
    target.setSeasonNumber(1);
    target.setEpisodeNumber(4);
    // Setting the same value again is still a change of target (the chooser refreshes its rows).
    target.setEpisodeNumber(4);

    EXPECT_EQ(target.announced, 4);
    EXPECT_EQ(target.announcedBeforeTarget, (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(target.item().id(), 42);
    EXPECT_EQ(target.episodes.last(), std::optional<int>(4));
}

TEST(TitleTargetFace, TheViewIsAnnouncedOnlyWhenItChangesAndForgottenWhenItGoes) {
    TitleTargetFace target;
    QSignalSpy viewChanged(&target, &TitleTargetFace::viewChanged);
    auto view = std::make_unique<QObject>();
    target.setView(view.get());
    target.setView(view.get());
    EXPECT_EQ(viewChanged.count(), 1);
    EXPECT_EQ(target.view(), view.get());

    view.reset();
    EXPECT_EQ(target.view(), nullptr) << "a destroyed view must not be handed out";
    target.setView(nullptr);
    EXPECT_EQ(viewChanged.count(), 1) << "already gone: nothing changes";
}

}  // namespace
