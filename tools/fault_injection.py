#!/usr/bin/env python3
"""Breaks runs of the programs on purpose and checks every capture they leave.

    tools/fault_injection.py BUILD [--rounds N] [--seed S]

BUILD is a build folder with bin/ (the five programs and long_run_program).
The faults: standard descriptors closed, a signal at a random moment (SIGINT,
SIGTERM, SIGHUP, and a second SIGTERM soon after the first, as GNU timeout
sends it), a full disk (a small tmpfs in a mount namespace of the script's
own, where it may mount one), a window destroyed by another program and the
X server killed (where Xvfb and xdotool are installed). After each run every
file of its capture is checked: index.html complete and linking only files
that are there, saying how the run ended as its exit status does; no file
half-written (no .part left, PNGs whole, the WAV header true, every .json
whole); and the user told in one line, with no library's own message.
Exit status 0 when every run passes, 1 otherwise.
"""
import argparse
import json
import os
import random
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

PROGRAMS = []  # the build's programs, from its bin/programs.txt (name first on each line)
SIGNAL_NAMES = {signal.SIGINT: "SIGINT", signal.SIGTERM: "SIGTERM", signal.SIGHUP: "SIGHUP"}
LINK = re.compile(r'(?:href|src)="([^"#:]+)"')


class Checker:
    def __init__(self):
        self.runs = 0
        self.faults = []

    def fail(self, what, why):
        self.faults.append(f"{what}: {why}")

    def capture(self, what, out, status, stderr, expect_lines=None, output_failed=False):
        """Every file of the capture in `out`, against the exit `status` and what stderr said."""
        self.runs += 1
        index_path = os.path.join(out, "index.html")
        if not os.path.exists(index_path):
            self.fail(what, f"no index.html (status {status}; stderr {stderr!r})")
            return
        index = open(index_path, encoding="utf-8", errors="replace").read()
        for name in sorted(os.listdir(out)):
            path = os.path.join(out, name)
            data = open(path, "rb").read() if os.path.isfile(path) else b""
            if name.endswith(".part") or name == ".index-room":
                self.fail(what, f"{name} left behind")
            elif name.endswith(".png") and not (data.startswith(b"\x89PNG\r\n\x1a\n") and
                                                data.endswith(b"IEND\xaeB`\x82")):
                self.fail(what, f"{name} is not a whole PNG")
            elif name.endswith(".bin") and len(data) not in (16384, 32768):
                self.fail(what, f"{name} holds {len(data)} bytes")
            elif name.endswith(".json"):
                try:
                    json.loads(data)
                except ValueError:
                    self.fail(what, f"{name} is not whole JSON")
            elif name == "sound.wav":
                if len(data) < 44 or data[:4] != b"RIFF":
                    self.fail(what, "sound.wav has no whole header")
                elif struct.unpack("<I", data[4:8])[0] != len(data) - 8 or \
                        struct.unpack("<I", data[40:44])[0] != len(data) - 44:
                    self.fail(what, "sound.wav's header does not say its size")
            elif name.endswith(".html"):
                text = data.decode("utf-8", "replace")
                if "</html>" not in text:
                    self.fail(what, f"{name} is cut short")
                for link in LINK.findall(text):
                    if not os.path.exists(os.path.join(out, link)):
                        self.fail(what, f"{name} links {link}, which is not there")
        # A standard output that could not be written fails the run, not its capture.
        self.truth(what, index, 0 if output_failed else status, stderr)
        lines = [line for line in stderr.splitlines() if line.strip()]
        if "libpng" in stderr:
            self.fail(what, f"a library's own message: {stderr!r}")
        if expect_lines is not None and len(lines) != expect_lines:
            self.fail(what, f"{len(lines)} lines on stderr, not {expect_lines}: {stderr!r}")

    def truth(self, what, index, status, stderr):
        summary = re.search(r"<p>(\d+) screens?; run ([^<]*)\.</p>", index)
        if "This run has not finished" in index and status != 128 + signal.SIGKILL:
            self.fail(what, f"the index says the run has not finished, and it ended with status {status}")
            return
        if not summary:
            self.fail(what, "the index says nothing of how the run ended")
            return
        ended = summary.group(1 + 1)
        name = SIGNAL_NAMES.get(status - 128)
        if status == 0 and not ended.startswith(("to the end", "to its exit")) and \
                "the window was closed" not in ended and "destroyed the window" not in ended and \
                not ended.startswith("stopped early"):
            self.fail(what, f"status 0, and the index says the run {ended!r}")
        elif name and f"stopped by {name}" not in ended and f"{name} came while" not in index and \
                f"cut short by {name}" not in index:
            self.fail(what, f"status {status}, and the index says the run {ended!r}")
        elif status == 1 and not ("cannot" in ended or "display went away" in ended or "removed" in ended or
                                  "No space" in ended):
            self.fail(what, f"status 1, and the index says the run {ended!r}")
        elif status == 1 and not stderr.strip():
            self.fail(what, "status 1, and nothing said")


