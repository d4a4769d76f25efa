#pragma once

#include "core/models/media_list_model.h"
#include "engine/value.h"

#include <QCoroTask>
#include <QList>
#include <QLoggingCategory>
#include <QString>

#include <memory>

class ApiClient;

Q_DECLARE_LOGGING_CATEGORY(lcMediaListing)

// One page of a movie-database discover answer: the `results` entries whose `poster_path` is present and not
// null, each read with MediaListModel::fromJson with `mediaType` for items without their own type, in the
// service's order. Absent or null `results` read as no entries. Raises (ModelReadError, std::runtime_error) for a
// body of another shape.
QList<MediaListModel> readListingPage(const engine::Value &body, const QString &mediaType);

// GETs `address` through `client` bypassing the response cache (every page from the network; a stored answer
// for the address is removed) and reads the page. Status exactly 200 with a body: the page; any other answer:
// no items. Never raises: any failure writes `errorLine` to the debug log and answers no items.
QCoro::Task<QList<MediaListModel>> fetchListingPage(std::shared_ptr<ApiClient> client, QString address,
                                                    QString mediaType, QString errorLine);

// A finished task with no items.
QCoro::Task<QList<MediaListModel>> noListingItems();
