#!/usr/bin/env python3
"""Runs gauss_bench once and prints each of our figures beside its peer's.

Every ratio is ours / peer from the same run (the median of the repetitions,
with the benchmarks interleaved in random order so that a slow moment of the
machine falls on both sides alike). Below 1 we are faster. The machine is
noted above the table. Exits with 1 when a benchmark reported an error, such
as an allocation in the solver.

    python3 bench/ratios.py [--build-dir build] [--repetitions 9] [--cpu N] [--no-build]
"""

import argparse
import json
import os
import pathlib
import platform
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent

# (what is compared, our benchmark, the peer's benchmark, target ratio or None)
PAIRS = [
    ("solver: Eliminate + BackSubstitute + Determinant / Eigen partialPivLu solve + determinant",
     "BM_Solver_Ours", "BM_Solver_Eigen", 1.5),
    ("solver: Eliminate + BackSubstitute + Determinant / LAPACKE dgesv",
     "BM_Solver_Ours", "BM_Solver_Lapacke", None),
    ("press of Řešit: RunSolve / from_chars + Eigen + to_chars(17)",
     "BM_Press_Ours", "BM_Press_Peer", 1.5),
    ("FormatNumber / to_chars precision 17",
     "BM_FormatNumber", "BM_ToCharsPrecision17", 1.3),
    ("FormatNumber / to_chars shortest",
     "BM_FormatNumber", "BM_ToCharsShortest", None),
]
for kind in ("ShortIntegers", "Decimals", "Exponents", "LongDigits"):
    PAIRS.append((f"ParseNumber / from_chars, {kind}",
                  f"BM_ParseNumber/{kind}", f"BM_FromChars/{kind}", 2.0))


def cpu_model():
    try:
        for line in open("/proc/cpuinfo", encoding="utf-8"):
            if line.startswith("model name"):
                return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown"


def physical_cores():
    cores = set()
    try:
        physical = core = None
        for line in open("/proc/cpuinfo", encoding="utf-8"):
            key, _, value = line.partition(":")
            key = key.strip()
            if key == "physical id":
                physical = value.strip()
            elif key == "core id":
                core = value.strip()
            elif not key and physical is not None:
                cores.add((physical, core))
                physical = core = None
    except OSError:
        pass
    return len(cores) or None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", default=str(ROOT / "build"))
    parser.add_argument("--repetitions", type=int, default=9)
    parser.add_argument("--cpu", type=int,
                        help="run on this one CPU only (taskset), away from the machine's other work")
    parser.add_argument("--no-build", action="store_true",
                        help="use the gauss_bench that is there, without building it")
    args = parser.parse_args()

    build = pathlib.Path(args.build_dir)
    if not args.no_build:
        subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build), "-G", "Ninja",
                        "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DGAUSS_BENCHMARKS=ON"], check=True,
                       stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", str(build), "--target", "gauss_bench"], check=True,
                       stdout=subprocess.DEVNULL)
    binary = build / "bin" / "gauss_bench"

    names = sorted({name for _, ours, peer, _ in PAIRS for name in (ours, peer)})
    filter_regex = "^(" + "|".join(names) + ")$"
    pin = ["taskset", "-c", str(args.cpu)] if args.cpu is not None else []
    run = subprocess.run(
        pin + [str(binary), "--benchmark_format=json", f"--benchmark_filter={filter_regex}",
         f"--benchmark_repetitions={args.repetitions}",
         "--benchmark_enable_random_interleaving=true",
         "--benchmark_report_aggregates_only=true"],
        check=True, stdout=subprocess.PIPE, text=True)
    report = json.loads(run.stdout)

    errors = {b["run_name"]: b.get("error_message", "")
              for b in report["benchmarks"] if b.get("error_occurred")}
    median = {b["run_name"]: b["cpu_time"] for b in report["benchmarks"]
              if b.get("aggregate_name") == "median" and not b.get("error_occurred")}
    unit = {b["run_name"]: b["time_unit"] for b in report["benchmarks"]}

    context = report["context"]
    print(f"CPU:       {cpu_model()}")
    print(f"cores:     {physical_cores() or '?'} physical, {os.cpu_count()} logical"
          f" ({context.get('num_cpus')} seen by the benchmark,"
          f" {context.get('mhz_per_cpu')} MHz, frequency scaling"
          f" {'on' if context.get('cpu_scaling_enabled') else 'off'})")
    print(f"compiler:  {context.get('compiler', '?')}, {context.get('build_type', '?')}"
          f" build, Google Benchmark library {context.get('library_build_type', '?')}")
    print(f"run:       {context.get('date')}, median of {args.repetitions} repetitions,"
          " CPU time per iteration over every typical input"
          + (f", pinned to CPU {args.cpu}" if args.cpu is not None else ""))
    print()

    width = max(len(label) for label, *_ in PAIRS)
    print(f"{'comparison':<{width}}  {'ours':>12}  {'peer':>12}  {'ratio':>6}  target")
    missed = 0
    for label, ours, peer, target in PAIRS:
        if ours not in median or peer not in median:
            print(f"{label:<{width}}  {'(no figure)':>12}")
            continue
        ratio = median[ours] / median[peer]
        verdict = ""
        if target is not None:
            met = ratio <= target
            missed += not met
            verdict = f"<= {target:<4} {'met' if met else 'MISSED'}"
        print(f"{label:<{width}}  {median[ours]:>9.0f} {unit[ours]:<2}  "
              f"{median[peer]:>9.0f} {unit[peer]:<2}  {ratio:>6.2f}  {verdict}")

    if errors:
        print()
        for name, message in errors.items():
            print(f"ERROR in {name}: {message}", file=sys.stderr)
        return 1
    print()
    print("every target met" if missed == 0 else f"{missed} target(s) missed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
