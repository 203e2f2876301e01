/**
 * Every benchmark prints each of its figures as one line a script can read:
 * "BENCH " and a JSON object with the benchmark's name and its numbers
 * (`grep '^BENCH ' | cut -c7- | jq` reads them all).
 */
export function printBench(name: string, figures: Readonly<Record<string, number>>): void {
  console.log(`BENCH ${JSON.stringify({ bench: name, ...figures })}`);
}

/**
 * Says that a bench's measured action failed, so no figure is printed for it,
 * and throws: the bench ends non-zero rather than reporting the failure's time.
 */
export function benchFailed(name: string, reason: string): never {
  console.log(`FAILED ${name}: ${reason}`);
  throw new Error(`FAILED ${name}: ${reason}`);
}

/** The figures of a timed round: milliseconds per round and microseconds per call. */
export function roundFigures(msPerRound: number, callsPerRound: number): Record<string, number> {
  return {
    ms_per_round: Number(msPerRound.toFixed(3)),
    us_per_call: Number(((msPerRound * 1000) / callsPerRound).toFixed(3)),
  };
}
