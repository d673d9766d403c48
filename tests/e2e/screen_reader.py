#!/usr/bin/python3
"""Drives the real program as a screen-reader user does, inside the D-Bus session that
screen_reader.sh starts: buttons are found by role and name and pressed through AT-SPI, the bar
cursor is moved with the keyboard and the canvas's description is read back, and the picture is
saved through the canvas's context menu and compared with batch mode's."""
import os
import subprocess
import sys
import time

pyatspi = None  # imported once the accessibility bus runs

PROGRAM = os.environ["TARVO_PROGRAM"]
WORK = os.environ["TARVO_WORK"]
HERE = os.environ["TARVO_HERE"]


def fail(message):
    print("screen reader: " + message)
    sys.exit(1)


def wait_for(what, probe, seconds=20):
    deadline = time.time() + seconds
    while time.time() < deadline:
        found = probe()
        if found:
            return found
        time.sleep(0.1)
    seen = []
    if pyatspi is not None:
        seen = [app.name for app in pyatspi.Registry.getDesktop(0) if app is not None]
    fail("gave up waiting for %s (applications on the bus: %s)" % (what, seen or "none"))


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "tarvo-wuerfel":
            return app
    return None


def find(root, role, name):
    """The first object below root with this role and name, as a screen reader finds it."""
    def matches(node):
        try:
            return node.getRoleName() == role and node.name == name
        except Exception:
            return False
    return pyatspi.findDescendant(root, matches)


def press(app, name):
    button = wait_for("the button " + name, lambda: find(app, "push button", name))
    actions = button.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i) in ("Press", "press", "SetFocus") or i == 0:
            actions.doAction(i)
            return
    fail("the button " + name + " cannot be pressed")


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def open_windows():
    """The program's mapped windows: a popup menu is a new one."""
    return set(subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "tarvo-wuerfel"],
                              capture_output=True, text=True).stdout.split())


def poll(probe, seconds):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if probe():
            return True
        time.sleep(0.1)
    return False


def choose_from_menu(open_menu, letters):
    """Opens the canvas's context menu and picks entries by their accelerator letters, each one
    once the menu it belongs to is on the screen (popup menus are not on the AT-SPI tree). A
    click or key that a busy machine loses is given again."""
    shown = open_windows()
    for _ in range(3):
        open_menu()
        if poll(lambda: open_windows() - shown, 7):
            break
    else:
        fail("the context menu did not open")
    for letter in letters:
        xdotool("key", letter)
        time.sleep(0.2)


def choose_tempo(window, letter):
    """Picks a tempo from the context menu's Tempo submenu by its letter."""
    shown = open_windows()
    choose_from_menu(lambda: xdotool("mousemove", "--window", window, "20", "20", "click", "3"),
                     [])
    menu = open_windows()
    xdotool("key", "t")
    wait_for("the Tempo submenu", lambda: open_windows() - menu)
    xdotool("key", letter)
    wait_for("the menus to close", lambda: not (open_windows() - shown))


def main():
    global pyatspi
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
    # Only once the launcher owns its name may anybody ask for the bus: asked earlier, D-Bus
    # would start a second launcher, and the program and this script would meet on different
    # buses.
    wait_for("the accessibility bus", lambda: "true" in subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
         "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"],
        capture_output=True, text=True).stdout)
    import pyatspi as module
    pyatspi = module
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    stderr = open(os.path.join(WORK, "stderr"), "w")
    program = subprocess.Popen([PROGRAM], env=env, stdout=subprocess.DEVNULL, stderr=stderr)
    try:
        drive(program)
    except BaseException:
        # A program that ended on the way says why on its stderr: show it beside the trace.
        if program.poll() is not None:
            sys.stderr.write("the program ended with status %d; its stderr:\n%s\n"
                             % (program.returncode, open(os.path.join(WORK, "stderr")).read()))
        raise
    finally:
        if program.poll() is None:
            program.kill()
        launcher.terminate()
        launcher.wait()
    status = program.returncode
    errors = open(os.path.join(WORK, "stderr")).read()
    if status != 0 or errors.strip():
        fail("the program ended with status %d; its stderr:\n%s" % (status, errors))
    print("screen reader: buttons pressed through AT-SPI, the bar cursor read by keyboard, the "
          "picture saved from the context menu equals batch mode's, every object named, dice set "
          "and their chart read, the "
          "counter read at langsam, the note and Verlauf's throws read at Einzelschritt, F8 and Esc "
          "from Verlauf, the panel read, a run halted after 10 throws, duels stepped and read, "
          "a class's throw refused and taken, "
          "the first-start hint read, Esc halted, "
          "F1 helped; the program ended cleanly")


