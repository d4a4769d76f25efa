#pragma once
// A SearchBloc over the real repository and the movie-database fake, whose answers depend on the searched text,
// with an open history box, a debounce timer the test fires and a recorded analytics report.

#include "search_test_support.h"

#include "core/bloc/state_recorder.h"
#include "core/di/service_locator.h"
#include "features/search/presentation/search_bloc.h"

#include <QHash>

#include <chrono>
#include <vector>

namespace searchtest {

// Fires only when the test says so.
class ManualTimer : public DebounceTimer {
public:
    struct Log {
        std::vector<std::chrono::milliseconds> starts;  // the delay of every start
    };

    explicit ManualTimer(Log *log) : m_log(log) {}

    void start(std::chrono::milliseconds delay, std::function<void()> fired) override {
        m_log->starts.push_back(delay);
        m_fired = std::move(fired);
    }
    void cancel() override { m_fired = {}; }
    bool isActive() const override { return bool(m_fired); }

    // Runs the pending callback as the timer would; false when nothing is pending.
    bool fire() {
        const std::function<void()> fired = std::exchange(m_fired, {});
        if (!fired) return false;
        fired();
        return true;
    }

private:
    Log *m_log;
    std::function<void()> m_fired;
};

class SearchBlocFixture : public SearchApiFixture {
protected:
    // What the fake answers for a searched text: these films on page 1 (page 2 is empty), after a delay or once
    // the hold is released. Texts without an answer find nothing.
    struct Answer {
        QList<qint64> ids;
        int delayMs = 0;
        std::shared_ptr<fakes::FakeHold> hold = nullptr;
    };

    void SetUp() override {
        SearchApiFixture::SetUp();
        openHistory();
        tmdb().route("GET", kSearchPath, [this](const FakeRequest &request) {
            const Answer answer = answers.value(searchedText(request));
            engine::ValueList results;
            if (pageOf(request) == 1)
                for (qint64 id : answer.ids) results.append(film(id));
            FakeReply reply = FakeReply::json(page(results));
            if (answer.hold) return reply.heldBy(answer.hold);
            return reply.delayed(answer.delayMs);
        });
    }
    void TearDown() override {
        sl.reset();
        SearchApiFixture::TearDown();
    }

    std::shared_ptr<SearchRepository> repository() {
        return std::make_shared<SearchRepository>(std::shared_ptr<ApiClient>(client()));
    }

    SearchBloc::Options options(bool manualTimer = true, bool injectReport = true) {
        SearchBloc::Options o;
        o.isTv = [] { return false; };
        if (injectReport) o.reportSearch = [this](const QString &query) { reported.append(query); };
        if (manualTimer) {
            o.makeTimer = [this] {
                auto made = std::make_unique<ManualTimer>(&timers);
                timer = made.get();
                return made;
            };
        }
        return o;
    }

    std::shared_ptr<SearchBloc> makeBloc(std::function<bool()> isTv = {}) {
        SearchBloc::Options o = options();
        if (isTv) o.isTv = std::move(isTv);
        return std::make_shared<SearchBloc>(repository(), std::move(o));
    }

    static void type(SearchBloc &bloc, const char *text) { bloc.add(SearchQueryChanged{QString::fromUtf8(text)}); }

    // Types the text, lets the debounce end and answers the state the run settles in.
    SearchState search(SearchBloc &bloc, const char *text) {
        StateRecorder<SearchBloc> recorder(bloc);
        type(bloc, text);
        EXPECT_TRUE(timer->fire()) << text;
        const bool settled = recorder.waitUntil([](const SearchState &s) {
            return !std::holds_alternative<SearchLoading>(s) && !std::holds_alternative<SearchIdle>(s);
        });
        EXPECT_TRUE(settled) << text;
        return settled ? recorder.last() : SearchState();
    }

    // Saves the texts oldest first, as earlier searches would have.
    void saveHistory(const QStringList &texts) {
        for (const QString &text : texts) storagetest::run(history->add(engine::Value(text)));
    }
    // The box's texts, newest first.
    QStringList storedHistory() const {
        QStringList out;
        for (const engine::Value &v : history->values()) out.prepend(v.toString());
        return out;
    }

    void openHistory() {
        BoxOpenOptions texts;
        texts.valueType = BoxValueType::Text;
        history = storagetest::run(Boxes::open(QString::fromLatin1(SearchBloc::kHistoryBoxName), texts));
    }
    // Closes and opens the box again, as the next start of the application finds it.
    void reopenHistory() {
        storagetest::run(history->close());
        openHistory();
    }

    // The searched text of every multi-search request, in arrival order.
    QStringList searchedTexts() const {
        QStringList out;
        for (const FakeRequest &r : services().movieDatabase().requestsTo(kSearchPath)) out.append(searchedText(r));
        return out;
    }

    QHash<QString, Answer> answers;
    std::shared_ptr<Box> history;
    ManualTimer::Log timers;
    ManualTimer *timer = nullptr;
    QStringList reported;
};

}  // namespace searchtest
