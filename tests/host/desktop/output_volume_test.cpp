// The system output volume: parsing the sound-server tools' answers, and the service with stand-in tools.
#include "service_rig.h"

#include "core/platform/output_volume_client.h"
#include "host/services/output_volume.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using testsupport::ServiceRig;
using testsupport::settle;

namespace {

// An expected nullopt means the parser must reject that output.
struct ParseCase {
    const char *output;
    std::optional<double> expected;
};

// Takes the parser as a function pointer, so the pactl and wpctl tables share one check. A
// mismatch in presence stops this case; otherwise the values must agree within 1e-4.
void expectParses(std::optional<double> (*parse)(const QString &), const ParseCase &c) {
    const auto got = parse(QString::fromUtf8(c.output));
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.output;
    if (got) {
        EXPECT_NEAR(*got, *c.expected, 1e-4) << c.output;
    }
}

// The answer is the mean of the channels' raw values over 65536, capped at 1. For example, 32768
// and 65536 give (0.5 + 1.0) / 2 = 0.75, and 98304 / 65536 = 1.5 is capped to 1.0. A trailing
// balance line is accepted. Trailing garbage, a non-numeric value, a translated label, or leading
// spaces before "Volume:" all reject.
TEST(OutputVolumeParsing, PactlDefaultSinkVolume) {
    const ParseCase cases[] = {
        {"Volume: front-left: 42597 /  65% / -11.23 dB,   front-right: 42597 /  65% / -11.23 dB\n"
         "        balance 0.00\n",
         42597.0 / 65536},
        {"Volume: mono: 65536 / 100% / 0.00 dB\n", 1.0},
        {"Volume: front-left: 32768 /  50% / -18.06 dB,   front-right: 65536 / 100% / 0.00 dB\n", 0.75},
        {"Volume: front-left: 0 /   0% / -inf dB,   front-right: 0 /   0% / -inf dB\n", 0.0},
        {"Volume: front-left: 98304 / 150% / 10.57 dB,   front-right: 98304 / 150% / 10.57 dB\n", 1.0},
        {"Volume: front-left: 19661 /  30% / -31.37 dB,   front-right: 19661 /  30% / -31.37 dB,   "
         "rear-left: 19661 /  30% / -31.37 dB,   rear-right: 19661 /  30% / -31.37 dB,   "
         "front-center: 19661 /  30% / -31.37 dB,   lfe: 19661 /  30% / -31.37 dB\n",
         19661.0 / 65536},
        {"Connection failure: Connection refused\n", std::nullopt},
        {"", std::nullopt},
        {"Volume:\n", std::nullopt},
        {"Volume: front-left: abc /  65% / -11.23 dB\n", std::nullopt},
        {"Volume: front-left: 42597 /  65% / -11.23 dB, garbage\n", std::nullopt},
        {"Lautstärke: front-left: 42597 /  65% / -11,23 dB\n", std::nullopt},
        {"  Volume: mono: 65536 / 100% / 0.00 dB\n", std::nullopt},
    };
    for (const ParseCase &c : cases) expectParses(host::parsePactlVolume, c);
}

// The number after "Volume: " is capped at 1, so 1.53 gives 1.0, and a bare "1" is accepted. A
// muted sink still reports its level. A negative value, a missing colon, or text after "[MUTED]"
// rejects.
TEST(OutputVolumeParsing, WpctlDefaultSinkVolume) {
    const ParseCase cases[] = {
        {"Volume: 0.40\n", 0.40},
        {"Volume: 0.40 [MUTED]\n", 0.40},
        {"Volume: 1.00\n", 1.0},
        {"Volume: 1.53\n", 1.0},
        {"Volume: 0.00\n", 0.0},
        {"Volume: 1\n", 1.0},
        {"Volume: -0.50\n", std::nullopt},
        {"Volume: abc\n", std::nullopt},
        {"Volume 0.40\n", std::nullopt},
        {"Volume: 0.40 [MUTED] and more\n", std::nullopt},
        {"Object not found\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const ParseCase &c : cases) expectParses(host::parseWpctlVolume, c);
}

// Runs the service with PATH limited to a folder of stand-in tools.
class OutputVolumeServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tools.isValid());
        savedPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(tools.path()));
    }
    void TearDown() override { qputenv("PATH", savedPath); }

    // A tool that answers `output` with `exitCode`, only when called with the expected arguments in the C locale.
    void addTool(const QString &name, const QString &expectedArgs, const QString &output, int exitCode = 0) {
        QFile f(tools.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script exits 7 if its arguments differ from the expected ones and 8 if LC_ALL is not
        // C. Otherwise it prints the output through printf and exits with the given code. Because
        // the output passes through printf inside single quotes, callers write "\\n" for a newline
        // and "%%" for a percent sign.
        f.write(QStringLiteral("#!/bin/sh\n"
                               "[ \"$*\" = \"%1\" ] || exit 7\n"
                               "[ \"$LC_ALL\" = C ] || exit 8\n"
                               "printf '%2'\n"
                               "exit %3\n")
                    .arg(expectedArgs, output, QString::number(exitCode))
                    .toUtf8());
        f.close();
        // Owner execute permission is what lets the shell run the file as a tool.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The folder and its scripts are removed when the fixture is destroyed.
    QTemporaryDir tools;
    QByteArray savedPath;
    // The rig is built when the fixture is constructed, before SetUp changes PATH.
    ServiceRig rig{host::registerOutputVolume, QStringLiteral("output_volume")};
};

// These are the exact strings each script compares with "$*"; any other arguments make it exit 7.
const QString kPactlArgs = QStringLiteral("get-sink-volume @DEFAULT_SINK@");
const QString kWpctlArgs = QStringLiteral("get-volume @DEFAULT_AUDIO_SINK@");

// The folder is empty, so neither tool exists and the result is "unavailable".
TEST_F(OutputVolumeServiceTest, NoSoundServerToolIsUnavailable) {
    const auto outcome = settle(OutputVolumeClient::getVolume());
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->code(), QStringLiteral("unavailable"));
}

