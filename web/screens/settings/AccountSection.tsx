/** The account and sync section's place on the settings page. */
export { AccountSection } from "../account/AccountSection";
