import { composeFeedbackMail, feedbackMailLink, type FeedbackDeps } from "./feedbackMail";
import { SUPPORT_ADDRESS, sitePageUrl } from "./sitePages";

const taipei = { viewedDate: "2025-03-01", timeZone: "Asia/Taipei", version: "1.0.1", engineRange: [1901, 2100] } as const;

/** The subject and body of a mail link, decoded. */
function parts(link: string) {
  const match = /^mailto:([^?]+)\?subject=([^&]*)&body=(.*)$/.exec(link);
  if (!match) throw new Error(`not a mail link: ${link}`);
  return { to: match[1], subject: decodeURIComponent(match[2]!), body: decodeURIComponent(match[3]!), raw: match };
}

describe("error report mail", () => {
  it("writes the English report of a user in Taipei", () => {
    const link = feedbackMailLink("en", "taiwan", taipei);
    expect(parts(link).to).toBe(SUPPORT_ADDRESS);
    expect(parts(link).subject).toBe("Tidewell date error report");
    expect(parts(link).body).toBe(
      "Date viewed: 2025-03-01\nTime zone: Asia/Taipei\nRegion: TW\nLanguage: en\n" +
        "Version: 1.0.1 (Linux)\nEngine year range: 1901–2100\n\n",
    );
    // Spaces, line feeds and the en dash percent-encoded; nothing else of the body left raw but the safe marks.
    expect(link).toContain("Date%20viewed%3A%202025-03-01%0ATime%20zone%3A%20Asia%2FTaipei%0A");
    expect(link).toContain("1901%E2%80%932100%0A%0A");
  });

  it("writes 'overseas' whatever the country, the language code unchanged, and a Chinese subject as UTF-8", () => {
    const link = feedbackMailLink("zh-Hant", "overseas", taipei);
    const { subject, body, raw } = parts(link);
    expect(body).toContain(": overseas\n");
    expect(body).toContain(": zh-Hant\n");
    expect(raw[2]).toMatch(/^(%[0-9A-F]{2}|[A-Za-z0-9\-_.!~*'()])+$/);
    expect(raw[2]).toContain("%E5%A0%B1"); // 報
    expect(subject).toMatch(/報/);
  });

  it("writes '?' for a failed version query or pack opening and still offers the mail", async () => {
    const opened: string[] = [];
    const deps: FeedbackDeps = {
      hostVersion: () => Promise.reject(new Error("no host")),
      packYears: () => Promise.reject(new Error("offline")),
      open: async (address) => void opened.push(address),
    };
    await composeFeedbackMail("en", "mainland", "2025-04-04", deps);
    expect(opened).toHaveLength(1);
    const { body } = parts(opened[0]!);
    expect(body).toMatch(/^Date viewed: 2025-04-04\n/);
    expect(body).toContain("Region: CN\n");
    expect(body.endsWith("Version: ? (Linux)\nEngine year range: ?\n\n")).toBe(true);
  });

  it("asks the host's version and the pack's years one after the other", async () => {
    const calls: string[] = [];
    const opened: string[] = [];
    await composeFeedbackMail("ja", "japan", "2025-04-04", {
      hostVersion: async () => (calls.push("version"), "1.0.1"),
      packYears: async (language, region) => (calls.push(`pack ${language}/${region}`), [1950, 2060]),
      open: async (address) => void opened.push(address),
    });
    expect(calls).toEqual(["version", "pack ja/japan"]);
    expect(parts(opened[0]!).body).toContain(": 1.0.1 (Linux)\n");
    expect(parts(opened[0]!).body).toContain(": 1950–2060\n\n");
  });
});

test("site pages are origin/language/page/", () => {
  expect(sitePageUrl("zh-HK", "privacy")).toMatch(/^https:\/\/[^/]+\/zh-HK\/privacy\/$/);
});
