#pragma once

#include "core/models/media_list_model.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqml.h>

#include <optional>

#include <functional>

// Opens the source chooser for a title or an episode: TvServerSelectorDialog on a television, otherwise
// ServerSelectorBottomSheet, over the window of the calling view. Returns once it is shown.
namespace ServerSelectorHelper {

// `context` is the calling view; nothing opens once it is gone. Season and episode are absent for a film.
// Answers the chooser shown (made through SheetOpener::open, it deletes itself when closed), or null.
QObject *open(QObject *context, const MediaListModel &item, std::optional<qint64> seasonNumber,
              std::optional<qint64> episodeNumber);

// Tests: the television answer to use instead of the host's query (null restores it).
void setTelevisionForTesting(std::function<bool()> answer);

}  // namespace ServerSelectorHelper

// QML access: ServerSelector.open(view, item, season, episode).
class ServerSelector : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ServerSelector(QObject *parent = nullptr) : QObject(parent) {}

    // `season` and `episode` undefined or null when absent.
    Q_INVOKABLE void open(QObject *context, const MediaListModel &item, const QVariant &season,
                          const QVariant &episode);

signals:
    // Every request, after it was handed to ServerSelectorHelper::open.
    void openRequested(const MediaListModel &item, const QVariant &season, const QVariant &episode);
    // The chooser a request opened.
    void chooserOpened(QObject *chooser);
};
