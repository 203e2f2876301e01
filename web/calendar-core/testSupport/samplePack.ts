/**
 * A small pack "tw" covering 2020–2030 for "zh-Hant/taiwan" and
 * "zh-HK/hongKong", one day per year. Its one text is `text`, so a year file
 * decoded against the string table of another fingerprint shows.
 */
import { gz, utf8 } from "./fakePackService";

const item = [0, null, [], null, 0];
export const SAMPLE_RECORD = { h: [0, 0, 0], g: item, c: item, hr: [[0, 1]], gc: [0, 0, 0, 0, 0, 0, 0, 0] };

export const indexFile = (fingerprint: string | undefined, packs: object = { tw: { first: 2020, last: 2030 } }) =>
  utf8(
    JSON.stringify({
      ...(fingerprint === undefined ? {} : { fingerprint }),
      regions: { "zh-Hant/taiwan": "tw", "zh-HK/hongKong": "tw" },
      packs,
    }),
  );

export function samplePackFiles(fingerprint: string, text: string): Record<string, ArrayBuffer> {
  const files: Record<string, ArrayBuffer> = {
    "index.json": indexFile(fingerprint),
    "tw/strings.json.gz": gz([text]),
  };
  for (let year = 2020; year <= 2030; year++) files[`tw/years/${year}.json.gz`] = gz({ "01-01": SAMPLE_RECORD });
  return files;
}
