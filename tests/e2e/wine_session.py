"""A virtual display and a private wine prefix, started and stopped by process id.

Shared by the end-to-end runner (one session per worker) and the demo: everything runs
inside one Xvfb that this module starts itself, against one WINEPREFIX under the build tree,
so stopping it ends only what it started, and sessions side by side leave each other alone.
"""
import os
import shutil
import subprocess
import time

WINE_FONTS = "/usr/share/wine/fonts"  # where Debian's fonts-wine puts wine's own fonts

# No window manager runs in Xvfb: unmanaged windows spare wine its waits for one, and wine
# draws their title bars itself. Debian's 32-bit wine does not look in the folder of its own
# fonts: told where it is, it draws caption buttons with Marlett and dialogs with Tahoma.
SETTINGS = """REGEDIT4

[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]
"Managed"="N"

[HKEY_CURRENT_USER\\Software\\Wine\\Fonts]
"Path"="Z:%s"
""" % WINE_FONTS.replace("/", "\\\\")


class WineSession:
    def __init__(self, prefix, fresh=True):
        self.prefix = os.path.abspath(prefix)
        self.fresh = fresh
        self.xvfb = None
        self.display = None

    def env(self):
        env = dict(os.environ)
        env.update({
            "WINEPREFIX": self.prefix,
            "WINEDEBUG": "-all",
            "WINEDLLOVERRIDES": "mscoree,mshtml=",
            "DISPLAY": self.display,
        })
        env.setdefault("HOME", os.path.dirname(self.prefix))
        return env

    def __enter__(self):
        self._start_display()
        try:
            self._make_prefix()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        if self.display:
            subprocess.run(["wineserver", "-k"], env=self.env(), stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            subprocess.run(["wineserver", "-w"], env=self.env(), stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        if self.xvfb:
            self.xvfb.terminate()
            try:
                self.xvfb.wait(10)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()
                self.xvfb.wait()
        return False

    def _start_display(self):
        # Xvfb picks a free display itself and writes its number to the pipe.
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
             "-nolisten", "tcp"],
            pass_fds=[write_end], stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        deadline = time.time() + 20
        while not number.endswith(b"\n") and time.time() < deadline:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        if not number.strip():
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number.strip().decode()

    def _make_prefix(self):
        if self.fresh and os.path.isdir(self.prefix):
            shutil.rmtree(self.prefix)
        if not os.path.isfile(os.path.join(self.prefix, "system.reg")):
            os.makedirs(self.prefix, exist_ok=True)
            self.wine(["wineboot", "-i"], timeout=180)
        # Given again whenever they change, so that a prefix kept from before gets them too.
        stamp = os.path.join(self.prefix, "qzlua-settings.reg")
        if not os.path.isfile(stamp) or open(stamp).read() != SETTINGS:
            with open(stamp, "w") as f:
                f.write(SETTINGS)
            self.wine(["wine", "regedit", "/S", "Z:" + stamp.replace("/", "\\")], timeout=60)

    def wine(self, args, cwd=None, timeout=60):
        return subprocess.run(args, cwd=cwd, env=self.env(), stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              timeout=timeout)

    def run(self, args, cwd, stderr_path, timeout, env=None):
        """Runs args (wine and a program) in cwd, its standard error to the file stderr_path:
        not a pipe, which wine's helpers would hold open, nor /dev/null, where wine takes most
        of a millisecond for each line the program writes. Gives its exit status, or None when
        it had not ended after `timeout` seconds; then every process of this prefix is ended."""
        with open(stderr_path, "wb") as stderr:
            try:
                return subprocess.run(args, cwd=cwd, env=env or self.env(), stdin=subprocess.DEVNULL,
                                      stdout=subprocess.DEVNULL, stderr=stderr,
                                      timeout=timeout).returncode
            except subprocess.TimeoutExpired:
                self.kill_wine()
                return None

    def kill_wine(self):
        """Ends every process of this prefix (a hung host among them)."""
        subprocess.run(["wineserver", "-k"], env=self.env(), stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
