import QtQuick
import QtTest
import Zentaphor

TestCase {
    name: "FeatureFlags"

    // Nothing provides the flags here: every key answers the caller's default.
    function test_answers_the_default_without_loaded_flags() {
        compare(FeatureFlags.isFeatureEnabled("show_ads"), false)
        compare(FeatureFlags.isFeatureEnabled("server_1_player", true), true)
        compare(FeatureFlags.isFeatureEnabled("media_download", false), false)
    }
}
