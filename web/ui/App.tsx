export function App() {
  return (
    <main>
      <h1>Calmeria</h1>
      <p>Musique d’ambiance pour votre établissement.</p>
    </main>
  );
}
