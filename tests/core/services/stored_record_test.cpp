// A watch-history record survives the trip through an encrypted box file and back.
#include "core/models/media_list_model.h"
#include "core/services/box_cipher.h"
#include "support/storage_test_support.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using storagetest::run;

// Writes a record under a fixed 32-byte key into a Map box. Closing forces the next open to read
// the file back through the cipher. The decoded record must then equal the original.
TEST(StoredMediaRecord, RoundTripsThroughAReopenedEncryptedBox) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Boxes::init(dir.path());
    const auto cipher = std::make_shared<BoxCipher>(QByteArray(32, '\x5a'));

    engine::ValueMap json{{"id", 1399},
                          {"name", "Winter Saga"},
                          {"first_air_date", "2011-04-17"},
                          {"media_type", "tv"},
                          {"genre_ids", engine::ValueList{18, 10765}},
                          {"vote_average", 8.4},
                          {"overview", "Houses \"fight\"; <b>plain</b>"}};
    // copyWith adds the watch fields on top of the parsed JSON. The overview text holds quotes, a
    // semicolon and markup, so its escaping is exercised.
    const MediaListModel original = MediaListModel::fromJson(json)
                                        .copyWith({.progress = 0.37,
                                                   .lastWatchedAt = QDateTime::fromString("2026-12-01T20:15:30.250",
                                                                                          Qt::ISODateWithMs),
                                                   .seasonNumber = 2,
                                                   .episodeNumber = 5});
    {
        auto box = run(Boxes::open("library_box", {.cipher = cipher, .directory = {}, .valueType = BoxValueType::Map}));
        run(box->put(BoxKey(qint64(1399)), engine::Value(original.toJson())));
        run(box->close());
    }
    auto box = run(Boxes::open("library_box", {.cipher = cipher, .directory = {}, .valueType = BoxValueType::Map}));
    const engine::Value stored = box->get(BoxKey(qint64(1399)));
    ASSERT_TRUE(stored.isMap());
    const MediaListModel back = MediaListModel::fromJson(stored.toMap());
    EXPECT_EQ(back.toJson(), original.toJson());
    // Compares the key lists separately, which would catch a change in field order.
    EXPECT_EQ(back.toJson().keys(), original.toJson().keys());
    EXPECT_EQ(back.title().value_or(QString()), "Winter Saga");
    // The year is taken from the leading part of first_air_date.
    EXPECT_EQ(back.year(), "2011");
    run(Boxes::closeAll());
}
