# SPDX-License-Identifier: GPL-3.0-or-later
"""Uses the real program as a pupil and a screen reader would.

Run by run-e2e.sh inside a private X server with openbox and a private D-Bus
session; needs Debian's /usr/bin/python3 with gi.repository.Atspi. Input is
real: xdotool moves the mouse, clicks and presses keys on the X server.
What the program shows is read back through the accessibility tree (the
window's controls by role and by the label that names them) and from
screenshots of the X server (kept in --output).

Each scenario starts the program in a scratch working directory of its own
and ends it as a user does (Alt+F4 through the window manager); a scenario
that fails stops its program by its process id.
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

MAIN_CAPTION = "Výpočet obvodu a obsahu geometrických obrazců"
DESIGN_CAPTION = "Form1"
BOX_CAPTION = "geometrie"  # the program file's name
OUTER_SIZE = (800, 600)
PICTURE_HINT = "Popis a značení základních geometrických obrazců"
CONTENT_FILES = ["uvod.txt", "M1.txt", "M2.txt", "M3.txt", "M4.txt", "M5.txt",
                 "obd.jpg", "troj.jpg", "lich.jpg", "kruz.jpg"]

# Places in the window's client area (left, top, width, height), as designed.
FIELDS = {
    "Strana a": (8, 312, 121, 21),
    "Strana b": (8, 352, 121, 21),
    "Strana c": (8, 392, 121, 21),
    "Strana d": (8, 438, 121, 21),
    "Výška v": (8, 474, 121, 21),
    "Poloměr r": (8, 520, 121, 21),
}
INPUT_FIELDS = list(FIELDS)
RADIO_BUTTONS = {
    "Obdélník": (176, 338, 75, 17),
    "Trojúhelník": (176, 361, 75, 17),
    "Lichoběžník": (176, 384, 75, 17),
    "Kružnice": (176, 407, 75, 17),
}
CALCULATE = (296, 520, 75, 25)
PICTURE = (8, 8, 273, 257)
PANEL = (296, 8, 488, 506)
# The labels' rows, as wide as their longest caption may grow.
LABELS = {
    "Strana a": (8, 293, 60, 13), "Strana b": (8, 339, 60, 13), "Strana c": (8, 379, 60, 13),
    "Strana d": (8, 419, 60, 13), "Výška v": (8, 459, 60, 13), "Poloměr r": (8, 501, 60, 13),
    "Obvod": (160, 455, 60, 13), "Obsah": (161, 501, 60, 13),
}
# The credit line: 32 character cells 13 pixels apart from x = 183, with
# their top at y = 550 (at the outer size 800 x 600).
CREDIT_LEFT, CREDIT_TOP, CREDIT_STEP, CREDIT_LENGTH = 183, 550, 13, 32
CREDIT_ROWS = 12  # rows below CREDIT_TOP that every glyph of the line touches

POLL_SECONDS = 20


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def poll(description, probe, timeout=POLL_SECONDS, interval=0.05):
    """Returns probe()'s first truthy value; fails after `timeout` seconds.

    Exceptions from probe count as "not yet"; the last one is reported.
    """
    deadline = time.monotonic() + timeout
    last = None
    while True:
        try:
            value = probe()
            if value:
                return value
            last = value
        except Exception as error:  # noqa: BLE001 - reported below
            last = error
        if time.monotonic() >= deadline:
            raise Failure(f"timed out after {timeout} s waiting for {description} "
                          f"(last seen: {last!r})")
        time.sleep(interval)


def run(*args, input_bytes=None):
    return subprocess.run(args, check=True, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, input=input_bytes).stdout


def centre(rect):
    left, top, width, height = rect
    return left + width // 2, top + height // 2


# --- X server --------------------------------------------------------------

def xwininfo(*args):
    return run("xwininfo", *args).decode()


def field_of(info, label):
    for line in info.splitlines():
        line = line.strip()
        if line.startswith(label + ":"):
            return line.split(":", 1)[1].strip()
    raise Failure(f"xwininfo gave no {label!r}: {info}")


def geometry(window):
    """Absolute left, top and the size of an X window."""
    info = xwininfo("-id", str(window))
    return tuple(int(field_of(info, label)) for label in
                 ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))


def is_viewable(window):
    return field_of(xwininfo("-id", str(window)), "Map State") == "IsViewable"


def frame_of(window):
    """The window manager's frame around a client window: its parent."""
    for line in xwininfo("-tree", "-id", str(window)).splitlines():
        if "Parent window id:" in line:
            return int(line.split(":", 1)[1].split()[0], 16)
    raise Failure(f"no parent of window {window}")


