"""What every touch-script generator shares: a clock, the lines written so far, and the
finger's verbs (down, move, up) in layer points, turned into screen points on the way out.

Screens that are squashed about the screen centre show a layer point (x, y) at
(x, 512 + squash (y - 512)); each verb takes the squash of the screen it touches.
"""

FRAME = 1 / 60  # every event takes one frame


class Script:
    def __init__(self, squash=0.8, step=6.0):
        self.lines = []
        self.clock = 0.0
        self.squash = squash  # of the screens touched unless a verb says otherwise
        self.step = step  # the most a finger travels per move event, in layer points

    def note(self, text):
        self.lines.append(f"# {text}")

    def screen(self, p, squash=None):
        squash = self.squash if squash is None else squash
        return (p[0], 512 + squash * (p[1] - 512))

    def emit(self, verb, p=None, squash=None):
        if p is None:
            self.lines.append(f"{self.clock:.4f} {verb}")
        else:
            x, y = self.screen(p, squash)
            self.lines.append(f"{self.clock:.4f} {verb} {x:.2f} {y:.2f}")
        self.clock += FRAME

    def wait(self, seconds):
        self.clock += seconds

    def tap(self, p, squash=None, then=0.5):
        self.emit("down", p, squash)
        self.emit("up", p, squash)
        self.wait(then)

    def drag(self, start, points, squash=None, step=None, then=0.0):
        """Presses at start, moves through every point in moves of at most `step`, lets go."""
        step = self.step if step is None else step
        self.emit("down", start, squash)
        at = start
        for target in points:
            dx, dy = target[0] - at[0], target[1] - at[1]
            n = max(1, int((dx * dx + dy * dy) ** 0.5 // step) + 1)
            for i in range(1, n + 1):
                self.emit("move", (at[0] + dx * i / n, at[1] + dy * i / n), squash)
            at = target
        self.emit("up", at, squash)
        self.wait(then)

    def text(self):
        return "\n".join(self.lines) + "\n"


def shifted(points, offset):
    return [(x + offset[0], y + offset[1]) for x, y in points]


def under(points, offset):
    """Finger points that put a tool's probe (finger + offset) on each point."""
    return shifted(points, (-offset[0], -offset[1]))


def nearest_first(start, points):
    """The points in the order of a walk that always goes to the nearest one left."""
    tour, at, left = [], start, list(points)
    while left:
        nxt = min(left, key=lambda p: (p[0] - at[0]) ** 2 + (p[1] - at[1]) ** 2)
        tour.append(nxt)
        left.remove(nxt)
        at = nxt
    return tour


def lane_to(start, target, lane_x=420):
    """Up a lane at lane_x, then across to the target."""
    return [(lane_x, start[1]), (lane_x, target[1]), target]
