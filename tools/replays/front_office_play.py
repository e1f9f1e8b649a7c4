#!/usr/bin/env python3
"""Writes tests/data/replays/front_office_play.json: a child's play in the front office.

The finger puts the mug from the wall shelf into the Blue Monster's left hand (held at
the screen's right edge until the room has scrolled to its right end), the police hat on
its head, scrolls back to the left end, carries the chair over to the monster the same
way, and seats the monster on it, mug and hat and all.

Positions are worked out in world units and turned into screen pixels (1920 x 1080, y up)
from where the camera is at that moment: the room's camera shows 10 units of height, and
its x stays within the room's half-width (21) less half the view's width.

    python3 tools/replays/front_office_play.py            # rewrites the recording
    python3 tools/replays/front_office_play.py --frames   # prints the frames it needs
"""

import sys

from replay_session import HALF_VIEW, HEIGHT, PIXELS_PER_UNIT, WIDTH, Session

CAMERA_LEFT, CAMERA_RIGHT = -21.0 + HALF_VIEW, 21.0 - HALF_VIEW
EDGE_X = WIDTH * 0.97  # near enough the side for the room to scroll under a held prop


class Play(Session):
    def __init__(self, start_seconds):
        super().__init__(start_seconds)
        self.camera_x = 0.0

    def screen(self, world):
        x, y = world
        return ((x - self.camera_x) * PIXELS_PER_UNIT + WIDTH / 2, y * PIXELS_PER_UNIT + HEIGHT / 2)

    def carry(self, pick, drop, via_right_edge=False):
        """Picks what lies under world point `pick` and lets it go at world point `drop`;
        through the right edge first when `drop` is out of view, so that the room scrolls
        to its right end meanwhile."""
        start = self.screen(pick)
        self.send("down", start)
        if via_right_edge:
            edge = (EDGE_X, start[1])
            self.glide(start, edge, 10)
            self.wait(5.0)
            self.camera_x = CAMERA_RIGHT
            start = edge
        end = self.screen(drop)
        self.glide(start, end, 12)
        self.wait(0.5)
        self.send("up", end)
        self.wait(1.5)

    def scroll_to_left_end(self):
        """Drags empty wall to the right, twice, ending each drag with a still finger."""
        while self.camera_x > CAMERA_LEFT + 1e-3:
            start = (100.0, self.screen((0, 3.5))[1])
            end = (WIDTH - 100.0, start[1])
            self.send("down", start)
            self.glide(start, end, 10)
            self.frame += 1
            self.send("move", end)
            self.frame += 1
            self.send("up", end)
            self.wait(1.0)
            self.camera_x = max(CAMERA_LEFT, self.camera_x - (end[0] - start[0]) / PIXELS_PER_UNIT)


def play():
    session = Play(0.5)
    # Centres of the authored props and of the Blue Monster's parts (it stands at x 18, on y -4.3).
    mug, left_hand = (-8.6, 2.05 + 0.275), (17.05, -3.15)
    hat, head = (20.25, -4.7 + 0.375), (18.0, -1.45)
    chair_legs, chair_x = (-11.0, -2.8), 13.0
    session.carry(mug, left_hand, via_right_edge=True)
    session.carry(hat, head)
    session.scroll_to_left_end()
    session.carry(chair_legs, (chair_x, -2.8), via_right_edge=True)
    # The monster's torso, between its hands, to where its box covers the chair's seat.
    session.carry((18.0, -3.6), (chair_x, -2.6))
    return session


def main():
    session = play()
    if "--frames" in sys.argv[1:]:
        print(session.frame)
        return
    session.write("front_office_play.json", "Scenes/FrontOffice")


if __name__ == "__main__":
    main()
