"""The processes below a program, read from /proc: the host's web engine runs
in children of its own that the tests and benches look at."""
import os


def descendants(root):
    """(pid, command name cut at 15 characters) of every process below `root`."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        comm = stat[stat.index("(") + 1:stat.rindex(")")]
        parent = int(stat[stat.rindex(")") + 2:].split()[1])
        children.setdefault(parent, []).append((int(entry), comm))
    found, queue = [], [root]
    while queue:
        for pid, comm in children.get(queue.pop(), []):
            queue.append(pid)
            found.append((pid, comm))
    return found


def running(pid):
    """Whether the process exists and is not a zombie waiting to be reaped."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            stat = f.read()
    except OSError:
        return False
    return stat[stat.rindex(")") + 2:].split()[0] != "Z"
