#!/usr/bin/env python3
"""Writes tests/data/replays/main_scene_play.json: a child's first minute on the play screen.

The finger taps the palette button, pulls the monster in the middle of the strip up into
the front office and lets it go there, hides the strip with a tap on empty wall, walks to
the jail and on to the break room with the right arrow, and back to the front office with
the left arrow.

Positions are screen pixels (1920 x 1080, y up). The palette's button sits 2.5 units in
from the left edge and 0.8 units above the bottom while the strip is hidden; the shown
strip's monsters stand 0.3 units above the bottom, the middle one at the centre; the room
arrows are 150 pixels wide, 30 from the side, 60 above the middle.

    python3 tools/replays/main_scene_play.py            # rewrites the recording
    python3 tools/replays/main_scene_play.py --frames   # prints the frames it needs
"""

import sys

from replay_session import HEIGHT, PIXELS_PER_UNIT, WIDTH, Session

PALETTE_BUTTON = (2.5 * PIXELS_PER_UNIT, 0.8 * PIXELS_PER_UNIT)
MIDDLE_MONSTER = (WIDTH / 2, 1.3 * PIXELS_PER_UNIT)
ARROW_RIGHT = (WIDTH - 30 - 75, HEIGHT / 2 + 60)
ARROW_LEFT = (30 + 75, HEIGHT / 2 + 60)
EMPTY_WALL = (WIDTH * 0.7, HEIGHT * 0.85)


class Play(Session):
    def __init__(self, start_seconds):
        super().__init__(start_seconds)
        self.marks = []

    def mark(self, what):
        self.marks.append((self.frame, what))

    def tap(self, pixel):
        self.send("down", pixel)
        self.frame += 2
        self.send("up", pixel)


def play():
    s = Play(1.0)
    s.tap(PALETTE_BUTTON)
    s.wait(1.0)
    s.mark("palette shown")
    s.send("down", MIDDLE_MONSTER)
    lifted = (MIDDLE_MONSTER[0] + 150, MIDDLE_MONSTER[1] + 6.5 * PIXELS_PER_UNIT)
    s.glide(MIDDLE_MONSTER, lifted, 24)
    s.wait(0.6)
    s.mark("monster pulled out")
    s.send("up", lifted)
    s.wait(1.5)
    s.mark("monster in the front office")
    s.tap(EMPTY_WALL)
    s.wait(1.0)
    s.tap(ARROW_RIGHT)
    s.wait(1.0)
    s.mark("jail")
    s.tap(ARROW_RIGHT)
    s.wait(1.0)
    s.mark("break room")
    s.tap(ARROW_LEFT)
    s.wait(1.0)
    s.tap(ARROW_LEFT)
    s.wait(1.0)
    s.mark("front office again")
    return s


def main():
    session = play()
    if "--frames" in sys.argv[1:]:
        for frame, what in session.marks:
            print(frame, what)
        return
    session.write("main_scene_play.json", "Scenes/MainScene")


if __name__ == "__main__":
    main()
