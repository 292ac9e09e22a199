/** The field profile tab: whether the screen stays on during a round. */
export function FieldProfile({ keepAwake, onToggleKeepAwake }: { keepAwake: boolean; onToggleKeepAwake: () => void }) {
  return (
    <div className="field-profile">
      <h2 className="field-profile__heading">Profil terrain</h2>
      <div className="field-profile__setting">
        <span id="field-keep-awake-label">Écran allumé pendant la tournée</span>
        <button
          type="button"
          role="switch"
          aria-checked={keepAwake}
          aria-labelledby="field-keep-awake-label"
          className="field-switch"
          onClick={onToggleKeepAwake}
        >
          {keepAwake ? 'ON' : 'OFF'}
        </button>
      </div>
      <p className="field-muted">Désactiver si la batterie chauffe trop.</p>
    </div>
  );
}
