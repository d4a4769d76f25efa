/*
 * Serves the getVolume method on the output_volume channel by running command-line sound tools.
 * Each call gets its own VolumeRead, parented to the registrar, which walks volumeTools in order.
 * A tool missing from PATH is skipped, and one that fails, times out or prints unparsed output
 * passes the call to the next tool. The first parsed volume answers success, and an empty list
 * ends in an unavailable error. Each VolumeRead deletes itself once it has answered.
 */
#include "output_volume.h"

#include "engine/registry.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <memory>

Q_LOGGING_CATEGORY(lcOutputVolume, "zentaphor.host.output_volume")

namespace host {

namespace {

constexpr double kPulseNormalVolume = 65536.0;  // PA_VOLUME_NORM, 100 %
// Each tool gets this long before it is killed; the kill is an abnormal exit, so the next tool is
// tried.
constexpr int kToolTimeoutMs = 3000;

// Returns all of output when it has no newline, so single-line output needs no trailing newline.
QString firstLine(const QString &output) {
    const qsizetype end = output.indexOf(QLatin1Char('\n'));
    return end < 0 ? output : output.left(end);
}

}  // namespace

std::optional<double> parsePactlVolume(const QString &output) {
    // Volume: front-left: 42597 /  65% / -11.23 dB,   front-right: 42597 /  65% / -11.23 dB
    static const QRegularExpression line(QStringLiteral("^Volume: (.+)$"));
    static const QRegularExpression channel(
        QStringLiteral("^\\s*[A-Za-z0-9-]+: +(\\d{1,10}) +/ +\\d{1,5}% +/ +(?:-?inf|-?\\d+(?:\\.\\d+)?) dB\\s*$"));
    const auto m = line.match(firstLine(output));
    if (!m.hasMatch()) return std::nullopt;
    // split always yields at least one piece, so the mean below never divides by zero.
    const QStringList channels = m.captured(1).split(QLatin1Char(','));
    double sum = 0;
    for (const QString &c : channels) {
        const auto cm = channel.match(c);
        // One unreadable channel rejects the whole output rather than averaging the rest.
        if (!cm.hasMatch()) return std::nullopt;
        sum += cm.captured(1).toDouble();
    }
    // Two channels at 42597 each give a mean of 42597, and 42597 / 65536 is about 0.65; a boosted
    // sink at 98304 gives 1.5, capped to 1.
    return std::min(1.0, sum / double(channels.size()) / kPulseNormalVolume);
}

std::optional<double> parseWpctlVolume(const QString &output) {
    // Volume: 0.40  or  Volume: 0.40 [MUTED]
    static const QRegularExpression line(QStringLiteral("^Volume: (\\d{1,3}(?:\\.\\d{1,6})?)(?: \\[MUTED\\])?\\s*$"));
    const auto m = line.match(firstLine(output));
    if (!m.hasMatch()) return std::nullopt;
    // wpctl already prints a fraction of 100 %, so only the cap applies; e.g. 1.25 gives 1.
    return std::min(1.0, m.captured(1).toDouble());
}

namespace {

// A tool to try: a name looked up on PATH, fixed arguments, and the parser that turns its output
// into a volume or none.
struct VolumeTool {
    const char *program;
    QStringList arguments;
    std::optional<double> (*parse)(const QString &);
};

// Fixed programs with fixed arguments; nothing of the caller's reaches a command line.
const QList<VolumeTool> &volumeTools() {
    // List order is priority: pactl is asked before wpctl.
    static const QList<VolumeTool> tools = {
        {"pactl", {QStringLiteral("get-sink-volume"), QStringLiteral("@DEFAULT_SINK@")}, parsePactlVolume},
        {"wpctl", {QStringLiteral("get-volume"), QStringLiteral("@DEFAULT_AUDIO_SINK@")}, parseWpctlVolume},
    };
    return tools;
}

// Asks the tools in turn, without blocking the event loop, until one answers a volume.
class VolumeRead : public QObject {
public:
    VolumeRead(engine::MethodResultPtr result, QObject *parent) : QObject(parent), m_result(std::move(result)) {}

    // m_index moves past each tool before it runs, so a later call to next resumes with the
    // following tool.
    void next() {
        const auto &tools = volumeTools();
        while (m_index < tools.size()) {
            const VolumeTool &tool = tools[m_index++];
            const QString path = QStandardPaths::findExecutable(QString::fromLatin1(tool.program));
            if (path.isEmpty()) continue;
            run(path, tool);
            return;
        }
        m_result->error(QStringLiteral("unavailable"), QStringLiteral("No sound server answered for the output volume."));
        deleteLater();
    }

private:
    void run(const QString &path, const VolumeTool &tool) {
        auto *process = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));  // untranslated labels, "." decimals
        process->setProcessEnvironment(env);
        process->setStandardInputFile(QProcess::nullDevice());
        auto *timeout = new QTimer(process);
        timeout->setSingleShot(true);
        connect(timeout, &QTimer::timeout, process, &QProcess::kill);
        const auto parse = tool.parse;
        const QString program = QString::fromLatin1(tool.program);
        auto done = [this, process, parse, program](bool started) {
            std::optional<double> volume;
            // Output is parsed only after a normal exit with code 0; a killed or crashed tool
            // gives no volume.
            if (started && process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0)
                volume = parse(QString::fromLocal8Bit(process->readAllStandardOutput()));
            // deleteLater, because this runs from the process's own signal.
            process->deleteLater();
            if (volume) {
                m_result->success(*volume);
                deleteLater();
                return;
            }
            qCDebug(lcOutputVolume) << "[OutputVolume]" << program << "gave no volume";
            next();
        };
        connect(process, &QProcess::finished, this, [done] { done(true); });
        // FailedToStart is followed by no finished signal, so it is handled here; other errors
        // still end in finished. Disconnecting first keeps done from running twice.
        connect(process, &QProcess::errorOccurred, this, [done, process](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) {
                process->disconnect();
                done(false);
            }
        });
        timeout->start(kToolTimeoutMs);
        process->start(path, tool.arguments, QIODevice::ReadOnly);
    }

    engine::MethodResultPtr m_result;
    qsizetype m_index = 0;
};

}  // namespace

void registerOutputVolume(engine::Registrar *registrar) {
    QPointer<QObject> owner(registrar);
    registrar->messenger()->setMethodHandler(
        QStringLiteral("zentaphor/output_volume"),
        [owner](const engine::MethodCall &call, engine::MethodResultPtr result) {
            if (call.method != QLatin1String("getVolume")) return result->notImplemented();
            // VolumeRead is parented to the owner, so once the registrar is gone the call ends
            // here.
            if (!owner) return result->error(QStringLiteral("unavailable"), QStringLiteral("The service is gone."));
            (new VolumeRead(std::move(result), owner))->next();
        });
}

}  // namespace host
