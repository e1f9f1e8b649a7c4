"""What the replay scripts share: the screen they play on, a finger's inputs frame by frame,
and writing them as a recording that `police-station --replay` reads."""

import json
import math
import os

STEP = 1.0 / 60.0
WIDTH, HEIGHT = 1920, 1080
PIXELS_PER_UNIT = HEIGHT / 10.0
HALF_VIEW = WIDTH / HEIGHT * 5.0
FINGER = 0


class Session:
    """One finger's inputs, written at the frame the session has reached."""

    def __init__(self, start_seconds):
        self.frame = round(start_seconds / STEP)
        self.inputs = []

    def send(self, kind, pixel):
        # The time rounded down, so that the input is due at the frame it was written for.
        time = math.floor(self.frame * STEP * 10000) / 10000
        self.inputs.append({"time": time, "type": kind, "pointer": FINGER,
                            "x": round(pixel[0], 1), "y": round(pixel[1], 1)})

    def wait(self, seconds):
        self.frame += round(seconds / STEP)

    def glide(self, start, end, steps):
        """Moves the finger from pixel `start` to `end`, one step a frame."""
        for i in range(1, steps + 1):
            self.frame += 1
            t = i / steps
            self.send("move", (start[0] + (end[0] - start[0]) * t, start[1] + (end[1] - start[1]) * t))

    def write(self, name, screen):
        """Writes the inputs to tests/data/replays/`name` as a recording of `screen`."""
        out = os.path.join(os.path.dirname(__file__), "..", "..", "tests", "data", "replays", name)
        lines = ",\n".join("  " + json.dumps(i) for i in self.inputs)
        with open(os.path.normpath(out), "w") as f:
            f.write('{"version": 1, "screen": "%s", "screenSize": [%d, %d],\n "inputs": [\n%s\n]}\n'
                    % (screen, WIDTH, HEIGHT, lines))
