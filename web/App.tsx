/** Placeholder root until the application shell lands. */
export function App() {
  return <main className="app">Tidewell</main>;
}
