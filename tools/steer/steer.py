#!/usr/bin/env python3
"""Plays the committed stage by itself in a real window under Xvfb and records the input.

It reads the game's state file every other frame and sends keys with xdotool: along each
area's path, over to the sun materials near it, at the enemies that come close, through the
goal and the result screen back to the title. The recording replays with
--script FILE --seed 5, which is how the end-to-end playthrough is made:

    tools/steer/steer.py build/drizzleborne data tests/e2e/playthrough.txt

With --neglect it plays as a player who never swings the Skylid: he opens it where the
tutorial's black rain makes him and closes it beyond, walks each area's path and nothing else;
the insects he never beats keep throwing him back among the rain-men and under their clouds
until they have taken his life; then it presses Enter on the game-over screen. That is the input of the end-to-end game-over run:

    tools/steer/steer.py --neglect build/drizzleborne data tests/e2e/gameover.txt
"""
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time

# Each area's way from its entrance to where it leads on (the changer or the goal).
ROUTES = {
    0: [(-10, -244), (0, -230), (-55, -150), (-45, -60), (40, 20), (55, 110), (10, 190), (0, 250), (0, 292)],
    1: [(0, -235), (-150, -170), (-210, -20), (-150, 140), (-40, 220), (0, 255), (0, 292)],
    2: [(0, -235), (70, -160), (-60, -60), (60, 40), (-30, 130), (0, 200), (0, 240)],
}
HUNTERS = ("cloud", "rainyMan", "flyInsect")
LAST_FRAME = 16000
ENOUGH_LIGHT = 14  # past this the sun materials off the way are left


def wrap(angle):
    return (angle + 180.0) % 360.0 - 180.0


class Keys:
    """The keys held in the window, changed only when the wanted set differs."""

    def __init__(self, env):
        self.env = env
        self.down = set()

    def set(self, wanted):
        for key in sorted(self.down - wanted):
            subprocess.run(["xdotool", "keyup", key], env=self.env)
        for key in sorted(wanted - self.down):
            subprocess.run(["xdotool", "keydown", key], env=self.env)
        self.down = set(wanted)


class RouteFollower:
    """Walks an area's route leg by leg and notices when the boy is stuck against something."""

    UNSTICK = 40  # frames spent getting loose

    def __init__(self):
        self.area = -1
        self.leg = 0
        self.last_pos = None
        self.stuck_since = 0
        self.unstick_until = 0

    def follow(self, f, px, pz):
        """Moves on to the next leg once near this one; True while getting loose."""
        route = ROUTES[self.area]
        while self.leg < len(route) - 1 and math.hypot(route[self.leg][0] - px, route[self.leg][1] - pz) < 10:
            self.leg += 1
        if self.last_pos is None or math.hypot(px - self.last_pos[0], pz - self.last_pos[1]) > 4:
            self.last_pos = (px, pz)
            self.stuck_since = f
        elif f - self.stuck_since > 90:
            self.unstick_until = f + self.UNSTICK
            self.stuck_since = f
        return f < self.unstick_until


