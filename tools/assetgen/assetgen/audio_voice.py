"""Spoken lines through espeak-ng: one voice and pitch per character, brought to the mixer's rate."""
import os
import subprocess
import tempfile
import wave

import numpy as np

from . import audio_dsp as d


def speak(text, voice="en+f3", pitch=50, speed=150, gap=0):
    """Samples of `text` spoken by espeak-ng (its words are given as data, never through a shell)."""
    with tempfile.TemporaryDirectory(prefix="toyphone-voice-") as tmp:
        out = os.path.join(tmp, "v.wav")
        args = ["espeak-ng", "-v", voice, "-p", str(int(pitch)), "-s", str(int(speed)), "-g", str(int(gap)),
                "-w", out, "--", text]
        subprocess.run(args, check=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.PIPE)
        with wave.open(out, "rb") as w:
            rate = w.getframerate()
            x = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(float) / 32768.0
    return trim(resample(x, rate))


def resample(x, rate):
    """Band-limited change of rate (FFT, zero padded so the ends do not wrap)."""
    if rate == d.RATE or len(x) == 0:
        return x
    pad = 1024
    y = np.concatenate([np.zeros(pad), x, np.zeros(pad)])
    m = int(round(len(y) * d.RATE / rate))
    bins = np.fft.rfft(y)
    out = np.zeros(m // 2 + 1, dtype=complex)
    k = min(len(bins), len(out))
    out[:k] = bins[:k]
    z = np.fft.irfft(out, m) * (m / len(y))
    p = int(round(pad * d.RATE / rate))
    return z[p:m - p]


def trim(x, floor=0.003):
    """Cuts the silence espeak leaves around the words, keeping a few milliseconds."""
    loud = np.nonzero(np.abs(x) > floor)[0]
    if len(loud) == 0:
        return x
    a = max(0, loud[0] - d.n_of(0.01))
    b = min(len(x), loud[-1] + d.n_of(0.03))
    return d.fade(x[a:b], 0.005, 0.02)


def brighten(x):
    """A touch of presence so the synthetic voice carries over music on a small speaker."""
    return x + 0.35 * d.bandpass(x, 2000, 5000)


def lines(parts, voice, pitch, speed, pause=0.35):
    """Several sentences with pauses between them, as one sound."""
    pieces = []
    for i, text in enumerate(parts):
        if i:
            pieces.append(d.silence(pause))
        pieces.append(speak(text, voice, pitch, speed))
    return brighten(d.concat(*pieces))
