/** What a notification shows: the one text shape every source produces. */
export interface NotificationText {
  readonly title: string;
  readonly body: string;
}
