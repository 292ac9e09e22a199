/**
 * Telling the hosted service that the AI-music notice was acknowledged (procedure
 * `compliance.acknowledgeAIDisclosure`, `disclosureType` = `ai_first_launch`). The service client registers
 * the real call with `setAIDisclosureSender`; until then the acknowledgement stays local.
 */

export const AI_DISCLOSURE_TYPE = 'ai_first_launch';

export type AIDisclosureSender = (input: { disclosureType: typeof AI_DISCLOSURE_TYPE }) => Promise<unknown>;

let sender: AIDisclosureSender | null = null;

export function setAIDisclosureSender(next: AIDisclosureSender | null): void {
  sender = next;
}

/** Best effort: a failure is logged and forgotten; the local acknowledgement stands. */
export async function sendAIDisclosureAcknowledgement(): Promise<void> {
  if (!sender) return;
  try {
    await sender({ disclosureType: AI_DISCLOSURE_TYPE });
  } catch (error) {
    console.error('[ai-disclosure] DB persist failed (best-effort):', error);
  }
}
