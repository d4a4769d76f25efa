#pragma once

#include "core/bloc/keyed_list_model.h"
#include "core/models/media_list_model.h"
#include "features/search/presentation/search_face.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>

// A SearchFace whose state the test sets and whose events are recorded, for the search pages' QML tests. The
// pages see the members of SearchFace; this type's own ones take their place. `kind` names the holder's state
// ("idle", "loading", "success", "empty", "error"); rows are added as {id, mediaType, title, overview,
// posterUrl, year, rating}.
class SearchFaceStandIn : public SearchFace {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY stateChanged)
    Q_PROPERTY(LoadStatus::Status status READ status NOTIFY stateChanged)
    Q_PROPERTY(bool nothingFound READ nothingFound NOTIFY stateChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY stateChanged)
    Q_PROPERTY(QStringList history READ history WRITE setHistory NOTIFY stateChanged)
    Q_PROPERTY(QAbstractItemModel *results READ results CONSTANT)
    // What the pages asked, in order.
    Q_PROPERTY(QStringList queries READ queries NOTIFY recorded)
    Q_PROPERTY(int clears READ clears NOTIFY recorded)
    Q_PROPERTY(QVariantList opened READ opened NOTIFY recorded)

public:
    explicit SearchFaceStandIn(QObject *parent = nullptr);

    QString kind() const { return m_kind; }
    void setKind(const QString &kind);
    LoadStatus::Status status() const;
    bool nothingFound() const { return m_kind == QLatin1String("empty"); }
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    QStringList history() const { return m_history; }
    void setHistory(const QStringList &history);
    QAbstractItemModel *results() { return &m_rows; }
    QStringList queries() const { return m_queries; }
    int clears() const { return m_clears; }
    QVariantList opened() const { return m_opened; }

    Q_INVOKABLE void addResult(const QVariantMap &row);
    Q_INVOKABLE MediaListModel resultAt(int row) const;
    Q_INVOKABLE void openResult(int row);
    Q_INVOKABLE void changeQuery(const QString &text);
    Q_INVOKABLE void clearHistory();

signals:
    void recorded();

private:
    QString m_kind = QStringLiteral("idle");
    QString m_query;
    QStringList m_history;
    KeyedListModel m_rows;
    QList<MediaListModel> m_items;
    QStringList m_queries;
    int m_clears = 0;
    QVariantList m_opened;
};