def run(command, stdin=None, stdout=None, timeout=120, pass_fds=(), env=None, preexec=None):
    process = subprocess.Popen(command, stdin=stdin, stdout=stdout, stderr=subprocess.PIPE,
                               pass_fds=pass_fds, env=env, preexec_fn=preexec)
    try:
        _, err = process.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        _, err = process.communicate()
        return -1, err.decode(errors="replace")
    return exit_status(process.returncode), err.decode(errors="replace")


def exit_status(code):
    return 128 - code if code < 0 else code


def closed_descriptors(bin_dir, work, check, rng):
    """The run started with some of 0, 1 and 2 closed."""
    for program in ["sysinfo", "prntest", rng.choice(PROGRAMS)]:
        for closed in [(1,), (0, 1), (1, 2), (0, 1, 2)]:
            out = os.path.join(work, f"closed-{program}-{'-'.join(map(str, closed))}")

            def close_them(closed=closed):
                for descriptor in closed:
                    os.close(descriptor)
            status, err = run([os.path.join(bin_dir, program), "--headless", "--quiet", "--out", out],
                              stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, preexec=close_them)
            what = f"{program} with descriptors {closed} closed"
            if status not in (0, 1) or (status == 1 and 2 not in closed and "cannot write standard output" not in err):
                check.fail(what, f"exit status {status}: {err!r}")
            check.capture(what, out, status, err, output_failed=status == 1)
            wav = open(os.path.join(out, "sound.wav"), "rb").read() if os.path.exists(out + "/sound.wav") else b""
            console = open(os.path.join(out, "console.txt"), "rb").read()[:16]
            if console and console in wav:
                check.fail(f"{program} with {closed} closed", "console text in sound.wav")


def signals(bin_dir, work, check, rng, rounds):
    """A signal at a random moment of a run, sometimes a second SIGTERM after it."""
    for round_number in range(rounds):
        program = rng.choice(PROGRAMS + ["long_run_program"] * 2)
        number = rng.choice(list(SIGNAL_NAMES))
        delay = rng.uniform(0.0, 0.4)
        second = number == signal.SIGTERM and rng.random() < 0.6
        gap = rng.choice([0.0, rng.uniform(0.0, 0.2)])
        group = rng.random() < 0.3  # to the process group, as timeout's second signal goes
        out = os.path.join(work, f"signal-{round_number}")
        process = subprocess.Popen([os.path.join(bin_dir, program), "--headless", "--out", out],
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                   start_new_session=True)
        time.sleep(delay)
        try:
            process.send_signal(number)
            if second:
                time.sleep(gap)
                if group:
                    os.killpg(process.pid, signal.SIGTERM)
                else:
                    process.send_signal(signal.SIGTERM)
        except (ProcessLookupError, PermissionError):
            pass
        try:
            _, err = process.communicate(timeout=60)
        except subprocess.TimeoutExpired:
            process.kill()
            _, err = process.communicate()
            check.fail(f"{program} after {SIGNAL_NAMES[number]}", "still running 60 s later")
            continue
        status = exit_status(process.returncode)
        err = err.decode(errors="replace")
        what = (f"{program} with {SIGNAL_NAMES[number]} at {delay:.3f} s" +
                (f" and SIGTERM {gap:.3f} s later{' to its group' if group else ''}" if second else ""))
        if status not in (0, 128 + number, 128 + signal.SIGTERM):
            check.fail(what, f"exit status {status}: {err!r}")
        if status in (-1, 128 + signal.SIGKILL):
            continue
        if status > 128 and not os.path.exists(out) and not err:
            continue  # ended by the signal before the program's own code ran: nothing begun, nothing to check
        check.capture(what, out, status, err)
        shutil.rmtree(out, ignore_errors=True)


