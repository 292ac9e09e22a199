// One titled block of the settings page.
import { useId, type ReactNode } from 'react';

export function SettingsSection({ title, id, children }: { title: string; id?: string; children: ReactNode }) {
  const headingId = useId();
  return (
    <section className="settings-section" id={id} aria-labelledby={headingId}>
      <h2 className="settings-section__title" id={headingId}>
        {title}
      </h2>
      {children}
    </section>
  );
}
