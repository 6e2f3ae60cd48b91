// The analysis of large circuits in a worker. The core's schedule decides everything: which
// generation is due, whether a result still fits, what a failure leaves; this module only
// carries bytes to the worker and reports back. The readings of the last analysis stay on
// the view, marked pending, until the newest change's result arrives; a worker whose work is
// no longer wanted is ended, since its result could only be refused.
import type { AnalysisWaitEnd, KelnoDocument } from '../../src/web/kelno.js';
import { $ } from './dom.js';

// At most this many elements are ever analysed on the page's own thread: beyond, a change
// would hold the page for longer than a frame whatever the circuit is.
const WORKER_ELEMENTS = 1500;
const BYTES_PER_ELEMENT = 40; // about, in a .kel file: decides before a file is read
// An analysis here that took longer than a frame sends every circuit about as large to the
// worker from then on: 1,400 resistors in parallel are few elements and much work, a ladder
// of as many is little. Circuits smaller than a classroom's largest are not judged by one
// slow analysis: the first ones of a page, or a pause of the browser, can take that long.
const FRAME_BUDGET_MS = 16;
const SIMILAR_SIZE = 0.8;
const JUDGED_ELEMENTS = 200;
// A circuit this small is analysed again here when the worker fails.
const SMALL_ENOUGH_HERE = 300;

type WorkerReport = Parameters<KelnoDocument['applyAnalysis']>[1];
interface WorkerAnswer {
  generation: number;
  error?: string;
  report?: WorkerReport;
}

export interface AnalysisHost {
  showMessage(text: string): void;
  applied(): void; // new readings from the worker belong to the circuit
}

export class Analysis {
  private worker: Worker | null = null;
  private running = -1; // the generation whose bytes the worker has, -1 for none
  private deferred = false;
  // The fewest elements of a circuit whose analysis here took longer than the budget.
  private slowElements = Infinity;

  constructor(private readonly doc: KelnoDocument, private readonly host: AnalysisHost) {}

  // Before a file of this many bytes is loaded: a large one is analysed elsewhere.
  expectBytes(length: number): void {
    this.setDeferred(length >= WORKER_ELEMENTS * BYTES_PER_ELEMENT);
  }

  // After every change: what the schedule asks for goes to the worker, and a worker whose
  // generation is no longer wanted stops.
  analyseElsewhere(): void {
    this.learnFromLastAnalysis();
    this.setDeferred(this.belongsToWorker());
    if (this.running >= 0 && !this.doc.analysisWanted(this.running)) this.endWorker();
    this.showState();
    const job = this.doc.nextAnalysis();
    if (!job) return;
    if (this.running >= 0) this.endWorker();
    const worker = this.startedWorker();
    this.running = job.generation;
    worker.postMessage(job, [job.bytes.buffer]);
  }

  // Resolves once the readings belong to the circuit, the analysis failed or was cancelled.
  whenAnalysed(): Promise<AnalysisWaitEnd> {
    return new Promise((resolve) => this.doc.whenAnalysed(resolve));
  }

  // The same, but at most `ms`: 'timeout' when the readings have not come by then.
  whenAnalysedWithin(ms: number): Promise<AnalysisWaitEnd | 'timeout'> {
    return Promise.race([
      this.whenAnalysed(),
      new Promise<'timeout'>((resolve) => setTimeout(() => resolve('timeout'), ms)),
    ]);
  }

  // A circuit goes to the worker when it is large, or about as large as one whose analysis
  // here took longer than a frame allows.
  private belongsToWorker(): boolean {
    const elements = this.doc.elementCount();
    return elements >= WORKER_ELEMENTS || elements >= this.slowElements * SIMILAR_SIZE;
  }

  private setDeferred(deferred: boolean): void {
    if (deferred === this.deferred) return;
    this.deferred = deferred;
    this.doc.setAnalysisDeferred(deferred);
  }

  // How long the last analysis here took, as the module measured it: a circuit whose
  // analysis held the page for longer than the budget sends those about as large away.
  private learnFromLastAnalysis(): void {
    const { ms, elements } = this.doc.lastAnalysisHere();
    if (ms > FRAME_BUDGET_MS && elements >= JUDGED_ELEMENTS) this.slowElements = Math.min(this.slowElements, elements);
  }

  private showState(): void {
    const badge = $('pending');
    const state = this.doc.analysisState();
    badge.hidden = state === 'current';
    badge.textContent = state === 'stale' ? this.doc.analysisMessage() : '計算中…';
  }

  private startedWorker(): Worker {
    if (this.worker) return this.worker;
    const worker = new Worker('js/worker.js');
    worker.onmessage = (event: MessageEvent<WorkerAnswer>) => this.analysed(event.data);
    // A worker that cannot load, ends (out of memory) or sends what cannot be read leaves
    // no waiter waiting: the failure is the answer for the generation it had.
    worker.onerror = (event) => {
      event.preventDefault();
      this.workerFailed(this.running, event.message || 'ﾜｰｶｰが止まりました');
    };
    worker.onmessageerror = () => this.workerFailed(this.running, 'ﾜｰｶｰの答えを読めません');
    this.worker = worker;
    return worker;
  }

  private endWorker(): void {
    this.worker?.terminate();
    this.worker = null;
    this.running = -1;
  }

  private analysed(answer: WorkerAnswer): void {
    if (answer.generation === this.running) this.running = -1;
    if (answer.error !== undefined || !answer.report) {
      this.workerFailed(answer.generation, answer.error ?? 'ﾜｰｶｰの答えがありません');
      return;
    }
    // A result that does not fit is refused by the core, which asks again at once.
    this.doc.applyAnalysis(answer.generation, answer.report);
    this.analyseElsewhere();
    this.host.applied();
  }

  // The worker could not analyse `generation`. A small circuit is analysed here instead;
  // otherwise the readings stay, stale, and the core's message says so.
  private workerFailed(generation: number, reason: string): void {
    this.endWorker();
    if (generation < 0 || !this.doc.analysisWanted(generation)) return;
    const why = `計算できませんでした (${reason})。`;
    if (this.doc.elementCount() <= SMALL_ENOUGH_HERE) {
      this.setDeferred(false);
      this.host.showMessage(`${why}このﾍﾟｰｼﾞで計算し直しました。`);
    } else {
      this.doc.reportAnalysisFailure(generation, why);
      this.host.showMessage(this.doc.analysisMessage());
    }
    // The core's repaint redraws the view; the message stays until the next one.
    this.showState();
  }

  // For tests: the worker ends as if it had run out of memory.
  killWorker(): void {
    if (!this.worker) return;
    const generation = this.running;
    this.worker.terminate();
    this.worker = null;
    this.workerFailed(generation, 'ﾜｰｶｰが止まりました');
  }
}
