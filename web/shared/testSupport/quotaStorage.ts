/**
 * A local storage that refuses what the shipped engines refuse: more than
 * 5,234,375 characters per origin, keys and values counted alike (measured in
 * WebKitGTK 2.50, the same in Chromium). jsdom's own storage allows less.
 */
export const ENGINE_STORAGE_QUOTA = 5_234_375;

export function quotaStorage(quota = ENGINE_STORAGE_QUOTA): Storage & { used(): number } {
  const items = new Map<string, string>();
  let used = 0;
  return {
    get length() {
      return items.size;
    },
    key: (index) => [...items.keys()][index] ?? null,
    getItem: (key) => items.get(String(key)) ?? null,
    setItem(key, value) {
      const name = String(key);
      const text = String(value);
      const before = items.get(name);
      const next = used - (before === undefined ? 0 : name.length + before.length) + name.length + text.length;
      // The write is refused whole: the old value stays.
      if (next > quota) throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
      items.set(name, text);
      used = next;
    },
    removeItem(key) {
      const name = String(key);
      const before = items.get(name);
      if (before === undefined) return;
      used -= name.length + before.length;
      items.delete(name);
    },
    clear() {
      items.clear();
      used = 0;
    },
    used: () => used,
  };
}
