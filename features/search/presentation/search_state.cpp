/*
 * Reads the fields that SearchState alternatives share. The history comes through std::visit,
 * since every alternative has one. The query and results come only from the alternatives that
 * carry them, and statusOf gives one status word per alternative.
 */
#include "features/search/presentation/search_state.h"

namespace {

// Overload-set helper so statusOf can hand std::visit one lambda per alternative; the deduction
// guide below lets Overloaded{...} omit template arguments.
template<typename... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
template<typename... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

}  // namespace

const QStringList &historyOf(const SearchState &state) {
    // Returns a reference into the variant, valid only while that state lives.
    return std::visit([](const auto &s) -> const QStringList & { return s.history; }, state);
}

QString queryOf(const SearchState &state) {
    if (const auto *s = std::get_if<SearchSuccess>(&state)) return s->query;
    if (const auto *s = std::get_if<SearchEmpty>(&state)) return s->query;
    return {};
}

QList<MediaListModel> resultsOf(const SearchState &state) {
    if (const auto *s = std::get_if<SearchSuccess>(&state)) return s->results;
    return {};
}

QString statusOf(const SearchState &state) {
    // A new SearchState alternative fails to compile here until it gets its own lambda.
    return std::visit(Overloaded{
                          [](const SearchIdle &) { return QStringLiteral("idle"); },
                          [](const SearchLoading &) { return QStringLiteral("loading"); },
                          [](const SearchSuccess &) { return QStringLiteral("success"); },
                          [](const SearchEmpty &) { return QStringLiteral("empty"); },
                          [](const SearchError &) { return QStringLiteral("error"); },
                      },
                      state);
}
