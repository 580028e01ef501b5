"""From float samples to a finished MP3: loudness normalisation, peak ceiling, encoding with lame.

The files are written at the mixer's own rate (44.1 kHz) with lame's gapless header, so the decoder
returns exactly the samples that were encoded: loops stay seamless and lengths stay exact.
"""
import os
import subprocess
import tempfile
import wave

import numpy as np

from .audio_dsp import RATE, fft_filter

CEILING_DB = -1.5   # sample peak aimed at before encoding
LIMIT_DB = -1.1     # decoded peak that is still accepted; above it the file is encoded again quieter
LAME = ["lame", "--quiet", "--noreplaygain", "-m", "m", "-V", "2"]


def db(x):
    return 20.0 * np.log10(max(float(x), 1e-12))


def _weighting(f):
    """Rough loudness weighting: low rumble counts less, presence (2-5 kHz) a little more."""
    hp = 1.0 / np.sqrt(1.0 + (60.0 / np.maximum(f, 1e-3)) ** 4)
    shelf = 1.0 + 0.58 * (f ** 2 / (f ** 2 + 1500.0 ** 2))  # +4 dB above ~2 kHz
    return hp * shelf


def loudness_db(x, gated=True):
    """Gated mean power of 50 ms blocks (weighted), in dB relative to full scale: silence between
    sounds does not pull the figure down, so short blips and long loops compare fairly. A background
    loop plays on and on, its pauses included, so it is measured ungated, as a whole cycle."""
    if len(x) == 0:
        return -120.0
    w = fft_filter(np.asarray(x, dtype=float), _weighting)
    if not gated:
        return 10.0 * np.log10(max(float(np.mean(w ** 2)), 1e-12))
    blk = int(0.05 * RATE)
    hop = blk // 2
    if len(w) < blk:
        powers = np.array([np.mean(w ** 2)])
    else:
        starts = range(0, len(w) - blk + 1, hop)
        powers = np.array([np.mean(w[s:s + blk] ** 2) for s in starts])
    powers = powers[powers > 1e-7]
    if len(powers) == 0:
        return -120.0
    gate = np.mean(powers) * 0.1
    kept = powers[powers >= gate]
    return 10.0 * np.log10(np.mean(kept))


def limit(x, ceiling):
    """Peak limiter: a smooth gain curve that never lets |x| pass the ceiling; it reacts 3 ms ahead
    and recovers over ~25 ms, so a snap or pluck keeps its shape while it is held down."""
    need = np.minimum(1.0, ceiling / np.maximum(np.abs(x), 1e-12))
    w = max(3, int(0.003 * RATE)) | 1
    padded = np.pad(need, (w, w), constant_values=1.0)
    g = np.lib.stride_tricks.sliding_window_view(padded, 2 * w + 1).min(axis=1)
    g = np.convolve(np.pad(g, (w, w), mode="edge"), np.hanning(w + 2)[1:-1] / np.hanning(w + 2)[1:-1].sum(), "valid")
    g = g[:len(x)] if len(g) >= len(x) else np.pad(g, (0, len(x) - len(g)), constant_values=1.0)
    release = np.exp(-1.0 / (0.025 * RATE))
    # slow recovery: a gain that drops follows at once, one that rises does so gradually (blockwise)
    out = g.copy()
    blk = int(0.005 * RATE)
    level = 1.0
    for s in range(0, len(out), blk):
        seg = out[s:s + blk]
        target = float(seg.min())
        level = min(target, 1.0 - (1.0 - level) * release ** blk)
        out[s:s + blk] = np.minimum(seg, level)
    return x * out


def finish(x, target_db, max_limit_db=9.0, gated=True):
    """Removes DC, scales to the target loudness, then holds peaks under the ceiling: up to
    max_limit_db of limiting for snappy sounds, beyond that the whole sound is lowered instead.
    gated: how the loudness is measured (see loudness_db)."""
    x = np.asarray(x, dtype=float)
    x = x - np.mean(x)
    peak = np.max(np.abs(x)) if len(x) else 0.0
    if peak <= 0:
        raise ValueError("silent sound")
    ceiling = 10 ** (CEILING_DB / 20)
    x = x * 10 ** ((target_db - loudness_db(x, gated)) / 20)
    over = np.max(np.abs(x)) / ceiling
    if over > 10 ** (max_limit_db / 20):
        x = x * 10 ** (max_limit_db / 20) / over
    if over > 1.0:
        x = limit(x, ceiling * 0.995)
    return x


def pcm16(x):
    return np.clip(np.round(x * 32767.0), -32768, 32767).astype("<i2")


def wav_bytes(x):
    import io
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm16(x).tobytes())
    return buf.getvalue()


def _run(args):
    subprocess.run(args, check=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.PIPE)


def decode(mp3_path):
    """Decodes with lame's own decoder (honours the gapless header), as float samples."""
    with tempfile.TemporaryDirectory(prefix="toyphone-snd-") as tmp:
        out = os.path.join(tmp, "d.wav")
        _run(["lame", "--quiet", "--decode", mp3_path, out])
        with wave.open(out, "rb") as w:
            data = w.readframes(w.getnframes())
            ch = w.getnchannels()
        s = np.frombuffer(data, dtype="<i2").astype(float) / 32768.0
        return s[::ch]


def encode(x):
    """MP3 bytes of x; re-encodes a little quieter while the decoded peak passes LIMIT_DB.

    The gapless header must give back exactly len(x) samples: without it a decoder plays the
    encoder's delay and padding (some 35 ms of silence) at every turn of a loop."""
    with tempfile.TemporaryDirectory(prefix="toyphone-snd-") as tmp:
        src, dst = os.path.join(tmp, "s.wav"), os.path.join(tmp, "s.mp3")
        for _ in range(4):
            with open(src, "wb") as f:
                f.write(wav_bytes(x))
            _run(LAME + [src, dst])  # a file, not a pipe: lame writes the gapless header at the end
            decoded = decode(dst)
            if len(decoded) != len(x):
                raise RuntimeError(f"lame's gapless header gives {len(decoded)} samples for {len(x)}")
            peak = db(np.max(np.abs(decoded)))
            if peak <= LIMIT_DB:
                break
            x = x * 10 ** ((LIMIT_DB - 0.3 - peak) / 20)
        with open(dst, "rb") as f:
            return f.read()
