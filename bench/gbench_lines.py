"""Runs a Google Benchmark program and prints each result as one BENCH line
(lines the program prints itself in that form pass through). A benchmark that
skipped with an error is printed as FAILED, without its time, and the script
then exits non-zero.
  gbench_lines.py PROGRAM [ARGS...]"""
import json
import subprocess
import sys

out = subprocess.run([*sys.argv[1:], "--benchmark_format=json"], capture_output=True, text=True, check=True).stdout
own = [line for line in out.splitlines() if line.startswith("BENCH ")]
report = json.loads("\n".join(line for line in out.splitlines() if not line.startswith("BENCH ")))
for line in own:
    print(line)
failed = False
for result in report["benchmarks"]:
    if result.get("error_occurred"):
        print(f"FAILED {result['name']}: {result.get('error_message', '')}", flush=True)
        failed = True
        continue
    figures = {"bench": result["name"], "real_time": round(result["real_time"], 3), "time_unit": result["time_unit"],
               "iterations": result["iterations"]}
    if "bytes_per_second" in result:
        figures["bytes_per_second"] = round(result["bytes_per_second"])
    print("BENCH " + json.dumps(figures), flush=True)
sys.exit(1 if failed else 0)
