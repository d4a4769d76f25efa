// The QObject face: QML bindings follow every state, list rows refresh in place, and the binding closes the
// holder it owns.
#include "holder_probes.h"

#include "core/bloc/holder_face.h"
#include "core/bloc/keyed_list_model.h"

#include <QAbstractItemModel>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

// Shows the cubit's note as a label, and each comma-separated part of it as a row.
class NoteFace : public StateFace {
    Q_OBJECT
    Q_PROPERTY(QString label READ label NOTIFY stateChanged)
    Q_PROPERTY(QAbstractItemModel *parts READ parts CONSTANT)

public:
    // The explicit fill() covers the state the cubit already holds when the face is built, as in
    // RowsRefreshInPlace, where three rows exist straight after construction.
    explicit NoteFace(std::shared_ptr<ProbeCubit> cubit, bool closesHolder = true)
        : parts_({"key", "count"}, "key"),
          cubit_(this, std::move(cubit), [this](const ProbeState &state) { fill(state); }, closesHolder) {
        fill(cubit_.state());
    }

    QString label() const { return cubit_.state().note; }
    QAbstractItemModel *parts() { return &parts_; }
    Q_INVOKABLE void set(int count, const QString &note) { cubit_.holder().set(count, note); }

private:
    // Splits the note on commas, dropping empty parts, and turns each part into a row keyed by its
    // text with the state's count. "a,b" gives two rows. Keying lets setRows update matching rows
    // in place.
    void fill(const ProbeState &state) {
        QList<QVariantMap> rows;
        for (const QString &part : state.note.split(u',', Qt::SkipEmptyParts))
            rows.append({{QStringLiteral("key"), part}, {QStringLiteral("count"), state.count}});
        parts_.setRows(rows);
    }

    // It is declared before cubit_, so it is constructed before the binding whose callback fills
    // it.
    KeyedListModel parts_;
    HolderBinding<ProbeCubit> cubit_;
};

namespace {

// Two equal states from C++ and one from QML through change() give 3 onStateChanged calls, showing
// that equal states still notify. The last state is shown as "c" with one row, and the QML call
// reaches the cubit as count 2.
TEST(HolderFace, QmlBindingsFollowEveryStateIncludingEqualOnes) {
    auto cubit = std::make_shared<ProbeCubit>();
    NoteFace face(cubit);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        QtObject {
            required property var face
            property string shown: face.label
            property int rows: face.parts.count
            property int changes: 0
            property Connections watcher: Connections {
                target: face
                function onStateChanged() { changes++ }
            }
            function change(count, note) { face.set(count, note) }
        }
    )", QUrl());
    std::unique_ptr<QObject> view(
        component.createWithInitialProperties({{QStringLiteral("face"), QVariant::fromValue<QObject *>(&face)}}));
    ASSERT_TRUE(view) << component.errorString().toStdString();

    cubit->set(1, QStringLiteral("a,b"));
    cubit->set(1, QStringLiteral("a,b"));
    QMetaObject::invokeMethod(view.get(), "change", Q_ARG(QVariant, 2), Q_ARG(QVariant, QStringLiteral("c")));

    EXPECT_EQ(view->property("shown").toString(), QStringLiteral("c"));
    EXPECT_EQ(view->property("rows").toInt(), 1);
    EXPECT_EQ(view->property("changes").toInt(), 3);
    EXPECT_EQ(cubit->state().count, 2);
}

// "a,b,c" becomes "x,b,c,d". b keeps row 1 with no model reset, and its count role updates to 2.
// The roles UserRole+1 and +2 follow the role names key and count in that order.
TEST(HolderFace, RowsRefreshInPlace) {
    auto cubit = std::make_shared<ProbeCubit>();
    cubit->set(1, QStringLiteral("a,b,c"));
    NoteFace face(cubit);
    QAbstractItemModel *parts = face.parts();
    ASSERT_EQ(parts->rowCount(), 3);
    const QPersistentModelIndex b(parts->index(1, 0));
    QSignalSpy resets(parts, &QAbstractItemModel::modelReset);

    cubit->set(2, QStringLiteral("x,b,c,d"));

    EXPECT_EQ(resets.count(), 0);
    ASSERT_TRUE(b.isValid());
    EXPECT_EQ(b.row(), 1);
    EXPECT_EQ(b.data(Qt::UserRole + 1).toString(), QStringLiteral("b"));
    EXPECT_EQ(b.data(Qt::UserRole + 2).toInt(), 2);
}

// With closesHolder true, destroying the face closes the cubit; with false, the cubit stays open.
// Either way, set(2) afterwards must not reach the destroyed face.
TEST(HolderFace, OwningBindingClosesItsHolderWithTheFace) {
    for (const bool closes : {true, false}) {
        SCOPED_TRACE(closes ? "owning" : "borrowing");
        auto cubit = std::make_shared<ProbeCubit>();
        auto face = std::make_unique<NoteFace>(cubit, closes);
        QSignalSpy changes(face.get(), &StateFace::stateChanged);
        cubit->set(1);
        EXPECT_EQ(changes.count(), 1);

        face.reset();
        EXPECT_EQ(cubit->isClosed(), closes);
        cubit->set(2);  // no face left to notify
    }
}

}  // namespace

#include "holder_face_test.moc"
