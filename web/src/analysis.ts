// The analysis of large circuits in a worker. Large circuits are analysed in a worker; the
// readings of the last analysis stay on the view, marked pending, until the newest change's
// result arrives. A change made while the worker is busy ends that worker's work: its result
// could only be refused.
import type { KelnoDocument } from '../../src/web/kelno.js';
import { $ } from './dom.js';

// From this many elements on, the analysis runs in a worker: a change of a larger circuit
// would hold the page for longer than a frame.
const WORKER_ELEMENTS = 1500;
const BYTES_PER_ELEMENT = 40; // about, in a .kel file: decides before a file is read

type WorkerReport = Parameters<KelnoDocument['applyAnalysis']>[1];

export interface AnalysisHost {
  showMessage(text: string): void;
  failed(text: string): void; // the analysis of the circuit open could not be done
  applied(): void; // new readings belong to the circuit
}

export class Analysis {
  private worker: Worker | null = null;
  private workerGeneration = -1; // the generation the worker is analysing
  private deferred = false;
  private analysedWaiters: (() => void)[] = [];

  constructor(private readonly doc: KelnoDocument, private readonly host: AnalysisHost) {}

  // Before a file of this many bytes is loaded: a large one is analysed elsewhere.
  expectBytes(length: number): void {
    this.setDeferred(length >= WORKER_ELEMENTS * BYTES_PER_ELEMENT);
  }

  analyseElsewhere(): void {
    // A circuit that has become small is analysed here again, at once if it waits.
    this.setDeferred(this.doc.elementCount() >= WORKER_ELEMENTS);
    const pending = this.doc.analysisPending();
    $('pending').hidden = !pending;
    if (!pending) {
      this.settle();
      return;
    }
    const generation = this.doc.analysisGeneration();
    if (generation === this.workerGeneration) return;
    if (this.worker && this.workerGeneration >= 0) {
      this.worker.terminate();
      this.worker = null;
    }
    if (!this.worker) {
      this.worker = new Worker('js/worker.js');
      this.worker.onmessage = (event) => this.analysed(event.data);
      this.worker.onerror = (event) => {
        this.workerGeneration = -1;
        this.host.showMessage(`計算できませんでした (${event.message})`);
      };
    }
    this.workerGeneration = generation;
    this.worker.postMessage({ generation, bytes: this.doc.save() });
  }

  private setDeferred(deferred: boolean): void {
    if (deferred === this.deferred) return;
    this.deferred = deferred;
    this.doc.setAnalysisDeferred(deferred);
  }

  private analysed(answer: { generation: number; error?: string; report?: WorkerReport }): void {
    if (answer.generation === this.workerGeneration) this.workerGeneration = -1;
    if (answer.error) {
      this.host.failed(answer.error);
      return;
    }
    if (answer.report && this.doc.applyAnalysis(answer.generation, answer.report)) {
      this.analyseElsewhere();
      this.host.applied();
    }
  }

  private settle(): void {
    const waiters = this.analysedWaiters.splice(0);
    waiters.forEach((resolve) => resolve());
  }

  // Resolves once the readings belong to the circuit as it stands.
  whenAnalysed(): Promise<void> {
    if (!this.doc.analysisPending()) return Promise.resolve();
    return new Promise((resolve) => this.analysedWaiters.push(resolve));
  }
}
