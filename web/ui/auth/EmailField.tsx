// The professional e-mail field of the sign-in forms: its label, its input, and clearing the form's error
// on every keystroke.
export function EmailField({ id, value, onChange }: { id: string; value: string; onChange: (email: string) => void }) {
  return (
    <>
      <label className="login-label" htmlFor={id}>
        Email professionnel
      </label>
      <input
        id={id}
        className="login-input"
        type="email"
        required
        autoFocus
        autoComplete="email"
        placeholder="vous@votre-commerce.fr"
        value={value}
        onChange={(event) => onChange(event.target.value)}
      />
    </>
  );
}
