#!/usr/bin/env python3
"""Runs our player (bench_player) and the mpv command line on the same loopback clip, with the same engine
options: open to first frame, and CPU seconds over 5 s of playback after the first frame. Prints both ratios
(ours / mpv; goal at most 1.3 each)."""
import os, re, signal, statistics, subprocess, sys, tempfile, time

def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

def stop(p):
    p.send_signal(signal.SIGTERM)
    try:
        p.wait(5)
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait()

SHOWN = set()

def ours(binary, url, ca):
    p = subprocess.Popen([binary, url, ca], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    m = None
    seen = []
    # The build type and renderer lines come first.
    for line in p.stdout:
        m = re.search(r"first-frame ms=([\d.]+)", line)
        if m:
            break
        seen.append(line.strip())
        if line.startswith(("build type:", "renderer:")) and line.strip() not in SHOWN:
            SHOWN.add(line.strip())
            print(line.strip(), flush=True)
    if not m:
        stop(p)
        raise SystemExit(f"FAILED: bench_player gave no first frame: {seen!r}")
    cpu0 = cpu_seconds(p.pid)
    time.sleep(5)
    cpu1 = cpu_seconds(p.pid)
    stop(p)
    return float(m.group(1)), cpu1 - cpu0

# The controller's engine options, as command-line options.
MPV_OPTIONS = [
    "--no-config", "--load-scripts=no", "--osc=no", "--ytdl=no", "--tls-verify=yes", "--load-unsafe-playlists=no",
    "--demuxer-max-bytes=33554432", "--demuxer-max-back-bytes=33554432",
    "--demuxer-lavf-o=seg_max_retry=5,strict=experimental,protocol_whitelist=[udp,rtp,tcp,tls,data,http,https,crypto]",
    "--hwdec=no", "--idle=no", "--keep-open=yes", "--network-timeout=5", "--cache=yes", "--cache-on-disk=yes",
    "--hr-seek=yes", "--hr-seek-framedrop=no", "--audio-display=no", "--dither=no", "--scale=bilinear",
    "--dscale=bilinear", "--correct-downscaling=no", "--linear-downscaling=no", "--sigmoid-upscaling=no",
    "--hdr-compute-peak=no", "--subs-with-matching-audio=yes", "--sub-visibility=no", "--ao=null",
    "--vo=gpu", "--gpu-sw=yes", "--geometry=640x360", "--input-default-bindings=no",
]

def stamps(log):
    opened = first = None
    for line in log.splitlines():
        m = re.match(r"\[\s*([\d.]+)\]", line)
        if not m:
            continue
        if opened is None and "Opening http" in line:
            opened = float(m.group(1))
        if first is None and opened is not None and "first video frame after restart shown" in line:
            first = float(m.group(1))
    return opened, first

def mpv(url, ca, cache):
    log = tempfile.mktemp(suffix=".log")
    p = subprocess.Popen(["mpv", *MPV_OPTIONS, f"--tls-ca-file={ca}", f"--cache-dir={cache}", f"--log-file={log}", url],
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.time() + 30
    opened = first = None
    while time.time() < deadline:
        if os.path.exists(log):
            with open(log, errors="replace") as f:
                opened, first = stamps(f.read())
            if first is not None:
                break
        time.sleep(0.005)
    if first is None:
        stop(p)
        raise SystemExit("FAILED: mpv showed no first frame (see " + log + ")")
    with open(log, errors="replace") as f:
        vo = next((l.strip() for l in f if "GL_RENDERER" in l), None)
    if vo and "mpv " + vo not in SHOWN:
        SHOWN.add("mpv " + vo)
        print("mpv renderer: " + re.sub(r"^\[\s*[\d.]+\]\s*", "", vo), flush=True)
    cpu0 = cpu_seconds(p.pid)
    time.sleep(5)
    cpu1 = cpu_seconds(p.pid)
    stop(p)
    os.unlink(log)
    return (first - opened) * 1000, cpu1 - cpu0

def main():
    binary, url, ca, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    cache = tempfile.mkdtemp()
    o, m = [], []
    for i in range(runs):
        o.append(ours(binary, url, ca))
        m.append(mpv(url, ca, cache))
        print(f"run {i + 1}: ours first frame {o[-1][0]:.0f} ms, cpu {o[-1][1]:.2f} s | "
              f"mpv first frame {m[-1][0]:.0f} ms, cpu {m[-1][1]:.2f} s", flush=True)
    of, oc = statistics.median(x[0] for x in o), statistics.median(x[1] for x in o)
    mf, mc = statistics.median(x[0] for x in m), statistics.median(x[1] for x in m)
    print(f"median open to first frame: ours {of:.0f} ms, mpv {mf:.0f} ms, ratio {of / mf:.2f} (goal <= 1.3)")
    print(f"median CPU over 5 s of playback: ours {oc:.2f} s, mpv {mc:.2f} s, ratio {oc / mc:.2f} (goal <= 1.3)")

main()
