"""A diagnostic beside the input bench's day-selection row: where the floor of
a day selection lies in the shipped engine. In the bench host with 5,000
events and 2,000 reminders stored, each life (a new run of the host, as in
bench/input_bench.py, whose XTest input, damage timing and page driver it
uses) times, from the click to the first X damage that shows the result:
  day          a click on another day of the month grid, the pointer resting on it first
  day-in-place the same with no rest before the click (the pointer moved there and
               clicked at once), so the page is drawn in place rather than swapped in
  day-after-search  the same just after the search sheet was opened, typed in and closed
               (the order the input bench's day rows run in)
  swap-flat    a click that swaps two boxes the size of the day pane, flat colours
  swap-page    the same with two copies of the day page already laid out, so the
               click costs a paint of the pane's area and nothing else
  swap-page+cell  the same, and a day cell at the grid's far corner outlined in the same
               frame, as a selection marks its cell
  swap-page-nocards, swap-page-notext  the page swap with the cards' fills, or every
               text's glyphs, left out: what each part of the page costs to paint
  control      a click that sets one short text again
with the area the first drawing covered (the damage's bounding box and its
pixels). With several hosts (--host NAME=BIN, repeatable) their lives
alternate, so a slow spell of the shared machine falls on all alike. Prints
one BENCH line per host and row (median to the screen, the page's own figure
beside it, the median damaged pixels). Not a goal row: the input bench holds
the goal; this says how far below it a change of that area can go at all.
Run under Xvfb and a session bus, as scripts/bench runs the input bench:
  day_floor.py --service BIN --data DIR --host [NAME=]BIN ... --web DIR --damage-watch BIN
               --records-writer CMD --port PORT [--lives N] [--clicks N] [--days-only] [--trace]"""
import argparse
import os
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from bench_rows import bench  # noqa: E402
from input_bench import Failed, Input, WindowLife, seeded_profile, settle  # noqa: E402
from screen_damage import ScreenDamage  # noqa: E402
from start_bench import RECORDS, WITH_RECORDS, service_and_tray  # noqa: E402

ROWS = ("day", "day-in-place", "day-after-search", "swap-flat", "swap-page", "swap-page+cell", "swap-page-nocards",
        "swap-page-notext", "control")


def day_in_place(page, day):
    """A click on `day` the moment the pointer reaches it, before it counts as resting there."""
    where = page.ask("where", "input-where", target="day", arg=day)
    request = page.arm("daySelected", day)
    time.sleep(0.2)
    page.input.move(page.offset[0] + where["x"], page.offset[1] + where["y"])
    return page.finish(request, page.input.click())


def floor_swaps(page, kind, clicks, into):
    page.ask("floor", "input-floor", boxes=kind)
    time.sleep(0.3)
    for _ in range(clicks):
        into.append(page.click("monthTitle", "swapped"))
    page.ask("floor", "input-floor", boxes="none")


def life(page, events, clicks, figures, index, days_only):
    settle(page, events)
    if os.environ.get("INPUT_BENCH_TRACE"):
        for target, arg in (("dateField", None), ("pane", None), ("day", 0), ("day", 6), ("day", 20)):
            print("where", target, arg, page.ask("where", "input-where", target=target, arg=arg), file=sys.stderr)
    # Days in the month's first and third weeks, different in each life.
    days = [(2 + index + 3 * i) % 26 for i in range(clicks)]
    for day in days:
        figures["day"].append(page.click("day", "daySelected", day))
    for day in days:
        figures["day-in-place"].append(day_in_place(page, (day + 7) % 26))
    # Before any box is laid over the page, so none can have left anything behind.
    for _ in range(clicks):
        figures["control"].append(page.click("monthTitle", "retitled"))
    if days_only:
        return
    for day in days[:2]:
        page.click("search", "searchShown", screen=False)
        page.timed(lambda: page.input.key("e"), "searchTyped", "e", screen=False)
        page.timed(lambda: page.input.key("Escape"), "searchClosed", screen=False)
        figures["day-after-search"].append(page.click("day", "daySelected", (day + 13) % 26))
    floor_swaps(page, "flat", clicks, figures["swap-flat"])
    floor_swaps(page, "page", clicks, figures["swap-page"])
    floor_swaps(page, "page+cell", clicks, figures["swap-page+cell"])
    floor_swaps(page, "page-nocards", clicks, figures["swap-page-nocards"])
    floor_swaps(page, "page-notext", clicks, figures["swap-page-notext"])


def print_rows(name, figures):
    for row in ROWS:
        runs = figures[row]
        if not runs:
            continue
        shown = [r for r in runs if r["ms"] is not None]
        if not shown:
            print(f"FAILED {name} {row}: nothing reached the screen", flush=True)
            continue
        bench(f"webkit floor [{name}]: {row} ({WITH_RECORDS}) → screen", {
            "median_ms": round(statistics.median(r["ms"] for r in shown), 1),
            "min_ms": round(min(r["ms"] for r in shown), 1), "max_ms": round(max(r["ms"] for r in shown), 1),
            "in_page_median_ms": round(statistics.median(r["page_ms"] for r in runs), 1),
            "median_pixels": int(statistics.median(r["pixels"] for r in shown)),
            "runs": len(runs), "unseen": len(runs) - len(shown)})


def main():
    parser = argparse.ArgumentParser()
    for option in ("--service", "--data", "--web", "--damage-watch", "--records-writer"):
        parser.add_argument(option, required=True)
    parser.add_argument("--host", action="append", required=True, help="[NAME=]BIN; repeat to alternate hosts")
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--lives", type=int, default=3)
    parser.add_argument("--clicks", type=int, default=6)
    parser.add_argument("--days-only", action="store_true", help="only the day row")
    parser.add_argument("--trace", action="store_true", help="each input's timeline on stderr")
    args = parser.parse_args()
    if args.trace:
        # The input bench's own trace: each input's timeline and what its first drawing covered.
        os.environ["INPUT_BENCH_TRACE"] = "1"
    hosts = [h.split("=", 1) if "=" in h else (os.path.basename(h), h) for h in args.host]
    with tempfile.TemporaryDirectory() as web:
        shutil.copytree(args.web, web, dirs_exist_ok=True)
        subprocess.run([*shlex.split(args.records_writer), os.path.join(web, "records.json"),
                        str(RECORDS["events"]), str(RECORDS["reminders"])], check=True)
        with service_and_tray(args.service, args.port, args.data, web) as url, ScreenDamage(args.damage_watch) as damage:
            input_ = Input()
            profile = seeded_profile([hosts[0][1]], url, "records.json", input_)
            figures = {name: {row: [] for row in ROWS} for name, _ in hosts}
            try:
                for index in range(args.lives):
                    for name, binary in hosts:
                        with WindowLife([binary], url, profile, input_, damage) as page:
                            life(page, RECORDS["events"], args.clicks, figures[name], index, args.days_only)
            except Failed as error:
                print(f"FAILED day floor: {error}", flush=True)
                sys.exit(1)
            finally:
                shutil.rmtree(profile, ignore_errors=True)
            for name, _ in hosts:
                print_rows(name, figures[name])


if __name__ == "__main__":
    main()
