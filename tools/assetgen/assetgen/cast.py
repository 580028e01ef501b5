"""The ten characters, the animals and the instruments: the faces and colours art is made of."""

# Character skins in roster order: emoji face, main colour, light colour, voice pitch (espeak 0..99), name.
CHARACTERS = [
    ("gigi", "\U0001F467", "#ff6fb5", "#ffd3ea", 82, "Gigi"),
    ("chi-chi", "\U0001F425", "#ffc21a", "#fff0b8", 95, "Chi-Chi"),
    ("pet-a-peter", "\U0001F436", "#b7773c", "#f2dcc2", 45, "Peter"),
    ("lel-io", "\U0001F438", "#3dbb4e", "#cdf3c6", 60, "Lelio"),
    ("willie-wee", "\U0001F437", "#f58fa0", "#ffe0e6", 70, "Willie Wee"),
    ("gaga", "\U0001F986", "#1aa7a1", "#c5f1ee", 88, "Gaga"),
    ("na-na", "\U0001F435", "#f08a24", "#ffe0bd", 75, "Nana"),
    ("moo", "\U0001F42E", "#8a63d2", "#e3d7fb", 25, "Moo"),
    ("lio", "\U0001F981", "#e0a010", "#fbe7b0", 35, "Lio"),
    ("daw", "\U0001F43C", "#4a78d6", "#d3e0fb", 55, "Daw"),
]

ANIMALS = {
    "elephant": ("\U0001F418", "#8fa3b8"), "kangaroo": ("\U0001F998", "#d08b4c"),
    "monkey": ("\U0001F412", "#9a6a3a"), "lion": ("\U0001F981", "#e8a317"),
    "parrot": ("\U0001F99C", "#2fb344"), "rabbit": ("\U0001F407", "#c9b8a8"),
    "giraffe": ("\U0001F992", "#e8b64c"), "tiger": ("\U0001F405", "#f08c1a"),
    "fish": ("\U0001F41F", "#3aa0e8"), "octopus": ("\U0001F419", "#e85a8a"),
}
# Where each animal lives: sky top, sky bottom, ground colour, decoration emoji.
HABITATS = {
    "elephant": ("#8fd3ff", "#fff3c4", "#e6c36a", ["\U0001F334", "\u2600\ufe0f", "\U0001F335"]),
    "kangaroo": ("#ffb36b", "#ffe7b8", "#d9844a", ["\U0001F335", "\u2600\ufe0f", "\U0001FAA8"]),
    "monkey": ("#7fd6a0", "#e4ffd8", "#4f9a3c", ["\U0001F334", "\U0001F34C", "\U0001F33F"]),
    "lion": ("#ffd27a", "#fff6d6", "#d9a441", ["\U0001F333", "\u2600\ufe0f", "\U0001F33E"]),
    "parrot": ("#6fd0c8", "#e0fff5", "#3e9d52", ["\U0001F334", "\U0001F33A", "\U0001F34D"]),
    "rabbit": ("#a8e2ff", "#f1fbff", "#7ccc5a", ["\U0001F955", "\U0001F337", "\U0001F33C"]),
    "giraffe": ("#9fdcff", "#fffbe0", "#c9b25a", ["\U0001F333", "\u2600\ufe0f", "\u2601\ufe0f"]),
    "tiger": ("#9ad77a", "#f0ffd8", "#5c9b3a", ["\U0001F33F", "\U0001F343", "\U0001F333"]),
    "fish": ("#1f7fd1", "#8fe0ff", "#e9d39a", ["\U0001FAB8", "\U0001F41A", "\U0001FAE7"]),
    "octopus": ("#2a5fc0", "#7fd3ff", "#e2c68e", ["\U0001F41A", "\U0001FAB8", "\U0001FAE7"]),
}

BUBBLE_ANIMALS = {
    "cat": "\U0001F431", "cow": "\U0001F42E", "dog": "\U0001F436", "elephant": "\U0001F418", "frog": "\U0001F438",
    "peacock": "\U0001F99A", "kangaroo": "\U0001F998", "lion": "\U0001F981", "monkey": "\U0001F435",
    "owl": "\U0001F989", "parrot": "\U0001F99C", "rabbit": "\U0001F430", "rooster": "\U0001F413",
    "tiger": "\U0001F42F", "zebra": "\U0001F993",
}

# Instrument skeleton name -> (sound folder, emoji or None when drawn, colour).
INSTRUMENTS = {
    "Drum": ("drum", "\U0001F941", "#e84a4a"),
    "bass_guitar": ("electric_guitar", "\U0001F3B8", "#3a6fe0"),
    "Harp": ("harp", None, "#d9a520"),
    "trumpet": ("trumpet", "\U0001F3BA", "#f2b21b"),
    "saxophone": ("saxophone", "\U0001F3B7", "#e0a81a"),
    "xylophone": ("xylophone", None, "#9b59d0"),
    "Guitar": ("guitar", "\U0001F3B8", "#e06a1a"),
    "Keybord": ("keyboard", "\U0001F3B9", "#404040"),
    "cat violin": ("violin", "\U0001F3BB", "#b5651d"),
    "flute": ("flute", "\U0001FA88", "#6a9bd8"),
    "Piano": ("piano", None, "#5a3520"),
}

BALLOON_COLOURS = {
    "balloon_blue": "#2f7de1", "balloon_green": "#34b84a", "balloon_orange": "#ff8a1f",
    "balloon_pink": "#ff6fb5", "balloon_purple": "#9255d6", "balloon_yellow": "#ffd21f", "balloon_red": "#e8333a",
}
BUBBLE_TINTS = {"bubble_animal1": "#7fd3ff", "bubble_animal2": "#ff9ad5", "bubble_animal3": "#9dffa8"}

PASTELS = ["#ff8fab", "#ffc46b", "#fff06b", "#8fe38f", "#6bd3ff", "#a99bff", "#ff9be0", "#7fe8d2", "#ffb38f",
           "#c3e86b", "#8fb8ff", "#e8a0ff"]
