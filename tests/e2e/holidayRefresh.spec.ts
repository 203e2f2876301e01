/**
 * The holiday refresh in a real browser against the stand-in service. The page
 * is opened from another origin than the service's (localhost against
 * 127.0.0.1), as the host's private scheme is, so the requests go through
 * CORS: the page must be able to read the ETag and send If-None-Match.
 */
import { HOLIDAYS_ETAG_KEY, HOLIDAYS_KEY } from "../../web/holidays/storedHolidays";
import { E2E_SERVICE_URL } from "./e2e-env.mjs";
import { expect, test } from "./fixtures";

const HOLIDAYS_ADDRESS = `${E2E_SERVICE_URL}/api/v1/holidays?schema=1`;

interface Exchange {
  readonly ifNoneMatch: string | undefined;
  readonly status: number;
  readonly etag: string | undefined;
}

test.use({ clockMode: "controlled" });

test("a day after downloading the service's dataset, the refresh asks with its tag and gets 304", async ({ page }) => {
  const exchanges: Exchange[] = [];
  page.on("response", async (response) => {
    const request = response.request();
    if (request.url() !== HOLIDAYS_ADDRESS || request.method() !== "GET") return;
    exchanges.push({
      ifNoneMatch: (await request.allHeaders())["if-none-match"],
      status: response.status(),
      etag: (await response.allHeaders())["etag"],
    });
  });
  const pageOrigin = E2E_SERVICE_URL.replace("127.0.0.1", "localhost");
  expect(pageOrigin).not.toBe(E2E_SERVICE_URL);

  // First start: the snapshot (version 5) is in use, so the request carries no tag.
  await page.goto(`${pageOrigin}/`);
  await expect.poll(() => exchanges.length).toBe(1);
  const [first] = exchanges;
  expect(first).toMatchObject({ ifNoneMatch: undefined, status: 200 });
  expect(first!.etag).toMatch(/^"[0-9a-f]{16}"$/);
  const stored = () =>
    page.evaluate(([data, tag]) => [JSON.parse(localStorage.getItem(data) ?? "null")?.version, localStorage.getItem(tag)], [
      HOLIDAYS_KEY,
      HOLIDAYS_ETAG_KEY,
    ] as const);
  await expect.poll(stored).toEqual([6, first!.etag]);

  // The 6-hourly ticks within the day stay off the network.
  await page.clock.runFor("18:00:00");
  expect(exchanges).toHaveLength(1);

  // A day later the downloaded data is in use: the request names its tag.
  await page.clock.runFor("12:00:00");
  await expect.poll(() => exchanges.length).toBe(2);
  expect(exchanges[1]).toEqual({ ifNoneMatch: first!.etag, status: 304, etag: first!.etag });
  expect(await stored()).toEqual([6, first!.etag]);
});
