#!/usr/bin/python3
"""Measures the catalogue's MP3 files the way a listener's tools would, independently of the generator.

    catalogue_audio.py check DIR    checks format, length, tempo, loudness and peaks; exit status 1 on failure
    catalogue_audio.py table DIR    prints the README's table (Markdown)

Needs sox (with MP3 support), aubio and numpy (a dependency of aubio's tools).
"""
import math
import os
import re
import subprocess
import sys

import numpy as np

RATE = 48000

# id, file, catalogue bpm, target length in seconds, has a beat
TRACKS = [
    (1, "jazz_cafe.mp3", 95, 100, True),
    (2, "lounge_dinner.mp3", 78, 100, True),
    (3, "bossa_nova.mp3", 110, 100, True),
    (4, "zen_spa.mp3", 65, 90, False),
    (5, "chill_soft.mp3", 78, 100, True),
    (6, "pop_shopping.mp3", 105, 100, True),
    (7, "elegant_lounge.mp3", 72, 100, True),
    (8, "electro_workout.mp3", 124, 100, True),
    (9, "deep_house.mp3", 118, 100, True),
    (10, "urban.mp3", 88, 100, True),
    (11, "the_trip.mp3", 100, 374, True),
]

TEMPO_TOLERANCE = 0.03
LENGTH_TOLERANCE_S = 2.0
LOUDNESS_SPREAD_LU = 2.0
PEAK_LIMIT_DBFS = -0.3  # decoders clip at full scale: stay clearly below it


def run(*args):
    return subprocess.run(args, check=True, capture_output=True).stdout


# --- MPEG frame headers -------------------------------------------------------------------------

BITRATES_V1_L3 = [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0]
SAMPLE_RATES_V1 = [44100, 48000, 32000, 0]


def frames(data):
    """Yields (offset, bitrate kbps, sample rate, channels, size) for each MPEG-1 layer III frame."""
    pos = 0
    if data[:3] == b"ID3":
        size = (data[6] << 21) | (data[7] << 14) | (data[8] << 7) | data[9]
        pos = 10 + size
    while pos + 4 <= len(data):
        h = int.from_bytes(data[pos:pos + 4], "big")
        if (h >> 21) & 0x7FF != 0x7FF or (h >> 19) & 3 != 3 or (h >> 17) & 3 != 1:
            raise ValueError(f"not an MPEG-1 layer III frame at byte {pos}")
        bitrate = BITRATES_V1_L3[(h >> 12) & 0xF]
        rate = SAMPLE_RATES_V1[(h >> 10) & 3]
        padding = (h >> 9) & 1
        channels = 1 if (h >> 6) & 3 == 3 else 2
        size = 144000 * bitrate // rate + padding
        if size <= 4:
            raise ValueError(f"bad frame size at byte {pos}")
        yield pos, bitrate, rate, channels, size
        pos += size


def probe(path):
    with open(path, "rb") as f:
        data = f.read()
    headers = list(frames(data))
    first = headers[0]
    tag = data[first[0]:first[0] + first[4]]
    return {
        "rates": {h[2] for h in headers},
        "channels": {h[3] for h in headers},
        "bitrates": {h[1] for h in headers[1:]},
        "vbr_header": b"Xing" in tag,
        "size": len(data),
    }


# --- Decoding and measures ---------------------------------------------------------------------

def decode(path):
    """The file decoded by sox to 48 kHz stereo float samples, shape (frames, 2)."""
    raw = run("sox", path, "-t", "f32", "-r", str(RATE), "-c", "2", "-")
    return np.frombuffer(raw, dtype="<f4").reshape(-1, 2)


def k_weighted(path):
    """The same, through the two K-weighting filters of ITU-R BS.1770 (48 kHz coefficients)."""
    raw = run("sox", path, "-t", "f32", "-r", str(RATE), "-c", "2", "-",
              "biquad", "1.53512485958697", "-2.69169618940638", "1.19839281085285",
              "1", "-1.69065929318241", "0.73248077421585",
              "biquad", "1.0", "-2.0", "1.0", "1", "-1.99004745483398", "0.99007225036621")
    return np.frombuffer(raw, dtype="<f4").reshape(-1, 2).astype(np.float64)


def integrated_loudness(path):
    """Gated integrated loudness in LUFS (400 ms blocks, 75 % overlap, -70 LUFS and -10 LU gates)."""
    power = (k_weighted(path) ** 2).sum(axis=1)
    block, hop = int(0.4 * RATE), int(0.1 * RATE)
    cumulative = np.concatenate(([0.0], np.cumsum(power)))
    starts = np.arange(0, len(power) - block + 1, hop)
    means = (cumulative[starts + block] - cumulative[starts]) / block
    lufs = lambda p: -0.691 + 10 * np.log10(np.maximum(p, 1e-20))
    gated = means[lufs(means) > -70]
    relative = lufs(gated.mean()) - 10
    return float(lufs(gated[lufs(gated) > relative].mean()))


def fold(bpm, expected):
    """Moves a tempo by octaves into [expected/sqrt 2, expected*sqrt 2): another metrical level."""
    while bpm < expected / math.sqrt(2):
        bpm *= 2
    while bpm >= expected * math.sqrt(2):
        bpm /= 2
    return bpm


def aubio_tempo(path):
    out = run("aubio", "tempo", "-i", path).decode()
    match = re.search(r"([\d.]+) bpm", out)
    return float(match.group(1)) if match else None


