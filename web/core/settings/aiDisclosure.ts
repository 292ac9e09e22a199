/**
 * Telling the hosted service that the AI-music notice was acknowledged (procedure
 * `compliance.acknowledgeAIDisclosure`, `disclosureType` = `ai_first_launch`). The service client registers
 * the real call with `setAIDisclosureSender`; until then the acknowledgement stays local.
 */

export const AI_DISCLOSURE_TYPE = 'ai_first_launch';

export type AIDisclosureSender = (input: { disclosureType: typeof AI_DISCLOSURE_TYPE }) => Promise<unknown>;

let sender: AIDisclosureSender | null = null;

/** Registers the call that tells the service; returns the function that unregisters it. */
export function setAIDisclosureSender(next: AIDisclosureSender | null): () => void {
  sender = next;
  return () => {
    if (sender === next) sender = null;
  };
}

/** Best effort: a failure is logged and forgotten; the local acknowledgement stands. */
export async function sendAIDisclosureAcknowledgement(): Promise<void> {
  if (!sender) return;
  try {
    await sender({ disclosureType: AI_DISCLOSURE_TYPE });
  } catch (error) {
    console.warn('[ai-disclosure] DB persist failed (best-effort):', error);
  }
}
