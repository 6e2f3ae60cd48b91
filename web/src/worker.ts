// The analysis of a large circuit away from the page: a document of its own loads the
// circuit's bytes, which analyses it, and the report goes back with the generation it
// belongs to. Whatever goes wrong (a module that cannot load, a file that cannot be read, an
// abort for want of memory) goes back as an error for that generation, so that the page
// never waits for an answer that cannot come. The page ends this worker when a newer change
// supersedes its work.
/// <reference lib="webworker" />
import type { KelnoModule } from '../../src/web/kelno.js';
export {};

declare const createKelnoModule: (overrides?: object) => Promise<KelnoModule>;
declare const self: DedicatedWorkerGlobalScope;

let ready: Promise<KelnoModule> | null = null;
function module(): Promise<KelnoModule> {
  if (!ready) {
    self.importScripts('../kelno.js');
    ready = createKelnoModule({ locateFile: (file: string) => new URL(`../${file}`, self.location.href).href });
  }
  return ready;
}

function reason(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

self.onmessage = async (event: MessageEvent<{ generation: number; bytes: Uint8Array }>) => {
  const { generation, bytes } = event.data;
  try {
    const kelno = await module();
    const doc = new kelno.KelnoDocument();
    try {
      const result = doc.load(bytes, true);
      if (result.status !== 'ok') {
        self.postMessage({ generation, error: result.error });
        return;
      }
      const { outcome, loops, sweeps, currents, failingLoop } = doc.report();
      self.postMessage({ generation, report: { outcome, loops, sweeps, currents, failingLoop } });
    } finally {
      doc.delete();
    }
  } catch (error) {
    self.postMessage({ generation, error: reason(error) });
  }
};