def screen_size():
    info = xwininfo("-root")
    return int(field_of(info, "Width")), int(field_of(info, "Height"))


def windows_of(pid, visible_only=True):
    args = ["xdotool", "search"] + (["--onlyvisible"] if visible_only else []) + \
        ["--pid", str(pid)]
    result = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return [int(w) for w in result.stdout.split()]  # none found: exit code 1


def caption(window):
    return run("xdotool", "getwindowname", str(window)).decode().rstrip("\n")


def visible_window_named(pid, name):
    for window in windows_of(pid):
        try:
            if caption(window) == name:
                return window
        except subprocess.CalledProcessError:
            pass  # gone meanwhile
    return None


def click(window, point):
    run("xdotool", "mousemove", "--window", str(window), str(point[0]), str(point[1]),
        "click", "1")


def click_screen(point):
    run("xdotool", "mousemove", str(point[0]), str(point[1]), "click", "1")


def key(*names):
    run("xdotool", "key", "--clearmodifiers", *names)


def type_text(text):
    run("xdotool", "type", "--delay", "30", text)


def park_mouse():
    """Moves the mouse off the program's windows, so that no hint shows."""
    run("xdotool", "mousemove", "2", "2")


class Shot:
    """One screenshot of the whole X screen, 8 bits per channel."""

    def __init__(self):
        data = run("import", "-window", "root", "-depth", "8", "ppm:-")
        # P6 header: magic, width, height, maximum, each ended by white space.
        fields, pos = [], 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        check(fields[0] == b"P6" and fields[3] == b"255", f"unexpected screenshot {fields}")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[pos + 1:]
        self.ppm = data

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.pixels[i:i + 3])

    def region(self, left, top, width, height):
        return b"".join(self.pixels[3 * ((top + row) * self.width + left):
                                    3 * ((top + row) * self.width + left + width)]
                        for row in range(height))

    def save(self, path, crop=None, scale=None):
        args = ["convert", "ppm:-"]
        if crop is not None:
            left, top, width, height = crop
            args += ["-crop", f"{width}x{height}+{left}+{top}", "+repage"]
        if scale is not None:
            args += ["-scale", f"{scale}%"]
        run(*args, "png:" + path, input_bytes=self.ppm)


def differs(a, b, by=60):
    return any(abs(x - y) > by for x, y in zip(a, b))


# --- accessibility tree -----------------------------------------------------

def walk(node):
    yield node
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from walk(child)


def application_of(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            # Read states and texts from the program each time, not from a
            # cache that only a running main loop would keep current.
            app.set_cache_mask(Atspi.Cache.NONE)
            return app
    return None


def nodes(root, role, name=None):
    return [n for n in walk(root)
            if n.get_role() == role and (name is None or n.get_name() == name)]


def node(root, role, name=None):
    found = nodes(root, role, name)
    check(len(found) == 1, f"expected one {role.value_nick} named {name!r}, found {len(found)}")
    return found[0]


def has_state(n, state):
    n.clear_cache()
    return n.get_state_set().contains(state)


def text_of(n):
    return Atspi.Text.get_text(n, 0, -1)


def screen_centre(n):
    e = n.get_extents(Atspi.CoordType.SCREEN)
    return e.x + e.width // 2, e.y + e.height // 2


# --- the program --------------------------------------------------------------

class Program:
    """The program, started in a scratch working directory of its own."""

    def __init__(self, args, name, locale, missing=()):
        self.args, self.name = args, name
        self.workdir = tempfile.mkdtemp(prefix=f"geometrie-{name}-")
        for file in CONTENT_FILES:
            if file not in missing:
                shutil.copy(os.path.join(args.data, file), self.workdir)
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   LC_ALL=locale, LANG=locale)
        for variable in ("LC_NUMERIC", "LANGUAGE", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"):
            env.pop(variable, None)
        self.log = open(os.path.join(args.output, f"{name}.log"), "wb")
        self.process = subprocess.Popen([args.program], cwd=self.workdir, env=env,
                                        stdout=self.log, stderr=subprocess.STDOUT)
        self.pid = self.process.pid
        self.window = None
        self.shots = 0

    def app(self):
        return poll("the program on the accessibility bus", lambda: application_of(self.pid))

    def wait_for_window(self, name):
        self.window = poll(f"a visible window {name!r}",
                           lambda: visible_window_named(self.pid, name))
        return self.window

    def client_origin(self):
        left, top, _, _ = geometry(self.window)
        return left, top

    def screenshot(self, title, what="window", quiet=True):
        """Saves a screenshot as OUTPUT/NAME-NN-TITLE.png and returns it.

        what: "window" crops to the window's frame, "screen" keeps the whole
        screen. With quiet, first waits until no hint is showing.
        """
        if quiet:
            park_mouse()
            poll("hints to go away",
                 lambda: all(w == self.window or caption(w) == BOX_CAPTION
                             for w in windows_of(self.pid)))
        shot = Shot()
        self.shots += 1
        path = os.path.join(self.args.output, f"{self.name}-{self.shots:02d}-{title}.png")
        crop = geometry(frame_of(self.window)) if what == "window" else None
        shot.save(path, crop=crop)
        print(f"  screenshot {os.path.basename(path)}")
        return shot

    def client_region(self, shot, rect):
        x, y = self.client_origin()
        left, top, width, height = rect
        return shot.region(x + left, y + top, width, height)

    def close_with_alt_f4(self):
        """Closes the window as a user does; the window manager sends the request."""
        run("xdotool", "windowactivate", str(self.window))
        poll("the window to be active",
             lambda: run("xdotool", "getactivewindow").strip() == str(self.window).encode())
        key("alt+F4")
        try:
            code = self.process.wait(timeout=POLL_SECONDS)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end after Alt+F4") from None
        check(code == 0, f"exit code after Alt+F4 is {code}, expected 0")

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGKILL)
            self.process.wait()
        self.log.close()
        shutil.rmtree(self.workdir, ignore_errors=True)


