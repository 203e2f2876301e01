/**
 * Text as every other party can carry it: a lone UTF-16 surrogate (half of a
 * pair, from a paste or a file) has no UTF-8 form, so the account service
 * refuses it. It becomes U+FFFD, as a UTF-8 encoder would write it.
 */
const LONE_SURROGATE = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g;

export const wellFormedText = (text: string): string => text.replace(LONE_SURROGATE, "\uFFFD");
