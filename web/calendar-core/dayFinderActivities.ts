/**
 * The day finder's activities and the almanac activity keys that decide them.
 * Keys are the packs' canonical `termKey`s, the same in every language.
 */

/** In display order; each is labelled by its catalog entry DayFinderStrings.activity.<activity>. */
export const FINDER_ACTIVITIES = [
  "wedding",
  "engagement",
  "groundbreaking",
  "building",
  "toppingOut",
  "moving",
  "bed",
  "school",
  "travel",
  "opening",
  "contract",
  "worship",
  "burial",
] as const;
export type FinderActivity = (typeof FINDER_ACTIVITIES)[number];

/** At least one of these must be among the day's favourable activities. */
export const FAVOURABLE_TERMS: Readonly<Record<FinderActivity, readonly string[]>> = {
  wedding: ["嫁娶"],
  engagement: ["納采", "結婚姻"],
  groundbreaking: ["營建"],
  building: ["修造"],
  toppingOut: ["豎柱上樑"],
  moving: ["搬移"],
  bed: ["安床"],
  school: ["入學"],
  travel: ["出行"],
  opening: ["開市"],
  contract: ["立券交易"],
  worship: ["祭祀", "祈福"],
  burial: ["安葬"],
};

/** Related activities whose being unfavourable spoils the day as well. */
export const EXTRA_BLOCKING_TERMS: Readonly<Record<FinderActivity, readonly string[]>> = {
  wedding: [],
  engagement: [],
  groundbreaking: [],
  building: ["營建"],
  toppingOut: [],
  moving: ["入宅"],
  bed: [],
  school: [],
  travel: [],
  opening: ["開張"],
  contract: ["立券"],
  worship: [],
  burial: ["破土"],
};

/** Keys that make a day unsuitable for the activity when they are among its unfavourable activities. */
export function blockingTerms(activity: FinderActivity): readonly string[] {
  return [...FAVOURABLE_TERMS[activity], ...EXTRA_BLOCKING_TERMS[activity]];
}