def onset_interval_tempo(path, expected):
    """Tempo from the intervals between aubio's onsets (every pair up to 2.5 s apart, so that a swung
    subdivision does not outvote the beat), each folded into the octave around the expected tempo; the
    densest 1-BPM window of the folded values wins."""
    times = np.array([float(t) for t in run("aubio", "onset", "-i", path).split()])
    intervals = []
    for i, t in enumerate(times):
        later = times[i + 1:]
        intervals.extend(later[(later - t) <= 2.5] - t)
    intervals = np.array([i for i in intervals if i > 0.1])
    folded = np.array([fold(60.0 / i, expected) for i in intervals])
    candidates = np.arange(expected / math.sqrt(2), expected * math.sqrt(2), 0.1)
    counts = [np.count_nonzero(np.abs(folded - c) <= 0.5) for c in candidates]
    best = candidates[int(np.argmax(counts))]
    return float(np.median(folded[np.abs(folded - best) <= 0.5]))


def detect_tempo(path, expected):
    """(bpm, aubio's raw bpm, onset-interval bpm): aubio's beat tracker folded to the nearest octave
    when it lands within tolerance, otherwise the onset-interval method (aubio's tracker may lock onto
    an unrelated level on clean synthetic material)."""
    raw = aubio_tempo(path)
    onsets = onset_interval_tempo(path, expected)
    if raw:
        folded = fold(raw, expected)
        if abs(folded - expected) <= TEMPO_TOLERANCE * expected:
            return folded, raw, onsets
    return onsets, raw, onsets


def measure(directory, track):
    ident, name, bpm, target, has_beat = track
    path = os.path.join(directory, name)
    info = probe(path)
    samples = decode(path)
    duration = float(run("soxi", "-D", path))
    peak = float(np.abs(samples).max())
    result = {
        "id": ident, "name": name, "bpm": bpm, "target": target, "has_beat": has_beat,
        "duration": duration, "peak_dbfs": 20 * math.log10(max(peak, 1e-12)),
        "loudness": integrated_loudness(path), **info,
    }
    if has_beat:
        result["detected_bpm"], result["aubio_bpm"], result["onset_bpm"] = detect_tempo(path, bpm)
    # Silence at either end: the first and last moments where the level exceeds -50 dBFS.
    level = np.abs(samples).max(axis=1)
    loud = np.nonzero(level > 10 ** (-50 / 20))[0]
    result["lead_silence"] = loud[0] / RATE if len(loud) else duration
    result["tail_silence"] = (len(level) - loud[-1]) / RATE if len(loud) else duration
    return result


def problems(results):
    found = []
    for r in results:
        n = r["name"]
        if r["rates"] != {RATE}:
            found.append(f"{n}: sample rates {sorted(r['rates'])}, expected 48000")
        if r["channels"] != {2}:
            found.append(f"{n}: not stereo")
        if not r["vbr_header"] or len(r["bitrates"]) < 2:
            found.append(f"{n}: not variable bit rate (Xing header {r['vbr_header']}, bitrates {sorted(r['bitrates'])})")
        if abs(r["duration"] - r["target"]) > LENGTH_TOLERANCE_S:
            found.append(f"{n}: lasts {r['duration']:.2f} s, expected {r['target']} ± {LENGTH_TOLERANCE_S} s")
        if r["has_beat"] and abs(r["detected_bpm"] - r["bpm"]) > TEMPO_TOLERANCE * r["bpm"]:
            found.append(f"{n}: tempo {r['detected_bpm']:.1f} BPM (aubio tempo {r['aubio_bpm']}, onset intervals"
                         f" {r['onset_bpm']:.1f}), catalogue {r['bpm']}")
        if r["peak_dbfs"] > PEAK_LIMIT_DBFS:
            found.append(f"{n}: peak {r['peak_dbfs']:.2f} dBFS, must stay below {PEAK_LIMIT_DBFS}")
        if r["lead_silence"] > 0.5 or r["tail_silence"] > 0.5:
            found.append(f"{n}: silence at the ends ({r['lead_silence']:.2f} s, {r['tail_silence']:.2f} s)")
    loudness = [r["loudness"] for r in results]
    if max(loudness) - min(loudness) > LOUDNESS_SPREAD_LU:
        found.append(f"loudness spread {max(loudness) - min(loudness):.2f} LU > {LOUDNESS_SPREAD_LU} LU")
    return found


def table(results):
    lines = ["| id | file | catalogue bpm | detected bpm | `aubio tempo` (raw) | onset intervals | duration"
             " | loudness | peak | size |",
             "|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|"]
    for r in results:
        if r["has_beat"]:
            raw = f"{r['aubio_bpm']:.1f}" if r["aubio_bpm"] else "—"
            tempo = f"{r['detected_bpm']:.1f} | {raw} | {r['onset_bpm']:.1f}"
        else:
            tempo = "no beat | — | —"
        lines.append(f"| {r['id']} | `{r['name']}` | {r['bpm']} | {tempo} | {r['duration']:.1f} s"
                     f" | {r['loudness']:.1f} LUFS | {r['peak_dbfs']:.1f} dBFS | {r['size'] / 1e6:.2f} MB |")
    return "\n".join(lines)


def main(argv):
    if len(argv) != 3 or argv[1] not in ("check", "table"):
        print(__doc__, file=sys.stderr)
        return 2
    results = [measure(argv[2], t) for t in TRACKS]
    if argv[1] == "table":
        print(table(results))
        return 0
    print(table(results))
    found = problems(results)
    for p in found:
        print("FAIL:", p)
    print("catalogue audio: ok" if not found else f"catalogue audio: {len(found)} problem(s)")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
