// The view: the canvas, its zoom and pan, and each frame: the core's drawing calls replayed
// at the screen's pixel ratio, with the press feedback and the gesture over them.
import type { DrawOptions, DrawResult, KelnoDocument } from '../../src/web/kelno.js';
import { $ } from './dom.js';
import { drawGesture, drawPressFeedback } from './overlay.js';
import { replay } from './replay.js';

const UNITS_PER_INCH = 254; // logical units are 0.1 mm
export const CSS_PIXELS_PER_INCH = 96;
const BASE_SCALE = CSS_PIXELS_PER_INCH / UNITS_PER_INCH; // CSS pixels per unit at 100 %
const MIN_ZOOM = 0.25;
const MAX_ZOOM = 8;

// The drawing's options that are the page's (the classroom's), not the frame's size.
export type ViewOptions = Omit<DrawOptions, 'width' | 'height'>;

export class View {
  readonly canvas = $<HTMLCanvasElement>('view');
  private readonly ctx = this.canvas.getContext('2d', { alpha: false })!;
  zoom = 1;
  panX = 0; // CSS pixels from the canvas's corner to logical (0, 0)
  panY = 0;
  lastDraw: DrawResult | null = null;
  frameTimes: number[] = [];
  private frameRequested = false;

  // drawn: the status of each frame ("Short" when the circuit has no finite solution).
  constructor(
    private readonly doc: KelnoDocument,
    private readonly options: () => ViewOptions,
    private readonly drawn: (status: string) => void,
  ) {
    this.setScale();
    new ResizeObserver(() => this.requestFrame()).observe(this.canvas);
    matchMedia(`(resolution: ${devicePixelRatio}dppx)`).addEventListener('change', () => this.requestFrame());
  }

  get pixelsPerUnit(): number {
    return BASE_SCALE * this.zoom;
  }

  setScale(): void {
    this.doc.setScale(this.pixelsPerUnit, this.pixelsPerUnit);
  }

  // Zooms so that what lay (unitX, unitY) units right of and below the origin comes to lie
  // under the canvas point (midX, midY): a pinch keeps the circuit under the fingers.
  zoomAbout(zoom: number, midX: number, midY: number, unitX: number, unitY: number): void {
    this.zoom = Math.min(MAX_ZOOM, Math.max(MIN_ZOOM, zoom));
    this.setScale();
    this.panX = midX - unitX * this.pixelsPerUnit;
    this.panY = midY - unitY * this.pixelsPerUnit;
    this.requestFrame();
  }

  // Runs `work` at 100 %, where a CSS pixel is 1/96 inch on paper.
  atTrueSize<T>(work: () => T): T {
    const zoom = this.zoom;
    this.zoom = 1;
    this.setScale();
    try {
      return work();
    } finally {
      this.zoom = zoom;
      this.setScale();
    }
  }

  requestFrame(): void {
    if (this.frameRequested) return;
    this.frameRequested = true;
    requestAnimationFrame(() => {
      this.frameRequested = false;
      this.render();
    });
  }

  private render(): void {
    const started = performance.now();
    const dpr = window.devicePixelRatio || 1;
    const width = this.canvas.clientWidth;
    const height = this.canvas.clientHeight;
    const deviceWidth = Math.round(width * dpr);
    const deviceHeight = Math.round(height * dpr);
    if (this.canvas.width !== deviceWidth || this.canvas.height !== deviceHeight) {
      this.canvas.width = deviceWidth;
      this.canvas.height = deviceHeight;
    }
    const ctx = this.ctx;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.fillStyle = '#fff';
    ctx.fillRect(0, 0, deviceWidth, deviceHeight);
    ctx.setTransform(dpr, 0, 0, dpr, Math.round(this.panX * dpr), Math.round(this.panY * dpr));
    this.doc.setReadingsHidden(!!this.options().predict);
    const result = this.draw(width - this.panX, height - this.panY);
    replay(ctx, result, {
      pixelsPerUnit: this.pixelsPerUnit,
      devicePixelRatio: dpr,
      visible: { left: -this.panX, top: -this.panY, right: width - this.panX, bottom: height - this.panY },
    });
    drawPressFeedback(ctx, this.doc.preview(), this.pixelsPerUnit);
    drawGesture(ctx, this.doc.overlay(), this.pixelsPerUnit, dpr);
    this.lastDraw = result;
    this.drawn(result.status);
    this.frameTimes.push(performance.now() - started);
    if (this.frameTimes.length > 1000) this.frameTimes.shift();
  }

  // The circuit's drawing calls for a picture of the size given, in CSS pixels.
  draw(width: number, height: number): DrawResult {
    return this.doc.draw({
      width: Math.max(0, Math.ceil(width)),
      height: Math.max(0, Math.ceil(height)),
      ...this.options(),
    });
  }

  // CSS pixels of the drawing area, as the core's pixels (logical (0, 0) at the pan origin).
  at(e: { clientX: number; clientY: number }): [number, number] {
    const box = this.canvas.getBoundingClientRect();
    return [Math.round(e.clientX - box.left - this.panX), Math.round(e.clientY - box.top - this.panY)];
  }

  // The page's point in client CSS pixels of a logical point.
  clientOf(x: number, y: number): [number, number] {
    const box = this.canvas.getBoundingClientRect();
    return [box.left + this.panX + x * this.pixelsPerUnit, box.top + this.panY - y * this.pixelsPerUnit];
  }
}