TEST_F(OutputVolumeServiceTest, ReadsThePulseAudioDefaultSink) {
    // Both channels at 32768 give 32768 / 65536 = 0.5.
    addTool("pactl", kPactlArgs,
            "Volume: front-left: 32768 /  50%% / -18.06 dB,   front-right: 32768 /  50%% / -18.06 dB\\n"
            "        balance 0.00\\n");
    EXPECT_DOUBLE_EQ(ZEN_AWAIT_OK(OutputVolumeClient::getVolume()), 0.5);
}

TEST_F(OutputVolumeServiceTest, FallsBackToWirePlumberWhenPulseAudioFails) {
    // pactl exits 1, so the answer comes from wpctl. A muted sink still reports its 0.30 level.
    addTool("pactl", kPactlArgs, "Connection failure: Connection refused\\n", 1);
    addTool("wpctl", kWpctlArgs, "Volume: 0.30 [MUTED]\\n");
    EXPECT_DOUBLE_EQ(ZEN_AWAIT_OK(OutputVolumeClient::getVolume()), 0.30);
}

TEST_F(OutputVolumeServiceTest, UnreadableAnswersAreUnavailable) {
    // pactl exits 0 with an unreadable answer, and wpctl prints a readable value but exits 1.
    // Neither is accepted, so the result is "unavailable".
    addTool("pactl", kPactlArgs, "Volume: who knows\\n");
    addTool("wpctl", kWpctlArgs, "Volume: 0.30\\n", 1);
    const auto outcome = settle(OutputVolumeClient::getVolume());
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->code(), QStringLiteral("unavailable"));
}

TEST_F(OutputVolumeServiceTest, SettingTheVolumeIsNotImplemented) {
    // Only reading is supported; setting the volume answers not-implemented.
    const auto outcome = settle(OutputVolumeClient::setVolume(0.2));
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->code(), QStringLiteral("not-implemented"));
}

}  // namespace
