"""What the DOS tests share: a scratch C: drive with SIGILLO.COM and a batch file on it, and the
command that starts DOSBox to run that batch file, with settings that keep every run alike and
silent. DOSBox always ends with status 0, and a batch file started by -c never comes back to the
-c after it, so the batch file ends with exit."""

import os
import shutil

CONFIG = """\
[sdl]
fullscreen=false
[cpu]
core=normal
cycles=fixed 20000
[mixer]
nosound=true
[speaker]
pcspeaker=false
tandy=off
disney=false
[sblaster]
sbtype=none
[gus]
gus=false
[midi]
mpu401=none
[dos]
keyboardlayout=none
"""


def prepare(scratch, dos_program, batch_lines, dosbox, seconds):
    """Makes scratch/c, holding SIGILLO.COM and RUN.BAT of `batch_lines` (which end in exit),
    scratch/home for DOSBox's HOME, and the settings. Returns the drive's folder, the home and
    the command, which `timeout` ends after `seconds`."""
    drive = os.path.join(scratch, "c")
    home = os.path.join(scratch, "home")
    os.makedirs(drive)
    os.makedirs(home)
    shutil.copy(dos_program, os.path.join(drive, "SIGILLO.COM"))
    with open(os.path.join(drive, "RUN.BAT"), "w", newline="") as f:
        f.write("".join(line + "\r\n" for line in batch_lines))
    config = os.path.join(scratch, "dosbox.conf")
    with open(config, "w") as f:
        f.write(CONFIG)
    command = ["timeout", "-k", "5", str(seconds), dosbox, "-conf", config,
               "-c", f"mount c {drive}", "-c", "c:", "-c", "RUN.BAT"]
    return drive, home, command
