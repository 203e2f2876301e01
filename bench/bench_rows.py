"""The benches' printed rows: one line "BENCH {json}" per figure; a row with a
goal carries it with its ratio (the figure over the goal, 1 or less meets
it), and a row that misses its goal is followed by a line "FAILED <row>", so
that the bench can end non-zero once all its rows are printed."""
import json


def bench(name, figures):
    print("BENCH " + json.dumps({"bench": name, **figures}), flush=True)


def failed(name, reason):
    """A measured action that failed: said, and the bench ends non-zero with no figure for it."""
    print(f"FAILED {name}: {reason}", flush=True)
    raise SystemExit(1)


class GoalRows:
    def __init__(self):
        self.missed = []

    def row(self, name, figures, ratio_to_goal):
        """Prints a row whose figures hold its goal; `ratio_to_goal` over 1 misses it."""
        met = ratio_to_goal <= 1
        bench(name, {**figures, "ratio_to_goal": round(ratio_to_goal, 2), "met": met})
        if not met:
            self.missed.append(name)
            print(f"FAILED {name}: ratio to goal {ratio_to_goal:.2f}", flush=True)

    def failed(self, name, reason):
        """A row whose measured action failed: said in place of its figures, and counted as missed."""
        self.missed.append(name)
        print(f"FAILED {name}: {reason}", flush=True)

    def exit_status(self):
        if self.missed:
            print(f"{len(self.missed)} row(s) missed their goal", flush=True)
        return 1 if self.missed else 0
