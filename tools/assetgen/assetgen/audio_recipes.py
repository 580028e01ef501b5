"""Which recipe makes which sound file: a table of name patterns, each naming a maker and its arguments.

A recipe is plain data (maker name, argument list, loudness class), so its hash is the stamp of the file."""
import re

from . import audio_animals as animals
from . import audio_instruments as ins
from . import audio_reactions as reactions
from . import audio_screens as scr
from . import audio_talk as talk
from . import audio_tunes as tunes

MAKERS = {
    "splash": scr.splash, "tap": scr.tap, "home_loading": scr.home_loading, "warning": scr.warning,
    "error": scr.error, "dialer_loading": scr.dialer_loading, "key_tap": scr.key_tap, "deleting": scr.deleting,
    "dial_tap": scr.dial_tap, "ring": scr.ring, "missed_alert": scr.missed_alert, "ringing": scr.ringing_loop,
    "transition": scr.transition, "disconnect": scr.disconnect, "list_open": scr.list_open,
    "message_sent": scr.message_sent, "message_entry": scr.message_entry, "keypad_slide": scr.keypad_slide,
    "soft_tick": scr.soft_tick, "empty_tap": scr.empty_tap, "low_battery": scr.low_battery, "charged": scr.charged,
    "instrument_change": scr.instrument_change, "popup": scr.popup, "balloon_blast": scr.balloon_blast,
    "bubble_blast": scr.bubble_blast, "selecting": scr.selecting, "lullaby": scr.lullaby, "bed": scr.bed,
    "low_battery_bed": scr.low_battery_bed, "charging_bed": scr.charging_bed,
    "note": lambda s, instrument, key: ins.note(instrument, key),
    "tune": lambda s, instrument, seconds: tunes.tune(instrument, seconds, s),
    "entry": talk.entry, "talking": talk.talking, "smiley": talk.smiley, "text": talk.text_message,
    "animal": animals.animal_sound, "reaction": reactions.reaction, "idle": reactions.idle,
}

# Loudness classes (dB on the encoder's loudness scale): background loops sit under the effects and
# voices that play over them.
LOUDNESS = {"fx": -16.0, "bed": -19.0, "soft": -20.0}

# Effects that answer in passing sit under the ones a control plays.
SOFT = {"empty_tap": "soft"}

# Pause kept before the sound at the start of a loop, in seconds: the talking loop follows the greeting
LOOP_LEAD = {"talking": 0.5}

# (pattern over the path below "sound/", maker, arguments from the match) - first match wins
TABLE = [
    (r"splash/splash_screen", "splash", lambda m: []),
    (r"home/button_tap", "tap", lambda m: []),
    (r"home/home_screen_loading", "home_loading", lambda m: []),
    (r"home/home_screen_default", "bed", lambda m: ["home"]),
    (r"warning_message", "warning", lambda m: []),
    (r"effects/misc/error", "error", lambda m: []),
    (r"effects/misc/empty_tap", "empty_tap", lambda m: []),
    (r"dialer/dialer_screen_loading_(\d+)", "dialer_loading", lambda m: [int(m[1])]),
    (r"dialer/dialer_screen_default", "bed", lambda m: ["dialer"]),
    (r"dialer/number_tapping_(\d+)", "key_tap", lambda m: [int(m[1])]),
    (r"dialer/number_deleting", "deleting", lambda m: []),
    (r"dialer/dial_button_tap", "dial_tap", lambda m: []),
    (r"incoming/incoming_call_ring_(\d+)", "ring", lambda m: [int(m[1])]),
    (r"miss_call/missed_call_alert", "missed_alert", lambda m: []),
    (r"ringing/ringing", "ringing", lambda m: []),
    (r"ringing/transition", "transition", lambda m: []),
    (r"ringing/call_disconnect", "disconnect", lambda m: []),
    (r"calling/character_entry_(\d+)", "entry", lambda m: _character(int(m[1]), True)),
    (r"calling/character_sound_(\d+)", "talking", lambda m: _character(int(m[1]), False)),
    (r"contact/contact_list_open", "list_open", lambda m: []),
    (r"contact/contact_list_default", "bed", lambda m: ["contact"]),
    (r"message/smiley_sound_(\d+)", "smiley", lambda m: [int(m[1])]),
    (r"message/text(\d+)", "text", lambda m: [_message_words(int(m[1]))]),
    (r"message/message_sent", "message_sent", lambda m: []),
    (r"message/message_entry", "message_entry", lambda m: []),
    (r"message/key_pad_sliding", "keypad_slide", lambda m: []),
    (r"message/key_tap", "soft_tick", lambda m: []),
    (r"message/message_screen_default", "bed", lambda m: ["message"]),
    (r"low_battery/low_battery_sound", "low_battery", lambda m: []),
    (r"low_battery/low_battery_default", "low_battery_bed", lambda m: []),
    (r"low_battery/battery_charging", "charging_bed", lambda m: []),
    (r"low_battery/battery_charged", "charged", lambda m: []),
    (r"music/([a-z_]+)/note(\d)", "note", lambda m: [m[1], int(m[2])]),
    (r"music/music_instrument_changing", "instrument_change", lambda m: []),
    (r"music/popup_in", "popup", lambda m: [True]),
    (r"music/popup_out", "popup", lambda m: [False]),
    (r"music/music_screen_default", "bed", lambda m: ["music"]),
    (r"game/game_screen_default", "bed", lambda m: ["game"]),
    (r"game/ballon_default", "bed", lambda m: ["balloon"]),
    (r"game/balloon_blast_(\d)", "balloon_blast", lambda m: [int(m[1])]),
    (r"game/bubble_blast_(\d)", "bubble_blast", lambda m: [int(m[1])]),
    (r"animal_sound/([a-z]+)", "animal", lambda m: [m[1]]),
    (r"game/([a-z]+)/default", "idle", lambda m: [m[1]]),
    (r"game/([a-z]+)/([a-z_]+)", "reaction", lambda m: [m[1], m[2]]),
    (r"language_selection/selecting_language", "selecting", lambda m: []),
    (r"sleep/lullaby", "lullaby", lambda m: []),
]


def _character(n, greeting):
    from .cast import CHARACTERS  # the roster shared with the art: name and voice pitch per character
    _skin, _face, _c1, _c2, pitch, name = CHARACTERS[n - 1]
    return [n - 1, talk.greeting(name), pitch] if greeting else [n - 1, pitch]


def _message_words(n):
    from .textures import MESSAGE_TEXTS  # the words drawn on text picture n
    return MESSAGE_TEXTS[n - 1][0]


def recipe(path, tunes_table):
    """(maker, args, loudness class) for an inventory path such as "sound/home/button_tap.mp3"."""
    if path in tunes_table:
        return "tune", [path.rsplit("/", 1)[1][:-4], float(tunes_table[path])], "fx"
    name = path[len("sound/"):-len(".mp3")]
    for pattern, maker, args in TABLE:
        m = re.fullmatch(pattern, name)
        if m:
            cls = "bed" if maker in ("bed", "low_battery_bed", "charging_bed", "idle", "lullaby") else SOFT.get(maker, "fx")
            return maker, args(m), cls
    raise KeyError(f"no sound recipe for {path}")
