import { supportedLanguages } from "../words/languages";

describe("the names dates are read with, made ahead", () => {
  it("are made a language a step, and are the names made at once", async () => {
    vi.resetModules();
    const stepped = await import("./writtenDate");
    const steps = stepped.dateReadingSteps();
    let taken = 0;
    for (let step = steps.next(); !step.done; step = steps.next()) taken++;
    expect(taken).toBe(supportedLanguages.length);

    vi.resetModules();
    const atOnce = await import("./writtenDate");
    expect(atOnce.prepareDateReading()).toEqual(stepped.prepareDateReading());
    // Once made, a later run has nothing left to do.
    expect(stepped.dateReadingSteps().next().done).toBe(true);
  });
});