class Pilot(RouteFollower):
    def __init__(self):
        super().__init__()
        self.started = False
        self.pressed = {}  # key -> frame it was last tapped
        self.defeated = set()
        self.seen = {}
        self.skipped_suns = []
        self.sun_target = None
        self.sun_since = 0

    def tap(self, frame, key, gap=12):
        if frame - self.pressed.get(key, -999) < gap:
            return set()
        self.pressed[key] = frame
        return {key}

    def decide(self, s):
        f = s["frame"]
        scene = s["scene"]
        if scene == 1:
            if self.started and self.area >= 0:
                return None  # back on the title: done
            if f > 8 and not self.started:
                self.started = True
                return {"Return"}
            return set()
        if scene == 3:
            res = s.get("result", {})
            if res.get("promptShown") and not res.get("confirmed"):
                return self.tap(f, "Return", 30)
            return set()
        boy = s.get("player")
        if boy is None or s.get("event") != "NoneGameEvent":
            return set()
        if s["area"] != self.area:
            self.area = s["area"]
            self.leg = 0
            self.seen = {}
            self.skipped_suns = []
            self.sun_target = None
        placed = s.get("placed", [])
        counts = {}
        for o in placed:
            counts[o["kind"]] = counts.get(o["kind"], 0) + 1
        for kind in HUNTERS:
            if counts.get(kind, 0) < self.seen.get(kind, 0):
                self.defeated.add(kind)
            self.seen[kind] = max(self.seen.get(kind, 0), counts.get(kind, 0))
        px, py, pz = boy["position"]
        state = boy["state"]
        holds = state & 0xF000
        is_open = state & 0x2000
        keys = set()

        def at(o):
            w = o["world"]
            return w[12], w[13], w[14]

        def flat(o):
            x, _, z = at(o)
            return math.hypot(x - px, z - pz)

        # Past the tutorial, an enemy of each hunting kind is sought out, and later ones are
        # fought only when they come close. A rain cloud is in reach of a swing only once it
        # has sunk low; until then it follows the boy along the path anyway.
        foe = None
        best = 70
        for o in placed:
            if o["kind"] not in HUNTERS or self.area == 0:
                continue
            if o["kind"] == "cloud" and at(o)[1] - py > 16:
                continue
            d = flat(o)
            if o["kind"] in self.defeated and d > 12:
                continue
            if d < best:
                foe, best = o, d
        target = None
        if foe is not None and holds:
            fx, fy, fz = at(foe)
            target = (fx, fz)
            if is_open:
                keys |= self.tap(f, "x", 20)
            elif best < 9 and abs(fy - (py + 6.5)) < 8:
                keys |= self.tap(f, "z", 24)
            elif best < 10 and fy - (py + 6.5) >= 8 and not state & 1:
                keys |= self.tap(f, "space", 40)
        if target is None:
            # Open in the tutorial, where the black rain would send him running for a roof;
            # closed he walks faster.
            if holds and not is_open and self.area == 0:
                keys |= self.tap(f, "x", 20)
            # Sun materials within a short detour.
            if self.sun_target is not None and f - self.sun_since > 240:
                self.skipped_suns.append(self.sun_target)
                self.sun_target = None
            near = None
            nbest = 45 if s["sunCount"] < ENOUGH_LIGHT else 12
            for o in placed:
                if o["kind"] != "sunMaterial":
                    continue
                x, y, z = at(o)
                if any(math.hypot(x - a, z - b) < 3 for a, b in self.skipped_suns):
                    continue
                d = flat(o)
                if d < nbest and -2 < y - py < 14:
                    near, nbest = (x, z), d
            if near is not None:
                if self.sun_target is None or math.hypot(near[0] - self.sun_target[0], near[1] - self.sun_target[1]) > 3:
                    self.sun_target = near
                    self.sun_since = f
                target = near
        stuck = self.follow(f, px, pz)
        if target is None:
            target = ROUTES[self.area][self.leg]
        # Stuck against something: jump and sidestep for a moment.
        if stuck:
            keys |= {"Up", "Right"}
            keys |= self.tap(f, "space", 30)
            return keys
        return keys | toward(s, px, pz, target)


def toward(s, px, pz, target):
    """The camera turn and the arrows that walk the boy at target."""
    keys = set()
    heading = math.degrees(math.atan2(target[0] - px, target[1] - pz))
    err = wrap(heading - s["cameraYaw"])
    if abs(err) > 5:
        keys.add("d" if err > 0 else "a")
    # The arrows nearest the way to go, in eighths of a turn about the camera's forward.
    eighth = int(round(err / 45.0))
    keys |= {
        0: {"Up"}, 1: {"Up", "Right"}, 2: {"Right"}, 3: {"Down", "Right"}, 4: {"Down"}, -4: {"Down"},
        -3: {"Down", "Left"}, -2: {"Left"}, -1: {"Up", "Left"},
    }[eighth]
    return keys


