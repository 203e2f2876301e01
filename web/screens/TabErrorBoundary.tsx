/**
 * Keeps a failure while drawing one tab's screen inside that tab: a short
 * message and "Try again" (which draws the screen anew) take its place, the
 * tab bar and the other tabs go on working, and the error is logged. Without
 * it one throw empties the whole page.
 *
 * A class: React reports rendering errors only to a class component's
 * getDerivedStateFromError and componentDidCatch.
 */
import { Component, type ErrorInfo, type ReactNode } from "react";
import type { UiLanguage } from "../words/languages";
import { translate } from "../words/translate";

interface TabErrorBoundaryProps {
  readonly language: UiLanguage;
  readonly children: ReactNode;
}

interface TabErrorBoundaryState {
  readonly failed: boolean;
}

export class TabErrorBoundary extends Component<TabErrorBoundaryProps, TabErrorBoundaryState> {
  override state: TabErrorBoundaryState = { failed: false };

  static getDerivedStateFromError(): TabErrorBoundaryState {
    return { failed: true };
  }

  override componentDidCatch(error: unknown, info: ErrorInfo): void {
    console.error("A screen could not be drawn:", error, info.componentStack);
  }

  override render(): ReactNode {
    if (!this.state.failed) return this.props.children;
    const { language } = this.props;
    return (
      <section className="page" role="alert">
        <p>{translate(language, "ShellStrings.screenFailed")}</p>
        <p className="meta">
          <button type="button" className="link" onClick={() => this.setState({ failed: false })}>
            {translate(language, "DayUnavailableStrings.retry")}
          </button>
        </p>
      </section>
    );
  }
}
