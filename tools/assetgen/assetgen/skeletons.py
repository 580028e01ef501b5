"""Which function draws which skeleton, and writing a skeleton's three files."""
from . import atlas, skel_chat, skel_phone, skel_play, spine
from .cast import BALLOON_COLOURS, BUBBLE_TINTS, INSTRUMENTS
from .skel_play import ANIMAL_TAPS

CALLERS = ["caller1_gigi", "caller2_chi-chi", "caller3_pet-a-peter", "caller4_lel-io", "caller5_willie-wee",
           "caller6_gaga", "caller7_na-na", "caller8_moo", "caller9_lio", "caller10_daw"]


def builders():
    b = {
        "splash_screen": skel_phone.splash_screen, "skeleton": skel_phone.press_effect,
        "common/new_game": skel_phone.new_game, "bg": skel_phone.bg, "home_screen": skel_phone.home_screen,
        "bird": skel_phone.bird, "dialer_screen": skel_phone.dialer_screen,
        "calling_screen": skel_phone.calling_screen, "character_screen_bg": skel_phone.character_screen_bg,
        "contactlist": skel_phone.contactlist,
        "chat_screen": skel_chat.chat_screen, "chat_screen_bg": skel_chat.chat_screen_bg,
        "message_keypad": skel_chat.message_keypad, "message_character": skel_chat.message_character,
        "message_style1": lambda: skel_chat.sticker("message_style1"),
        "message_style2": lambda: skel_chat.sticker("message_style2"),
        "low_battery_screen": skel_play.low_battery_screen, "battery_indicator": skel_play.battery_indicator,
        "music_screen": skel_play.music_screen, "musicbar": skel_play.musicbar,
        "game_selection": skel_play.game_selection,
    }
    for i, name in enumerate(CALLERS):
        b[name] = (lambda k=i: skel_phone.caller(k))
    for name in INSTRUMENTS:
        b[name] = (lambda n=name: skel_play.instrument(n))
    for name in BALLOON_COLOURS:
        b[name] = (lambda n=name: skel_play.balloon(n))
    for name in BUBBLE_TINTS:
        b[name] = (lambda n=name: skel_play.bubble(n))
    for name in ANIMAL_TAPS:
        b[name] = (lambda n=name: skel_play.animal(n))
    return b


def render(name, key):
    """Returns {relative path: bytes} of the skeleton `name`: scrambled JSON, atlas and pages."""
    from .textures import encode
    sk = builders()[name]()
    used = {k: sk.images[k] for k in sk.used_images()}
    base = name.rsplit("/", 1)[-1]
    folder = "animations/" + (name.rsplit("/", 1)[0] + "/" if "/" in name else "")
    text, pages = atlas.build(base, used)
    out = {f"animations/{name}.json": spine.encode(sk, key), f"animations/{name}.atlas": text.encode()}
    for page_name, img in pages:
        out[folder + page_name] = encode(page_name, img)
    return out


SOURCES = ["art", "atlas", "cast", "motion", "parts", "skel_chat", "skel_phone", "skel_play", "skeletons", "spine",
           "textures"]


def missing_names(sk, entry):
    """What the inventory lists for a skeleton but the drawing lacks, as 'kind name' strings."""
    have = {"skins": set(sk.skins), "animations": set(sk.animations), "slots": sk.slot_names,
            "bones": sk.bone_names}
    return [f"{kind[:-1]} {n}" for kind in have for n in entry.get(kind, []) if n not in have[kind]]


def _work(args):
    name, key, entry = args
    sk = builders()[name]()
    gaps = missing_names(sk, entry)
    if gaps:
        raise ValueError(f"skeleton {name} lacks " + ", ".join(gaps))
    return render(name, key)


class _Job:
    def __init__(self, key, entries):
        self.key, self.entries = key, entries

    def __call__(self, name):
        return _work((name, self.key, self.entries[name]))


def build(inventory, out, key, jobs):
    from . import stamps
    entries = {e["name"]: e for e in inventory["skeletons"]}
    from . import art
    src = stamps.digest(stamps.source_hash(*SOURCES), art.font_stamp())
    items = {n: stamps.digest(src, n, key, e) for n, e in entries.items()}
    built, total = stamps.run(out, "skeletons", jobs, items, _Job(key, entries))
    print(f"assetgen: skeletons: {built} of {total} rebuilt", flush=True)
