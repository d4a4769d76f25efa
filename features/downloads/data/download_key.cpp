#include "features/downloads/data/download_key.h"

QString downloadKey(qint64 id, const QString &quality, std::optional<qint64> seasonNumber,
                    std::optional<qint64> episodeNumber) {
    // One pass of arg(): a "%1" inside the quality label stays as it is.
    return QStringLiteral("%1_%2_%3_%4")
        .arg(QString::number(id), quality, QString::number(seasonNumber.value_or(0)),
             QString::number(episodeNumber.value_or(0)));
}
