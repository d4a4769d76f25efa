#pragma once

#include "core/bloc/face_status.h"
#include "core/bloc/holder_face.h"
#include "core/bloc/keyed_list_model.h"
#include "features/person_details/presentation/bloc/person_details_bloc.h"
#include "features/person_details/presentation/person_details_rules.h"

#include <QHash>

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <memory>

// How QML sees the PersonDetailsBloc of a /person/:id page, made by the route with the person's id: the state,
// the loaded person's fields and the Known For row and the three filmography lists as rows of the shared media
// row shape (media_row), whose records come from media(). The filter itself is the layout's.
class PersonDetailsFace : public StateFace {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the person route")
    Q_PROPERTY(LoadStatus::Status status READ status NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    // The loaded person's fields; empty texts in any other state.
    Q_PROPERTY(int personId READ personId NOTIFY stateChanged)
    Q_PROPERTY(QString name READ name NOTIFY stateChanged)
    Q_PROPERTY(QString biography READ biography NOTIFY stateChanged)
    Q_PROPERTY(QString profileUrl READ profileUrl NOTIFY stateChanged)
    Q_PROPERTY(QString birthday READ birthday NOTIFY stateChanged)
    Q_PROPERTY(QString placeOfBirth READ placeOfBirth NOTIFY stateChanged)
    Q_PROPERTY(QString knownForDepartment READ knownForDepartment NOTIFY stateChanged)
    // What the header shows of them: the fact badges [{label, value}] (none in any other state) and the
    // biography shortened for its closed form.
    Q_PROPERTY(QVariantList facts READ facts NOTIFY stateChanged)
    Q_PROPERTY(QString biographyPreview READ biographyPreview NOTIFY stateChanged)
    Q_PROPERTY(KeyedListModel *knownFor READ knownFor CONSTANT)
    Q_PROPERTY(KeyedListModel *allCredits READ allCredits CONSTANT)
    Q_PROPERTY(KeyedListModel *movieCredits READ movieCredits CONSTANT)
    Q_PROPERTY(KeyedListModel *tvCredits READ tvCredits CONSTANT)
    // The chips' counts.
    Q_PROPERTY(int allCount READ allCount NOTIFY stateChanged)
    Q_PROPERTY(int movieCount READ movieCount NOTIFY stateChanged)
    Q_PROPERTY(int tvCount READ tvCount NOTIFY stateChanged)
    // The filter chips with their counts: [{filter, label, wideLabel}] (PersonDetailsRules::filters).
    Q_PROPERTY(QVariantList filters READ filters NOTIFY stateChanged)

public:
    PersonDetailsFace(std::shared_ptr<PersonDetailsBloc> bloc, qint64 personId, QObject *parent = nullptr);

    LoadStatus::Status status() const { return FaceStatus::of(m_shown.index()); }
    QString errorMessage() const;
    int personId() const { return person() ? person()->id() : 0; }
    QString name() const { return person() ? person()->name() : QString(); }
    QString biography() const { return person() ? person()->biography() : QString(); }
    QString profileUrl() const { return person() ? person()->profileUrl() : QString(); }
    QString birthday() const { return person() ? person()->birthday() : QString(); }
    QString placeOfBirth() const { return person() ? person()->placeOfBirth() : QString(); }
    QString knownForDepartment() const { return person() ? person()->knownForDepartment() : QString(); }
    QVariantList facts() const;
    QString biographyPreview() const;
    QVariantList filters() const { return PersonDetailsRules::filters(m_counts); }
    KeyedListModel *knownFor() { return &m_knownFor; }
    KeyedListModel *allCredits() { return &m_allCredits; }
    KeyedListModel *movieCredits() { return &m_movieCredits; }
    KeyedListModel *tvCredits() { return &m_tvCredits; }
    int allCount() const { return m_counts.all; }
    int movieCount() const { return m_counts.movies; }
    int tvCount() const { return m_counts.tv; }

    // The rows a filter shows ("all", "movies", "tv").
    Q_INVOKABLE KeyedListModel *credits(const QString &filter);
    // The record of a row (its key); an empty one for a key no list holds.
    Q_INVOKABLE MediaListModel media(const QString &key) const;
    // Asks for the page's person (PersonDetailsRequested): each layout when it is made, and a retry.
    Q_INVOKABLE void load();

    PersonDetailsBloc &bloc() const { return m_bloc.holder(); }

private:
    const PersonDetailsModel *person() const;
    void apply(const PersonDetailsState &state);

    KeyedListModel m_knownFor;
    KeyedListModel m_allCredits;
    KeyedListModel m_movieCredits;
    KeyedListModel m_tvCredits;
    qint64 m_personId;
    QHash<QString, MediaListModel> m_records;  // the shown rows' records, by key
    persondetails::CreditCounts m_counts;
    PersonDetailsState m_shown;  // the state the properties and rows show
    HolderBinding<PersonDetailsBloc> m_bloc;
};