def full_disk(bin_dir, work, check, rng, rounds):
    """Each program on a small disk of its own."""
    disk = os.path.join(work, "disk")
    os.makedirs(disk, exist_ok=True)
    for round_number in range(rounds):
        program = rng.choice(PROGRAMS)
        size = rng.choice([16, 48, 64, 96, 160, 300, 600, 1200, 2500, 5000])
        if subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size}k", "none", disk],
                          stderr=subprocess.DEVNULL).returncode != 0:
            print("full disk: no small file system can be mounted here; left out")
            return
        try:
            out = os.path.join(disk, "out")
            status, err = run([os.path.join(bin_dir, program), "--headless", "--quiet", "--out", out],
                              stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
            what = f"{program} on a {size} KB disk"
            if status == 0:
                check.capture(what, out, status, err, expect_lines=0)
            elif status != 1:
                check.fail(what, f"exit status {status}: {err!r}")
            elif not os.path.exists(os.path.join(out, "index.html")):
                # Refused at the start: too small even for the index's room.
                check.runs += 1
                if "No space left on device" not in err or len(err.splitlines()) != 1:
                    check.fail(what, f"refused without saying the disk is full in one line: {err!r}")
                if os.path.isdir(out) and os.listdir(out):
                    check.fail(what, f"refused, and left {os.listdir(out)}")
            else:
                check.capture(what, out, status, err, expect_lines=1)
                if "No space left on device" not in err:
                    check.fail(what, f"the full disk not said: {err!r}")
        finally:
            subprocess.run(["umount", disk])


def window_faults(bin_dir, work, check, rounds):
    """A window destroyed by another program, and the X server killed, mid-run."""
    if not (shutil.which("Xvfb") and shutil.which("xdotool")):
        print("window: Xvfb or xdotool missing; left out")
        return
    for round_number in range(rounds):
        for fault in ["destroyed", "server killed"]:
            # Xvfb picks a free display and writes its number once it answers.
            ready_read, ready_write = os.pipe()
            server = subprocess.Popen(["Xvfb", "-displayfd", str(ready_write), "-screen", "0", "1280x1024x24",
                                       "-nolisten", "tcp"], pass_fds=(ready_write,),
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(ready_write)
            with os.fdopen(ready_read) as ready:
                display = ":" + ready.readline().strip()
            env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
            try:
                out = os.path.join(work, f"window-{round_number}-{fault.split()[0]}")
                program = subprocess.Popen([os.path.join(bin_dir, "cgademo"), "--window", "--quiet", "--out", out],
                                           env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.PIPE)
                found = ""
                deadline = time.time() + 20
                while not found and time.time() < deadline:
                    found = subprocess.run(["xdotool", "search", "--pid", str(program.pid)], env=env,
                                           capture_output=True, text=True).stdout.split()
                    found = found[0] if found else ""
                    time.sleep(0.05)
                time.sleep(random.uniform(0.1, 1.0))
                if fault == "destroyed" and found:
                    subprocess.run(["xdotool", "windowclose", found], env=env, stderr=subprocess.DEVNULL)
                else:
                    server.kill()
                try:
                    _, err = program.communicate(timeout=30)
                except subprocess.TimeoutExpired:
                    program.kill()
                    _, err = program.communicate()
                    check.fail(f"cgademo with its window {fault}", "still running 30 s later")
                    continue
                status = exit_status(program.returncode)
                err = err.decode(errors="replace")
                what = f"cgademo with its window {fault}"
                if "BadDrawable" in err or "BadWindow" in err or "X Error" in err:
                    check.fail(what, f"Xlib's own message: {err!r}")
                if status not in (0, 1):
                    check.fail(what, f"exit status {status}: {err!r}")
                    continue
                check.capture(what, out, status, err)
            finally:
                server.kill()
                server.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build", help="a build folder with bin/")
    parser.add_argument("--rounds", type=int, default=20, help="signal and disk rounds (default 20)")
    parser.add_argument("--seed", type=int, default=None, help="for the same random moments again")
    parser.add_argument("--in-namespace", action="store_true", help=argparse.SUPPRESS)
    arguments = parser.parse_args()
    bin_dir = os.path.join(os.path.abspath(arguments.build), "bin")
    try:
        with open(os.path.join(bin_dir, "programs.txt")) as listed:
            PROGRAMS[:] = [line.split("\t")[0] for line in listed if line.strip()]
    except OSError as failure:
        print(f"{arguments.build}: no list of its programs: {failure}", file=sys.stderr)
        return 2
    missing = [p for p in PROGRAMS + ["long_run_program"] if not os.access(os.path.join(bin_dir, p), os.X_OK)]
    if missing:
        print(f"{arguments.build}: no {', '.join(missing)} in bin/", file=sys.stderr)
        return 2
    # The small disks are mounted in a mount namespace of the script's own,
    # so that nothing of them outlives it: run again inside one where allowed.
    if not arguments.in_namespace and shutil.which("unshare"):
        inner = [sys.executable, os.path.abspath(__file__), *sys.argv[1:], "--in-namespace"]
        for prefix in (["unshare", "--mount", "--propagation", "private"],
                       ["unshare", "--map-root-user", "--mount", "--propagation", "private"]):
            if subprocess.run(prefix + ["true"], stderr=subprocess.DEVNULL).returncode == 0:
                return subprocess.run(prefix + inner).returncode
    seed = arguments.seed if arguments.seed is not None else random.randrange(1 << 30)
    print(f"fault injection, seed {seed} (--seed {seed} repeats these moments)")
    rng = random.Random(seed)
    check = Checker()
    work = tempfile.mkdtemp(prefix="talvane-faults-")
    try:
        for name, step in [("closed descriptors", lambda: closed_descriptors(bin_dir, work, check, rng)),
                           ("signals", lambda: signals(bin_dir, work, check, rng, arguments.rounds)),
                           ("full disk", lambda: full_disk(bin_dir, work, check, rng, arguments.rounds)),
                           ("window", lambda: window_faults(bin_dir, work, check, 2))]:
            before = check.runs
            step()
            print(f"{name}: {check.runs - before} captures checked")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for fault in check.faults:
        print("FAULT", fault)
    print(f"{check.runs} captures checked, {len(check.faults)} faults")
    return 1 if check.faults else 0


if __name__ == "__main__":
    sys.exit(main())