def first_bar(window, canvas):
    """Gives the canvas the keyboard focus with a click on an empty spot of it, and moves the
    bar cursor to the first bar with Home."""
    xdotool("mousemove", "--window", window, "20", "20", "click", "1")
    wait_for("the canvas to have the focus",
             lambda: canvas.getState().contains(pyatspi.STATE_FOCUSED))
    xdotool("key", "--window", window, "Home")


def drive(program):
    def started():
        if program.poll() is not None:
            fail("the program ended at its start with status %d; its stderr:\n%s"
                 % (program.returncode, open(os.path.join(WORK, "stderr")).read()))
        return application()
    app = wait_for("the program on the accessibility bus", started, seconds=60)
    canvas = wait_for("the canvas", lambda: find(app, "chart", "Diagramm"))
    window = wait_for("the window", lambda: subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", "^Tarvo"],
        capture_output=True, text=True).stdout.split())[0]

    # Each window of the program is heard as a window, not as an anonymous filler.
    def frame_named(start):
        return [top for top in app if top is not None and top.getRoleName() == "frame" and
                (top.name or "").startswith(start)]
    wait_for("the main window heard as a window", lambda: frame_named("Tarvo'sche Würfel"))

    # A first start says what to press, to a screen reader as on the screen.
    wait_for("the first-start hint", lambda: canvas.description.startswith("So geht es los:")
             and "Umschalt+F10" in canvas.description)

    press(app, "2 Würfel")
    wait_for("the chart's name as the canvas's description",
             lambda: canvas.description == "2 Würfel")

    # Home and End move the bar cursor to the first and the last bar, and the description says
    # their figures.
    first_bar(window, canvas)
    wait_for("the first bar's figures",
             lambda: canvas.description == "tw III + tw IV, Summe 2: 1 von 36 = 2,78 %")
    xdotool("key", "--window", window, "End")
    wait_for("the last bar's figures",
             lambda: canvas.description == "Zwei Zufällige, Summe 18: 1 von 81 = 1,23 %")
    xdotool("key", "--window", window, "Left")
    wait_for("the figures of the bar left of it",
             lambda: canvas.description == "Zwei Zufällige, Summe 17: 2 von 81 = 2,47 %")

    # Ctrl++ three times: 125, 150, then 200 %. The canvas is as large to a screen reader as it
    # is drawn, and still on the bar it was on; Ctrl+0 brings it back to 100 %.
    def width():
        return canvas.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).width
    for _ in range(3):
        xdotool("key", "--window", window, "ctrl+plus")
        time.sleep(0.3)
    wait_for("the canvas at 200 %", lambda: width() == 1388)
    xdotool("key", "--window", window, "Right")
    wait_for("the figures of the bar right of it at 200 %",
             lambda: canvas.description == "Zwei Zufällige, Summe 18: 1 von 81 = 1,23 %")
    xdotool("key", "--window", window, "ctrl+0")
    wait_for("the canvas back at 100 %", lambda: width() == 694)

    # The print preview, through the menu's "Drucken und PDF", on the tree as a dialog.
    choose_from_menu(lambda: xdotool("key", "--window", window, "shift+F10"), ["u", "v"])
    preview = wait_for("the print preview",
                       lambda: find(app, "dialog", "Druckvorschau – Diagramm „2 Würfel“"))
    xdotool("key", "Escape")
    wait_for("the print preview to close", lambda: find(app, "dialog", preview.name) is None or
             not find(app, "dialog", preview.name).getState().contains(pyatspi.STATE_SHOWING))
    xdotool("windowfocus", "--sync", window)

    # The context menu by keyboard (Shift+F10), its entry "Bild speichern…" by its letter, and
    # the file dialog, which is on the accessibility tree.
    saved = os.path.join(WORK, "menu.png")
    choose_from_menu(lambda: xdotool("key", "--window", window, "shift+F10"), ["s"])
    wait_for("the file dialog", lambda: find(app, "dialog", "Bild speichern"))
    time.sleep(0.5)
    xdotool("key", "ctrl+a")
    xdotool("type", "--delay", "20", saved)
    xdotool("key", "Return")
    wait_for("the saved picture", lambda: os.path.exists(saved) and os.path.getsize(saved) > 0)

    batch = os.path.join(WORK, "batch.png")
    subprocess.run([PROGRAM, "--headless", "--press", "2 Würfel", "--image", batch], check=True,
                   env=dict(os.environ, QT_QPA_PLATFORM="offscreen"),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # The emblem comes back wherever the window system exposes the window again (the menu and
    # the dialog covered it), so its corner is left out of the comparison.
    cropped = []
    for name in (saved, batch):
        cropped.append(name + ".crop.png")
        subprocess.run(["convert", name, "-crop", "500x370+0+0", "+repage", cropped[-1]],
                       check=True)
    diff = subprocess.run(["compare", "-metric", "AE", *cropped, os.path.join(WORK, "diff.png")],
                          capture_output=True, text=True)
    if diff.stderr.strip() != "0":
        fail("the picture saved from the menu differs from batch mode's in %s pixels"
             % diff.stderr.strip())

    # Every object of the window has a name a screen reader can speak.
    unnamed = []

    def walk(node, path):
        try:
            role, name = node.getRoleName(), node.name
        except Exception:
            return
        if not name:
            unnamed.append(path + "/" + role)
        for child in node:
            if child is not None:
                walk(child, path + "/" + role)
    walk(app, "")
    if unnamed:
        fail("objects without a name: " + ", ".join(unnamed))

    # "Eigene Würfel…" by its letter: III's faces set through AT-SPI's editable text, the duels
    # under the dice read back, and after "Übernehmen" the title and the chart drawn again, its
    # first bar read with the bar cursor.
    choose_from_menu(lambda: xdotool("key", "--window", window, "shift+F10"), ["i"])
    dialog = wait_for("the dice dialog", lambda: find(app, "dialog", "Eigene Würfel"))
    faces = {"III": "2 2 4 4 9 9", "IV": "1 1 6 6 8 8", "V": "3 3 5 5 7 7"}
    for die, text in faces.items():
        field = wait_for("the faces of " + die,
                         lambda: find(dialog, "text", "Würfel %s, sechs Zahlen" % die))
        field.queryEditableText().setTextContents(text)
    duels = find(dialog, "label", "Ein Wurf, jeder gegen jeden")
    wait_for("the duels of the new faces",
             lambda: "III schlägt IV: 55,56 % (20 von 36)" in duels.description)
    press(dialog, "Übernehmen")
    wait_for("the title to say the dice are the user's own", lambda: [
        top.getRoleName() for top in app
        if top is not None and top.name == "Tarvo'sche Würfel – eigene Würfel"])
    xdotool("windowfocus", "--sync", window)
    first_bar(window, canvas)
    wait_for("the first bar of the new dice",
             lambda: canvas.description == "tw III + tw IV, Summe 3: 4 von 36 = 11,11 %")

    # At "langsam" (the context menu's Tempo, by its letters) a run's counter grows slowly
    # enough to be read as it goes; Esc halts it.
    choose_tempo(window, "l")
    counter = find(app, "text", "aktuelle Iterationen")
    read = lambda: counter.queryText().getText(0, -1)
    press(app, "0 - 99")
    time.sleep(1.0)
    first = int(wait_for("the counter", lambda: read().strip().isdigit() and read()))
    time.sleep(0.6)
    second = int(read())
    if not (2 <= first < second <= 1000):
        fail("at langsam the counter read %d, then %d" % (first, second))
    xdotool("key", "--window", window, "Escape")
    time.sleep(0.5)
    halted = read()
    time.sleep(0.5)
    if read() != halted:
        fail("Esc did not halt the run")

    # At "Einzelschritt" a run says over its picture that it waits for F8, and after each step
    # the throw just made; "Verlauf" lists the three throws, and Esc closes it again.
    choose_tempo(window, "e")
    press(app, "0 - 99")
    waits = "Einzelschritt – F8: nächster Schritt"
    wait_for("the note that the run waits", lambda: canvas.description.startswith(waits))
    wait_for("a counter of the new run", lambda: read() == "0")
    for step in range(1, 4):
        xdotool("key", "--window", window, "F8")
        wait_for("step %d" % step, lambda: read() == str(step))
    wait_for("the throw just made", lambda: " → " in canvas.description)
    choose_from_menu(lambda: xdotool("mousemove", "--window", window, "20", "20", "click", "3"),
                     ["v"])
    throws = wait_for("the throws in Verlauf", lambda: find(app, "table", "Würfe"))
    wait_for("three rows of throws", lambda: throws.queryTable().nRows == 3)
    wait_for("Verlauf heard as a window", lambda: frame_named("Verlauf"))
    # F8 works in "Verlauf" as in the main window; Esc there halts the run first, and closes
    # "Verlauf" once no run goes.
    xdotool("key", "F8")
    wait_for("a fourth row, stepped from Verlauf", lambda: throws.queryTable().nRows == 4)
    xdotool("key", "Escape")
    wait_for("the run halted from Verlauf",
             lambda: not canvas.description.startswith(waits))
    xdotool("key", "Escape")
    wait_for("Verlauf to close", lambda: find(app, "table", "Würfe") is None or
             not find(app, "table", "Würfe").getState().contains(pyatspi.STATE_SHOWING))
    xdotool("windowfocus", "--sync", window)

    # F9: "Verlauf" as a panel inside the main window, read there; F9 again closes it.
    xdotool("key", "--window", window, "F9")
    def panel_rows():
        for top in app:
            if top is None or not top.name.startswith("Tarvo'sche Würfel"):
                continue
            table = find(top, "table", "Würfe")
            if table is not None and table.getState().contains(pyatspi.STATE_SHOWING):
                return table.queryTable().nRows
        return None
    wait_for("the Verlauf panel in the main window", lambda: panel_rows() is not None)
    press(app, "0 - 99")
    wait_for("a counter of the run", lambda: read() == "0")
    xdotool("key", "--window", window, "F8")
    wait_for("the step", lambda: read() == "1")
    wait_for("the step's throw in the panel", lambda: panel_rows() == 1)
    xdotool("key", "--window", window, "Escape")
    xdotool("key", "--window", window, "F9")
    wait_for("the panel to close", lambda: panel_rows() is None)

    # "Anhalten nach" 10 throws (by its letters), at "sofort": the run halts as "halt" would
    # after the tenth throw, its counter standing at the eleventh.
    choose_tempo(window, "f")
    choose_from_menu(lambda: xdotool("key", "--window", window, "shift+F10"), ["a", "1"])
    press(app, "0 - 99")
    wait_for("the run halted after 10 throws", lambda: read() == "11")
    time.sleep(0.5)
    if read() != "11":
        fail("the run went on after 10 throws: its counter reads " + read())
    choose_from_menu(lambda: xdotool("key", "--window", window, "shift+F10"), ["a", "n"])

    # "Duell…" (by its letter) at "Einzelschritt": started through AT-SPI, each duel
    # stepped with F8 and read as it comes, with the running share; Esc halts the duels, and
    # closes the window once they are halted.
    choose_tempo(window, "e")
    choose_from_menu(lambda: xdotool("key", "--window", window, "shift+F10"),
                     ["d"])
    press(app, "Duell starten")

    def latest_duel():
        label = pyatspi.findDescendant(app, lambda node: node is not None and
                                       node.getRoleName() == "label" and
                                       (node.name or "").startswith("Duell "))
        return label.name if label is not None else ""
    duel_window = wait_for("the duel window", lambda: subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", "^Duell$"], capture_output=True,
        text=True).stdout.split())[0]
    xdotool("windowfocus", "--sync", duel_window)
    wait_for("the duels waiting for their first step", lambda: pyatspi.findDescendant(
        app, lambda node: node is not None and node.getRoleName() == "label" and
        node.name == "Die Duelle warten auf den ersten Wurf."))
    for step in (1, 2):
        xdotool("key", "F8")
        wait_for("duel %d read" % step, lambda: latest_duel().startswith("Duell %d: III " % step))
    if not any(word in latest_duel() for word in ("gewinnt.", "pari.")):
        fail("the duel does not say who won: " + latest_duel())
    plot = wait_for("the plot of the shares",
                    lambda: find(app, "chart", "Anteil der gewonnenen Duelle") or
                    find(app, "unknown", "Anteil der gewonnenen Duelle") or
                    pyatspi.findDescendant(app, lambda node: node is not None and
                                           node.name == "Anteil der gewonnenen Duelle"))
    wait_for("the running share read", lambda: "nach 2 Duellen" in plot.description)
    xdotool("key", "Escape")
    wait_for("the duels halted", lambda: latest_duel().endswith(
        "Angehalten nach 2 von 100 Duellen."))
    xdotool("key", "Escape")
    wait_for("the duel window to close", lambda: not subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", "^Duell$"], capture_output=True,
        text=True).stdout.split())
    choose_tempo(window, "f")

    # "Eigene Würfe…" by its letter, with the faces set above: a row the dice cannot have is
    # refused and the reason read; a good row is taken and read with its number; Esc closes.
    choose_from_menu(lambda: xdotool("key", "--window", window, "shift+F10"), ["f"])
    own_window = wait_for("the window of the class's throws", lambda: subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", "^Eigene Würfe"], capture_output=True,
        text=True).stdout.split())[0]
    xdotool("windowfocus", "--sync", own_window)
    wait_for("the entry of a throw", lambda: find(app, "text", "Wurf eingeben"))
    wait_for("Eigene Würfe heard as a window", lambda: frame_named("Eigene Würfe"))

    def message(start):
        return pyatspi.findDescendant(app, lambda node: node is not None and
                                      node.getRoleName() == "label" and
                                      (node.name or "").startswith(start))
    xdotool("type", "--delay", "20", "IV 2 III 1 V 3")
    xdotool("key", "Return")
    wait_for("the row refused with its reason", lambda: message(
        "Nicht übernommen: IV hat keine 2; seine Seiten sind 1 1 6 6 8 8."))
    xdotool("key", "ctrl+a", "BackSpace")
    xdotool("type", "--delay", "20", "III 2 IV 1 V 3")
    xdotool("key", "Return")
    wait_for("the row taken with its number", lambda: message(
        "Übernommen: III 2 IV 1 V 3 ergibt 21"))
    xdotool("key", "Escape")
    wait_for("the window of the class's throws to close", lambda: not subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", "^Eigene Würfe"], capture_output=True,
        text=True).stdout.split())

    # F11: "Unterrichtsansicht", heard as a window; its "10 Würfe" pressed through AT-SPI and
    # its n read as it grows; F11 leaves it.
    xdotool("windowfocus", "--sync", window)
    xdotool("key", "--window", window, "F11")
    wait_for("the lesson view heard as a window", lambda: frame_named("Unterrichtsansicht"))

    def lesson_n():
        label = pyatspi.findDescendant(app, lambda node: node is not None and
                                       node.getRoleName() == "label" and
                                       (node.name or "").startswith("n = "))
        return label.name if label is not None else ""
    wait_for("n in the lesson view", lambda: lesson_n() != "")
    press(app, "putzen")
    wait_for("n after putzen", lambda: lesson_n() == "n = 0")
    press(app, "10 Würfe")
    wait_for("ten throws counted in the lesson view", lambda: lesson_n() in ("n = 9", "n = 10"))
    lesson = wait_for("the lesson view's window", lambda: subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", "^Unterrichtsansicht"],
        capture_output=True, text=True).stdout.split())[0]
    xdotool("windowfocus", "--sync", lesson)
    xdotool("key", "F11")
    wait_for("the lesson view to close", lambda: not subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", "^Unterrichtsansicht"],
        capture_output=True, text=True).stdout.split())

    # F1 opens the help, on the accessibility tree as a dialog.
    xdotool("windowfocus", "--sync", window)
    xdotool("key", "--window", window, "F1")
    wait_for("the help", lambda: find(app, "dialog", "Hilfe – Tarvo'sche Würfel"))

    subprocess.run(["/usr/bin/python3", os.path.join(HERE, "wm_message.py"), "close", window],
                   check=True)
    try:
        program.wait(timeout=30)
    except subprocess.TimeoutExpired:
        fail("the program is still running 30 s after its window was asked to close")


if __name__ == "__main__":
    main()