class NeglectPilot(RouteFollower):
    """Along each area's path and nothing more: the Skylid is picked up as he walks over it,
    opened against the tutorial's black rain (which would otherwise send him back under the
    roof for ever), closed again beyond it and never swung. Stuck against something, he goes
    back a way, jumping, and on again. Once the game is over, Enter when the game-over screen
    has shown."""

    UNSTICK = 60

    def __init__(self):
        super().__init__()
        self.started = False
        self.over_since = None
        self.jumped = -999
        self.pressed = {}
        self.defeated = set()

    def tap(self, frame, key, gap=20):
        if frame - self.pressed.get(key, -999) < gap:
            return set()
        self.pressed[key] = frame
        return {key}

    def decide(self, s):
        f = s["frame"]
        if s["scene"] == 1:
            if self.over_since is not None:
                return None
            if f > 8 and not self.started:
                self.started = True
                return {"Return"}
            return set()
        if s.get("event") == "GameOverEvent":
            if self.over_since is None:
                self.over_since = f
            return {"Return"} if 46 <= f - self.over_since < 50 else set()
        boy = s.get("player")
        if boy is None or s.get("event") != "NoneGameEvent":
            return set()
        if s["area"] != self.area:
            self.area, self.leg = s["area"], 0
        px, _, pz = boy["position"]
        stuck = self.follow(f, px, pz)
        route = ROUTES[self.area]
        keys = set()
        # Open against the tutorial's black rain, closed again beyond it, where he walks faster.
        holds = boy["state"] & 0xF000
        if holds == 0x1000 and self.area == 0 or holds == 0x2000 and self.area > 0:
            keys |= self.tap(f, "x")
        if stuck:
            # Back toward the way he came, jumping, then on again.
            if f - self.jumped >= 30:
                self.jumped = f
                keys.add("space")
            return keys | toward(s, px, pz, route[max(0, self.leg - 1)])
        return keys | toward(s, px, pz, route[self.leg])


def play(game, data, work, record, pilot, options):
    """Runs the game once, steered by pilot, recording its input into record."""
    display = ":%d" % (90 + os.getpid() % 9)
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x720x24"], stderr=subprocess.DEVNULL)
    time.sleep(1.5)
    env = dict(os.environ, DISPLAY=display, ALSOFT_DRIVERS="null")
    args = [game, "--windowed", "--seed", "5", "--data", data, "--record", record] + options
    for f in range(2, LAST_FRAME, 2):
        args += ["--state", "%d:%s/s%d.json" % (f, work, f)]
    log = open(work + "/log.txt", "w")
    proc = subprocess.Popen(args, env=env, stderr=log, stdout=log)
    try:
        subprocess.run(["xdotool", "search", "--sync", "--name", "Drizzleborne", "windowfocus"], env=env, timeout=30)
        keys = Keys(env)
        frame = 0
        while proc.poll() is None:
            if frame + 2 >= LAST_FRAME:
                sys.exit("the run went on past frame %d; its log is in %s" % (LAST_FRAME, work))
            if not os.path.exists("%s/s%d.json" % (work, frame + 2)):
                time.sleep(0.002)
                continue
            # Fallen behind: act on the newest state only.
            while os.path.exists("%s/s%d.json" % (work, frame + 4)):
                frame += 2
            try:
                s = json.load(open("%s/s%d.json" % (work, frame + 2)))
            except ValueError:  # still being written
                continue
            frame += 2
            wanted = pilot.decide(s)
            if wanted is None:
                # Escape on the title ends the game, which writes the recording.
                keys.set({"Escape"})
                break
            keys.set(wanted)
            if frame % 100 == 0:
                b = s.get("player") or {}
                print(frame, s["scene"], s["area"], s.get("event"), b.get("position"), b.get("life"),
                      s.get("sunCount"), sorted(pilot.defeated), flush=True)
        proc.wait(timeout=60)
    except subprocess.TimeoutExpired:
        sys.exit("the game did not end; its log is in " + work)
    finally:
        if proc.poll() is None:
            proc.kill()
        xvfb.kill()


HEADERS = {
    False: "# The whole stage from the title to the result and back, played by tools/steer/steer.py and\n",
    True: "# Title, then the committed stage walked along its path with the Skylid opened in the tutorial,\n"
    "# closed beyond it and never swung, until his life runs out, then Enter on the game-over screen,\n"
    "# played by tools/steer/steer.py --neglect and\n",
}


def main():
    neglect = sys.argv[1] == "--neglect"
    game, data, out = sys.argv[1 + neglect:4 + neglect]
    work = tempfile.mkdtemp(prefix="steer")
    # The neglectful player steers camera-relative: the arrows walk him the way he looks.
    options = ["--steering", "camera-relative"] if neglect else []
    play(game, data, work, work + "/recorded.txt", NeglectPilot() if neglect else Pilot(), options)
    # The script ends back on the title: the Escape that ended the game is left out.
    lines = [l for l in open(work + "/recorded.txt") if not l.startswith("#") and "Escape" not in l]
    with open(out, "w") as script:
        script.write(HEADERS[neglect])
        script.write("# recorded with --record; replay with --script %s --seed 5 %s\n" % (out, " ".join(options)))
        script.writelines(lines)
    shutil.rmtree(work)
    print("wrote", out)


if __name__ == "__main__":
    main()