class Window:
    """The main window's controls, found through the accessibility tree."""

    def __init__(self, program):
        self.program = program
        self.app = program.app()
        name = caption(program.window)
        frame = poll(f"the window {name!r} in the accessibility tree",
                     lambda: [n for n in self.app_children()
                              if n.get_role() == Atspi.Role.FRAME and n.get_name() == name])[0]
        self.frame = frame
        self.fields = {name: node(frame, Atspi.Role.TEXT, name) for name in FIELDS}
        self.perimeter = node(frame, Atspi.Role.TEXT, "Obvod")
        self.area = node(frame, Atspi.Role.TEXT, "Obsah")
        self.radios = {name: node(frame, Atspi.Role.RADIO_BUTTON, name) for name in RADIO_BUTTONS}
        self.calculate = node(frame, Atspi.Role.PUSH_BUTTON, "Výpočet")
        self.picture = node(frame, Atspi.Role.IMAGE)
        self.assignment = node(frame, Atspi.Role.PUSH_BUTTON, "Zadání")
        self.fragments = node(frame, Atspi.Role.CHECK_BOX, "Zobrazit fragmenty programu")
        self.advanced = node(frame, Atspi.Role.CHECK_BOX, "Pokročilé řešení")
        self.panel = [n for n in nodes(frame, Atspi.Role.TEXT)
                      if n.get_name() == "" and has_state(n, Atspi.StateType.MULTI_LINE)]
        check(len(self.panel) == 1, "expected one multi-line text panel")
        self.panel = self.panel[0]

    def app_children(self):
        return [self.app.get_child_at_index(i) for i in range(self.app.get_child_count())]

    def alert(self):
        alerts = [n for n in self.app_children() if n.get_role() == Atspi.Role.ALERT]
        return alerts[0] if alerts else None

    def enabled_fields(self):
        return [name for name, n in self.fields.items()
                if has_state(n, Atspi.StateType.ENABLED)]

    def results(self):
        return text_of(self.perimeter), text_of(self.area)

    def select_shape(self, shape, enabled):
        click(self.program.window, centre(RADIO_BUTTONS[shape]))
        poll(f"{shape} to be checked",
             lambda: has_state(self.radios[shape], Atspi.StateType.CHECKED))
        poll(f"the fields of {shape} to be enabled: {enabled}",
             lambda: self.enabled_fields() == enabled)
        others = [name for name in RADIO_BUTTONS
                  if name != shape and has_state(self.radios[name], Atspi.StateType.CHECKED)]
        check(not others, f"{shape} selected but {others} still checked")

    def replace_field_text(self, name, keys):
        """Clicks into a field, selects its text and types or pastes over it."""
        click(self.program.window, centre(FIELDS[name]))
        poll(f"{name} to have the focus",
             lambda: has_state(self.fields[name], Atspi.StateType.FOCUSED))
        key("ctrl+a")
        keys()

    def type_into(self, name, typed, shown=None):
        self.replace_field_text(name, lambda: type_text(typed))
        expected = typed if shown is None else shown
        poll(f"{name} to read {expected!r}", lambda: text_of(self.fields[name]) == expected)

    def paste_into(self, name, text):
        # The clipboard's owner serves the text until it is stopped.
        owner = subprocess.Popen(["xclip", "-selection", "clipboard", "-quiet"],
                                 stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        try:
            owner.stdin.write(text.encode())
            owner.stdin.close()
            poll("the clipboard to hold the text",
                 lambda: run("xclip", "-selection", "clipboard", "-o").decode() == text)
            self.replace_field_text(name, lambda: key("ctrl+v"))
            poll(f"{name} to read {text!r}", lambda: text_of(self.fields[name]) == text)
        finally:
            owner.kill()
            owner.wait()

    def press_calculate(self):
        click(self.program.window, centre(CALCULATE))

    def expect_results(self, perimeter, area):
        poll(f"Obvod {perimeter!r} and Obsah {area!r}",
             lambda: self.results() == (perimeter, area))


def expect_alert(window, message):
    """Waits for one error box with this text; returns its accessible node."""
    alert = poll("the error box", window.alert)
    box = poll("the error box's own X window",
               lambda: visible_window_named(window.program.pid, BOX_CAPTION))
    alerts = [n for n in window.app_children() if n.get_role() == Atspi.Role.ALERT]
    check(len(alerts) == 1, f"{len(alerts)} error boxes at once")
    check(alert.get_name() == BOX_CAPTION, f"error box captioned {alert.get_name()!r}")
    labels = [n.get_name() for n in nodes(alert, Atspi.Role.LABEL)]
    check(message in labels, f"error box says {labels}, expected {message!r}")
    buttons = [n.get_name() for n in nodes(alert, Atspi.Role.PUSH_BUTTON)]
    check(buttons == ["OK"], f"error box buttons {buttons}, expected only OK")
    return alert, box


def settled_centre(n):
    """The node's screen centre once two readings 0.2 s apart agree: the window
    manager may still be placing a window that has just been mapped."""
    seen = [None]

    def steady():
        where = screen_centre(n)
        same = where == seen[0]
        seen[0] = where
        return where if same else None
    return poll("a settled position", steady, interval=0.2)


def press_ok(window, alert):
    def closed():
        return (window.alert() is None
                and visible_window_named(window.program.pid, BOX_CAPTION) is None)
    # On a loaded machine the window manager may still move the box after its
    # button's place has read the same twice; a click that missed is
    # followed by one at the button's new place, and said in the log.
    for attempt in range(3):
        if attempt and closed():
            return
        where = settled_centre(node(alert, Atspi.Role.PUSH_BUTTON, "OK"))
        click_screen(where)
        try:
            poll("the error box to close", closed, timeout=5)
            return
        except Failure:
            print(f"  the click on OK at {where} left the box open (attempt {attempt + 1})")
    poll("the error box to close", closed)


def check_centred_frame(program):
    """The window's frame (the window manager's parent of the window) is centred
    on the screen with the outer size 800 x 600."""
    width, height = screen_size()
    expected = (max(width // 2 - OUTER_SIZE[0] // 2, 0), max(height // 2 - OUTER_SIZE[1] // 2, 0),
                *OUTER_SIZE)
    # The outer size is corrected once the window manager has told the
    # frame's size, so it may take a moment.
    def centred():
        frame = geometry(frame_of(program.window))
        return frame if frame == expected else None
    frame = poll(f"the frame at {expected}", centred)
    print(f"  frame at {frame[:2]}, outer size {frame[2]}x{frame[3]}")


def credit_cells_inked(program, shot):
    """Which of the 32 credit cells hold ink, and whether any lies outside them."""
    x0, y0 = program.client_origin()
    ground = shot.pixel(x0 + CREDIT_LEFT - 20, y0 + CREDIT_TOP + 5)
    top = y0 + CREDIT_TOP

    def inked(left, width):
        return any(differs(shot.pixel(x, y), ground)
                   for y in range(top, top + CREDIT_ROWS)
                   for x in range(left, left + width))

    cells = [inked(x0 + CREDIT_LEFT + CREDIT_STEP * i, CREDIT_STEP)
             for i in range(CREDIT_LENGTH)]
    outside = inked(x0 + CREDIT_LEFT - 40, 40) or \
        inked(x0 + CREDIT_LEFT + CREDIT_STEP * CREDIT_LENGTH, 40)
    return cells, outside


# --- scenarios ------------------------------------------------------------------

# Shape, its screenshot's name, values typed into its fields, the fields it
# enables, expected results (perimeter, area).
SHAPE_CASES = [
    ("Trojúhelník", "triangle", {"Strana a": "3", "Strana b": "4", "Strana c": "5", "Výška v": "4"},
     ["Strana a", "Strana b", "Strana c", "Výška v"], ("12", "6")),
    ("Lichoběžník", "trapezoid", {"Strana a": "7", "Strana b": "5", "Strana c": "3", "Strana d": "5",
                     "Výška v": "4"},
     ["Strana a", "Strana b", "Strana c", "Strana d", "Výška v"], ("20", "20")),
    ("Kružnice", "circle", {"Poloměr r": "10"}, ["Poloměr r"], ("62.8318530717959", "314.159265358979")),
    ("Obdélník", "rectangle", {"Strana a": "10", "Strana b": "10"}, ["Strana a", "Strana b"], ("40", "100")),
]


def scenario_main(args):
    """Start-up, the four shapes, typing, the credit line, the error box, Alt+F4."""
    program = Program(args, "main", "C.UTF-8")
    try:
        program.wait_for_window(MAIN_CAPTION)
        check_centred_frame(program)
        window = Window(program)

        # The fresh window: rectangle, introduction, only a and b, no results.
        check(has_state(window.radios["Obdélník"], Atspi.StateType.CHECKED),
              "Obdélník not checked at start")
        check(window.enabled_fields() == ["Strana a", "Strana b"],
              f"enabled at start: {window.enabled_fields()}")
        check(window.results() == ("", ""), f"results at start: {window.results()}")
        check(text_of(window.panel).startswith("VÝPOČET OBVODU A OBSAHU"),
              "the panel does not show the introduction")
        # A screen reader reads the picture's hint as its description.
        check(window.picture.get_description() == PICTURE_HINT,
              f"the picture is described as {window.picture.get_description()!r}")
        poll("the focus in Strana a",
             lambda: has_state(window.fields["Strana a"], Atspi.StateType.FOCUSED))
        start = program.screenshot("start")

        # Each shape: its picture, its fields, typed values, its results.
        pictures = {}
        for shape, title, values, enabled, expected in SHAPE_CASES:
            print(f"  {shape}")
            window.select_shape(shape, enabled)
            for field, text in values.items():
                window.type_into(field, text)
            window.press_calculate()
            window.expect_results(*expected)
            shot = program.screenshot(title)
            pictures[shape] = program.client_region(shot, PICTURE)
        check(len(set(pictures.values())) == 4,
              "the four shapes do not show four different pictures")
        check(pictures["Obdélník"] == program.client_region(start, PICTURE),
              "the rectangle's picture differs between start-up and its reselection")

        # Typing accepts digits only; the rest of the typed keys are refused.
        window.type_into("Strana a", "1,5-x2", shown="152")
        window.type_into("Strana a", "12")
        window.press_calculate()
        window.expect_results("44", "120")

        # The credit line, drawn letter by letter below the controls.
        def credit_line_complete():
            shot = Shot()
            cells, outside = credit_cells_inked(program, shot)
            check(not outside, "ink beside the credit line's 32 cells")
            return shot if cells[0] and cells[-2] and sum(cells) >= 24 else None
        park_mouse()
        poll("the credit line's first pass", credit_line_complete)
        shot = program.screenshot("credit-line")
        x0, y0 = program.client_origin()
        shot.save(os.path.join(args.output, "main-credit-line-zoom.png"),
                  crop=(x0 + CREDIT_LEFT - 20, y0 + CREDIT_TOP - 6, 460, 26), scale=300)
        # A screen reader reads the line as the text drawn so far.
        credit = [n.get_name() for n in nodes(window.frame, Atspi.Role.LABEL)
                  if n.get_name().startswith("Geometrie pro")]
        check(len(credit) == 1, f"expected the credit line as one label, found {credit!r}")

        # A pasted non-number: one error box, the results stay, input is
        # blocked while the box is open, and the window works afterwards.
        window.paste_into("Strana a", "abc")
        window.press_calculate()
        alert, _ = expect_alert(window, "'abc' is not a valid floating point value.")
        program.screenshot("error-box", quiet=False)
        click(program.window, centre(RADIO_BUTTONS["Kružnice"]))  # must not reach the window
        press_ok(window, alert)
        check(window.results() == ("44", "120"),
              f"results changed by the failed calculation: {window.results()}")
        check(not has_state(window.radios["Kružnice"], Atspi.StateType.CHECKED),
              "a click reached the window while the error box was open")
        window.type_into("Strana a", "10")
        window.press_calculate()
        window.expect_results("40", "100")
        program.screenshot("after-error-box")

        program.close_with_alt_f4()
    finally:
        program.stop()


def scenario_czech_keyboard(args):
    """Czech settings: decimal comma in results and pasted input; keyboard only."""
    program = Program(args, "czech", "cs_CZ.UTF-8")
    try:
        program.wait_for_window(MAIN_CAPTION)
        window = Window(program)
        poll("the focus in Strana a",
             lambda: has_state(window.fields["Strana a"], Atspi.StateType.FOCUSED))

        # Shift+Tab goes back through every tab stop, wrapping around, and
        # of the radio buttons reaches only the checked one.
        for target in (window.advanced, window.fragments, window.assignment, window.panel,
                       window.area, window.perimeter, window.calculate,
                       window.radios["Obdélník"]):
            key("shift+Tab")
            poll(f"the focus on {target.get_name() or target.get_role_name()}",
                 lambda: has_state(target, Atspi.StateType.FOCUSED))
        key("Tab")
        poll("the focus on Výpočet", lambda: has_state(window.calculate, Atspi.StateType.FOCUSED))
        # Up from Výpočet reaches Kružnice and selects the circle.
        key("Up")
        poll("Kružnice focused and checked",
             lambda: has_state(window.radios["Kružnice"], Atspi.StateType.FOCUSED)
             and has_state(window.radios["Kružnice"], Atspi.StateType.CHECKED))
        poll("only Poloměr r enabled", lambda: window.enabled_fields() == ["Poloměr r"])
        key("Tab")
        poll("the focus on Výpočet", lambda: has_state(window.calculate, Atspi.StateType.FOCUSED))
        key("space")
        window.expect_results("62,8318530717959", "314,159265358979")

        # A decimal comma can be pasted; the results use it too.
        window.paste_into("Poloměr r", "2,5")
        window.press_calculate()
        window.expect_results("15,707963267949", "19,6349540849362")
        program.screenshot("decimal-comma")

        # A decimal point is no number here.
        window.paste_into("Poloměr r", "2.5")
        window.press_calculate()
        alert, _ = expect_alert(window, "'2.5' is not a valid floating point value.")
        press_ok(window, alert)
        check(window.results() == ("15,707963267949", "19,6349540849362"),
              "results changed by the failed calculation")

        program.close_with_alt_f4()
    finally:
        program.stop()


def scenario_missing_picture(args):
    """Without obd.jpg: the error box comes before the window, which then opens as designed."""
    program = Program(args, "missing-picture", "C.UTF-8", missing=("obd.jpg",))
    try:
        app = program.app()
        box = program.wait_for_window(BOX_CAPTION)
        missing = os.path.join(os.path.realpath(program.workdir), "obd.jpg")
        message = f'Cannot open file "{missing}". No such file or directory.'
        alert = poll("the error box in the accessibility tree",
                     lambda: [n for n in [app.get_child_at_index(i)
                                          for i in range(app.get_child_count())]
                              if n.get_role() == Atspi.Role.ALERT])[0]
        labels = [n.get_name() for n in nodes(alert, Atspi.Role.LABEL)]
        check(message in labels, f"error box says {labels}, expected {message!r}")
        # While the box is up, no other window of the program is on the screen.
        others = [w for w in windows_of(program.pid, visible_only=False)
                  if w != box and is_viewable(w)]
        check(not others, f"windows shown before the error box was closed: "
                          f"{[caption(w) for w in others]}")
        program.screenshot("box-before-window", what="screen", quiet=False)

        click_screen(screen_centre(node(alert, Atspi.Role.PUSH_BUTTON, "OK")))
        program.wait_for_window(DESIGN_CAPTION)
        check_centred_frame(program)
        window = Window(program)
        check(text_of(window.panel) == "Memo1", f"panel reads {text_of(window.panel)!r}")
        check(window.picture.get_description() == "", "the picture has a hint after all")
        poll("all six input fields enabled", lambda: window.enabled_fields() == INPUT_FIELDS)
        check(visible_window_named(program.pid, BOX_CAPTION) is None,
              "the error box is still shown")
        program.screenshot("design-window")

        program.close_with_alt_f4()
    finally:
        program.stop()


def set_outer_size(program, width, height):
    """Resizes the window through the window manager to this outer size."""
    frame = geometry(frame_of(program.window))
    client = geometry(program.window)
    extra_w, extra_h = frame[2] - client[2], frame[3] - client[3]
    run("xdotool", "windowsize", str(program.window), str(width - extra_w),
        str(height - extra_h))
    poll(f"the outer size {width}x{height}",
         lambda: geometry(frame_of(program.window))[2:] == (width, height))


def toggle_maximised(program):
    """Double-clicks the title bar, as a user maximises or restores a window."""
    left, top, width, height = geometry(frame_of(program.window))
    _, client_top, _, _ = geometry(program.window)
    run("xdotool", "mousemove", str(left + width // 2), str((top + client_top) // 2),
        "click", "--repeat", "2", "--delay", "80", "1")
    poll("the window maximised or restored",
         lambda: geometry(frame_of(program.window))[2:] != (width, height))


def minimise_and_restore(program):
    run("xdotool", "windowminimize", "--sync", str(program.window))
    poll("the window minimised", lambda: not is_viewable(program.window))
    time.sleep(0.5)  # ticks while minimised
    run("xdotool", "windowactivate", "--sync", str(program.window))
    poll("the window restored", lambda: is_viewable(program.window))


def panel_and_labels(program, shot):
    return {name: program.client_region(shot, rect)
            for name, rect in list(LABELS.items()) + [("panel", PANEL)]}


RESIZE_SEQUENCES = [
    ("shrink-then-grow", [(640, 480), (1024, 700), (800, 600)]),
    ("grow-then-shrink", [(1024, 700), (640, 480), (800, 600)]),
    ("line-over-obvod", [(800, 505), (800, 600)]),
    ("maximise-restore", ["maximise", "maximise"]),
    ("minimise-restore", ["minimise"]),
]


def scenario_resize(args):
    """Every resize, maximise and restore leaves the panel and the labels as a fresh window."""
    fresh = Program(args, "fresh", "C.UTF-8")
    try:
        fresh.wait_for_window(MAIN_CAPTION)
        check_centred_frame(fresh)
        Window(fresh)
        time.sleep(4)  # the credit line's first pass
        reference = panel_and_labels(fresh, fresh.screenshot("start"))
        fresh.close_with_alt_f4()
    finally:
        fresh.stop()

    program = Program(args, "resize", "C.UTF-8")
    try:
        program.wait_for_window(MAIN_CAPTION)
        check_centred_frame(program)
        Window(program)
        for title, steps in RESIZE_SEQUENCES:
            print(f"  {title}")
            for step in steps:
                if step == "maximise":
                    toggle_maximised(program)
                elif step == "minimise":
                    minimise_and_restore(program)
                else:
                    set_outer_size(program, *step)
                # The credit line drawn at this size, over whatever lies there.
                time.sleep(3.5)
            poll("the outer size 800x600 again",
                 lambda: geometry(frame_of(program.window))[2:] == OUTER_SIZE)
            time.sleep(0.5)
            shot = program.screenshot(title)
            shown = panel_and_labels(program, shot)
            differing = [name for name in shown if shown[name] != reference[name]]
            check(not differing, f"after {title}: {differing} differ from a fresh window")
        program.close_with_alt_f4()
    finally:
        program.stop()


def notice_window(program):
    """The notice's X window: the program's visible window besides the main one."""
    others = [w for w in windows_of(program.pid) if w != program.window]
    return others[0] if len(others) == 1 else None


def scenario_notice(args):
    """The refused-key notice: clicks go through it; the Czech line; a wide error box; vₐ."""
    program = Program(args, "notice", "cs_CZ.UTF-8")
    try:
        program.wait_for_window(MAIN_CAPTION)
        window = Window(program)

        # A long value in "Výška v": the notice leaves "Výpočet" free, and a
        # click on it computes.
        window.select_shape("Lichoběžník", INPUT_FIELDS[:5])
        window.type_into("Výška v", "123456789012345678")
        type_text("x")
        notice = poll("the notice", lambda: notice_window(program))
        program.screenshot("notice-beside-vypocet", what="screen", quiet=False)
        left, top, width, height = geometry(notice)
        x0, y0 = program.client_origin()
        c_left, c_top, c_width, c_height = CALCULATE
        check(left + width <= x0 + c_left or left >= x0 + c_left + c_width
              or top + height <= y0 + c_top or top >= y0 + c_top + c_height,
              "the notice covers Výpočet")
        window.press_calculate()
        poll("a result after Výpočet", lambda: window.results()[0] != "")
        poll("the notice to go", lambda: notice_window(program) is None)
        program.screenshot("vypocet-clicked", what="screen", quiet=False)

        # A click on the notice itself reaches the radio button under it.
        window.type_into("Strana c", "10")
        type_text("x")
        notice = poll("the notice", lambda: notice_window(program))
        left, top, width, height = geometry(notice)
        r_left, r_top, r_width, r_height = RADIO_BUTTONS["Trojúhelník"]
        target = (x0 + r_left + 7, y0 + r_top + r_height // 2)
        check(left <= target[0] < left + width and top <= target[1] < top + height,
              "the notice does not lie over Trojúhelník")
        program.screenshot("notice-over-radio", what="screen", quiet=False)
        click_screen(target)
        poll("Trojúhelník checked through the notice",
             lambda: has_state(window.radios["Trojúhelník"], Atspi.StateType.CHECKED))
        poll("the notice to go", lambda: notice_window(program) is None)
        program.screenshot("radio-clicked-through", what="screen", quiet=False)

        # "ě", the Czech keyboard's 2 without Shift, is explained.
        window.type_into("Strana a", "1")
        # xdotool types "ě" by remapping a key for a moment; on a busy
        # machine the program may see the key before the new map, so the
        # key is typed again until the notice shows.
        for attempt in range(3):
            type_text("ě")
            try:
                poll("the notice", lambda: notice_window(program), timeout=5)
                break
            except Failure:
                if attempt == 2:
                    raise
        check(text_of(window.fields["Strana a"]) == "1", "the refused key reached the field")
        notices = [n for n in window.app_children() if n.get_role() == Atspi.Role.NOTIFICATION]
        check(len(notices) == 1 and "Shiftem" in notices[0].get_description(),
              f"the notice says {[n.get_description() for n in notices]}")
        program.screenshot("czech-digit-key", what="screen", quiet=False)
        key("BackSpace")
        poll("the notice to go", lambda: notice_window(program) is None)

        # The shortest message's box shows its caption whole (openbox cuts
        # the middle out of a caption with no room: "geo…trie").
        with open(os.path.join(program.workdir, "kruz.jpg"), "wb") as broken:
            broken.write(b"not a picture")
        click(program.window, centre(RADIO_BUTTONS["Kružnice"]))
        alert, box = expect_alert(window, "JPEG error #53.")
        frame = geometry(frame_of(box))
        print(f"  error box frame {frame[2]}x{frame[3]}")
        program.screenshot("error-box-wide", what="screen", quiet=False)
        press_ok(window, alert)

        # The triangle's fragment in the panel: its height and formulas at
        # the size of the text around them.
        click(program.window, (392 + 8, 528 + 8))  # Zobrazit fragmenty programu
        poll("the fragments box checked", lambda: has_state(window.fragments,
                                                            Atspi.StateType.CHECKED))
        window.select_shape("Obdélník", INPUT_FIELDS[:2])
        window.select_shape("Trojúhelník", ["Strana a", "Strana b", "Strana c", "Výška v"])
        poll("the triangle's fragment", lambda: "v_a" in text_of(window.panel))
        shot = program.screenshot("panel-height")
        shot.save(os.path.join(args.output, "notice-panel-height-zoom.png"),
                  crop=(x0 + PANEL[0], y0 + PANEL[1], PANEL[2], 160), scale=200)
        program.close_with_alt_f4()
    finally:
        program.stop()


SCENARIOS = [scenario_main, scenario_czech_keyboard, scenario_missing_picture,
             scenario_resize, scenario_notice]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--program", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("--only", help="run only the scenario with this name")
    args = parser.parse_args()
    # Stopped from outside: end like a failure, so that each scenario stops
    # its program and removes its scratch folder.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    args.program, args.data = os.path.realpath(args.program), os.path.realpath(args.data)
    os.makedirs(args.output, exist_ok=True)
    args.output = os.path.realpath(args.output)
    failed = passed = 0
    for scenario in SCENARIOS:
        if args.only and scenario.__name__ != args.only:
            continue
        began = time.monotonic()
        print(f"{scenario.__name__}: {scenario.__doc__}", flush=True)
        try:
            scenario(args)
        except Exception:  # noqa: BLE001 - every failure is reported, the rest run
            failed += 1
            print(f"FAILED {scenario.__name__}:", flush=True)
            traceback.print_exc(file=sys.stdout)
        else:
            passed += 1
            print(f"ok {scenario.__name__} ({time.monotonic() - began:.1f} s)", flush=True)
    print(f"{passed} passed, {failed} failed")
    return 1 if failed or not passed else 0


if __name__ == "__main__":
    sys.exit(main())
